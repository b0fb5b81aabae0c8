// The aspect ratios (width / height) of the photos the group grids have shown, measured from
// the 320-pixel images the cards decode and kept for as long as the process runs, so a group
// packs its rows once per photo and never measures a path twice. An image that cannot be
// decoded counts as square, for good.
//
// The group grids record each 320-pixel image (or failure) they receive. UI thread only.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <optional>

namespace tovrin::app {

class AspectRatios {
 public:
  // The width the ratios are measured at: the width the cards decode.
  static constexpr int kMeasureWidth = 320;

  static AspectRatios& instance();

  std::optional<double> cached(const QString& path) const;
  // Records the ratio of `image` (1.0 for a null image or one less than a pixel high);
  // answers whether the path had none before.
  bool record(const QString& path, const QImage& image);

 private:
  QHash<QString, double> ratios_;  // never cleared
};

}  // namespace tovrin::app
