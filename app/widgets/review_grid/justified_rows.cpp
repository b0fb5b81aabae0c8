/*
 * Lays photos greedily into rows, in their given order. Building the rows and counting them share
 * the pack() template and differ only in the callback, so the two results cannot drift apart.
 */
#include "widgets/review_grid/justified_rows.h"

#include <algorithm>

namespace tovrin::app {

double justifiedWidth(std::optional<double> ratio, double maxWidth) {
  // A ratio of 3.0 is clamped to 2.0 and gives 420 pixels, or 400 when `maxWidth` is 400.
  const double clamped = std::clamp(ratio.value_or(1.0), kMinAspectRatio, kMaxAspectRatio);
  return std::min(clamped * kJustifiedImageHeight, maxWidth);
}

namespace {

// The packing: calls `place(item, startsRow)` for each photo in order.
template <typename Place>
void pack(int count, const std::function<std::optional<double>(int)>& ratioOf, double maxWidth, Place&& place) {
  double running = 0.0;
  int inRow = 0;
  for (int i = 0; i < count; ++i) {
    const double width = justifiedWidth(ratioOf(i), maxWidth);
    // The first card of a row is placed without a width test, so no row is ever empty.
    const bool startsRow = inRow == 0 || running + kJustifiedGap + width > maxWidth;
    if (startsRow) {
      running = 0.0;
      inRow = 0;
    }
    place(JustifiedItem{i, width}, startsRow);
    running += width;
    // `running` leaves out the gap before the next card, which the test above adds. Three
    // 210-pixel cards need 210 + 8 + 210 + 8 + 210 = 646.
    if (++inRow > 1) running += kJustifiedGap;
  }
}

}  // namespace

std::vector<JustifiedRow> packJustifiedRows(int count, const std::function<std::optional<double>(int)>& ratioOf,
                                            double maxWidth) {
  std::vector<JustifiedRow> rows;
  pack(count, ratioOf, maxWidth, [&](const JustifiedItem& item, bool startsRow) {
    if (startsRow) rows.emplace_back();
    rows.back().push_back(item);
  });
  return rows;
}

int countJustifiedRows(int count, const std::function<std::optional<double>(int)>& ratioOf, double maxWidth) {
  int rows = 0;
  pack(count, ratioOf, maxWidth, [&](const JustifiedItem&, bool startsRow) { rows += startsRow ? 1 : 0; });
  return rows;
}

}  // namespace tovrin::app
