#include "screens/review/review_tab_bar_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <map>

#include "screens/review/review_tab_bar.h"
#include "utils/accessible_identifier.h"

namespace tovrin::app {

namespace {

class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(ReviewTabBar* bar, int index) : bar_(bar), index_(index) {}

  bool isValid() const override { return bar_ && index_ < bar_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    if (kind == kAccessibleIdentifierText) return bar_->tabData(index_).toString();
    if (kind == QAccessible::Name) return bar_->accessibleTabName(index_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = bar_->tabRect(index_);
    return QRect(bar_->mapToGlobal(local.topLeft()), local.size());
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = true;
    state.selected = bar_->currentIndex() == index_;
    state.disabled = !bar_->isTabEnabled(index_);
    state.invisible = !bar_->isTabVisible(index_);
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) bar_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<ReviewTabBar> bar_;
  int index_;
};

// The bar: its tabs, then its widgets (the scroll buttons). It owns its tabs' interfaces.
class TabBarAccessible final : public QAccessibleWidget {
 public:
  explicit TabBarAccessible(ReviewTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~TabBarAccessible() override {
    for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return bar()->count() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    if (index >= bar()->count()) return QAccessibleWidget::child(index - bar()->count());
    auto found = tabs_.find(index);
    if (found == tabs_.end()) {
      found = tabs_.emplace(index, QAccessible::registerAccessibleInterface(new TabAccessible(bar(), index))).first;
    }
    return QAccessible::accessibleInterface(found->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (const auto& [index, id] : tabs_) {
      if (QAccessible::accessibleInterface(id) == child) return index;
    }
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : bar()->count() + widget;
  }

 private:
  ReviewTabBar* bar() const { return static_cast<ReviewTabBar*>(widget()); }

  mutable std::map<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* tabBarAccessibleFactory(const QString&, QObject* object) {
  if (auto* bar = qobject_cast<ReviewTabBar*>(object)) return new TabBarAccessible(bar);
  return nullptr;
}

}  // namespace

void installReviewTabBarAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(tabBarAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace tovrin::app
