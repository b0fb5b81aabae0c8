#include "analysis/resize.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "analysis/frame_storage.h"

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
    const int64_t right = std::clamp(int64_t(std::ceil(centre + support)), left + 1, int64_t(source_size));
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
// multiply-add contraction. Each output line's sum runs over its tap lines in
// order, starting from 0 (the first tap is 0 plus its product), so the sum of
// every sample sees the same operations in the same order whatever the vector
// width or however many source rows arrive at once.

// The first tap of an output line: 0 plus the product, as a sum from 0 starts.
template <typename T>
__attribute__((target_clones("avx512f", "avx2", "default"))) void start_sum(float* __restrict acc,
                                                                            const T* __restrict src, size_t n,
                                                                            float w) {
  for (size_t k = 0; k < n; ++k) acc[k] = 0.0f + float(src[k]) * w;
}

// Every later tap.
template <typename T>
__attribute__((target_clones("avx512f", "avx2", "default"))) void add_product(float* __restrict acc,
                                                                              const T* __restrict src, size_t n,
                                                                              float w) {
  for (size_t k = 0; k < n; ++k) acc[k] += float(src[k]) * w;
}

// Source rows are gathered (ROWS_PER_BLOCK) before the vertical pass runs
// over them: in the 8-bit loops, a stretch of kStretch of an output line's
// sums stays in registers through every tap among them, instead of going to
// memory and back once per row.
constexpr size_t kStretch = 64;

// The 8-bit vertical pass over the taps of a block from sample `begin` on,
// one sample at a time.
void sum_taps_plain(float* acc, const uint8_t* const* rows, const float* weights, uint32_t taps, bool first_tap,
                    size_t begin, size_t n) {
  for (size_t k = begin; k < n; ++k) {
    float sum = (first_tap ? 0.0f : acc[k]) + float(rows[0][k]) * weights[0];
    for (uint32_t i = 1; i < taps; ++i) sum += float(rows[i][k]) * weights[i];
    acc[k] = sum;
  }
}

// Sixteen 8-bit samples as floats. The zero masks only avoid the compiler's
// false warning about the unmasked forms' undefined source.
__attribute__((target("avx512f"))) inline __m512 load_floats16(const uint8_t* src) {
  const __m512i wide = _mm512_maskz_cvtepu8_epi32(0xffff, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
  return _mm512_maskz_cvtepi32_ps(0xffff, wide);
}

// Eight 8-bit samples as floats.
__attribute__((target("avx2"))) inline __m256 load_floats8(const uint8_t* src) {
  return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src))));
}

// The same with AVX-512: each stretch of kStretch sums stays in registers.
__attribute__((target("avx512f"))) void sum_taps_avx512(float* acc, const uint8_t* const* rows, const float* weights,
                                                        uint32_t taps, bool first_tap, size_t n) {
  constexpr size_t kVectors = kStretch / 16;
  size_t k = 0;
  for (; k + kStretch <= n; k += kStretch) {
    __m512 sum[kVectors];
    const __m512 w0 = _mm512_set1_ps(weights[0]);
    for (size_t v = 0; v < kVectors; ++v) {
      const __m512 from = first_tap ? _mm512_setzero_ps() : _mm512_loadu_ps(acc + k + 16 * v);
      sum[v] = _mm512_add_ps(from, _mm512_mul_ps(load_floats16(rows[0] + k + 16 * v), w0));
    }
    for (uint32_t i = 1; i < taps; ++i) {
      const __m512 w = _mm512_set1_ps(weights[i]);
      for (size_t v = 0; v < kVectors; ++v)
        sum[v] = _mm512_add_ps(sum[v], _mm512_mul_ps(load_floats16(rows[i] + k + 16 * v), w));
    }
    for (size_t v = 0; v < kVectors; ++v) _mm512_storeu_ps(acc + k + 16 * v, sum[v]);
  }
  sum_taps_plain(acc, rows, weights, taps, first_tap, k, n);
}

// The same with AVX2.
__attribute__((target("avx2"))) void sum_taps_avx2(float* acc, const uint8_t* const* rows, const float* weights,
                                                   uint32_t taps, bool first_tap, size_t n) {
  constexpr size_t kVectors = kStretch / 8;
  size_t k = 0;
  for (; k + kStretch <= n; k += kStretch) {
    __m256 sum[kVectors];
    const __m256 w0 = _mm256_set1_ps(weights[0]);
    for (size_t v = 0; v < kVectors; ++v) {
      const __m256 from = first_tap ? _mm256_setzero_ps() : _mm256_loadu_ps(acc + k + 8 * v);
      sum[v] = _mm256_add_ps(from, _mm256_mul_ps(load_floats8(rows[0] + k + 8 * v), w0));
    }
    for (uint32_t i = 1; i < taps; ++i) {
      const __m256 w = _mm256_set1_ps(weights[i]);
      for (size_t v = 0; v < kVectors; ++v)
        sum[v] = _mm256_add_ps(sum[v], _mm256_mul_ps(load_floats8(rows[i] + k + 8 * v), w));
    }
    for (size_t v = 0; v < kVectors; ++v) _mm256_storeu_ps(acc + k + 8 * v, sum[v]);
  }
  sum_taps_plain(acc, rows, weights, taps, first_tap, k, n);
}

