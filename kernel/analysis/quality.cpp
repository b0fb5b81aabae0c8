#include "analysis/quality.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/luma.h"
#include "analysis/resize.h"

namespace tovrin::quality {
namespace {

constexpr uint32_t kWorkingSide = 512;

// Population variance of the 4-neighbour Laplacian, edges repeated. Both sums
// run in one float each, in row order, as the stored sharpness values expect.
float laplacian_variance(const Image& grey) {
  const uint32_t w = grey.width;
  const uint32_t h = grey.height;
  if (w < 3 || h < 3) return 0.0f;
  const uint8_t* p = grey.pixels.data();
  std::vector<float> laplacian(size_t(w) * h);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = p + size_t(y) * w;
    const uint8_t* up = p + size_t(y == 0 ? 0 : y - 1) * w;
    const uint8_t* down = p + size_t(y + 1 == h ? y : y + 1) * w;
    float* out = &laplacian[size_t(y) * w];
    for (uint32_t x = 0; x < w; ++x) {
      const int left = row[x == 0 ? 0 : x - 1];
      const int right = row[x + 1 == w ? x : x + 1];
      out[x] = float(up[x] + down[x] + left + right - 4 * row[x]);
    }
  }
  const float n = float(laplacian.size());
  float sum = 0.0f;
  for (float l : laplacian) sum += l;
  const float mean = sum / n;
  float squares = 0.0f;
  for (float l : laplacian) squares += (l - mean) * (l - mean);
  return squares / n;
}

}  // namespace

Size working_size(uint32_t width, uint32_t height) {
  const uint32_t longer = std::max(width, height);
  if (longer <= kWorkingSide) return {width, height};
  const float scale = float(kWorkingSide) / float(longer);
  auto side = [&](uint32_t v) { return std::max(uint32_t(1), uint32_t(float(v) * scale)); };
  return {side(width), side(height)};
}

QualityScore score_quality_from_image(const Image& image, float blur_threshold) {
  const Size size = working_size(image.width, image.height);
  return score_quality_of_working(resize::triangle(image, size.width, size.height), blur_threshold);
}

QualityScore score_quality_of_working(const Image& working, float blur_threshold) {
  const Image grey = to_luma8(working);

  QualityScore score;
  score.sharpness = laplacian_variance(grey);

  std::array<uint64_t, 256> counts{};
  for (uint8_t v : grey.pixels) ++counts[v];
  const uint64_t total = std::max<uint64_t>(grey.pixels.size(), 1);
  uint64_t dark = 0;
  uint64_t bright = 0;
  for (int v = 0; v <= 9; ++v) dark += counts[v];
  for (int v = 246; v <= 255; ++v) bright += counts[v];
  score.dark_fraction = float(dark) / float(total);
  score.bright_fraction = float(bright) / float(total);
  float entropy = 0.0f;
  for (uint64_t count : counts) {
    if (count == 0) continue;
    const float p = float(count) / float(total);
    entropy -= p * std::log2(p);
  }
  score.entropy = entropy;

  score.is_blurry = score.sharpness < blur_threshold;
  score.is_badly_exposed = score.dark_fraction > 0.6f || score.bright_fraction > 0.6f;
  score.is_flat = score.entropy < 3.0f;
  return score;
}

}  // namespace tovrin::quality
