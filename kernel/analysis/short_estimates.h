// The pair search's check over the full basis, in 16-bit integers: what a
// first estimate lets through is estimated again over every direction of the
// basis before any exact similarity. Each row keeps the value on its leading
// direction as a float and the others rounded to whole multiples of a scale of
// the row's own (at most SHORT_MAX of it), about half the memory of the float
// projections, so that the check of every row of a million fits beside the
// embeddings.
//
// Why it never falls below the float estimate of the same pair (what the
// check took before, p_a.p_b + R_a R_b + M_a M_b): with l the row's value on
// the leading direction, x = s q its rounded projection on the others, e = p -
// x what the rounding moved and R its rest,
//     p_a.p_b = l_a l_b + x_a.x_b + x_a.e_b + e_a.x_b + e_a.e_b
//             <= l_a l_b + s_a s_b (q_a.q_b) + |x_a| |e_b| + |e_a| |x_b| + |e_a| |e_b|,
// and |e_a| |e_b| + R_a R_b <= C_a C_b with C = sqrt(|e|^2 + R^2), so the
// estimate is
//     s_a s_b (q_a.q_b) + l_a l_b + |x_a| |e_b| + |e_a| |x_b| + C_a C_b + M_a M_b.
// The integer products are summed exactly: SHORT_RANK * SHORT_MAX^2 < 2^31.
// The lengths are rounded up, and the few float operations after the sum err
// by a few 2^-24 of |a| |b|, which the margin covers (see pair_search.cpp).
// Pure functions; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tovrin::cluster {

// Integers per row (the directions but the leading one, padded with zeros),
// and the largest magnitude of one: their products' sum stays within int32.
inline constexpr size_t SHORT_RANK = 128;
inline constexpr int32_t SHORT_MAX = 4095;
static_assert(double(SHORT_RANK) * SHORT_MAX * SHORT_MAX < 2147483648.0);

class ShortEstimates {
 public:
  ShortEstimates() = default;
  // Room for `rows` rows of projections of `rank` values (at most SHORT_RANK +
  // 1), all zero (their estimates are zero) until set, each to keep value
  // `lead` as a float.
  ShortEstimates(size_t rows, size_t rank, size_t lead);

  bool empty() const { return terms_.empty(); }

  // Sets row r from its projection (`rank` finite floats), a bound on the
  // rest of the row outside the basis and its margin, both >= 0. Rows set
  // from different threads must differ.
  void set_row(size_t r, std::span<const float> projection, float rest, float margin);

  // The estimate of the pair (a, b).
  float estimate(size_t a, size_t b) const;

 private:
  struct Terms {
    float lead = 0.0f;     // l
    float scale = 0.0f;    // s
    float rounded = 0.0f;  // |x|
    float moved = 0.0f;    // |e|
    float rest = 0.0f;     // C
    float margin = 0.0f;   // M
  };

  size_t rank_ = 0;
  size_t lead_direction_ = 0;
  std::vector<int16_t> values_;  // SHORT_RANK per row
  std::vector<Terms> terms_;
};

}  // namespace tovrin::cluster
