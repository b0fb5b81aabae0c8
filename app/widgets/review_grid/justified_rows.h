// Packing a group's photos into rows of cards whose widths follow each photo's aspect ratio
// at a fixed image height, so portrait and panorama shots keep their shape. Pure; thread-safe.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace tovrin::app {

inline constexpr double kJustifiedImageHeight = 210.0;
inline constexpr double kJustifiedGap = 8.0;
inline constexpr double kMinAspectRatio = 0.55;
inline constexpr double kMaxAspectRatio = 2.0;

// One card of a packed row: the index of its photo in the packed list, and its width.
struct JustifiedItem {
  int index = 0;
  double width = 0.0;

  bool operator==(const JustifiedItem&) const = default;
};

using JustifiedRow = std::vector<JustifiedItem>;

// The card width of a photo of ratio `ratio` (none: unmeasured, taken as 1.0), clamped to
// 0.55..2.0 and to `maxWidth`.
double justifiedWidth(std::optional<double> ratio, double maxWidth);

// Packs `count` photos, whose ratios `ratioOf(i)` gives, into rows no wider than `maxWidth`:
// a row closes only when the next photo and its 8-pixel gap would not fit; rows are not
// stretched; a photo wider than `maxWidth` stands alone, `maxWidth` wide. One pass.
std::vector<JustifiedRow> packJustifiedRows(int count, const std::function<std::optional<double>(int)>& ratioOf,
                                            double maxWidth);
// The number of rows packJustifiedRows makes, without making them.
int countJustifiedRows(int count, const std::function<std::optional<double>(int)>& ratioOf, double maxWidth);

}  // namespace tovrin::app
