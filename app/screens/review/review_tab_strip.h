// The view that holds the review's tab bar. The bar keeps every label whole; when the strip is
// narrower than the labels need, the bar scrolls sideways inside it: the mouse wheel or a
// touchpad moves it, and the current tab is brought fully into view whenever it changes, the
// labels change or the strip is resized. A soft fade at an edge says that more tabs lie beyond
// it. No scroll bar and no arrow buttons: the strip only ever shows tabs.
// objectName "review.tabStrip". UI thread only.
#pragma once

#include <QScrollArea>

namespace tovrin::app {

class ReviewTabBar;

class ReviewTabStrip final : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kFadeWidth = 32;

  explicit ReviewTabStrip(QWidget* parent = nullptr);

  ReviewTabBar* tabBar() const { return bar_; }
  // How far the bar is scrolled to the left, in pixels; 0 while every tab fits.
  int scrollOffset() const;
  // Whether the fade at the leading or the trailing edge shows (more tabs lie beyond it).
  bool fadesLeading() const;
  bool fadesTrailing() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  class EdgeFade;

  // Sizes the bar to its whole labels (at least the strip's width) and shows the fades that apply.
  void placeBar();
  void placeFades();
  // Scrolls the least distance that shows tab `index` whole.
  void bringIntoView(int index);

  ReviewTabBar* bar_;
  EdgeFade* leadingFade_;
  EdgeFade* trailingFade_;
};

}  // namespace tovrin::app
