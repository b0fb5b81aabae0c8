#include "analysis/resize.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tovrin::resize {
namespace {

// Source lines that feed one output line, and their normalised weights.
struct Taps {
  uint32_t first = 0;
  uint32_t count = 0;
  uint32_t offset = 0;  // into AxisWeights::weights
};

// The triangle-filter weights of one axis, computed once per resize.
struct AxisWeights {
  std::vector<Taps> taps;  // one per output line
  std::vector<float> weights;
};

float triangle_kernel(float x) {
  const float a = std::fabs(x);
  return a < 1.0f ? 1.0f - a : 0.0f;
}

// For output line o the filter is centred on source coordinate (o + 0.5) * ratio
// and, when shrinking, stretched by the ratio so that it covers every source
// line in between. All in 32-bit floats: the stored digests depend on it.
AxisWeights triangle_weights(uint32_t source_size, uint32_t target_size) {
  AxisWeights axis;
  axis.taps.resize(target_size);
  const float ratio = float(source_size) / float(target_size);
  const float stretch = ratio < 1.0f ? 1.0f : ratio;
  const float support = 1.0f * stretch;
  const int64_t last = int64_t(source_size) - 1;
  for (uint32_t out = 0; out < target_size; ++out) {
    const float centre = (float(out) + 0.5f) * ratio;
    const int64_t left = std::clamp(int64_t(std::floor(centre - support)), int64_t(0), last);
    const int64_t right =
        std::clamp(int64_t(std::ceil(centre + support)), left + 1, int64_t(source_size));
    // The kernel puts a pixel's centre at 0, so compare against its left edge.
    const float origin = centre - 0.5f;
    Taps& taps = axis.taps[out];
    taps.first = uint32_t(left);
    taps.count = uint32_t(right - left);
    taps.offset = uint32_t(axis.weights.size());
    float sum = 0.0f;
    for (int64_t i = left; i < right; ++i) {
      const float w = triangle_kernel((float(i) - origin) / stretch);
      axis.weights.push_back(w);
      sum += w;
    }
    for (uint32_t i = 0; i < taps.count; ++i) axis.weights[taps.offset + i] /= sum;
  }
  return axis;
}

// The vertical pass carries most of the resize cost. Products and sums must
// round exactly alike on every machine, so the file is compiled without
// multiply-add contraction and the vector paths keep the plain order.

// 8-bit rows, one stretch of samples: the sum over every tap in tap order,
// starting from 0.
void vertical_u8_plain(const uint8_t* first_row, size_t row_samples, const float* weights,
                       uint32_t tap_count, float* out, size_t begin, size_t end) {
  for (size_t k = begin; k < end; ++k) {
    float sum = 0.0f;
    for (uint32_t i = 0; i < tap_count; ++i) sum += float(first_row[i * row_samples + k]) * weights[i];
    out[k] = sum;
  }
}

// The same with AVX2: 64 samples at a time are summed over every tap in
// registers, eight independent sums keeping the adders busy.
__attribute__((target("avx2"))) void vertical_u8_avx2(const uint8_t* first_row, size_t row_samples,
                                                     const float* weights, uint32_t tap_count,
                                                     float* out) {
  constexpr size_t kBlock = 64;
  size_t k = 0;
  for (; k + kBlock <= row_samples; k += kBlock) {
    __m256 sum[8];
    for (__m256& s : sum) s = _mm256_setzero_ps();
    const uint8_t* row = first_row + k;
    for (uint32_t i = 0; i < tap_count; ++i, row += row_samples) {
      const __m256 weight = _mm256_set1_ps(weights[i]);
      for (int j = 0; j < 8; ++j) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 8 * j));
        const __m256 samples = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
        sum[j] = _mm256_add_ps(sum[j], _mm256_mul_ps(samples, weight));
      }
    }
    for (int j = 0; j < 8; ++j) _mm256_storeu_ps(out + k + 8 * j, sum[j]);
  }
  vertical_u8_plain(first_row, row_samples, weights, tap_count, out, k, row_samples);
}

