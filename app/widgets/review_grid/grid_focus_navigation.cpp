#include "widgets/review_grid/grid_focus_navigation.h"

#include <cmath>
#include <limits>

namespace tovrin::app {

namespace {

// Rows of justified cards share a top; half a pixel tells rounding from another row.
constexpr double kSameRow = 0.5;

// The stop of the nearest row above (up) or below the current one, nearest across.
std::size_t verticalNeighbour(const std::vector<QRectF>& stops, std::size_t from, bool up) {
  const QRectF& current = stops[from];
  std::optional<double> rowEdge;  // the bottom of the row above, or the top of the row below
  for (const QRectF& stop : stops) {
    const bool beyond = up ? stop.bottom() <= current.top() + kSameRow : stop.top() >= current.bottom() - kSameRow;
    if (!beyond) continue;
    const double edge = up ? stop.bottom() : stop.top();
    if (!rowEdge || (up ? edge > *rowEdge : edge < *rowEdge)) rowEdge = edge;
  }
  if (!rowEdge) return from;
  std::size_t best = from;
  double bestDistance = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const double edge = up ? stops[i].bottom() : stops[i].top();
    if (std::abs(edge - *rowEdge) > kSameRow) continue;
    const double distance = std::abs(stops[i].center().x() - current.center().x());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

std::optional<std::size_t> nextFocusStop(const std::vector<QRectF>& stops, std::optional<std::size_t> from,
                                         FocusMove move) {
  if (stops.empty()) return std::nullopt;
  const std::size_t last = stops.size() - 1;
  if (move == FocusMove::last) return last;
  if (!from || *from > last || move == FocusMove::first) return 0;
  switch (move) {
    case FocusMove::left:
      return *from == 0 ? 0 : *from - 1;
    case FocusMove::right:
      return *from == last ? last : *from + 1;
    case FocusMove::up:
      return verticalNeighbour(stops, *from, true);
    case FocusMove::down:
      return verticalNeighbour(stops, *from, false);
    default:
      return from;
  }
}

}  // namespace tovrin::app
