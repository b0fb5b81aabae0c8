/*
 * Bounds the dot product of two projected rows from above using 16-bit integers, up to the float
 * rounding that the caller's margins are there to cover. set_row splits a projection into one lead
 * value, scaled integers and the lengths of what was lost. estimate combines two such rows, so
 * both must be set first.
 */
#include "analysis/short_estimates.h"

#include <cassert>
#include <cmath>
#include <optional>

#include "analysis/scaled_integers.h"

namespace tovrin::cluster {
namespace {

// The exact sum of the products of two rows' integers (see SHORT_MAX); the
// compiler makes it into 16-bit multiply-adds as wide as the machine has.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) int32_t short_dot(const int16_t* __restrict a,
                                                                                      const int16_t* __restrict b) {
  int32_t sum = 0;
  for (size_t k = 0; k < SHORT_RANK; ++k) sum += int32_t(a[k]) * int32_t(b[k]);
  return sum;
}

}  // namespace

ShortEstimates::ShortEstimates(size_t rows, size_t rank, size_t lead)
    : rank_(rank), lead_direction_(lead), values_(rows * SHORT_RANK, 0), terms_(rows) {
  // The lead is kept as a float, so at most SHORT_RANK values remain for the integers; a larger
  // rank would overrun set_row's buffer.
  assert(rank <= SHORT_RANK + 1 && lead < rank);
}

void ShortEstimates::set_row(size_t r, std::span<const float> projection, float rest, float margin) {
  assert(r < terms_.size() && projection.size() == rank_);
  float kept[SHORT_RANK] = {};
  size_t count = 0;
  for (size_t k = 0; k < rank_; ++k) {
    if (k != lead_direction_) kept[count++] = projection[k];
  }
  const std::optional<float> scale = integer_scale(std::span<const float>(kept, count), SHORT_MAX);
  double rounded_squares = 0.0;
  double moved_squares = 0.0;
  int16_t* values = &values_[r * SHORT_RANK];
  for (size_t k = 0; k < SHORT_RANK; ++k) {
    // At scale 0.5, a value of 1.2 gives q = 2, x = 1.0 and e = 0.2. Without a scale q is 0 and
    // the whole value counts as moved.
    const double value = kept[k];
    const double q = scale ? std::nearbyint(value / double(*scale)) : 0.0;  // within [-SHORT_MAX, SHORT_MAX]
    const double x = q * double(scale.value_or(0.0f));                      // exact in double, as is e
    const double e = value - x;
    rounded_squares += x * x;
    moved_squares += e * e;
    values[k] = int16_t(q);
  }
  Terms& terms = terms_[r];
  terms.lead = projection[lead_direction_];
  terms.scale = scale.value_or(1.0f);
  terms.rounded = length_rounded_up(std::sqrt(rounded_squares));
  terms.moved = length_rounded_up(std::sqrt(moved_squares));
  // One length covers both leftovers, so a single product in estimate bounds the moved-by-moved
  // and rest-by-rest parts together (Cauchy-Schwarz).
  terms.rest = length_rounded_up(std::sqrt(moved_squares + double(rest) * double(rest)));
  terms.margin = margin;
}

float ShortEstimates::estimate(size_t a, size_t b) const {
  const Terms& ta = terms_[a];
  const Terms& tb = terms_[b];
  float bounds = ta.margin * tb.margin;
  bounds += ta.lead * tb.lead;
  bounds += ta.rest * tb.rest;
  // The cross terms: what rounding moved in one row still meets the other row's rounded values.
  bounds += ta.moved * tb.rounded;
  bounds += ta.rounded * tb.moved;
  const int32_t sum = short_dot(&values_[a * SHORT_RANK], &values_[b * SHORT_RANK]);
  return float(sum) * ta.scale * tb.scale + bounds;
}

}  // namespace tovrin::cluster
