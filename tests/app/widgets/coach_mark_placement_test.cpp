// Where the callout of a coach mark stands beside its highlight, for windows and highlights
// of every kind the tour meets.
#include "widgets/coach_mark/coach_mark_placement.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

using Edge = CalloutPlacement::Edge;

// Below and above each need more than 150 px free: a hole ending at 449 of 600 leaves 151 and goes
// below, while one starting at 150 fails above and goes inside. The gap is 12 px throughout, as in
// 102 + 12 = 114. Width is 300 or the window less 24, so 200 gives 176, and left is clamped to
// keep 12 px at both sides: 800 - 300 - 12 = 488.
TEST(CoachMarkPlacementTest, CalloutStandsBelowAboveOrInsideTheHighlight) {
  const struct {
    const char* name;
    QSizeF window;
    QRectF hole;
    CalloutPlacement expected;
  } cases[] = {
      {"below a control with room under it", {800, 600}, {100, 50, 120, 52}, {100, 300, Edge::top, 114}},
      {"below: the room must exceed 150", {800, 600}, {100, 397, 120, 52}, {100, 300, Edge::top, 461}},
      {"above a control near the bottom", {800, 600}, {100, 400, 120, 52}, {100, 300, Edge::bottom, 388}},
      {"inside when the room above is just 150", {800, 600}, {100, 150, 120, 400}, {100, 300, Edge::bottom, 538}},
      {"inside a control taller than the free space", {800, 600}, {40, 100, 400, 480}, {40, 300, Edge::bottom, 568}},
      {"inside, but 12 above the window's bottom", {800, 600}, {40, 100, 400, 520}, {40, 300, Edge::bottom, 588}},
      {"left edge clamped to 12 at the left", {800, 600}, {-30, 50, 60, 40}, {12, 300, Edge::top, 102}},
      {"left edge clamped so the callout ends 12 from the right",
       {800, 600},
       {700, 50, 60, 40},
       {488, 300, Edge::top, 102}},
      {"a 200-px-wide window", {200, 600}, {60, 50, 60, 40}, {12, 176, Edge::top, 102}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The y value belongs to the named edge: the callout's top when it stands below, else its
    // bottom, so no callout height is needed here.
    const CalloutPlacement placed = placeCallout(c.window, c.hole);
    EXPECT_DOUBLE_EQ(placed.left, c.expected.left);
    EXPECT_DOUBLE_EQ(placed.width, c.expected.width);
    EXPECT_EQ(placed.edge, c.expected.edge);
    EXPECT_DOUBLE_EQ(placed.y, c.expected.y);
  }
}

}  // namespace
}  // namespace tovrin::app
