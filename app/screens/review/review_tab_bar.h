// The review's tab bar: one tab per tab present with its label and live count
// ("Screenshots (3)"), each label always whole; in a narrow window the strip that holds the
// bar (ReviewTabStrip) scrolls it.
// Each tab carries its control name ("review.tab.exact", ...) as its data and accessible
// name's companion, found with indexOfName. Setting the same tab kinds again only renames
// the labels, so the current tab and the scroll stay as they are. Moved by slideTo, the
// indicator slides to the new tab over 300 ms on the "ease" curve (at once while animations
// are off); any other change of the current tab moves it at once. UI thread only.
#pragma once

#include <QTabBar>
#include <vector>

#include "screens/review/review_tab.h"

class QPainter;

namespace tovrin::app {

class AnimatedValue;

class ReviewTabBar final : public QTabBar {
  Q_OBJECT

 public:
  static constexpr int kSlideMs = 300;
  static constexpr int kTabHeight = 48;

  explicit ReviewTabBar(QWidget* parent = nullptr);

  // Shows `tabs` (in order); emits no signal of its own.
  void setTabs(const std::vector<ReviewTab>& tabs);
  ReviewTabKind kindAt(int index) const { return kinds_.at(static_cast<std::size_t>(index)); }
  const std::vector<ReviewTabKind>& kinds() const { return kinds_; }
  // The tab whose control name is `name`; -1 when none.
  int indexOfName(const QString& name) const;
  // Makes tab `index` current without currentChanged, the indicator standing there at once.
  void showTab(int index);
  // Makes tab `index` current without currentChanged, the indicator sliding there from where
  // it stands now.
  void slideTo(int index);
  // Where the indicator stands, in tabs: the current tab's index, or between two while it
  // slides.
  qreal indicatorPosition() const;
  // The slide (for tests that step the clock).
  AnimatedValue& slide() const { return *slide_; }

 signals:
  // showTab or slideTo made tab `index` current (so that the strip can bring it into view).
  void currentTabShown(int index);

 protected:
  // Drawn as flat text tabs: the current one in the primary colour over a rounded indicator
  // as wide as its label, the others in the muted text colour, a divider along the bottom.
  void paintEvent(QPaintEvent* event) override;
  QSize tabSizeHint(int index) const override;
  // Left to the strip, which scrolls; the wheel does not switch tabs.
  void wheelEvent(QWheelEvent* event) override;

 private:
  // The indicator under tab `index`: as wide as its label, on the bar's bottom edge.
  QRectF indicatorRect(int index) const;
  void paintIndicator(QPainter& painter) const;

  std::vector<ReviewTabKind> kinds_;
  AnimatedValue* slide_;
};

}  // namespace tovrin::app
