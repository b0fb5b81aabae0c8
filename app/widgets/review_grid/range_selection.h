// Shift-click ranges of one grid: the anchor is the photo whose selection was last toggled
// on this grid (by its checkbox, a long press or a Ctrl/Meta-click). A range only adds to the
// selection; each grid has its own anchor, so a range never crosses from one group into
// another. A value type; UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tovrin::app {

class RangeSelection {
 public:
  std::optional<std::int64_t> anchor() const { return anchor_; }
  void setAnchor(std::int64_t photoId) { anchor_ = photoId; }

  // The photos to select for a Shift-click on `photoId` among `ids` (the grid's photos in
  // order): without an anchor, the photo alone (which becomes the anchor); with an anchor in
  // the list, every photo between the two, both included, in increasing order; otherwise
  // the photo alone, the anchor unmoved.
  std::vector<std::int64_t> rangeTo(std::int64_t photoId, const std::vector<std::int64_t>& ids);

 private:
  std::optional<std::int64_t> anchor_;
};

}  // namespace tovrin::app
