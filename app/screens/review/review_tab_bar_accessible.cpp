/*
 * Answers assistive tools' questions about the tabs straight from the live bar, so renamed labels,
 * counts and the current tab need no copy here. The installed factory picks out review tab bars by
 * type and wraps each in this adapter, whose presses take the bar's ordinary path for changing
 * tabs.
 */
#include "screens/review/review_tab_bar_accessible.h"

#include "packages/ui_kit/painted_parts_accessible.h"
#include "screens/review/review_tab_bar.h"

namespace tovrin::app {

namespace {

class TabBarAccessible final : public PaintedPartsAccessible {
 public:
  explicit TabBarAccessible(ReviewTabBar* bar)
      : PaintedPartsAccessible(bar, QAccessible::PageTabList, QAccessible::PageTab) {}

  int partCount() const override { return bar()->count(); }
  QString partIdentifier(int index) const override { return bar()->tabData(index).toString(); }
  QString partName(int index) const override { return bar()->accessibleTabName(index); }
  QRect partRect(int index) const override { return bar()->tabRect(index); }
  bool partChosen(int index) const override { return bar()->currentIndex() == index; }
  // Emits currentChanged, unlike showTab and slideTo, so listeners learn of the press; pressing
  // the tab that is already current emits nothing.
  void pressPart(int index) override { bar()->setCurrentIndex(index); }

 private:
  // The constructor accepts only a ReviewTabBar, so this downcast holds.
  ReviewTabBar* bar() const { return static_cast<ReviewTabBar*>(widget()); }
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* tabBarAccessibleFactory(const QString&, QObject* object) {
  if (auto* bar = qobject_cast<ReviewTabBar*>(object)) return new TabBarAccessible(bar);
  return nullptr;
}

}  // namespace

void installReviewTabBarAccessibility() {
  // A local static is initialised once, so repeated calls do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(tabBarAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace tovrin::app
