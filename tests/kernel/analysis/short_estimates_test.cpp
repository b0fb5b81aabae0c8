#include "analysis/short_estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace tovrin::cluster {
namespace {

// One row of an estimate: its projection, rest and margin.
struct ShortRow {
  std::vector<float> projection;
  float rest = 0.0f;
  float margin = 0.0f;
};

// What the estimate must never fall below, in exact arithmetic: the float
// estimate over the same projections.
double float_estimate(const ShortRow& a, const ShortRow& b) {
  double sum = double(a.rest) * b.rest + double(a.margin) * b.margin;
  for (size_t k = 0; k < a.projection.size(); ++k) sum += double(a.projection[k]) * b.projection[k];
  return sum;
}

double row_length(const ShortRow& row) {
  double sum = double(row.rest) * row.rest + double(row.margin) * row.margin;
  for (float v : row.projection) sum += double(v) * v;
  return std::sqrt(sum);
}

// Rows of `rank` values with one dominant value at `lead` (as the principal
// direction of non-negative embeddings gives), at length scale `scale`.
std::vector<ShortRow> random_short_rows(size_t count, size_t rank, size_t lead, float scale, uint32_t seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> normal(0.0f, 0.15f);
  std::vector<ShortRow> rows(count);
  for (ShortRow& row : rows) {
    row.projection.resize(rank);
    for (float& v : row.projection) v = normal(rng) * scale;
    row.projection[lead] = 0.7f * scale;
    row.rest = std::abs(normal(rng)) * scale;
    row.margin = 0.03f * scale;
  }
  return rows;
}

// Each row's values but the lead multiplied by `factor`.
std::vector<ShortRow> others_scaled(std::vector<ShortRow> rows, size_t lead, float factor) {
  for (ShortRow& row : rows) {
    for (size_t k = 0; k < row.projection.size(); ++k) {
      if (k != lead) row.projection[k] *= factor;
    }
  }
  return rows;
}

constexpr size_t FULL_RANK = SHORT_RANK + 1;
constexpr size_t LEAD_DIRECTION = 5;

// Rows whose every value has the same magnitude: every integer at SHORT_MAX,
// so the sum of their products is the largest there is.
std::vector<ShortRow> rows_at_the_largest_integers() {
  std::vector<ShortRow> rows;
  for (const float sign : {1.0f, -1.0f}) {
    ShortRow row;
    row.projection.assign(FULL_RANK, sign * 0.08f);
    row.margin = 0.03f;
    rows.push_back(row);
  }
  return rows;
}

// Rows whose values lie halfway between two whole multiples of their scale
// (the largest value makes the scale exactly 2^-12), where the rounding moves
// each one by the most it can.
std::vector<ShortRow> rows_halfway_between_integers() {
  std::vector<ShortRow> rows;
  for (const float offset : {0.5f, -0.5f, 1.5f}) {
    ShortRow row;
    row.projection.assign(FULL_RANK, 0.0f);
    for (size_t k = 0; k < FULL_RANK; ++k) row.projection[k] = (float(k % 40) + offset) * 0x1p-12f;
    row.projection[7] = float(SHORT_MAX) * 0x1p-12f;
    row.rest = 0.01f;
    row.margin = 0.01f;
    rows.push_back(row);
  }
  return rows;
}

// A row wholly outside the basis, and one that is nothing but its lead.
std::vector<ShortRow> rows_without_integers() {
  std::vector<ShortRow> rows(2);
  rows[0].projection.assign(FULL_RANK, 0.0f);
  rows[0].rest = 0.9f;
  rows[0].margin = 0.03f;
  rows[1].projection.assign(FULL_RANK, 0.0f);
  rows[1].projection[LEAD_DIRECTION] = 1.0f;
  rows[1].margin = 0.03f;
  return rows;
}

// For every pair of each case's rows: the estimate reaches a threshold set at
// the float estimate of the pair (less the few float roundings the search's
// margins cover), so no pair the float estimate lets through is ruled out; and
// it stays close above it (a thousandth of the lengths, more only where the
// rounding moves every value by half a step), so the check still rules out
// nearly what the float estimate did.
TEST(ShortEstimates, ReachesEveryThresholdTheFloatEstimateReaches) {
  const struct {
    const char* name;
    size_t rank;
    std::vector<ShortRow> rows;
    double above;  // of the lengths
  } cases[] = {
      {"ordinary lengths", FULL_RANK, random_short_rows(20, FULL_RANK, LEAD_DIRECTION, 1.0f, 1), 1e-3},
      {"fewer directions than the integers hold", 40, random_short_rows(12, 40, LEAD_DIRECTION, 3.0f, 2), 1e-3},
      {"short rows", FULL_RANK, random_short_rows(8, FULL_RANK, LEAD_DIRECTION, 0x1p-40f, 3), 1e-3},
      {"long rows", FULL_RANK, random_short_rows(8, FULL_RANK, LEAD_DIRECTION, 0x1p40f, 4), 1e-3},
      {"values too small to keep in integers", FULL_RANK,
       others_scaled(random_short_rows(6, FULL_RANK, LEAD_DIRECTION, 0x1p-40f, 5), LEAD_DIRECTION, 1e-9f), 1e-3},
      {"values far below the lead", FULL_RANK,
       others_scaled(random_short_rows(6, FULL_RANK, LEAD_DIRECTION, 1.0f, 6), LEAD_DIRECTION, 1e-5f), 1e-3},
      {"every integer at the largest magnitude", FULL_RANK, rows_at_the_largest_integers(), 1e-3},
      {"values halfway between integers", FULL_RANK, rows_halfway_between_integers(), 5e-3},
      {"no integers at all", FULL_RANK, rows_without_integers(), 1e-3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShortEstimates estimates(c.rows.size() + 1, c.rank, LEAD_DIRECTION);
    for (size_t r = 0; r < c.rows.size(); ++r)
      estimates.set_row(r, c.rows[r].projection, c.rows[r].rest, c.rows[r].margin);
    for (size_t a = 0; a < c.rows.size(); ++a) {
      for (size_t b = 0; b < c.rows.size(); ++b) {
        const double lengths = row_length(c.rows[a]) * row_length(c.rows[b]);
        const double bound = float_estimate(c.rows[a], c.rows[b]);
        const float threshold = std::nextafter(float(bound - 0x1p-20 * lengths), -INFINITY);
        const float estimate = estimates.estimate(a, b);
        EXPECT_GE(estimate, threshold) << a << ", " << b;
        EXPECT_LE(estimate, bound + c.above * lengths) << a << ", " << b;
      }
      EXPECT_EQ(estimates.estimate(a, c.rows.size()), 0.0f) << "a row never set estimates zero";
    }
  }
}

}  // namespace
}  // namespace tovrin::cluster
