#include "analysis/quality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/luma.h"
#include "analysis/resize.h"

namespace tovrin::quality {
namespace {

constexpr uint32_t kWorkingSide = 512;

// Largest integer up to which every integer is a float: a float sum of
// integers whose partial sums all stay within it is exact.
constexpr int64_t kExactFloatIntegers = int64_t(1) << 24;

// Row `y` of the 4-neighbour Laplacian of a grey image at least 3 wide, edges
// repeated.
void laplacian_row(const Image& grey, uint32_t y, int32_t* out) {
  const uint32_t w = grey.width;
  const uint32_t h = grey.height;
  const uint8_t* p = grey.pixels.data();
  const uint8_t* row = p + size_t(y) * w;
  const uint8_t* up = p + size_t(y == 0 ? 0 : y - 1) * w;
  const uint8_t* down = p + size_t(y + 1 == h ? y : y + 1) * w;
  out[0] = up[0] + down[0] + row[0] + row[1] - 4 * row[0];
  for (uint32_t x = 1; x + 1 < w; ++x) out[x] = up[x] + down[x] + row[x - 1] + row[x + 1] - 4 * row[x];
  out[w - 1] = up[w - 1] + down[w - 1] + row[w - 2] + row[w - 1] - 4 * row[w - 1];
}

// The Laplacian's values in row order, summed in one float as the stored
// sharpness values were. The Laplacian's partial sums stay small (each row's
// and each column's telescope), far within the floats' exact integers for any
// working image, so the float sum is the integer sum, taken without a float
// rounding per value; the floats are summed in turn only when they do not.
float laplacian_sum(const Image& grey, std::vector<int32_t>& row) {
  int64_t sum = 0;
  int64_t widest = 0;
  for (uint32_t y = 0; y < grey.height; ++y) {
    laplacian_row(grey, y, row.data());
    for (const int32_t l : row) {
      sum += l;
      widest = std::max(widest, sum < 0 ? -sum : sum);
    }
  }
  if (widest <= kExactFloatIntegers) return float(sum);
  float in_turn = 0.0f;
  for (uint32_t y = 0; y < grey.height; ++y) {
    laplacian_row(grey, y, row.data());
    for (const int32_t l : row) in_turn += float(l);
  }
  return in_turn;
}

// Population variance of the 4-neighbour Laplacian, edges repeated. Both sums
// run in one float each, in row order, as the stored sharpness values expect.
// The values are made again a row at a time for each sum rather than held.
float laplacian_variance(const Image& grey) {
  const uint32_t w = grey.width;
  const uint32_t h = grey.height;
  if (w < 3 || h < 3) return 0.0f;
  std::vector<int32_t> row(w);
  const float n = float(size_t(w) * h);
  const float mean = laplacian_sum(grey, row) / n;
  float squares = 0.0f;
  for (uint32_t y = 0; y < h; ++y) {
    laplacian_row(grey, y, row.data());
    for (const int32_t value : row) {
      const float l = float(value);
      squares += (l - mean) * (l - mean);
    }
  }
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
