/*
 * Finds the anchor and the clicked photo by position and copies the stretch between them.
 */
#include "widgets/review_grid/range_selection.h"

#include <algorithm>

namespace tovrin::app {

std::vector<std::int64_t> RangeSelection::rangeTo(std::int64_t photoId, const std::vector<std::int64_t>& ids) {
  if (!anchor_) {
    anchor_ = photoId;
    return {photoId};
  }
  const auto from = std::find(ids.begin(), ids.end(), *anchor_);
  const auto to = std::find(ids.begin(), ids.end(), photoId);
  if (from == ids.end() || to == ids.end()) return {photoId};
  // Handles clicks before the anchor: in 5, 8, 2, 9 with anchor 9, clicking 8 gives 8, 2, 9.
  const auto [first, last] = std::minmax(from, to);
  return {first, last + 1};
}

}  // namespace tovrin::app
