/*
 * Works out the callout's width and left edge first, then tries the places below, above and inside
 * the hole in that order.
 */
#include "widgets/coach_mark/coach_mark_placement.h"

#include <algorithm>

namespace tovrin::app {

namespace {

constexpr qreal kMaxWidth = 300;
constexpr qreal kWindowMargin = 12;
constexpr qreal kGap = 12;
// The room a callout needs below or above the hole to stand there.
constexpr qreal kRoomNeeded = 150;

}  // namespace

CalloutPlacement placeCallout(QSizeF window, const QRectF& hole) {
  CalloutPlacement placement;
  placement.width = std::min(window.width() - 2 * kWindowMargin, kMaxWidth);
  // std::clamp needs an upper bound not below the lower one; max guarantees it.
  const qreal rightmost = std::max(window.width() - placement.width - kWindowMargin, kWindowMargin);
  placement.left = std::clamp(hole.left(), kWindowMargin, rightmost);
  const qreal holeBottom = hole.top() + hole.height();
  // Window height 600, hole from 400 to 440: 590 < 600, so the callout's top is at 452.
  if (holeBottom + kRoomNeeded < window.height()) {
    placement.edge = CalloutPlacement::Edge::top;
    placement.y = holeBottom + kGap;
  } else if (hole.top() - kRoomNeeded > 0) {
    placement.edge = CalloutPlacement::Edge::bottom;
    placement.y = hole.top() - kGap;
  } else {
    placement.edge = CalloutPlacement::Edge::bottom;
    // Window height 600, hole from 100 to 500: neither side has room, so the bottom is min(488,
    // 588) = 488.
    placement.y = std::min(holeBottom - kGap, window.height() - kWindowMargin);
  }
  return placement;
}

}  // namespace tovrin::app
