/*
 * Bounds from above the inner product of row pairs, using integer byte products plus float terms,
 * and marks in bit masks the pairs that reach a threshold. Rows are first set one by one into
 * panels, then up to GROUP_ROWS of them are copied out as a group and run against a range of
 * panels. The vector and plain paths walk the same interleaved bytes, so the layout written when a
 * row is set must match every reader. One operand's bytes are shifted to unsigned, and the other
 * row's stored offset cancels that shift.
 */
#include "analysis/byte_estimates.h"

#include <immintrin.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>

#include "analysis/scaled_integers.h"

namespace tovrin::cluster {
namespace {

constexpr size_t QUADS = BYTE_RANK / 4;
// Symmetric, so that -128 is never stored and a byte shifted by 128 lies in 1 to 255.
constexpr double BYTE_MAX = 127.0;

// The masks of the rows of `group` against one panel on 512-bit vectors: the
// byte products four at a time per lane, then the terms in floats.
__attribute__((target("avx512f,avx512vnni"))) bool byte_panel_masks_vnni(const ByteGroup& group,
                                                                         const ByteEstimates& estimates, size_t panel,
                                                                         __m512 limit, uint16_t* masks) {
  const size_t first = panel * PANEL_COLUMNS;
  const int8_t* bytes = estimates.panel_bytes(panel);
  __m512i sums[GROUP_ROWS];
  // Each lane starts at -128 times the byte sum of its panel row. For bytes 3 and 5 the shifted
  // product is 131 * 5 = 655, and the offset -640 leaves 15.
  const __m512i offsets = _mm512_loadu_si512(estimates.offsets() + first);
#pragma GCC unroll 8
  for (size_t g = 0; g < GROUP_ROWS; ++g) sums[g] = offsets;
  for (size_t quad = 0; quad < QUADS; ++quad) {
    const __m512i column = _mm512_loadu_si512(bytes + quad * PANEL_COLUMNS * 4);
#pragma GCC unroll 8
    for (size_t g = 0; g < GROUP_ROWS; ++g) {
      int32_t four = 0;
      // Copies four bytes as one integer without alignment or aliasing trouble; broadcast, they
      // meet the same quad of all sixteen panel rows.
      std::memcpy(&four, &group.shifted[g][quad * 4], sizeof four);
      // The first factor is read as unsigned and the second as signed, so the operands cannot be
      // swapped. The products add up to at most 64 * 255 * 127 = 2072640 in size, far inside 32
      // bits.
      sums[g] = _mm512_dpbusd_epi32(sums[g], _mm512_set1_epi32(four), column);
    }
  }
  const __m512 scale = _mm512_loadu_ps(estimates.scales() + first);
  const __m512 rounded = _mm512_loadu_ps(estimates.rounded() + first);
  const __m512 moved = _mm512_loadu_ps(estimates.moved() + first);
  const __m512 rest = _mm512_loadu_ps(estimates.rests() + first);
  const __m512 margin = _mm512_loadu_ps(estimates.margins() + first);
  const __m512 lead = _mm512_loadu_ps(estimates.leads() + first);
  unsigned any = 0;
#pragma GCC unroll 8
  for (size_t g = 0; g < GROUP_ROWS; ++g) {
    __m512 bounds = _mm512_mul_ps(_mm512_set1_ps(group.margin[g]), margin);
    bounds = _mm512_fmadd_ps(_mm512_set1_ps(group.lead[g]), lead, bounds);
    bounds = _mm512_fmadd_ps(_mm512_set1_ps(group.rest[g]), rest, bounds);
    // Crosswise: what rounding moved in one row meets the rounded length of the other. Pairing
    // like with like would break the bound.
    bounds = _mm512_fmadd_ps(_mm512_set1_ps(group.moved[g]), rounded, bounds);
    bounds = _mm512_fmadd_ps(_mm512_set1_ps(group.rounded[g]), moved, bounds);
    // Zero-masked: the plain conversion trips g++ 12's uninitialised-value warning.
    const __m512 product = _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(0xFFFF, sums[g]), scale);
    const __m512 estimate = _mm512_fmadd_ps(product, _mm512_set1_ps(group.scale[g]), bounds);
    // An ordered comparison: a NaN estimate leaves its bit clear, as >= does in the plain code.
    masks[g] = _mm512_cmp_ps_mask(estimate, limit, _CMP_GE_OQ);
    any |= masks[g];
  }
  return any != 0;
}

__attribute__((target("avx512f,avx512vnni"))) bool reaching_byte_masks_vnni(const ByteGroup& group,
                                                                            const ByteEstimates& estimates,
                                                                            size_t first, size_t end, float threshold,
                                                                            uint16_t* masks) {
  const __m512 limit = _mm512_set1_ps(threshold);
  bool any = false;
  for (size_t p = first; p < end; ++p) {
    // Masks are numbered from `first`, not from panel 0, so `masks` needs (end - first) *
    // GROUP_ROWS entries. The |= does not short-circuit, so later panels are still written after a
    // hit.
    any |= byte_panel_masks_vnni(group, estimates, p, limit, masks + (p - first) * GROUP_ROWS);
  }
  return any;
}

// The estimate from the byte sum of a pair and the terms of both rows, one
// rounding per operation, in the order of the vector code.
float estimate_from(int32_t byte_sum, const ByteGroup& group, size_t g, const ByteEstimates& estimates, size_t c) {
  float bounds = group.margin[g] * estimates.margins()[c];
  bounds += group.lead[g] * estimates.leads()[c];
  bounds += group.rest[g] * estimates.rests()[c];
  bounds += group.moved[g] * estimates.rounded()[c];
  bounds += group.rounded[g] * estimates.moved()[c];
  return float(byte_sum) * estimates.scales()[c] * group.scale[g] + bounds;
}

bool reaching_byte_masks_plain(const ByteGroup& group, const ByteEstimates& estimates, size_t first, size_t end,
                               float threshold, uint16_t* masks) {
  unsigned any = 0;
  for (size_t p = first; p < end; ++p) {
    const int8_t* bytes = estimates.panel_bytes(p);
    for (size_t g = 0; g < GROUP_ROWS; ++g) {
      unsigned mask = 0;
      for (size_t l = 0; l < PANEL_COLUMNS; ++l) {
        int32_t sum = estimates.offsets()[p * PANEL_COLUMNS + l];
        for (size_t k = 0; k < BYTE_RANK; ++k) {
          // Value k of lane l lies in quad k / 4. With 16 columns, k = 6 and l = 3 give (1 * 16 +
          // 3) * 4 + 2 = 78.
          sum += int32_t(group.shifted[g][k]) * int32_t(bytes[((k / 4) * PANEL_COLUMNS + l) * 4 + k % 4]);
        }
        mask |= unsigned(estimate_from(sum, group, g, estimates, p * PANEL_COLUMNS + l) >= threshold) << l;
      }
      masks[(p - first) * GROUP_ROWS + g] = uint16_t(mask);
      any |= mask;
    }
  }
  return any != 0;
}

}  // namespace

