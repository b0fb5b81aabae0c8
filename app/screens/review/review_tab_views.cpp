/*
 * Maps a tab kind to the header row that its page builds once, at construction.
 */
#include "screens/review/review_tab_views.h"

namespace tovrin::app {

ReviewTabHeader reviewTabHeader(ReviewTabKind kind) {
  switch (kind) {
    case ReviewTabKind::exactDuplicates:
      return ReviewTabHeader::sortWithoutSimilarity;
    case ReviewTabKind::similar:
      return ReviewTabHeader::groupingAndSort;
    case ReviewTabKind::bursts:
      return ReviewTabHeader::sort;
    case ReviewTabKind::screenshots:
    case ReviewTabKind::lowQuality:
    case ReviewTabKind::everythingElse:
      return ReviewTabHeader::none;
  }
  // With no default case above, compilers can warn about an unhandled kind; this return covers
  // values outside the enumerators.
  return ReviewTabHeader::none;
}

}  // namespace tovrin::app
