// Row packing of the group grids, one table: clamped ratios, rows that close only when the
// next photo and its gap would not fit, a photo wider than the grid alone at the grid's width;
// the rows counted without packing them agree.
#include "widgets/review_grid/justified_rows.h"

#include <gtest/gtest.h>

namespace tovrin::testing {
namespace {

using app::JustifiedItem;
using app::JustifiedRow;

struct PackCase {
  const char* name;
  std::vector<std::optional<double>> ratios;
  double width;
  std::vector<JustifiedRow> rows;
};

TEST(JustifiedRowsTest, PacksRowsByTheRules) {
  const std::vector<PackCase> cases = {
      {"a panorama is clamped to ratio 2", {4.0}, 1000, {{{0, 420}}}},
      {"a tall photo is clamped to ratio 0.55", {0.3}, 1000, {{{0, 115.5}}}},
      {"three unmeasured photos in 500 px: two fit, the third starts a row",
       {std::nullopt, std::nullopt, std::nullopt},
       500,
       {{{0, 210}, {1, 210}}, {{2, 210}}}},
      {"a photo wider than the grid stands alone at the grid's width", {2.0, 1.0}, 300, {{{0, 300}}, {{1, 210}}}},
      {"a photo that fits exactly stays in its row", {1.0, 1.0}, 428, {{{0, 210}, {1, 210}}}},
      {"no photo gives no row", {}, 500, {}},
  };
  for (const PackCase& c : cases) {
    const auto ratioOf = [&](int i) { return c.ratios[std::size_t(i)]; };
    const auto rows = app::packJustifiedRows(int(c.ratios.size()), ratioOf, c.width);
    ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
    EXPECT_EQ(app::countJustifiedRows(int(c.ratios.size()), ratioOf, c.width), int(c.rows.size())) << c.name;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r].size(), c.rows[r].size()) << c.name << ", row " << r;
      for (std::size_t i = 0; i < rows[r].size(); ++i) {
        EXPECT_EQ(rows[r][i].index, c.rows[r][i].index) << c.name;
        EXPECT_NEAR(rows[r][i].width, c.rows[r][i].width, 1e-9) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace tovrin::testing
