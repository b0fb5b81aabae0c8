/*
 * Keeps one process-wide table from photo path to aspect ratio, which the grids fill through
 * record and read through cached.
 */
#include "widgets/review_grid/aspect_ratios.h"

namespace tovrin::app {

AspectRatios& AspectRatios::instance() {
  static AspectRatios* ratios = new AspectRatios;
  return *ratios;
}

std::optional<double> AspectRatios::cached(const QString& path) const {
  const auto found = ratios_.constFind(path);
  if (found == ratios_.cend()) return std::nullopt;
  return *found;
}

bool AspectRatios::record(const QString& path, const QImage& image) {
  // A 320 by 240 image gives 1.33; the height test also prevents a division by zero.
  const double ratio = image.isNull() || image.height() < 1 ? 1.0 : double(image.width()) / double(image.height());
  // Asked before the insert, which would make it false every time.
  const bool fresh = !ratios_.contains(path);
  ratios_.insert(path, ratio);
  return fresh;
}

}  // namespace tovrin::app
