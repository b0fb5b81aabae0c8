// Whole MiB for the log: rounded to the nearest, halves away from zero, exact for any count.
#include "utils/mebibytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace tovrin::app {
namespace {

TEST(BytesToMbTest, RoundsHalvesAwayFromZero) {
  constexpr qint64 mib = 1024 * 1024;
  const struct {
    const char* name;
    qint64 bytes;
    qint64 expected;
  } cases[] = {
      {"zero", 0, 0},
      {"just under a half", mib / 2 - 1, 0},
      {"exactly a half", mib / 2, 1},
      {"one and a half", mib + mib / 2, 2},
      {"just under two and a half", 2 * mib + mib / 2 - 1, 2},
      {"negative half", -mib / 2, -1},
      {"16 GiB", 16 * 1024 * mib, 16 * 1024},
      // A double holds no more than 53 bits; the largest count must not be rounded on the way.
      {"the largest count", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max() / mib + 1},
  };
  for (const auto& c : cases) EXPECT_EQ(bytesToMb(c.bytes), c.expected) << c.name;
}

}  // namespace
}  // namespace tovrin::app
