// How the review lays itself out for the window's size: the compact layout below 500 px of
// window height (the title row and the tab bar form a header that scrolls away with the
// content), the height the tab content has, and the header's floating offset.
#pragma once

#include <algorithm>

namespace tovrin::app {

// The title row's height; the header is this plus the tab bar.
inline constexpr int kReviewTitleRowHeight = 56;

struct ReviewLayoutFacts {
  bool compact = false;
  double bodyHeight = 0;  // never below 0
};

// `available`: the height between the top bar (or, compact, the window's top) and the bottom
// bar; `topInset`: the top safe-area inset (0 on the desktop).
ReviewLayoutFacts reviewLayoutFacts(int windowHeight, double available, double topInset, int tabBarHeight);

// The compact header's offset as the content scrolls: scrolling down moves it away before the
// content moves, scrolling up brings it back before the content moves (it floats). The
// offset runs from 0 (all shown) to the header's height (gone).
class FloatingHeaderOffset {
 public:
  void setExtent(int extent) {
    extent_ = std::max(0, extent);
    offset_ = std::clamp(offset_, 0, extent_);
  }
  int extent() const { return extent_; }
  int offset() const { return offset_; }
  void reset() { offset_ = 0; }
  // Moves the header by `pixels` of scrolling (positive: down) and answers the pixels it did
  // not take, which the content scrolls.
  int take(int pixels) {
    const int before = offset_;
    offset_ = std::clamp(offset_ + pixels, 0, extent_);
    return pixels - (offset_ - before);
  }

 private:
  int extent_ = 0;
  int offset_ = 0;
};

}  // namespace tovrin::app
