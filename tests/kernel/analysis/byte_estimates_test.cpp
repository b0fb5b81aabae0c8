#include "analysis/byte_estimates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace tovrin::cluster {
namespace {

constexpr size_t PROJECTION_RANK = 100;  // projections longer than the bytes keep: the rest holds the others

// Rows of projections with their rests and margins, set into a byte estimate.
struct Rows {
  std::vector<std::vector<float>> projections;
  std::vector<float> rests;
  std::vector<float> margins;
  ByteEstimates bytes;
};

// The leading direction, then every third one left out, so the estimate's
// rest must count them.
constexpr size_t LEAD = 0;
std::vector<size_t> kept_directions() {
  std::vector<size_t> directions;
  for (size_t k = 1; directions.size() < BYTE_RANK; ++k) {
    if (k % 3 != 2) directions.push_back(k);
  }
  return directions;
}

// Rows at the given length scales: projections with one dominant value (as
// the principal direction of non-negative embeddings gives), rests and margins
// in proportion; the last row is never set (an estimable row's estimate is
// never taken against it; here it checks that it stays zero).
Rows random_rows(size_t count, const std::vector<float>& scales, uint32_t seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> normal(0.0f, 0.15f);
  Rows rows;
  rows.bytes = ByteEstimates(count + 1, LEAD, kept_directions());
  for (size_t r = 0; r < count; ++r) {
    const float scale = scales[r % scales.size()];
    std::vector<float> p(PROJECTION_RANK);
    for (float& v : p) v = normal(rng) * scale;
    p[LEAD] = 0.7f * scale;
    if (r % 5 == 4) std::fill(p.begin(), p.end(), 0.0f);  // a row wholly outside the basis
    if (r % 7 == 6) {
      for (float& v : p) v *= 1e-9f;  // nearly outside: at 2^-40, too little to keep in bytes
    }
    rows.rests.push_back(std::abs(normal(rng)) * scale);
    rows.margins.push_back(0.03f * scale);
    rows.bytes.set_row(r, p, rows.rests.back(), rows.margins.back());
    rows.projections.push_back(std::move(p));
  }
  return rows;
}

// What the estimate must never fall below: the float estimate's value, in exact arithmetic.
double float_estimate(const Rows& rows, size_t a, size_t b) {
  double sum = double(rows.rests[a]) * rows.rests[b] + double(rows.margins[a]) * rows.margins[b];
  for (size_t k = 0; k < PROJECTION_RANK; ++k) sum += double(rows.projections[a][k]) * rows.projections[b][k];
  return sum;
}

// What the estimate stands for before the rounding to bytes: the kept
// values' product, and the rest and left-out values bounded together.
double unrounded_estimate(const Rows& rows, size_t a, size_t b) {
  std::vector<size_t> kept = kept_directions();
  kept.push_back(LEAD);
  double product = double(rows.margins[a]) * rows.margins[b];
  for (size_t k : kept) product += double(rows.projections[a][k]) * rows.projections[b][k];
  const auto rest = [&](size_t r) {
    double squares = double(rows.rests[r]) * rows.rests[r];
    for (size_t k = 0; k < PROJECTION_RANK; ++k) {
      if (std::find(kept.begin(), kept.end(), k) == kept.end())
        squares += double(rows.projections[r][k]) * rows.projections[r][k];
    }
    return std::sqrt(squares);
  };
  return product + rest(a) * rest(b);
}

double length(const Rows& rows, size_t r) {
  double sum = double(rows.rests[r]) * rows.rests[r] + double(rows.margins[r]) * rows.margins[r];
  for (float v : rows.projections[r]) sum += double(v) * v;
  return std::sqrt(sum);
}

TEST(ByteEstimates, NeverBelowTheFloatEstimateAndCloseAboveIt) {
  // Ordinary lengths and the extremes of the lengths the search estimates.
  const std::vector<float> scales = {1.0f, 0x1p-40f, 0x1p40f, 3.0f};
  const Rows rows = random_rows(60, scales, 3);
  for (size_t a = 0; a < 60; ++a) {
    for (size_t b = 0; b < 60; ++b) {
      const double lengths = length(rows, a) * length(rows, b);
      const double bound = float_estimate(rows, a, b);
      const double estimate = rows.bytes.estimate(a, b);
      // The float roundings of the terms' sums, a few 2^-24 of the lengths.
      EXPECT_GE(estimate, bound - 1e-6 * lengths) << a << ", " << b;
      // The rounding to bytes loosens it by a few hundredths of the lengths at most.
      EXPECT_LE(estimate, unrounded_estimate(rows, a, b) + 0.02 * lengths) << a << ", " << b;
    }
    EXPECT_EQ(rows.bytes.estimate(a, 60), 0.0f) << "a row never set estimates zero";
  }
}

// Every vector width sets exactly the bits whose estimate reaches the
// threshold (the vectors fuse multiply and add, so estimates within rounding
// of the threshold may go either way), none for rows past the last, and
// reports whether any bit is set.
TEST(ByteEstimates, MasksMarkThePairsThatReachTheThresholdOnEveryVectorWidth) {
  const size_t count = 3 * PANEL_COLUMNS + 5;  // the last panel not whole
  const Rows rows = random_rows(count, {1.0f}, 7);
  for (const float threshold : {0.5f, 0.7f, -0.2f, 100.0f}) {
    for (const ByteVectors vectors : supported_byte_vectors()) {
      SCOPED_TRACE(::testing::Message() << "threshold " << threshold << ", vectors " << int(vectors));
      for (const size_t first_row : {size_t(0), size_t(3 * GROUP_ROWS), count - 3}) {
        ByteGroup group;
        rows.bytes.gather_group(first_row, count, group);
        std::vector<uint16_t> masks(3 * GROUP_ROWS, 0xFFFF);
        const bool any = reaching_byte_masks_on(vectors, group, rows.bytes, 1, 4, threshold, masks.data());
        bool expected_any = false;
        for (size_t p = 1; p < 4; ++p) {
          for (size_t g = 0; g < GROUP_ROWS; ++g) {
            for (size_t l = 0; l < PANEL_COLUMNS; ++l) {
              const bool bit = (masks[(p - 1) * GROUP_ROWS + g] >> l) & 1;
              expected_any |= bit;
              const size_t a = first_row + g;
              const size_t b = p * PANEL_COLUMNS + l;
              const float estimate = a < count && b < rows.bytes.rows() ? rows.bytes.estimate(a, b) : 0.0f;
              if (std::abs(estimate - threshold) > 1e-5f) {
                EXPECT_EQ(bit, estimate >= threshold) << a << ", " << b;
              }
            }
          }
        }
        EXPECT_EQ(any, expected_any);
      }
    }
  }
}

}  // namespace
}  // namespace tovrin::cluster
