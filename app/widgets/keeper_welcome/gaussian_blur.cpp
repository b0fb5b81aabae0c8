/*
 * Blurs an image in place by splitting the two-dimensional Gaussian into two one-dimensional
 * passes, which gives the same result for far fewer multiplications. The pixels are unpacked to
 * floats so that rounding happens just once, when they are packed back. Both passes share one
 * kernel and swap two buffers: rows go from the first into the second, columns from the second
 * back into the first. The work relies on 32-bit premultiplied pixels, so the format is settled
 * before any unpacking.
 */
#include "widgets/keeper_welcome/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovrin::app::keeper_scene {
namespace {

constexpr int kChannels = 4;

// Samples the bell curve at whole pixels from -radius to radius. A sigma of 0.95 gives ceil(2.85)
// = 3, hence 7 weights with the peak at index 3. Sigma must be above 0, since it is a divisor
// here.
std::vector<float> kernelFor(double sigma) {
  const int radius = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> weights(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const double weight = std::exp(-(i * i) / (2 * sigma * sigma));
    weights[i + radius] = static_cast<float>(weight);
    sum += weight;
  }
  // Cutting the curve off at the radius changes its sum, so the weights are scaled to add up to 1;
  // otherwise even areas would change in brightness and opacity.
  for (float& weight : weights) weight = static_cast<float>(weight / sum);
  return weights;
}

// Rows of `width` pixels, four float channels each, side by side.
using Planes = std::vector<float>;

Planes unpack(const QImage& image) {
  Planes planes(std::size_t(image.width()) * image.height() * kChannels);
  float* out = planes.data();
  for (int y = 0; y < image.height(); ++y) {
    // Rows are fetched one by one because a QImage may pad its scan lines. The cast holds only for
    // 32-bit pixel formats.
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      *out++ = float(qAlpha(row[x]));
      *out++ = float(qRed(row[x]));
      *out++ = float(qGreen(row[x]));
      *out++ = float(qBlue(row[x]));
    }
  }
  return planes;
}

// Reads the channels in the order unpack wrote them: alpha, red, green, blue. The non-const
// scanLine detaches the image first if its pixels are shared with another copy.
void pack(const Planes& planes, QImage& image) {
  const float* in = planes.data();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x, in += kChannels) {
      // Premultiplied: no colour channel may exceed alpha after rounding.
      const int alpha = std::min(255, int(in[0] + 0.5f));
      const auto colour = [alpha](float v) { return std::min(alpha, int(v + 0.5f)); };
      row[x] = qRgba(colour(in[1]), colour(in[2]), colour(in[3]), alpha);
    }
  }
}

// Along each row; pixels beyond the ends count as transparent.
void blurRows(const Planes& in, Planes& out, int width, int height, const std::vector<float>& kernel) {
  const int radius = int(kernel.size() / 2);
  for (int y = 0; y < height; ++y) {
    const float* row = in.data() + std::size_t(y) * width * kChannels;
    float* target = out.data() + std::size_t(y) * width * kChannels;
    for (int x = 0; x < width; ++x) {
      float sum[kChannels] = {0, 0, 0, 0};
      // Keeps x + k inside the row: with radius 3, x = 1 and width 10, k runs from -1 to 3. The
      // skipped weights are not made up for, which is what makes the outside count as transparent.
      const int from = std::max(-radius, -x);
      const int to = std::min(radius, width - 1 - x);
      for (int k = from; k <= to; ++k) {
        const float weight = kernel[k + radius];
        const float* pixel = row + (x + k) * kChannels;
        for (int c = 0; c < kChannels; ++c) sum[c] += weight * pixel[c];
      }
      std::copy(sum, sum + kChannels, target + x * kChannels);
    }
  }
}

// Down each column, a whole row at a time (so memory is read in order).
void blurColumns(const Planes& in, Planes& out, int width, int height, const std::vector<float>& kernel) {
  const int radius = int(kernel.size() / 2);
  const std::size_t rowLength = std::size_t(width) * kChannels;
  // The loop below adds to its target, and the buffer passed in still holds earlier pixels, so it
  // must be cleared first.
  std::fill(out.begin(), out.end(), 0.0f);
  for (int y = 0; y < height; ++y) {
    float* target = out.data() + y * rowLength;
    for (int k = std::max(-radius, -y); k <= std::min(radius, height - 1 - y); ++k) {
      const float weight = kernel[k + radius];
      const float* source = in.data() + (y + k) * rowLength;
      for (std::size_t i = 0; i < rowLength; ++i) target[i] += weight * source[i];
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
  Planes planes = unpack(image);
  // The passes need separate buffers, since each output pixel reads neighbours that writing in
  // place would already have overwritten.
  Planes across(planes.size());
  blurRows(planes, across, image.width(), image.height(), kernel);
  blurColumns(across, planes, image.width(), image.height(), kernel);
  pack(planes, image);
}

}  // namespace tovrin::app::keeper_scene