ByteEstimates::ByteEstimates(size_t rows, size_t lead, std::vector<size_t> directions)
    : rows_(rows), lead_direction_(lead), directions_(std::move(directions)) {
  assert(directions_.size() == BYTE_RANK);
  // Sized to the largest index in use; set_row counts any value beyond it as left out.
  left_out_.assign(std::max(lead, *std::max_element(directions_.begin(), directions_.end())) + 1, 1);
  left_out_[lead] = 0;
  for (size_t d : directions_) left_out_[d] = 0;
  // Padding rows keep zero bytes and terms, so their estimate is 0 and their bits stay clear for
  // any threshold above 0.
  const size_t padded = panel_count(rows) * PANEL_COLUMNS;
  bytes_.assign(padded * BYTE_RANK, 0);
  offsets_.assign(padded, 0);
  for (auto* terms : {&lead_, &scale_, &rounded_, &moved_, &rest_, &margin_}) terms->assign(padded, 0.0f);
}

int8_t ByteEstimates::byte(size_t r, size_t k) const {
  const size_t panel = r / PANEL_COLUMNS;
  return bytes_[((panel * QUADS + k / 4) * PANEL_COLUMNS + r % PANEL_COLUMNS) * 4 + k % 4];
}

void ByteEstimates::set_row(size_t r, std::span<const float> projection, float rest, float margin) {
  assert(r < rows_ && projection.size() >= left_out_.size());
  float kept[BYTE_RANK];
  for (size_t k = 0; k < BYTE_RANK; ++k) kept[k] = projection[directions_[k]];
  double left_out_squares = 0.0;
  for (size_t k = 0; k < projection.size(); ++k) {
    // The leading value is not counted here, since it is kept exactly as a float.
    if (k >= left_out_.size() || left_out_[k]) left_out_squares += double(projection[k]) * double(projection[k]);
  }
  // Without a scale every byte is 0 and the kept values count wholly as moved, so the bound still
  // holds; the stored scale of 1 then multiplies a zero sum.
  const std::optional<float> scale = integer_scale(kept, BYTE_MAX);
  double rounded_squares = 0.0;
  double moved_squares = 0.0;
  int32_t byte_sum = 0;
  const size_t panel = r / PANEL_COLUMNS;
  for (size_t k = 0; k < BYTE_RANK; ++k) {
    const double value = kept[k];
    // With scale 0.5, the value 1.3 gives q = 3, x = 1.5 and e = -0.2.
    const double q = scale ? std::nearbyint(value / double(*scale)) : 0.0;  // within [-127, 127]
    const double x = q * double(scale.value_or(0.0f));                      // exact in double, as is e
    const double e = value - x;
    rounded_squares += x * x;
    moved_squares += e * e;
    byte_sum += int32_t(q);
    bytes_[((panel * QUADS + k / 4) * PANEL_COLUMNS + r % PANEL_COLUMNS) * 4 + k % 4] = int8_t(q);
  }
  offsets_[r] = -128 * byte_sum;
  lead_[r] = projection[lead_direction_];
  scale_[r] = scale.value_or(1.0f);
  // Lengths are rounded up, as one rounded down to float could pull the estimate below the true
  // product.
  rounded_[r] = length_rounded_up(std::sqrt(rounded_squares));
  moved_[r] = length_rounded_up(std::sqrt(moved_squares));
  // Parts at right angles add as squares: 1 moved, 4 left out and a rest of 2 give sqrt(1 + 4 + 4)
  // = 3. The moved part counts here as well as in moved_, because it also meets the other row's
  // moved part.
  rest_[r] = length_rounded_up(std::sqrt(moved_squares + left_out_squares + double(rest) * double(rest)));
  margin_[r] = margin;
}

