// Byte counts: each unit's boundaries, rounding, and a point whatever the locale.
#include "utils/format_bytes.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace tovrin::app {
namespace {

// The unit is chosen before rounding: 1'048'575 is one byte short of a MB, so its 1023.999 KB
// prints as "1024.0 KB". Counts past 1024 GB stay in GB, and negative ones stay in bytes.
TEST(FormatBytesTest, UnitsAndBoundaries) {
  const struct {
    qint64 bytes;
    const char* expected;
  } cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1'048'575, "1024.0 KB"},
      {1'048'576, "1.0 MB"},
      {1'073'741'823, "1024.0 MB"},
      {1'073'741'824, "1.00 GB"},
      {1'610'612'736, "1.50 GB"},
      {5'000'000'000'000, "4656.61 GB"},
      {-1, "-1 B"},
      {-5'000'000, "-5000000 B"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatBytes(c.bytes), QLatin1String(c.expected)) << c.bytes;
}

TEST(FormatBytesTest, PointAndNoGroupingInAGermanLocale) {
  // The default locale is process-wide, so it is put back for later tests. German would write
  // "1,5".
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(formatBytes(1536), QLatin1String("1.5 KB"));
  EXPECT_EQ(formatBytes(1'073'741'823), QLatin1String("1024.0 MB"));
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace tovrin::app
