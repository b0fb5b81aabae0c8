/*
 * Checks the panel layout against the row-major values it is made from, then the threshold masks
 * against dot products summed in double. The mask test keeps a row-major copy of its data, since
 * arrange_in_panels rewrites the vector in place, and runs the same data through each width that
 * supported_panel_vectors reports.
 */
#include "analysis/panel_estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tovrin::cluster {
namespace {

TEST(PanelEstimates, PanelsHoldEveryRowAndPadWithZero) {
  const size_t rows = 37;  // two whole panels and five rows of a third
  const size_t width = 5;
  std::vector<float> values(rows * width);
  for (size_t r = 0; r < rows; ++r) {
    // The value names its cell and is never zero: row 2, column 3 holds 204. A misplaced value, or
    // padding where data belongs, therefore shows.
    for (size_t k = 0; k < width; ++k) values[r * width + k] = float(r * 100 + k + 1);
  }
  arrange_in_panels(values, rows, width);
  ASSERT_EQ(values.size(), panel_count(rows) * PANEL_COLUMNS * width);
  for (size_t r = 0; r < panel_count(rows) * PANEL_COLUMNS; ++r) {
    for (size_t k = 0; k < width; ++k) {
      EXPECT_EQ(panel_value(values, width, r, k), r < rows ? float(r * 100 + k + 1) : 0.0f) << r << ", " << k;
    }
  }
}

// Every vector width sets exactly the bits whose dot product reaches the
// threshold, for products clear of it (rounding decides the others), never
// for NaN, and reports whether any bit is set.
TEST(PanelEstimates, MasksMarkThePairsThatReachTheThresholdOnEveryVectorWidth) {
  const size_t width = 34;
  const size_t rows = 3 * PANEL_COLUMNS;
  std::mt19937 rng(5);
  std::normal_distribution<float> normal(0.0f, 0.3f);
  std::vector<float> panels(rows * width);
  for (float& v : panels) v = normal(rng);
  std::vector<float> group(width * GROUP_ROWS);
  for (float& v : group) v = normal(rng);
  // Coordinate k of row g sits at k * GROUP_ROWS + g, so this NaN is coordinate 3 of row 5 and
  // leaves the other rows alone.
  group[3 * GROUP_ROWS + 5] = std::numeric_limits<float>::quiet_NaN();  // row 5: every product NaN
  std::vector<float> by_row = panels;
  arrange_in_panels(panels, rows, width);
  const auto dot = [&](size_t g, size_t c) {
    double sum = 0.0;
    for (size_t k = 0; k < width; ++k) sum += double(group[k * GROUP_ROWS + g]) * double(by_row[c * width + k]);
    return sum;
  };
  for (const float threshold : {0.5f, -0.2f, 100.0f}) {
    for (const PanelVectors vectors : supported_panel_vectors()) {
      SCOPED_TRACE(::testing::Message() << "threshold " << threshold << ", vectors " << int(vectors));
      // Starts with all bits set, so a mask that is never written fails, most plainly in the NaN
      // row.
      std::vector<uint16_t> masks(2 * GROUP_ROWS, 0xFFFF);
      // The panel range is half open, so this covers panels 1 and 2, and the masks count from the
      // first panel asked for, hence p - 1 below.
      const bool any = reaching_masks_on(vectors, group.data(), panels.data(), width, 1, 3, threshold, masks.data());
      bool expected_any = false;
      for (size_t p = 1; p < 3; ++p) {
        for (size_t g = 0; g < GROUP_ROWS; ++g) {
          for (size_t l = 0; l < PANEL_COLUMNS; ++l) {
            const bool bit = (masks[(p - 1) * GROUP_ROWS + g] >> l) & 1;
            expected_any |= bit;
            if (g == 5) {
              EXPECT_FALSE(bit) << "NaN row, column " << l;
              continue;
            }
            const double exact = dot(g, p * PANEL_COLUMNS + l);
            if (std::abs(exact - threshold) > 1e-4) {
              EXPECT_EQ(bit, exact >= threshold) << g << ", " << l;
            }
          }
        }
      }
      EXPECT_EQ(any, expected_any);
    }
  }
}

}  // namespace
}  // namespace tovrin::cluster