// The same with AVX-512: 128 samples at a time. (GCC 12 warns about its own
// intrinsics' deliberately undefined registers here.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void vertical_u8_avx512(const uint8_t* first_row,
                                                          size_t row_samples, const float* weights,
                                                          uint32_t tap_count, float* out) {
  constexpr size_t kBlock = 128;
  size_t k = 0;
  for (; k + kBlock <= row_samples; k += kBlock) {
    __m512 sum[8];
    for (__m512& s : sum) s = _mm512_setzero_ps();
    const uint8_t* row = first_row + k;
    for (uint32_t i = 0; i < tap_count; ++i, row += row_samples) {
      const __m512 weight = _mm512_set1_ps(weights[i]);
      for (int j = 0; j < 8; ++j) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * j));
        const __m512 samples = _mm512_cvtepi32_ps(_mm512_cvtepu8_epi32(bytes));
        sum[j] = _mm512_add_ps(sum[j], _mm512_mul_ps(samples, weight));
      }
    }
    for (int j = 0; j < 8; ++j) _mm512_storeu_ps(out + k + 16 * j, sum[j]);
  }
  vertical_u8_plain(first_row, row_samples, weights, tap_count, out, k, row_samples);
}
#pragma GCC diagnostic pop

VectorPath widest_supported_path() {
  if (__builtin_cpu_supports("avx512f")) return VectorPath::Avx512;
  if (__builtin_cpu_supports("avx2")) return VectorPath::Avx2;
  return VectorPath::Plain;
}

std::atomic<VectorPath>& chosen_path() {
  static std::atomic<VectorPath> path{widest_supported_path()};
  return path;
}

void vertical_row_u8(const uint8_t* first_row, size_t row_samples, const float* weights,
                     uint32_t tap_count, float* out) {
  switch (chosen_path().load(std::memory_order_relaxed)) {
    case VectorPath::Avx512:
      return vertical_u8_avx512(first_row, row_samples, weights, tap_count, out);
    case VectorPath::Avx2:
      return vertical_u8_avx2(first_row, row_samples, weights, tap_count, out);
    case VectorPath::Plain:
      return vertical_u8_plain(first_row, row_samples, weights, tap_count, out, 0, row_samples);
  }
}

// Deeper samples (rare: 16-bit and float images) run over stretches of the
// row that stay in the first-level cache while every tap row is added.
template <typename T>
__attribute__((target_clones("avx2", "default"))) void add_row(float* __restrict acc, const T* __restrict src, size_t n, float w) {
  for (size_t k = 0; k < n; ++k) acc[k] += float(src[k]) * w;
}

template <typename T>
void vertical_row_wide(const T* first_row, size_t row_samples, const float* weights,
                       uint32_t tap_count, float* out) {
  constexpr size_t kStretch = 2048;
  for (size_t start = 0; start < row_samples; start += kStretch) {
    const size_t n = std::min(kStretch, row_samples - start);
    std::fill_n(out + start, n, 0.0f);
    for (uint32_t i = 0; i < tap_count; ++i) {
      add_row(out + start, first_row + size_t(i) * row_samples + start, n, weights[i]);
    }
  }
}

// One output row of the vertical pass: for every sample of the row, the
// weighted sum of the tap rows in tap order, starting from 0.
template <typename T>
void vertical_row(const T* source, size_t row_samples, const Taps& taps, const float* weights,
                  float* out) {
  const T* first_row = source + size_t(taps.first) * row_samples;
  if constexpr (std::is_same_v<T, uint8_t>) {
    vertical_row_u8(first_row, row_samples, weights, taps.count, out);
  } else {
    vertical_row_wide(first_row, row_samples, weights, taps.count, out);
  }
}

template <typename T>
struct SampleRange;
template <>
struct SampleRange<uint8_t> {
  static constexpr float max = 255.0f;
};
template <>
struct SampleRange<uint16_t> {
  static constexpr float max = 65535.0f;
};
template <>
struct SampleRange<float> {
  static constexpr float max = 1.0f;
};