// The 512-bit loops include 16-bit ones (avx512bw).
bool supports_avx512() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }

VectorPath widest_supported_path() {
  if (supports_avx512()) return VectorPath::Avx512;
  if (__builtin_cpu_supports("avx2")) return VectorPath::Avx2;
  return VectorPath::Plain;
}

std::atomic<VectorPath>& chosen_path() {
  static std::atomic<VectorPath> path{widest_supported_path()};
  return path;
}

// Adds the products of `taps` consecutive tap rows and their weights to the
// sums of one output line, `n` samples; `first_tap` when rows[0] is the
// line's first tap, so its sums start from 0 instead of from `acc`.
template <typename T>
void sum_taps(float* acc, const T* const* rows, const float* weights, uint32_t taps, bool first_tap, size_t n) {
  if constexpr (std::is_same_v<T, uint8_t>) {
    switch (chosen_path().load(std::memory_order_relaxed)) {
      case VectorPath::Avx512:
        return sum_taps_avx512(acc, rows, weights, taps, first_tap, n);
      case VectorPath::Avx2:
        return sum_taps_avx2(acc, rows, weights, taps, first_tap, n);
      case VectorPath::Plain:
        return sum_taps_plain(acc, rows, weights, taps, first_tap, 0, n);
    }
  } else {
    // Wider samples are rare (16-bit and float sources): a pass per tap row.
    for (uint32_t i = 0; i < taps; ++i) {
      if (i == 0 && first_tap) {
        start_sum(acc, rows[i], n, weights[i]);
      } else {
        add_product(acc, rows[i], n, weights[i]);
      }
    }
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

// `rows` holds kRowsAtOnce rows of vertical results.
void interleave_plain(const float* const* rows, size_t row_samples, float* interleaved, size_t begin) {
  for (size_t k = begin; k < row_samples; ++k) {
    for (uint32_t r = 0; r < kRowsAtOnce; ++r) interleaved[k * kRowsAtOnce + r] = rows[r][k];
  }
}

// Transposes 8 x 8 floats in registers: lane i of m[j] goes to lane j of m[i].
__attribute__((target("avx2"), always_inline)) inline void transpose8x8(__m256 m[8]) {
  static_assert(kRowsAtOnce == 8);
  __m256 t[8];
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm256_unpacklo_ps(m[i], m[i + 1]);
    t[i + 1] = _mm256_unpackhi_ps(m[i], m[i + 1]);
  }
  __m256 s[8];
  for (int half = 0; half < 8; half += 4) {
    s[half + 0] = _mm256_shuffle_ps(t[half], t[half + 2], _MM_SHUFFLE(1, 0, 1, 0));
    s[half + 1] = _mm256_shuffle_ps(t[half], t[half + 2], _MM_SHUFFLE(3, 2, 3, 2));
    s[half + 2] = _mm256_shuffle_ps(t[half + 1], t[half + 3], _MM_SHUFFLE(1, 0, 1, 0));
    s[half + 3] = _mm256_shuffle_ps(t[half + 1], t[half + 3], _MM_SHUFFLE(3, 2, 3, 2));
  }
  for (int j = 0; j < 4; ++j) {
    m[j] = _mm256_permute2f128_ps(s[j], s[j + 4], 0x20);
    m[j + 4] = _mm256_permute2f128_ps(s[j], s[j + 4], 0x31);
  }
}

// The same with AVX2, eight samples of the eight rows at a time.
__attribute__((target("avx2"))) void interleave_avx2(const float* const* rows, size_t row_samples, float* interleaved) {
  size_t k = 0;
  for (; k + 8 <= row_samples; k += 8) {
    __m256 m[8];
    for (int i = 0; i < 8; ++i) m[i] = _mm256_loadu_ps(rows[i] + k);
    transpose8x8(m);
    for (int j = 0; j < 8; ++j) _mm256_storeu_ps(interleaved + (k + j) * kRowsAtOnce, m[j]);
  }
  interleave_plain(rows, row_samples, interleaved, k);
}

void interleave_rows(const float* const* rows, size_t row_samples, float* interleaved) {
  if (chosen_path().load(std::memory_order_relaxed) == VectorPath::Plain) {
    interleave_plain(rows, row_samples, interleaved, 0);
  } else {
    interleave_avx2(rows, row_samples, interleaved);
  }
}

// Output columns [begin, end) of the horizontal pass, whose taps lie in the
// source columns from `source_begin` on.
struct ColumnRun {
  size_t begin = 0;
  size_t end = 0;
  uint32_t source_begin = 0;
};

// The horizontal pass of kRowsAtOnce rows over a run of columns: `interleaved`
// holds the vertical results of the run's source columns, interleaved (sample
// k of row r at k * kRowsAtOnce + r); the output sums are interleaved alike,
// from the run's first column on. The C * kRowsAtOnce sums of an output
// column take one tap at a time, each sum starting from 0, so every path
// rounds alike.
template <int C>
void horizontal_sums_plain(const float* interleaved, const AxisWeights& axis, ColumnRun run, float* sums) {
  constexpr size_t kTap = size_t(C) * kRowsAtOnce;
  for (size_t x = run.begin; x < run.end; ++x) {
    const Taps& taps = axis.taps[x];
    const float* w = &axis.weights[taps.offset];
    const float* px = interleaved + size_t(taps.first - run.source_begin) * kTap;
    float sum[kTap] = {};
    for (uint32_t i = 0; i < taps.count; ++i, px += kTap) {
      for (size_t j = 0; j < kTap; ++j) sum[j] += px[j] * w[i];
    }
    std::memcpy(sums + (x - run.begin) * kTap, sum, sizeof(sum));
  }
}

// Vectors of the compiler's own, so that one template serves every vector
// width: their operations are element-wise, each rounded as the scalar one.
typedef float Floats16 __attribute__((vector_size(64)));
typedef float Floats8 __attribute__((vector_size(32)));

// The sums of one output column in registers: the C * kRowsAtOnce floats a
// tap updates, as vectors of type V and, when they do not fill a whole number
// of them, one 8-float vector more.
template <typename V, int C>
struct ColumnSums {
  static constexpr size_t kTap = size_t(C) * kRowsAtOnce;
  static constexpr size_t kLanes = sizeof(V) / sizeof(float);
  static constexpr size_t kWide = kTap / kLanes;
  static constexpr bool kHalf = kTap % kLanes != 0;
  static_assert(kTap % 8 == 0);
  V wide[kWide > 0 ? kWide : 1] = {};
  Floats8 half = {};

  __attribute__((always_inline)) inline void add(const float* px, float weight) {
    for (size_t v = 0; v < kWide; ++v) {
      V samples;
      std::memcpy(&samples, px + kLanes * v, sizeof samples);
      wide[v] += samples * weight;
    }
    if constexpr (kHalf) {
      Floats8 samples;
      std::memcpy(&samples, px + kLanes * kWide, sizeof samples);
      half += samples * weight;
    }
  }
  __attribute__((always_inline)) inline void store(float* to) const {
    for (size_t v = 0; v < kWide; ++v) std::memcpy(to + kLanes * v, &wide[v], sizeof(V));
    if constexpr (kHalf) std::memcpy(to + kLanes * kWide, &half, sizeof half);
  }
};

// Taps `from` to `to` - 1 of output column x.
template <typename Sums>
__attribute__((always_inline)) inline void add_column_taps(Sums& sums, const float* interleaved,
                                                           const AxisWeights& axis, ColumnRun run, size_t x,
                                                           uint32_t from, uint32_t to) {
  const Taps& taps = axis.taps[x];
  const float* w = &axis.weights[taps.offset];
  const float* px = interleaved + size_t(taps.first - run.source_begin) * Sums::kTap;
  for (uint32_t i = from; i < to; ++i) sums.add(px + i * Sums::kTap, w[i]);
}

// horizontal_sums_plain with a column's sums in registers. Each tap's
// additions wait for the last ones, so two columns are summed side by side to
// keep the adders busy; each column still takes its taps in order.
template <typename Sums>
__attribute__((always_inline)) inline void horizontal_sums_vector(const float* interleaved, const AxisWeights& axis,
                                                                  ColumnRun run, float* sums) {
  size_t x = run.begin;
  for (; x + 2 <= run.end; x += 2) {
    Sums a, b;
    const uint32_t a_count = axis.taps[x].count, b_count = axis.taps[x + 1].count;
    const uint32_t both = std::min(a_count, b_count);
    const float* a_w = &axis.weights[axis.taps[x].offset];
    const float* b_w = &axis.weights[axis.taps[x + 1].offset];
    const float* a_px = interleaved + size_t(axis.taps[x].first - run.source_begin) * Sums::kTap;
    const float* b_px = interleaved + size_t(axis.taps[x + 1].first - run.source_begin) * Sums::kTap;
    for (uint32_t i = 0; i < both; ++i) {
      a.add(a_px + i * Sums::kTap, a_w[i]);
      b.add(b_px + i * Sums::kTap, b_w[i]);
    }
    add_column_taps(a, interleaved, axis, run, x, both, a_count);
    add_column_taps(b, interleaved, axis, run, x + 1, both, b_count);
    a.store(sums + (x - run.begin) * Sums::kTap);
    b.store(sums + (x + 1 - run.begin) * Sums::kTap);
  }
  if (x < run.end) {
    Sums a;
    add_column_taps(a, interleaved, axis, run, x, 0, axis.taps[x].count);
    a.store(sums + (x - run.begin) * Sums::kTap);
  }
}

template <int C>
__attribute__((target("avx512f"))) void horizontal_sums_avx512(const float* interleaved, const AxisWeights& axis,
                                                               ColumnRun run, float* sums) {
  horizontal_sums_vector<ColumnSums<Floats16, C>>(interleaved, axis, run, sums);
}

template <int C>
__attribute__((target("avx2"))) void horizontal_sums_avx2(const float* interleaved, const AxisWeights& axis,
                                                          ColumnRun run, float* sums) {
  horizontal_sums_vector<ColumnSums<Floats8, C>>(interleaved, axis, run, sums);
}

template <int C>
void horizontal_sums(const float* interleaved, const AxisWeights& axis, ColumnRun run, float* sums) {
  switch (chosen_path().load(std::memory_order_relaxed)) {
    case VectorPath::Avx512:
      return horizontal_sums_avx512<C>(interleaved, axis, run, sums);
    case VectorPath::Avx2:
      return horizontal_sums_avx2<C>(interleaved, axis, run, sums);
    case VectorPath::Plain:
      return horizontal_sums_plain<C>(interleaved, axis, run, sums);
  }
}

// Writes interleaved sums as kRowsAtOnce output rows of samples, from sample
// `begin` of each row on.
template <typename T>
void write_rows_plain(const float* sums, size_t row_samples, T* out, size_t begin) {
  for (uint32_t r = 0; r < kRowsAtOnce; ++r) {
    for (size_t s = begin; s < row_samples; ++s) out[r * row_samples + s] = to_sample<T>(sums[s * kRowsAtOnce + r]);
  }
}

// to_sample of eight sums at once, stored at `out`. The clamp keeps a NaN as
// std::clamp does (max and min return their second operand then), and the
// unsigned packing turns the integer conversion's NaN result into 0, the low
// bits of that result, which the plain conversion keeps.
template <typename T>
__attribute__((target("avx2"))) inline void store_samples8(__m256 value, T* out) {
  const __m256 clamped =
      _mm256_min_ps(_mm256_set1_ps(SampleRange<T>::max), _mm256_max_ps(_mm256_setzero_ps(), value));
  if constexpr (std::is_same_v<T, float>) {
    _mm256_storeu_ps(out, clamped);
  } else {
    const __m256i whole = _mm256_cvttps_epi32(clamped);
    const __m256 fraction = _mm256_sub_ps(clamped, _mm256_cvtepi32_ps(whole));
    const __m256i round_up = _mm256_castps_si256(_mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ));
    const __m256i rounded = _mm256_sub_epi32(whole, round_up);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
    if constexpr (std::is_same_v<T, uint16_t>) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), words);
    } else {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
    }
  }
}

