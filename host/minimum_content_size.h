// The smallest the main window's content may become: 1024 × 700, or less where the screen's
// available area (without panels and docks) is smaller.
#pragma once

#include <QSize>
#include <optional>

class QScreen;

namespace tovrin::host {

inline constexpr QSize kPreferredMinimumContentSize{1024, 700};

// min(available width, 1024) × min(available height, 700); 1024 × 700 with no screen.
QSize minimumContentSize(std::optional<QSize> availableArea);
// The same for `screen`'s available geometry; `screen` may be null.
QSize minimumContentSize(const QScreen* screen);

}  // namespace tovrin::host