// Clamps to the sample range and rounds integer samples to nearest, halves
// up (as std::round does for these non-negative values, without a libm call:
// the fraction of a float below 2^23 is exact).
template <typename T>
T to_sample(float value) {
  const float clamped = std::clamp(value, 0.0f, SampleRange<T>::max);
  if constexpr (std::is_same_v<T, float>) {
    return clamped;
  } else {
    const int whole = int(clamped);
    return T(whole + (clamped - float(whole) >= 0.5f ? 1 : 0));
  }
}

// Output rows handled together by the horizontal pass. Their sums are
// independent, so they are computed side by side: the vertical results are
// interleaved (sample k of row r at k * kRowsAtOnce + r), and every tap then
// updates the kRowsAtOnce sums of a channel with one vector operation.
constexpr uint32_t kRowsAtOnce = 8;

void interleave_plain(const float* filtered, size_t row_samples, float* interleaved, size_t begin) {
  for (size_t k = begin; k < row_samples; ++k) {
    for (uint32_t r = 0; r < kRowsAtOnce; ++r) interleaved[k * kRowsAtOnce + r] = filtered[r * row_samples + k];
  }
}

// The same with AVX2: blocks of 8 x 8 floats transposed in registers.
__attribute__((target("avx2"))) void interleave_avx2(const float* filtered, size_t row_samples,
                                                    float* interleaved) {
  static_assert(kRowsAtOnce == 8);
  size_t k = 0;
  for (; k + 8 <= row_samples; k += 8) {
    __m256 r[8];
    for (int i = 0; i < 8; ++i) r[i] = _mm256_loadu_ps(filtered + i * row_samples + k);
    __m256 t[8];
    for (int i = 0; i < 8; i += 2) {
      t[i] = _mm256_unpacklo_ps(r[i], r[i + 1]);
      t[i + 1] = _mm256_unpackhi_ps(r[i], r[i + 1]);
    }
    __m256 s[8];
    for (int half = 0; half < 8; half += 4) {
      s[half + 0] = _mm256_shuffle_ps(t[half], t[half + 2], _MM_SHUFFLE(1, 0, 1, 0));
      s[half + 1] = _mm256_shuffle_ps(t[half], t[half + 2], _MM_SHUFFLE(3, 2, 3, 2));
      s[half + 2] = _mm256_shuffle_ps(t[half + 1], t[half + 3], _MM_SHUFFLE(1, 0, 1, 0));
      s[half + 3] = _mm256_shuffle_ps(t[half + 1], t[half + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    float* out = interleaved + k * kRowsAtOnce;
    for (int j = 0; j < 4; ++j) {
      _mm256_storeu_ps(out + j * 8, _mm256_permute2f128_ps(s[j], s[j + 4], 0x20));
      _mm256_storeu_ps(out + (j + 4) * 8, _mm256_permute2f128_ps(s[j], s[j + 4], 0x31));
    }
  }
  interleave_plain(filtered, row_samples, interleaved, k);
}

void interleave_rows(const float* filtered, size_t row_samples, float* interleaved) {
  if (chosen_path().load(std::memory_order_relaxed) == VectorPath::Plain) {
    interleave_plain(filtered, row_samples, interleaved, 0);
  } else {
    interleave_avx2(filtered, row_samples, interleaved);
  }
}

// kRowsAtOnce output rows of the horizontal pass over interleaved vertical results.
template <typename T, int C>
__attribute__((target_clones("avx2", "default"))) void horizontal_interleaved(
    const float* interleaved, const AxisWeights& axis, T* out, size_t out_row_samples) {
  for (size_t x = 0; x < axis.taps.size(); ++x) {
    const Taps& taps = axis.taps[x];
    const float* w = &axis.weights[taps.offset];
    const float* px = interleaved + size_t(taps.first) * C * kRowsAtOnce;
    float sum[C][kRowsAtOnce] = {};
    for (uint32_t i = 0; i < taps.count; ++i, px += C * kRowsAtOnce) {
      for (int c = 0; c < C; ++c) {
        for (uint32_t r = 0; r < kRowsAtOnce; ++r) sum[c][r] += px[c * kRowsAtOnce + r] * w[i];
      }
    }
    for (uint32_t r = 0; r < kRowsAtOnce; ++r) {
      for (int c = 0; c < C; ++c) out[r * out_row_samples + x * C + c] = to_sample<T>(sum[c][r]);
    }
  }
}

// One output row of the horizontal pass over one row of vertical results.
template <typename T, int C>
void horizontal_row(const float* filtered, const AxisWeights& axis, T* out) {
  for (size_t x = 0; x < axis.taps.size(); ++x) {
    const Taps& taps = axis.taps[x];
    const float* w = &axis.weights[taps.offset];
    const float* px = filtered + size_t(taps.first) * C;
    float sum[C] = {};
    for (uint32_t i = 0; i < taps.count; ++i) {
      for (int c = 0; c < C; ++c) sum[c] += px[size_t(i) * C + c] * w[i];
    }
    for (int c = 0; c < C; ++c) out[x * C + c] = to_sample<T>(sum[c]);
  }
}

template <typename T, int C>
void triangle_resample(const Image& image, Image& out) {
  const AxisWeights rows = triangle_weights(image.height, out.height);
  const AxisWeights columns = triangle_weights(image.width, out.width);
  const size_t row_samples = size_t(image.width) * C;
  const size_t out_row_samples = size_t(out.width) * C;
  const T* source = reinterpret_cast<const T*>(image.pixels.data());
  T* target = reinterpret_cast<T*>(out.pixels.data());
  // Vertically filtered rows go straight through the horizontal pass, a few
  // at a time, so the intermediate image is never held whole.
  std::vector<float> filtered(row_samples * kRowsAtOnce);
  std::vector<float> interleaved(row_samples * kRowsAtOnce);
  for (uint32_t y = 0; y < out.height; y += kRowsAtOnce) {
    const uint32_t count = std::min(kRowsAtOnce, out.height - y);
    for (uint32_t r = 0; r < count; ++r) {
      const Taps& taps = rows.taps[y + r];
      vertical_row(source, row_samples, taps, &rows.weights[taps.offset], &filtered[r * row_samples]);
    }
    T* out_rows = target + size_t(y) * out_row_samples;
    if (count == kRowsAtOnce) {
      interleave_rows(filtered.data(), row_samples, interleaved.data());
      horizontal_interleaved<T, C>(interleaved.data(), columns, out_rows, out_row_samples);
    } else {
      for (uint32_t r = 0; r < count; ++r) {
        horizontal_row<T, C>(&filtered[r * row_samples], columns, out_rows + r * out_row_samples);
      }
    }
  }
}

// Calls fn.template operator()<SampleType, Channels>() for the layout.
template <typename Fn>
void dispatch_layout(PixelLayout layout, Fn&& fn) {
  switch (layout) {
    case PixelLayout::Grey8: return fn.template operator()<uint8_t, 1>();
    case PixelLayout::GreyAlpha8: return fn.template operator()<uint8_t, 2>();
    case PixelLayout::Rgb8: return fn.template operator()<uint8_t, 3>();
    case PixelLayout::Rgba8: return fn.template operator()<uint8_t, 4>();
    case PixelLayout::Grey16: return fn.template operator()<uint16_t, 1>();
    case PixelLayout::GreyAlpha16: return fn.template operator()<uint16_t, 2>();
    case PixelLayout::Rgb16: return fn.template operator()<uint16_t, 3>();
    case PixelLayout::Rgba16: return fn.template operator()<uint16_t, 4>();
    case PixelLayout::Rgb32F: return fn.template operator()<float, 3>();
    case PixelLayout::Rgba32F: return fn.template operator()<float, 4>();
  }
}

// Block boundaries of the box average: target line o covers source lines
// [bound(o), bound(o + 1)), with bound(o) = ceil(o * source / target) computed
// exactly, so the blocks partition the source.
std::vector<uint32_t> block_bounds(uint32_t source_size, uint32_t target_size) {
  std::vector<uint32_t> bounds(size_t(target_size) + 1);
  for (uint32_t o = 0; o <= target_size; ++o) {
    bounds[o] = uint32_t((uint64_t(o) * source_size + target_size - 1) / target_size);
  }
  return bounds;
}

template <typename T>
struct BlockSum {
  using type = uint64_t;
};
template <>
struct BlockSum<uint8_t> {
  using type = uint32_t;
};
template <>
struct BlockSum<float> {
  using type = float;
};

template <typename T>
T block_average(typename BlockSum<T>::type sum, uint64_t n) {
  if constexpr (std::is_same_v<T, float>) {
    return sum / float(n);
  } else {
    return T((uint64_t(sum) + n / 2) / n);
  }
}

template <typename T, int C>
void box_average(const Image& image, Image& out) {
  using Sum = typename BlockSum<T>::type;
  const std::vector<uint32_t> row_bounds = block_bounds(image.height, out.height);
  const std::vector<uint32_t> column_bounds = block_bounds(image.width, out.width);
  const size_t row_samples = size_t(image.width) * C;
  const T* source = reinterpret_cast<const T*>(image.pixels.data());
  T* target = reinterpret_cast<T*>(out.pixels.data());
  std::vector<Sum> column_sums(row_samples);
  for (uint32_t y = 0; y < out.height; ++y) {
    // Sum the block's rows per column first: one sequential pass over the source.
    std::fill(column_sums.begin(), column_sums.end(), Sum(0));
    for (uint32_t sy = row_bounds[y]; sy < row_bounds[y + 1]; ++sy) {
      const T* row = source + size_t(sy) * row_samples;
      for (size_t k = 0; k < row_samples; ++k) column_sums[k] += Sum(row[k]);
    }
    const uint64_t block_rows = row_bounds[y + 1] - row_bounds[y];
    T* out_row = target + size_t(y) * out.width * C;
    for (uint32_t x = 0; x < out.width; ++x) {
      Sum sum[C] = {};
      for (uint32_t sx = column_bounds[x]; sx < column_bounds[x + 1]; ++sx) {
        for (int c = 0; c < C; ++c) sum[c] += column_sums[size_t(sx) * C + c];
      }
      const uint64_t n = block_rows * (column_bounds[x + 1] - column_bounds[x]);
      for (int c = 0; c < C; ++c) out_row[size_t(x) * C + c] = block_average<T>(sum[c], n);
    }
  }
}

}  // namespace

std::vector<VectorPath> supported_vector_paths() {
  std::vector<VectorPath> paths{VectorPath::Plain};
  if (__builtin_cpu_supports("avx2")) paths.push_back(VectorPath::Avx2);
  if (__builtin_cpu_supports("avx512f")) paths.push_back(VectorPath::Avx512);
  return paths;
}

void use_vector_path(VectorPath path) { chosen_path().store(path); }

Image triangle(const Image& image, uint32_t width, uint32_t height) {
  if (image.width == width && image.height == height) return image;
  Image out = Image::blank(width, height, image.layout);
  if (image.empty() || out.empty()) return out;
  dispatch_layout(image.layout, [&]<typename T, int C>() { triangle_resample<T, C>(image, out); });
  return out;
}

Image box_thumbnail(const Image& image, uint32_t width, uint32_t height) {
  if (width > image.width || height > image.height) return triangle(image, width, height);
  if (image.width == width && image.height == height) return image;
  Image out = Image::blank(width, height, image.layout);
  if (out.empty()) return out;
  dispatch_layout(image.layout, [&]<typename T, int C>() { box_average<T, C>(image, out); });
  return out;
}

}  // namespace tovrin::resize
