/*
 * Compares a group of GROUP_ROWS rows with panels of PANEL_COLUMNS rows and reports, as one bit
 * per pair, which dot products reach a threshold. Both sides are stored interleaved, value k of
 * every row side by side, so one load takes the same value from many rows; arrange_in_panels
 * brings plain row-by-row values into that order and must run before they serve as panels.
 * reaching_masks picks the widest vectors the processor supports and reaching_masks_on runs the
 * matching loop over a range of panels. Each panel fills GROUP_ROWS masks, and the returned bool
 * tells whether any bit was set, so a caller can pass over a range without reading its masks.
 */
#include "analysis/panel_estimates.h"

#include <immintrin.h>

#include <algorithm>

namespace tovrin::cluster {
namespace {

// The masks of the rows of `group` against one panel, on 512-bit vectors: one
// vector of sums per row, one multiply-add per row and value.
__attribute__((target("avx512f"))) bool panel_masks_avx512(const float* __restrict group, const float* __restrict panel,
                                                           size_t width, __m512 limit, uint16_t* __restrict masks) {
  __m512 sums[GROUP_ROWS];
#pragma GCC unroll 8
  for (size_t g = 0; g < GROUP_ROWS; ++g) sums[g] = _mm512_setzero_ps();
  for (size_t k = 0; k < width; ++k) {
    const __m512 column = _mm512_loadu_ps(panel + k * PANEL_COLUMNS);
#pragma GCC unroll 8
    for (size_t g = 0; g < GROUP_ROWS; ++g) {
      // Value k of row g is multiplied into value k of every panel row at once, so lane l of
      // sums[g] ends as the dot product of row g and panel row l.
      sums[g] = _mm512_fmadd_ps(_mm512_set1_ps(group[k * GROUP_ROWS + g]), column, sums[g]);
    }
  }
  unsigned any = 0;
#pragma GCC unroll 8
  for (size_t g = 0; g < GROUP_ROWS; ++g) {
    // The ordered comparison is false for NaN, as >= is in the plain version.
    masks[g] = _mm512_cmp_ps_mask(sums[g], limit, _CMP_GE_OQ);
    any |= masks[g];
  }
  return any != 0;
}

// The same on 256-bit vectors, half a panel at a time so that the sums fit
// in the registers.
__attribute__((target("avx2,fma"))) bool panel_masks_avx2(const float* __restrict group, const float* __restrict panel,
                                                          size_t width, __m256 limit, uint16_t* __restrict masks) {
  constexpr size_t HALF = PANEL_COLUMNS / 2;
  // Each half ORs its bits into the masks, so whatever the caller's buffer held has to be cleared
  // first.
  std::fill_n(masks, GROUP_ROWS, uint16_t(0));
  unsigned any = 0;
  for (size_t half = 0; half < 2; ++half) {
    __m256 sums[GROUP_ROWS];
#pragma GCC unroll 8
    for (size_t g = 0; g < GROUP_ROWS; ++g) sums[g] = _mm256_setzero_ps();
    for (size_t k = 0; k < width; ++k) {
      const __m256 column = _mm256_loadu_ps(panel + k * PANEL_COLUMNS + half * HALF);
#pragma GCC unroll 8
      for (size_t g = 0; g < GROUP_ROWS; ++g) {
        sums[g] = _mm256_fmadd_ps(_mm256_set1_ps(group[k * GROUP_ROWS + g]), column, sums[g]);
      }
    }
#pragma GCC unroll 8
    for (size_t g = 0; g < GROUP_ROWS; ++g) {
      const unsigned mask = unsigned(_mm256_movemask_ps(_mm256_cmp_ps(sums[g], limit, _CMP_GE_OQ)));
      // The second half's lanes start at column HALF: with 16 columns, its lane 3 becomes bit 11.
      masks[g] = uint16_t(masks[g] | (mask << (half * HALF)));
      any |= mask;
    }
  }
  return any != 0;
}

// The same one pair at a time, for machines without either.
bool panel_masks_plain(const float* group, const float* panel, size_t width, float threshold, uint16_t* masks) {
  unsigned any = 0;
  for (size_t g = 0; g < GROUP_ROWS; ++g) {
    unsigned mask = 0;
    for (size_t l = 0; l < PANEL_COLUMNS; ++l) {
      float sum = 0.0f;
      // Product and sum may be rounded separately here, where the vector versions round once, so a
      // pair lying right at the threshold can get a different bit from one version to another.
      for (size_t k = 0; k < width; ++k) sum += group[k * GROUP_ROWS + g] * panel[k * PANEL_COLUMNS + l];
      mask |= unsigned(sum >= threshold) << l;
    }
    masks[g] = uint16_t(mask);
    any |= mask;
  }
  return any != 0;
}

// Carries the same target as the panel function it calls, which lets the compiler inline that call
// into the loop.
__attribute__((target("avx512f"))) bool reaching_masks_avx512(const float* group, const float* panels, size_t width,
                                                              size_t first, size_t end, float threshold,
                                                              uint16_t* masks) {
  const __m512 limit = _mm512_set1_ps(threshold);
  bool any = false;
  for (size_t p = first; p < end; ++p) {
    // The masks are indexed from `first`, not from panel 0: with first = 5, panel 7 writes from
    // masks + 2 * GROUP_ROWS. The |= runs the call for every panel, where || would stop filling
    // masks after the first hit.
    any |=
        panel_masks_avx512(group, panels + p * width * PANEL_COLUMNS, width, limit, masks + (p - first) * GROUP_ROWS);
  }
  return any;
}

__attribute__((target("avx2,fma"))) bool reaching_masks_avx2(const float* group, const float* panels, size_t width,
                                                             size_t first, size_t end, float threshold,
                                                             uint16_t* masks) {
  const __m256 limit = _mm256_set1_ps(threshold);
  bool any = false;
  for (size_t p = first; p < end; ++p) {
    any |= panel_masks_avx2(group, panels + p * width * PANEL_COLUMNS, width, limit, masks + (p - first) * GROUP_ROWS);
  }
  return any;
}

}  // namespace

void arrange_in_panels(std::vector<float>& values, size_t rows, size_t width) {
  const size_t panels = panel_count(rows);
  // Fills the last panel up with zero rows. Their dot products with finite values are 0, so their
  // bits are set too when the threshold is 0 or less.
  values.resize(panels * PANEL_COLUMNS * width, 0.0f);
  std::vector<float> panel(PANEL_COLUMNS * width);
  for (size_t p = 0; p < panels; ++p) {
    float* start = &values[p * PANEL_COLUMNS * width];
    for (size_t l = 0; l < PANEL_COLUMNS; ++l) {
      // Transposes through a copy, since writing in place would overwrite values not yet read.
      // With 16 columns and width 3, value 2 of row 1 moves from offset 5 to offset 33.
      for (size_t k = 0; k < width; ++k) panel[k * PANEL_COLUMNS + l] = start[l * width + k];
    }
    std::copy(panel.begin(), panel.end(), start);
  }
}

std::vector<PanelVectors> supported_panel_vectors() {
  // Ordered from narrowest to widest, since reaching_masks takes the last entry; Plain keeps the
  // list from ever being empty.
  std::vector<PanelVectors> supported = {PanelVectors::Plain};
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) supported.push_back(PanelVectors::Avx2);
  if (__builtin_cpu_supports("avx512f")) supported.push_back(PanelVectors::Avx512);
  return supported;
}

