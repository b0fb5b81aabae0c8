/*
 * Checks that a low-rank basis fitted to a sample of rows gives an upper bound on the dot product
 * of two rows from their projections and the lengths left outside the basis. Seeded generators
 * make rows that lie in few directions, in none preferred, or in fewer than the rank; a basis is
 * fitted to those same rows, and each row is projected on it. Exact dot products in double then
 * serve as the reference for the bound, and fitting twice must give identical floats.
 */
#include "analysis/estimate_basis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "grouping_fixtures.h"

namespace tovrin::cluster {
namespace {

using testing::jittered;
using testing::random_unit;

constexpr size_t DIM = 256;
constexpr size_t RANK = 32;

// Rows whose length lies mostly in a few random (not axis-aligned) directions,
// as a trained network's pooled features do.
std::vector<std::vector<float>> rotated_families(size_t count, size_t directions, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::vector<float>> axes;
  for (size_t k = 0; k < directions; ++k) axes.push_back(random_unit(rng, DIM));
  std::normal_distribution<float> weight;
  std::vector<std::vector<float>> rows;
  for (size_t i = 0; i < count; ++i) {
    std::vector<float> v = random_unit(rng, DIM);
    // This small part in a random direction keeps the rows from lying wholly in the span of the
    // axes, so that something is left outside the basis.
    for (float& x : v) x *= 0.15f;
    for (const auto& axis : axes) {
      const float w = weight(rng);
      for (size_t j = 0; j < DIM; ++j) v[j] += w * axis[j];
    }
    rows.push_back(jittered(v, 0.0f, rng));
  }
  return rows;
}

std::vector<std::vector<float>> isotropic(size_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::vector<float>> rows;
  for (size_t i = 0; i < count; ++i) rows.push_back(random_unit(rng, DIM));
  return rows;
}

// Fewer independent directions than the basis has: a few rows, each repeated,
// some scaled far from unit length.
std::vector<std::vector<float>> repeated(size_t distinct, size_t copies, uint32_t seed) {
  std::vector<std::vector<float>> rows;
  for (const auto& row : isotropic(distinct, seed)) {
    for (size_t c = 0; c < copies; ++c) {
      std::vector<float> v = row;
      // Even copies keep their length and odd ones grow to 3e9 times it, so one sample mixes both
      // scales while its directions stay at most `distinct`.
      for (float& x : v) x *= c % 2 == 0 ? 1.0f : 3e9f;
      rows.push_back(v);
    }
  }
  return rows;
}

// The pointers borrow from `rows`, which must outlive them unchanged.
std::vector<const float*> data_of(const std::vector<std::vector<float>>& rows) {
  std::vector<const float*> data;
  for (const auto& row : rows) data.push_back(row.data());
  return data;
}

double dot(const float* a, const float* b, size_t n) {
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += double(a[i]) * double(b[i]);
  return sum;
}

// `projections` holds the rows one after another, rank floats each; `rests` holds one length per
// row, that of the part outside the basis.
struct Projected {
  std::vector<float> projections;
  std::vector<float> rests;
};

Projected project(const EstimateBasis& basis, const std::vector<std::vector<float>>& rows) {
  Projected out{std::vector<float>(rows.size() * basis.rank()), std::vector<float>(rows.size())};
  basis.project(data_of(rows), out.projections.data(), out.rests.data());
  return out;
}

struct BasisCase {
  const char* name;
  std::vector<std::vector<float>> rows;
  bool concentrated;  // whether the rows keep most of their length in the basis
};

TEST(EstimateBasis, BoundsEveryDotProductFromTheProjections) {
  const BasisCase cases[] = {
      {"rotated families", rotated_families(300, 12, 1), true},
      {"isotropic", isotropic(200, 2), false},
      {"fewer directions than the rank", repeated(10, 6, 3), true},
  };
  for (const BasisCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EstimateBasis basis = EstimateBasis::principal(data_of(c.rows), DIM, RANK);
    // The rank stays 32 even for the 10 distinct directions of the last case, and the indexing by
    // RANK below relies on it.
    ASSERT_EQ(basis.rank(), RANK);
    EXPECT_LT(basis.defect(), 1e-6);  // the rounding of the directions to float
    const Projected p = project(basis, c.rows);
    std::vector<double> shares;
    for (size_t a = 0; a < c.rows.size(); ++a) {
      const double length = std::sqrt(dot(c.rows[a].data(), c.rows[a].data(), DIM));
      // Dividing by the row's length makes shares comparable between rows of very different scale.
      shares.push_back(p.rests[a] / length);
      // Starting at `a` includes each row paired with itself, where the bound is tight.
      for (size_t b = a; b < c.rows.size(); ++b) {
        const float* pa = &p.projections[a * RANK];
        const float* pb = &p.projections[b * RANK];
        // The search's inequality, with the float projections and a margin far
        // below its tolerance of 0.001 of the lengths.
        const double lengths = length * std::sqrt(dot(c.rows[b].data(), c.rows[b].data(), DIM));
        // The parts outside the basis add at most the product of their lengths to the dot product.
        // With a basis of the first axis alone, (3, 4) and (3, -4) have dot product -7 and bound 3
        // * 3 + 4 * 4 = 25; (3, 4) with itself reaches 25 exactly.
        EXPECT_LE(dot(c.rows[a].data(), c.rows[b].data(), DIM),
                  dot(pa, pb, RANK) + double(p.rests[a]) * double(p.rests[b]) + 1e-5 * lengths)
            << "rows " << a << ", " << b;
      }
    }
    std::nth_element(shares.begin(), shares.begin() + ptrdiff_t(shares.size() / 2), shares.end());
    const double median_share = shares[shares.size() / 2];
    if (c.concentrated) {
      EXPECT_LT(median_share, 0.2);
    } else {
      // An arbitrary 32 of 256 dimensions would hold about an eighth of an isotropic row's squared
      // length, leaving a share near 0.94; fitting to the sample itself lowers that, hence the
      // looser limit.
      EXPECT_GT(median_share, 0.7);
    }
  }
}

TEST(EstimateBasis, SameSampleSameBasis) {
  const auto rows = rotated_families(150, 8, 4);
  const Projected first = project(EstimateBasis::principal(data_of(rows), DIM, RANK), rows);
  const Projected second = project(EstimateBasis::principal(data_of(rows), DIM, RANK), rows);
  EXPECT_EQ(first.projections, second.projections);
  EXPECT_EQ(first.rests, second.rests);
}

}  // namespace
}  // namespace tovrin::cluster
