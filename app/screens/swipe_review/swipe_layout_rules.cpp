/*
 * Keeps the page's breakpoints and strip geometry as arithmetic without state, so the same window
 * and content give the same answer wherever they are asked for.
 */
#include "screens/swipe_review/swipe_layout_rules.h"

#include <algorithm>

namespace tovrin::app::swipe_layout {

namespace {

constexpr int kWideWindow = 900;
constexpr int kShortWindow = 500;
constexpr int kGapFromWidth = 600;

}  // namespace

bool useSidePanel(QSize window) {
  // A window of 800 x 450 qualifies by the second test, one of 800 x 600 by neither.
  return window.width() >= kWideWindow || (window.width() > window.height() && window.height() < kShortWindow);
}

int bottomChromeHeight(bool hasGroup, QSize window) {
  if (hasGroup && useSidePanel(window)) return 92;
  // The decision row with its key hints, the filmstrip or group bar, and the group line.
  return 116 + (hasGroup ? 20 : 0) + 76;
}

int decisionRowGap(int windowWidth) { return windowWidth >= kGapFromWidth ? 28 : 8; }

int decisionRowNeededWidth(int deleteLabelWidth, int keepLabelWidth, int gap, bool withKeepOnlyThis) {
  return deleteLabelWidth + keepLabelWidth + 132 + 2 * gap + (withKeepOnlyThis ? 72 : 0);
}

int filmstripNeededWidth(int frames) { return frames * kFrameExtent - kFrameSpacing + 2 * kFilmstripMargin; }

bool filmstripScrolls(int frames, int width) { return filmstripNeededWidth(frames) > width; }

int filmstripMaxScroll(int frames, int width) {
  return std::max(0, frames * kFrameExtent + 2 * kFilmstripMargin - width);
}

int filmstripScrollTarget(int current, int width, int maxScroll) {
  // Frame 10 has its middle at 10 + 660 + 30 = 700, so a width of 400 needs offset 500.
  const int centred = current * kFrameExtent + kFilmstripMargin - width / 2 + kFrameWidth / 2;
  // The inner max keeps the bounds in order, which std::clamp requires, when maxScroll is
  // negative.
  return std::clamp(centred, 0, std::max(0, maxScroll));
}

}  // namespace tovrin::app::swipe_layout
