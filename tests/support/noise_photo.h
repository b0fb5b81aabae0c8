// A JPEG of pseudo-random noise written through Qt, for tests of the user interface that scan
// real files: the same seed gives the same picture, and pictures of different seeds never
// group together.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QString>

namespace tovrin::testing {

inline void writeNoisePhoto(const QString& path, quint32 seed, int width = 96, int height = 64) {
  QImage image(width, height, QImage::Format_RGB888);
  QRandomGenerator random(seed);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor::fromRgb(random.generate()));
  }
  ASSERT_TRUE(image.save(path, "JPG", 90)) << path.toStdString();
}

}  // namespace tovrin::testing
