// The pair search's first estimate in bytes: each row's projections on
// BYTE_RANK of the basis's directions are rounded to whole multiples of a
// scale of the row's own and kept as signed bytes, in panels of PANEL_COLUMNS
// rows, so that a few rows against a panel take one integer multiply-add
// instruction per four values and sixteen pairs (VNNI), a quarter of the
// float estimate's work and memory per value. The leading direction, which
// holds most of the length of embeddings that are all alike in part, is kept
// as a float, so that the bytes' scale follows the smaller values.
//
// Why it never falls below the float estimate of the same pair: with l the
// row's value on the leading direction, x = s q its rounded projection on the
// others, e = p - x what the rounding moved, and R its rest (with the
// directions left out),
//     p_a.p_b = l_a l_b + x_a.x_b + x_a.e_b + e_a.x_b + e_a.e_b
//             <= l_a l_b + s_a s_b (q_a.q_b) + |x_a| |e_b| + |e_a| |x_b| + |e_a| |e_b|,
// and |e_a| |e_b| + R_a R_b <= C_a C_b with C = sqrt(|e|^2 + R^2). So the
// estimate is
//     s_a s_b (q_a.q_b) + l_a l_b + |x_a| |e_b| + |e_a| |x_b| + C_a C_b + M_a M_b
// (M the margin). The byte products are summed exactly in integers; the
// float operations after them err by a few 2^-24 of |a| |b|, which the margin
// covers (see pair_search.cpp). Pure functions; thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/panel_estimates.h"

namespace tovrin::cluster {

// Values per row of the byte estimate; four of them make one lane's quad.
inline constexpr size_t BYTE_RANK = 64;

// GROUP_ROWS rows of a byte estimate, ready to be estimated against panels:
// their bytes shifted by 128 (unsigned, as the multiply-add takes one
// operand) and their terms.
struct ByteGroup {
  uint8_t shifted[GROUP_ROWS][BYTE_RANK] = {};
  float lead[GROUP_ROWS] = {};  // l
  float scale[GROUP_ROWS] = {};
  float rounded[GROUP_ROWS] = {};  // |x|
  float moved[GROUP_ROWS] = {};    // |e|
  float rest[GROUP_ROWS] = {};     // C
  float margin[GROUP_ROWS] = {};   // M
};

// The byte estimate of every row of a search.
class ByteEstimates {
 public:
  ByteEstimates() = default;
  // Room for `rows` rows, all zero (their estimates are zero) until set, each
  // to keep value `lead` of its projection as a float and its BYTE_RANK
  // `directions` in bytes (distinct indices into a projection).
  ByteEstimates(size_t rows, size_t lead, std::vector<size_t> directions);

  size_t rows() const { return rows_; }
  bool empty() const { return rows_ == 0; }

  // Sets row r from its projection on a basis (finite floats, more than the
  // largest direction), a bound on the rest of the row outside the basis and
  // its margin, both >= 0. The values left out count into its rest R. Rows
  // set from different threads must lie in different panels.
  void set_row(size_t r, std::span<const float> projection, float rest, float margin);

  // Rows [first, min(first + GROUP_ROWS, last)) as a group; rows past `last` are zero.
  void gather_group(size_t first, size_t last, ByteGroup& group) const;

  // The estimate of the pair (a, b), as reaching_byte_masks computes it
  // without vectors.
  float estimate(size_t a, size_t b) const;

  const int8_t* panel_bytes(size_t panel) const { return &bytes_[panel * PANEL_COLUMNS * BYTE_RANK]; }
  const int32_t* offsets() const { return offsets_.data(); }
  const float* leads() const { return lead_.data(); }
  const float* scales() const { return scale_.data(); }
  const float* rounded() const { return rounded_.data(); }
  const float* moved() const { return moved_.data(); }
  const float* rests() const { return rest_.data(); }
  const float* margins() const { return margin_.data(); }

 private:
  int8_t byte(size_t r, size_t k) const;

  size_t rows_ = 0;
  size_t lead_direction_ = 0;
  std::vector<size_t> directions_;
  std::vector<uint8_t> left_out_;  // per value of a projection: 1 when no direction takes it
  // Panel p holds the bytes of its rows quad by quad: value k of row r at
  // ((p * BYTE_RANK / 4 + k / 4) * PANEL_COLUMNS + r % PANEL_COLUMNS) * 4 + k % 4.
  std::vector<int8_t> bytes_;
  // Per row (padded to whole panels): -128 times the sum of its bytes, which
  // takes the shift of the other row's bytes back out; and the terms.
  std::vector<int32_t> offsets_;
  std::vector<float> lead_, scale_, rounded_, moved_, rest_, margin_;
};

// As reaching_masks (panel_estimates.h) for the byte estimate: for each row g
// of `group` against each panel p in [first, end), bit l of masks[(p - first)
// * GROUP_ROWS + g] is set when the estimate of the pair reaches `threshold`.
// Returns whether any bit is set.
bool reaching_byte_masks(const ByteGroup& group, const ByteEstimates& estimates, size_t first, size_t end,
                         float threshold, uint16_t* masks);

// Whether this machine multiplies bytes in wide vectors (else the byte
// estimate is slower than the float one, and the search takes that).
bool byte_vectors_supported();

// The vectors reaching_byte_masks may run on; tests compare them all.
enum class ByteVectors { Plain, Avx512Vnni };
std::vector<ByteVectors> supported_byte_vectors();
bool reaching_byte_masks_on(ByteVectors vectors, const ByteGroup& group, const ByteEstimates& estimates, size_t first,
                            size_t end, float threshold, uint16_t* masks);

}  // namespace tovrin::cluster
