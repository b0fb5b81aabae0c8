/*
 * Picks one of two layouts and works out the content height that goes with it, clamped at zero.
 */
#include "screens/review/review_layout_facts.h"

#include "theme/breakpoints.h"

namespace tovrin::app {

ReviewLayoutFacts reviewLayoutFacts(int windowHeight, double available, double topInset, int tabBarHeight) {
  ReviewLayoutFacts facts;
  facts.compact = windowHeight < kBreakpointShortHeight;
  // Compact with 480 available, no inset and a 48 px tab bar: 480 - 56 - 48 = 376.
  const double body = facts.compact ? available - topInset - kReviewTitleRowHeight - tabBarHeight : available;
  facts.bodyHeight = std::max(0.0, body);
  return facts;
}

}  // namespace tovrin::app