// `vectors` must be one that supported_panel_vectors returns, as the others use instructions the
// processor may lack. An empty range returns false and leaves the masks untouched.
bool reaching_masks_on(PanelVectors vectors, const float* group, const float* panels, size_t width, size_t first,
                       size_t end, float threshold, uint16_t* masks) {
  switch (vectors) {
    case PanelVectors::Avx512:
      return reaching_masks_avx512(group, panels, width, first, end, threshold, masks);
    case PanelVectors::Avx2:
      return reaching_masks_avx2(group, panels, width, first, end, threshold, masks);
    case PanelVectors::Plain:
      break;
  }
  bool any = false;
  for (size_t p = first; p < end; ++p) {
    any |= panel_masks_plain(group, panels + p * width * PANEL_COLUMNS, width, threshold,
                             masks + (p - first) * GROUP_ROWS);
  }
  return any;
}

bool reaching_masks(const float* group, const float* panels, size_t width, size_t first, size_t end, float threshold,
                    uint16_t* masks) {
  // Detected once, on the first call; the initialization of a local static is thread-safe, so
  // several threads may make that call together.
  static const PanelVectors widest = supported_panel_vectors().back();
  return reaching_masks_on(widest, group, panels, width, first, end, threshold, masks);
}

}  // namespace tovrin::cluster
