/*
 * Caps the preferred minimum at the screen's available area, each dimension by itself: 1920 × 650
 * gives 1024 × 650.
 */
#include "host/minimum_content_size.h"

#include <QScreen>

namespace tovrin::host {

QSize minimumContentSize(std::optional<QSize> availableArea) {
  if (!availableArea) return kPreferredMinimumContentSize;
  return availableArea->boundedTo(kPreferredMinimumContentSize);
}

QSize minimumContentSize(const QScreen* screen) {
  if (screen == nullptr) return minimumContentSize(std::nullopt);
  return minimumContentSize(screen->availableGeometry().size());
}

}  // namespace tovrin::host
