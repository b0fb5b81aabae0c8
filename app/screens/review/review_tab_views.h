// What each tab of the review shows above its photos (the photos, the explanation of the
// everything-else tab and the empty text are the tab view's own, widgets/review_grid/).
#pragma once

#include "screens/review/review_tab.h"

namespace tovrin::app {

enum class ReviewTabHeader {
  none,
  sort,                   // the sort row with all four modes (bursts)
  sortWithoutSimilarity,  // the sort row without "Most similar" (exact copies)
  groupingAndSort,        // the grouping button and the sort row (similar shots)
};

ReviewTabHeader reviewTabHeader(ReviewTabKind kind);

}  // namespace tovrin::app
