#include "widgets/review_grid/justified_rows.h"

#include <algorithm>

namespace tovrin::app {

double justifiedWidth(std::optional<double> ratio, double maxWidth) {
  const double clamped = std::clamp(ratio.value_or(1.0), kMinAspectRatio, kMaxAspectRatio);
  return std::min(clamped * kJustifiedImageHeight, maxWidth);
}

std::vector<JustifiedRow> packJustifiedRows(int count, const std::function<std::optional<double>(int)>& ratioOf,
                                            double maxWidth) {
  std::vector<JustifiedRow> rows;
  JustifiedRow current;
  double running = 0.0;
  for (int i = 0; i < count; ++i) {
    const double width = justifiedWidth(ratioOf(i), maxWidth);
    if (!current.empty() && running + kJustifiedGap + width > maxWidth) {
      rows.push_back(std::move(current));
      current = {};
      running = 0.0;
    }
    current.push_back({i, width});
    running += width;
    if (current.size() > 1) running += kJustifiedGap;
  }
  if (!current.empty()) rows.push_back(std::move(current));
  return rows;
}

}  // namespace tovrin::app