// The same with AVX2: blocks of 8 samples x 8 rows transposed back in registers.
template <typename T>
__attribute__((target("avx2"))) void write_rows_avx2(const float* sums, size_t row_samples, T* out) {
  size_t s = 0;
  for (; s + 8 <= row_samples; s += 8) {
    __m256 m[8];
    for (int j = 0; j < 8; ++j) m[j] = _mm256_loadu_ps(sums + (s + j) * kRowsAtOnce);
    transpose8x8(m);
    for (uint32_t r = 0; r < kRowsAtOnce; ++r) store_samples8<T>(m[r], out + r * row_samples + s);
  }
  write_rows_plain<T>(sums, row_samples, out, s);
}

template <typename T>
void write_rows(const float* sums, size_t row_samples, T* out) {
  if (chosen_path().load(std::memory_order_relaxed) == VectorPath::Plain) {
    write_rows_plain<T>(sums, row_samples, out, 0);
  } else {
    write_rows_avx2<T>(sums, row_samples, out);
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

// The triangle resize of rows arriving top to bottom. Output line o sums the
// source rows taps[o].first to first + count - 1; the lines being summed at
// any time form a short run, so they live in a ring of sum rows. When
// shrinking, the source rows are summed ROWS_PER_BLOCK at a time (blocks aligned
// to multiples of ROWS_PER_BLOCK); growing, each row feeds many lines, so one at
// a time keeps the ring short. Finished lines wait in the ring until
// kRowsAtOnce of them go through the horizontal pass together.
template <typename T, int C>
class TriangleRows final : public RowResize {
 public:
  TriangleRows(uint32_t width, uint32_t height, Image out)
      : rows_(triangle_weights(height, out.height)),
        columns_(triangle_weights(width, out.width)),
        row_samples_(size_t(width) * C),
        block_rows_(height >= out.height ? ROWS_PER_BLOCK : 1),
        out_(std::move(out)),
        ring_(ring_size(rows_, height, block_rows_)),
        sums_(frame_storage::take_sums(ring_ * row_samples_)),
        run_floats_(run_floats(columns_)),
        horizontal_(frame_storage::take_sums(run_floats_ + size_t(out_.width) * C * kRowsAtOnce)) {}
  ~TriangleRows() override {
    frame_storage::release_sums(std::move(horizontal_));
    frame_storage::release_sums(std::move(sums_));
  }
  TriangleRows(const TriangleRows&) = delete;
  TriangleRows& operator=(const TriangleRows&) = delete;

  void add_row(const uint8_t* row) override { add_block(row, 0, 1); }

  void add_rows(const uint8_t* rows, size_t stride, uint32_t count) override {
    while (count > 0) {
      const uint32_t n = std::min(count, block_rows_ - next_row_ % block_rows_);
      add_block(rows, stride, n);
      rows += n * stride;
      count -= n;
    }
  }

  Image finish() override {
    const size_t out_row_samples = size_t(out_.width) * C;
    T* target = reinterpret_cast<T*>(out_.pixels.data());
    for (; filtered_ < finished_; ++filtered_) {
      horizontal_row<T, C>(sum_row(filtered_), columns_, target + size_t(filtered_) * out_row_samples);
    }
    return std::move(out_);
  }

 private:
  // Lines started and not yet through the horizontal pass are never more than
  // the most lines one block of source rows feeds plus the finished ones waiting.
  static uint32_t ring_size(const AxisWeights& axis, uint32_t source_size, uint32_t block_rows) {
    uint32_t most = 1;
    size_t started = 0, finished = 0;
    for (uint32_t y0 = 0; y0 < source_size; y0 += block_rows) {
      const uint32_t y1 = std::min(y0 + block_rows, source_size);
      while (started < axis.taps.size() && axis.taps[started].first < y1) ++started;
      while (finished < started && axis.taps[finished].first + axis.taps[finished].count <= y0) ++finished;
      most = std::max(most, uint32_t(started - finished));
    }
    return most + kRowsAtOnce;
  }

  float* sum_row(uint32_t line) { return &sums_[size_t(line % ring_) * row_samples_]; }

  // Source rows next_row_ to next_row_ + count - 1, all within one block.
  void add_block(const uint8_t* rows, size_t stride, uint32_t count) {
    const uint32_t y0 = next_row_, y1 = y0 + count;
    const T* block[ROWS_PER_BLOCK];
    for (uint32_t i = 0; i < count; ++i) block[i] = reinterpret_cast<const T*>(rows + i * stride);
    while (started_ < out_.height && rows_.taps[started_].first < y1) ++started_;
    for (uint32_t o = finished_; o < started_; ++o) {
      const Taps& taps = rows_.taps[o];
      const uint32_t from = std::max(taps.first, y0);
      const uint32_t to = std::min(taps.first + taps.count, y1);
      if (from >= to) continue;
      sum_taps(sum_row(o), block + (from - y0), &rows_.weights[taps.offset + (from - taps.first)], to - from,
               from == taps.first, row_samples_);
    }
    next_row_ = y1;
    while (finished_ < started_ && rows_.taps[finished_].first + rows_.taps[finished_].count <= y1) ++finished_;
    while (finished_ - filtered_ >= kRowsAtOnce) filter_rows_together();
  }

  // The horizontal pass of the next kRowsAtOnce finished lines, a run of
  // columns at a time: the run's vertical results are interleaved into a
  // buffer small enough to stay in the first-level cache until the run's
  // sums have read them.
  void filter_rows_together() {
    const size_t out_row_samples = size_t(out_.width) * C;
    for (ColumnRun run; run.begin < out_.width; run.begin = run.end) {
      run.source_begin = columns_.taps[run.begin].first;
      uint32_t source_end = source_end_of(run.begin);
      for (run.end = run.begin + 1; run.end < out_.width; ++run.end) {
        const uint32_t end = std::max(source_end, source_end_of(run.end));
        if (size_t(end - run.source_begin) * C * kRowsAtOnce > kRunFloats) break;
        source_end = end;
      }
      const float* lines[kRowsAtOnce];
      for (uint32_t r = 0; r < kRowsAtOnce; ++r) lines[r] = sum_row(filtered_ + r) + size_t(run.source_begin) * C;
      interleave_rows(lines, size_t(source_end - run.source_begin) * C, horizontal_.data());
      horizontal_sums<C>(horizontal_.data(), columns_, run, column_sums() + run.begin * C * kRowsAtOnce);
    }
    write_rows<T>(column_sums(), out_row_samples,
                  reinterpret_cast<T*>(out_.pixels.data()) + size_t(filtered_) * out_row_samples);
    filtered_ += kRowsAtOnce;
  }

  // The interleaved vertical results of a run of columns: kRunFloats, or the
  // taps of the widest column when they need more.
  static size_t run_floats(const AxisWeights& columns) {
    size_t most = kRunFloats;
    for (const Taps& taps : columns.taps) most = std::max(most, size_t(taps.count) * C * kRowsAtOnce);
    return most;
  }

  float* column_sums() { return horizontal_.data() + run_floats_; }

  // The source columns past output column x's last tap.
  uint32_t source_end_of(size_t x) const { return columns_.taps[x].first + columns_.taps[x].count; }

  // The interleaved vertical results a run of columns holds at most (unless
  // one column's taps alone need more).
  static constexpr size_t kRunFloats = 4096;

  const AxisWeights rows_;
  const AxisWeights columns_;
  const size_t row_samples_;
  const uint32_t block_rows_;
  Image out_;
  const uint32_t ring_;
  std::vector<float> sums_;
  const size_t run_floats_;
  // The interleaved vertical results of a run of columns (run_floats_), then
  // the horizontal pass's sums of the finished lines, interleaved alike.
  std::vector<float> horizontal_;
  uint32_t next_row_ = 0;  // the source row add_row takes next
  uint32_t started_ = 0;   // output lines whose first tap has arrived
  uint32_t finished_ = 0;  // output lines whose last tap has arrived
  uint32_t filtered_ = 0;  // output lines through the horizontal pass
};

// Calls fn.template operator()<SampleType, Channels>() for the layout.
template <typename Fn>
void dispatch_layout(PixelLayout layout, Fn&& fn) {
  switch (layout) {
    case PixelLayout::Grey8:
      return fn.template operator()<uint8_t, 1>();
    case PixelLayout::GreyAlpha8:
      return fn.template operator()<uint8_t, 2>();
    case PixelLayout::Rgb8:
      return fn.template operator()<uint8_t, 3>();
    case PixelLayout::Rgba8:
      return fn.template operator()<uint8_t, 4>();
    case PixelLayout::Grey16:
      return fn.template operator()<uint16_t, 1>();
    case PixelLayout::GreyAlpha16:
      return fn.template operator()<uint16_t, 2>();
    case PixelLayout::Rgb16:
      return fn.template operator()<uint16_t, 3>();
    case PixelLayout::Rgba16:
      return fn.template operator()<uint16_t, 4>();
    case PixelLayout::Rgb32F:
      return fn.template operator()<float, 3>();
    case PixelLayout::Rgba32F:
      return fn.template operator()<float, 4>();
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

// Adds a row's samples to the sums of their columns, in the vector units of
// the processor: whole-number sums, or float sums of one addition each, are
// the same at any vector width.
template <typename Sum, typename T>
__attribute__((target_clones("avx512f", "avx2", "default"))) void add_to_column_sums(Sum* __restrict sums,
                                                                                     const T* __restrict row,
                                                                                     size_t n) {
  for (size_t k = 0; k < n; ++k) sums[k] += Sum(row[k]);
}

// 8-bit rows summed in 16-bit lanes at once, at most this many: 257 x 255
// still fits.
constexpr uint32_t kMostBoxRowsAtOnce = 256;
constexpr size_t kBoxStretch = 64;

// Adds `count` 8-bit rows, `stride` bytes apart, to the sums of their columns:
// a stretch of every row is summed in 16-bit lanes first, then added to the
// 32-bit sums once, instead of loading and storing the sums once per row.
// Whole-number sums are the same in any order.
// `fresh`: the rows are a block's first, so their sums replace the old ones.
__attribute__((always_inline)) inline void add_rows_to_column_sums_of(uint32_t* __restrict sums,
                                                                     const uint8_t* __restrict rows, size_t stride,
                                                                     uint32_t count, bool fresh, size_t n) {
  size_t k = 0;
  for (; k + kBoxStretch <= n; k += kBoxStretch) {
    uint16_t stretch[kBoxStretch];
    for (size_t j = 0; j < kBoxStretch; ++j) stretch[j] = rows[k + j];
    for (uint32_t r = 1; r < count; ++r) {
      const uint8_t* row = rows + r * stride + k;
      for (size_t j = 0; j < kBoxStretch; ++j) stretch[j] = uint16_t(stretch[j] + row[j]);
    }
    for (size_t j = 0; j < kBoxStretch; ++j) sums[k + j] = (fresh ? 0 : sums[k + j]) + stretch[j];
  }
  for (; k < n; ++k) {
    uint32_t sum = fresh ? 0 : sums[k];
    for (uint32_t r = 0; r < count; ++r) sum += rows[r * stride + k];
    sums[k] = sum;
  }
}

__attribute__((target("avx512f,avx512bw"))) void add_rows_to_column_sums_avx512(uint32_t* sums, const uint8_t* rows,
                                                                               size_t stride, uint32_t count,
                                                                               bool fresh, size_t n) {
  add_rows_to_column_sums_of(sums, rows, stride, count, fresh, n);
}

__attribute__((target("avx2"))) void add_rows_to_column_sums_avx2(uint32_t* sums, const uint8_t* rows, size_t stride,
                                                                  uint32_t count, bool fresh, size_t n) {
  add_rows_to_column_sums_of(sums, rows, stride, count, fresh, n);
}

void add_rows_to_column_sums(uint32_t* sums, const uint8_t* rows, size_t stride, uint32_t count, bool fresh,
                             size_t n) {
  switch (chosen_path().load(std::memory_order_relaxed)) {
    case VectorPath::Avx512:
      return add_rows_to_column_sums_avx512(sums, rows, stride, count, fresh, n);
    case VectorPath::Avx2:
      return add_rows_to_column_sums_avx2(sums, rows, stride, count, fresh, n);
    case VectorPath::Plain:
      return add_rows_to_column_sums_of(sums, rows, stride, count, fresh, n);
  }
}

// Integer block averages, (total + count / 2) / count rounded down, as
// quotients of doubles: totals[i] holds total + count / 2 and counts[i] the
// count, both whole numbers below 2^53, so the correctly rounded quotient
// never reaches the next whole number (it would have to be off by 1 / count
// at least) and truncating it gives the integer quotient. Unlike the integer
// division, the loop runs in the vector units.
template <typename T>
__attribute__((always_inline)) inline void block_averages_of(const double* __restrict totals,
                                                             const double* __restrict counts, T* __restrict out,
                                                             size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = T(int32_t(totals[i] / counts[i]));
}

template <typename T>
__attribute__((target("avx512f"))) void block_averages_avx512(const double* totals, const double* counts, T* out,
                                                              size_t n) {
  block_averages_of(totals, counts, out, n);
}

template <typename T>
__attribute__((target("avx2"))) void block_averages_avx2(const double* totals, const double* counts, T* out,
                                                         size_t n) {
  block_averages_of(totals, counts, out, n);
}

template <typename T>
void block_averages(const double* totals, const double* counts, T* out, size_t n) {
  switch (chosen_path().load(std::memory_order_relaxed)) {
    case VectorPath::Avx512:
      return block_averages_avx512(totals, counts, out, n);
    case VectorPath::Avx2:
      return block_averages_avx2(totals, counts, out, n);
    case VectorPath::Plain:
      return block_averages_of(totals, counts, out, n);
  }
}

// The box average of rows arriving top to bottom: the rows of one block are
// summed per column, then the block's output line is written.
template <typename T, int C>
class BoxRows final : public RowResize {
  using Sum = typename BlockSum<T>::type;

 public:
  BoxRows(uint32_t width, uint32_t height, Image out)
      : row_bounds_(block_bounds(height, out.height)),
        column_bounds_(block_bounds(width, out.width)),
        column_sums_(size_t(width) * C),
        totals_(std::is_same_v<T, float> ? 0 : size_t(out.width) * C),
        counts_(totals_.size()),
        out_(std::move(out)) {}

  void add_row(const uint8_t* bytes) override {
    const T* row = reinterpret_cast<const T*>(bytes);
    const uint32_t sy = next_row_++;
    if (sy == row_bounds_[line_]) std::fill(column_sums_.begin(), column_sums_.end(), Sum(0));
    add_to_column_sums(column_sums_.data(), row, column_sums_.size());
    if (sy + 1 == row_bounds_[line_ + 1]) write_line();
  }

  void add_rows(const uint8_t* rows, size_t stride, uint32_t count) override {
    if constexpr (!std::is_same_v<T, uint8_t>) {
      RowResize::add_rows(rows, stride, count);
    } else {
      while (count > 0) {
        const bool fresh = next_row_ == row_bounds_[line_];
        const uint32_t n = std::min({count, row_bounds_[line_ + 1] - next_row_, kMostBoxRowsAtOnce});
        add_rows_to_column_sums(column_sums_.data(), rows, stride, n, fresh, column_sums_.size());
        next_row_ += n;
        rows += n * stride;
        count -= n;
        if (next_row_ == row_bounds_[line_ + 1]) write_line();
      }
    }
  }

  Image finish() override { return std::move(out_); }

 private:
  void write_line() {
    const uint64_t block_rows = row_bounds_[line_ + 1] - row_bounds_[line_];
    T* out_row = reinterpret_cast<T*>(out_.pixels.data()) + size_t(line_) * out_.width * C;
    for (uint32_t x = 0; x < out_.width; ++x) {
      Sum sum[C] = {};
      for (uint32_t sx = column_bounds_[x]; sx < column_bounds_[x + 1]; ++sx) {
        for (int c = 0; c < C; ++c) sum[c] += column_sums_[size_t(sx) * C + c];
      }
      const uint64_t n = block_rows * (column_bounds_[x + 1] - column_bounds_[x]);
      for (int c = 0; c < C; ++c) {
        if constexpr (std::is_same_v<T, float>) {
          out_row[size_t(x) * C + c] = block_average<T>(sum[c], n);
        } else {
          totals_[size_t(x) * C + c] = double(uint64_t(sum[c]) + n / 2);
          counts_[size_t(x) * C + c] = double(n);
        }
      }
    }
    if constexpr (!std::is_same_v<T, float>) block_averages(totals_.data(), counts_.data(), out_row, totals_.size());
    ++line_;
  }

  const std::vector<uint32_t> row_bounds_;
  const std::vector<uint32_t> column_bounds_;
  std::vector<Sum> column_sums_;
  // An integer line's sums plus half their counts, and the counts.
  std::vector<double> totals_;
  std::vector<double> counts_;
  Image out_;
  uint32_t next_row_ = 0;
  uint32_t line_ = 0;  // the output line being summed
};

// Rows copied unchanged (a resize to the same size).
class CopiedRows final : public RowResize {
 public:
  explicit CopiedRows(Image out) : out_(std::move(out)) {}
  void add_row(const uint8_t* row) override {
    std::memcpy(out_.pixels.data() + size_t(next_row_++) * out_.row_bytes(), row, out_.row_bytes());
  }
  Image finish() override { return std::move(out_); }

 private:
  Image out_;
  uint32_t next_row_ = 0;
};

// The all-zero result of an empty source or target: rows are ignored.
class BlankRows final : public RowResize {
 public:
  explicit BlankRows(Image out) : out_(std::move(out)) {}
  void add_row(const uint8_t*) override {}
  Image finish() override { return std::move(out_); }

 private:
  Image out_;
};

template <template <typename, int> class Resize>
std::unique_ptr<RowResize> make_rows(uint32_t width, uint32_t height, Image out) {
  std::unique_ptr<RowResize> rows;
  dispatch_layout(out.layout,
                  [&]<typename T, int C>() { rows = std::make_unique<Resize<T, C>>(width, height, std::move(out)); });
  return rows;
}

}  // namespace

std::unique_ptr<RowResize> triangle_rows(uint32_t width, uint32_t height, PixelLayout layout, uint32_t to_width,
                                         uint32_t to_height) {
  Image out = Image::blank(to_width, to_height, layout);
  if (width == to_width && height == to_height) return std::make_unique<CopiedRows>(std::move(out));
  if (width == 0 || height == 0 || out.empty()) return std::make_unique<BlankRows>(std::move(out));
  return make_rows<TriangleRows>(width, height, std::move(out));
}

std::unique_ptr<RowResize> box_thumbnail_rows(uint32_t width, uint32_t height, PixelLayout layout, uint32_t to_width,
                                              uint32_t to_height) {
  if (to_width > width || to_height > height) return triangle_rows(width, height, layout, to_width, to_height);
  Image out = Image::blank(to_width, to_height, layout);
  if (width == to_width && height == to_height) return std::make_unique<CopiedRows>(std::move(out));
  if (out.empty()) return std::make_unique<BlankRows>(std::move(out));
  return make_rows<BoxRows>(width, height, std::move(out));
}

namespace {

Image resize_whole(const Image& image, std::unique_ptr<RowResize> rows) {
  rows->add_rows(image.pixels.data(), image.row_bytes(), image.height);
  return rows->finish();
}

}  // namespace

void RowResize::add_rows(const uint8_t* rows, size_t stride, uint32_t count) {
  for (uint32_t y = 0; y < count; ++y) add_row(rows + size_t(y) * stride);
}

std::vector<VectorPath> supported_vector_paths() {
  std::vector<VectorPath> paths{VectorPath::Plain};
  if (__builtin_cpu_supports("avx2")) paths.push_back(VectorPath::Avx2);
  if (supports_avx512()) paths.push_back(VectorPath::Avx512);
  return paths;
}

void use_vector_path(VectorPath path) { chosen_path().store(path); }

Image triangle(const Image& image, uint32_t width, uint32_t height) {
  if (image.width == width && image.height == height) return image;
  return resize_whole(image, triangle_rows(image.width, image.height, image.layout, width, height));
}

Image box_thumbnail(const Image& image, uint32_t width, uint32_t height) {
  if (image.width == width && image.height == height) return image;
  return resize_whole(image, box_thumbnail_rows(image.width, image.height, image.layout, width, height));
}

}  // namespace tovrin::resize
