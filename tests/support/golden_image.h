// Comparing a painted image with a committed golden PNG, within a tolerance that absorbs
// anti-aliasing noise: a pixel counts as different when one of its channels (premultiplied)
// differs by more than `channelTolerance`; the images match when at most `pixelShare` of the
// pixels differ.
//
// On a mismatch the actual picture and an amplified difference image are written to
// `golden_failures/` in the current folder (the test's build folder under ctest). With
// TOVRIN_UPDATE_GOLDENS=1 in the environment, the golden is rewritten from the actual image
// instead, for a developer who has looked at the new pictures.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>

namespace tovrin::testing {

struct GoldenTolerance {
  int channelTolerance = 8;
  double pixelShare = 0.005;
};

struct GoldenResult {
  bool matches = false;
  QString message;  // why it does not match, and where the pictures went
};

inline QImage premultiplied(const QImage& image) {
  QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  copy.setDevicePixelRatio(1);
  return copy;
}

// The largest difference between two pixels over their four channels.
inline int channelDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

// How many pixels of two images of the same size differ by more than `channelTolerance` in a
// channel. Optionally gives an amplified difference picture and the largest difference.
inline qsizetype countDifferingPixels(const QImage& first, const QImage& second, int channelTolerance,
                                      QImage* difference = nullptr, int* worst = nullptr) {
  const QImage a = premultiplied(first);
  const QImage b = premultiplied(second);
  if (difference != nullptr) *difference = QImage(a.size(), QImage::Format_ARGB32);
  qsizetype differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const int distance = channelDistance(a.pixel(x, y), b.pixel(x, y));
      if (distance > channelTolerance) ++differing;
      if (worst != nullptr) *worst = std::max(*worst, distance);
      if (difference != nullptr) {
        const int shown = std::min(255, distance * 8);
        difference->setPixel(x, y, qRgba(shown, shown, shown, 255));
      }
    }
  }
  return differing;
}

inline GoldenResult compareWithGolden(const QImage& actualImage, const QString& goldenPath,
                                      GoldenTolerance tolerance = {}) {
  const QImage actual = premultiplied(actualImage);
  if (qEnvironmentVariableIntValue("TOVRIN_UPDATE_GOLDENS") == 1) {
    QDir().mkpath(QFileInfo(goldenPath).path());
    const bool saved = actual.convertToFormat(QImage::Format_ARGB32).save(goldenPath, "PNG");
    return {saved, saved ? QString() : QStringLiteral("could not write ") + goldenPath};
  }
  const QString name = QFileInfo(goldenPath).completeBaseName();
  const QDir failures(QDir::current().filePath(QStringLiteral("golden_failures")));
  const auto keepActual = [&] {
    QDir().mkpath(failures.path());
    actual.save(failures.filePath(name + QStringLiteral("-actual.png")));
  };
  const QImage golden = premultiplied(QImage(goldenPath));
  if (golden.isNull() || golden.size() != actual.size()) {
    keepActual();
    return {false, QStringLiteral("%1: no golden of size %2x%3 (actual kept in %4)")
                       .arg(goldenPath)
                       .arg(actual.width())
                       .arg(actual.height())
                       .arg(failures.path())};
  }
  QImage difference;
  int worst = 0;
  const qsizetype differing = countDifferingPixels(actual, golden, tolerance.channelTolerance, &difference, &worst);
  const double share = double(differing) / (double(actual.width()) * actual.height());
  if (share <= tolerance.pixelShare) return {true, {}};
  keepActual();
  difference.save(failures.filePath(name + QStringLiteral("-difference.png")));
  return {false, QStringLiteral("%1: %2 % of the pixels differ by more than %3 (worst %4); actual and difference in %5")
                     .arg(goldenPath)
                     .arg(share * 100, 0, 'f', 2)
                     .arg(tolerance.channelTolerance)
                     .arg(worst)
                     .arg(failures.path())};
}

}  // namespace tovrin::testing
