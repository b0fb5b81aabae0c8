// The review screen's layout record, read by its tab views: whether the review lays its
// title bar and tabs out as a header that scrolls away with the tab content (short windows),
// how tall that header is (the tab's content starts below a placeholder of that height), and
// the height left to a tab's content (none: unbounded). Also the margins all review lists use.
#pragma once

#include <QMargins>
#include <optional>

namespace tovrin::app {

struct ReviewLayout {
  bool nested = false;
  int nestedHeaderExtent = 0;     // the placeholder's height while nested
  std::optional<int> bodyHeight;  // none: unbounded

  int placeholderHeight() const { return nested ? nestedHeaderExtent : 0; }
  bool operator==(const ReviewLayout&) const = default;
};

// The list margins of every review tab: 12 on each side (no safe-area insets on a desktop).
inline QMargins reviewListPadding() { return {12, 12, 12, 12}; }

}  // namespace tovrin::app