void ByteEstimates::gather_group(size_t first, size_t last, ByteGroup& group) const {
  group = ByteGroup{};
  for (size_t g = 0; g < GROUP_ROWS && first + g < last; ++g) {
    const size_t r = first + g;
    for (size_t k = 0; k < BYTE_RANK; ++k) group.shifted[g][k] = uint8_t(int32_t(byte(r, k)) + 128);
    group.lead[g] = lead_[r];
    group.scale[g] = scale_[r];
    group.rounded[g] = rounded_[r];
    group.moved[g] = moved_[r];
    group.rest[g] = rest_[r];
    group.margin[g] = margin_[r];
  }
  // Rows past the last are zero: their shifted bytes are 128 and their terms 0.
  for (size_t g = last > first ? last - first : 0; g < GROUP_ROWS; ++g) std::fill_n(group.shifted[g], BYTE_RANK, 128);
}

// Swapping a and b adds the cross terms in another order, so the last bits may differ.
float ByteEstimates::estimate(size_t a, size_t b) const {
  ByteGroup group;
  gather_group(a, a + 1, group);
  int32_t sum = offsets_[b];
  for (size_t k = 0; k < BYTE_RANK; ++k) sum += int32_t(group.shifted[0][k]) * int32_t(byte(b, k));
  return estimate_from(sum, group, 0, *this, b);
}

bool byte_vectors_supported() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vnni"); }

std::vector<ByteVectors> supported_byte_vectors() {
  // Kept from narrowest to widest, because reaching_byte_masks takes the last entry.
  std::vector<ByteVectors> supported = {ByteVectors::Plain};
  if (byte_vectors_supported()) supported.push_back(ByteVectors::Avx512Vnni);
  return supported;
}

bool reaching_byte_masks_on(ByteVectors vectors, const ByteGroup& group, const ByteEstimates& estimates, size_t first,
                            size_t end, float threshold, uint16_t* masks) {
  // Support is not checked here: the caller must pass a value from supported_byte_vectors, or the
  // processor may meet an instruction it lacks.
  if (vectors == ByteVectors::Avx512Vnni) {
    return reaching_byte_masks_vnni(group, estimates, first, end, threshold, masks);
  }
  return reaching_byte_masks_plain(group, estimates, first, end, threshold, masks);
}

bool reaching_byte_masks(const ByteGroup& group, const ByteEstimates& estimates, size_t first, size_t end,
                         float threshold, uint16_t* masks) {
  // Detected once, on the first call; initialising a local static is thread-safe.
  static const ByteVectors widest = supported_byte_vectors().back();
  return reaching_byte_masks_on(widest, group, estimates, first, end, threshold, masks);
}

}  // namespace tovrin::cluster
