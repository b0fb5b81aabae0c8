#include "widgets/keeper_welcome/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovrin::app::keeper_scene {
namespace {

std::vector<float> kernelFor(double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> weights(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const double weight = std::exp(-(i * i) / (2 * sigma * sigma));
    weights[i + radius] = static_cast<float>(weight);
    sum += weight;
  }
  for (float& weight : weights) weight = static_cast<float>(weight / sum);
  return weights;
}

// One pass over `count` lines of `length` pixels; `step` is the distance between neighbours
// of a line, `lineStep` between the starts of two lines (both in pixels).
void blurLines(QRgb* pixels, int count, int length, qsizetype step, qsizetype lineStep,
               const std::vector<float>& kernel) {
  const int radius = static_cast<int>(kernel.size() / 2);
  std::vector<QRgb> line(length);
  for (int l = 0; l < count; ++l) {
    QRgb* first = pixels + l * lineStep;
    for (int i = 0; i < length; ++i) line[i] = first[i * step];
    for (int i = 0; i < length; ++i) {
      float a = 0, r = 0, g = 0, b = 0;
      const int from = std::max(-radius, -i);
      const int to = std::min(radius, length - 1 - i);
      for (int k = from; k <= to; ++k) {
        const QRgb pixel = line[i + k];
        const float weight = kernel[k + radius];
        a += weight * qAlpha(pixel);
        r += weight * qRed(pixel);
        g += weight * qGreen(pixel);
        b += weight * qBlue(pixel);
      }
      // Premultiplied: no colour channel may exceed alpha after rounding.
      const int alpha = std::min(255, static_cast<int>(a + 0.5f));
      const auto colour = [alpha](float v) { return std::min(alpha, static_cast<int>(v + 0.5f)); };
      first[i * step] = qRgba(colour(r), colour(g), colour(b), alpha);
    }
  }
}

}  // namespace

void gaussianBlur(QImage& image, double sigma) {
  if (sigma <= 0 || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const std::vector<float> kernel = kernelFor(sigma);
  auto* pixels = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  blurLines(pixels, image.height(), image.width(), 1, stride, kernel);
  blurLines(pixels, image.width(), image.height(), stride, 1, kernel);
}

}  // namespace tovrin::app::keeper_scene
