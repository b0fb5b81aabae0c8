// The measures the swipe review lays itself out by, as plain functions of the window and the
// content: where the group controls go, how much room the controls under the card take (the
// snackbars float above it), when the decision row turns to icons, and the filmstrip's
// geometry.
#pragma once

#include <QSize>

namespace tovrin::app::swipe_layout {

// The group panel stands beside the card (instead of the group bar under it) in a window at
// least 900 wide, or wider than high and less than 500 high. Grouped entries only.
bool useSidePanel(QSize window);

// The height of the controls under the card: 92 beside the side panel, else 192 for a flat
// entry and 212 for a grouped one.
int bottomChromeHeight(bool hasGroup, QSize window);

// The space between the decision row's buttons: 28 from 600 of window width, else 8.
int decisionRowGap(int windowWidth);
// The width the decision row needs to show its buttons with labels: both label widths, 132
// for icons, margins and key hints, two gaps, and 72 more for the keep-only-this button.
int decisionRowNeededWidth(int deleteLabelWidth, int keepLabelWidth, int gap, bool withKeepOnlyThis);

// The filmstrip: frames 60 x 80, one every 66 (6 between), 10 of margin at both ends.
inline constexpr int kFrameWidth = 60;
inline constexpr int kFrameHeight = 80;
inline constexpr int kFrameExtent = 66;
inline constexpr int kFrameSpacing = 6;
inline constexpr int kFilmstripMargin = 10;
inline constexpr int kFilmstripHeight = 108;

// The width `frames` take side by side with the end margins: n x 66 - 6 + 20.
int filmstripNeededWidth(int frames);
// The strip scrolls when its frames need more than `width`.
bool filmstripScrolls(int frames, int width);
// The furthest a scrolling strip of `frames` moves in a viewport of `width`.
int filmstripMaxScroll(int frames, int width);
// The scroll offset that centres frame `current`, clamped to the strip's ends.
int filmstripScrollTarget(int current, int width, int maxScroll);

}  // namespace tovrin::app::swipe_layout
