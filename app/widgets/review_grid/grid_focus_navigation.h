// Where the keyboard focus of a painted grid goes: given the rectangles of the controls it
// moves between, in reading order, and the one it is on, the one an arrow key, Home or End
// leads to. Left and right step through the reading order; up and down go to the nearest
// row above or below (the controls whose top or bottom is the closest) and there to the
// control whose centre is nearest across. At an edge the focus stays.
//
// Pure; any thread.
#pragma once

#include <QRectF>
#include <cstddef>
#include <optional>
#include <vector>

namespace tovrin::app {

enum class FocusMove { left, right, up, down, first, last };

// The index in `stops` the focus moves to from `from`; none when `stops` is empty. Without a
// current stop every move but `last` lands on the first.
std::optional<std::size_t> nextFocusStop(const std::vector<QRectF>& stops, std::optional<std::size_t> from,
                                         FocusMove move);

}  // namespace tovrin::app
