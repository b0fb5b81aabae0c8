/*
 * Gives the navigator an accessible interface whose children are worked out from its child widgets
 * at every query, so they follow pushes and pops without being told. The count, child and index
 * calls share shownEntries, which keeps their numbering in agreement.
 */
#include "shell/navigator_accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "shell/navigator.h"

namespace tovrin::app {

namespace {

class NavigatorAccessible final : public QAccessibleWidget {
 public:
  explicit NavigatorAccessible(Navigator* navigator) : QAccessibleWidget(navigator, QAccessible::LayeredPane) {}

  int childCount() const override { return int(shownEntries().size()); }
  QAccessibleInterface* child(int index) const override {
    const QWidgetList shown = shownEntries();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child || !child->object()) return -1;
    return int(shownEntries().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  // The child widgets shown, pages and overlays alike, bottom first.
  QWidgetList shownEntries() const {
    QWidgetList shown;
    for (QObject* child : widget()->children()) {
      auto* entry = qobject_cast<QWidget*>(child);
      // isHidden rather than isVisible: an entry still counts when only a parent of the navigator
      // is not shown, while pages that the stacked widget has hidden drop out.
      if (entry && !entry->isWindow() && !entry->isHidden()) shown.append(entry);
    }
    return shown;
  }
};

QAccessibleInterface* navigatorAccessibleFactory(const QString&, QObject* object) {
  if (auto* navigator = qobject_cast<Navigator*>(object)) return new NavigatorAccessible(navigator);
  // Null leaves the object to the other factories.
  return nullptr;
}

}  // namespace

void installNavigatorAccessibility() {
  // The static initialiser runs once, however many navigators are constructed.
  static const bool installed = [] {
    QAccessible::installFactory(navigatorAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace tovrin::app
