// Byte counts: decimal units, each unit's boundaries and rounding, and the decimal separator
// of the language asked for, whatever the process's own locale.
#include "utils/format_bytes.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace tovrin::app {
namespace {

TEST(FormatBytesTest, DecimalUnitsInTheLanguagesDecimalFormat) {
  const struct {
    const char* locale;
    qint64 bytes;
    const char* expected;
  } cases[] = {
      {"en", 0, "0 B"},
      {"en", 999, "999 B"},
      {"en", 1000, "1.0 KB"},
      {"en", 1024, "1.0 KB"},
      {"en", 1500, "1.5 KB"},
      {"en", 999'949, "999.9 KB"},
      {"en", 999'999, "1000.0 KB"},
      {"en", 1'000'000, "1.0 MB"},
      {"en", 93'200'000, "93.2 MB"},
      {"en", 999'999'999, "1000.0 MB"},
      {"en", 1'000'000'000, "1.00 GB"},
      {"en", 5'480'000'000, "5.48 GB"},
      {"en", 5'000'000'000'000, "5000.00 GB"},
      {"en", -1, "-1 B"},
      {"en", -5'000'000, "-5000000 B"},
      {"de", 999, "999 B"},
      {"de", 1500, "1,5 KB"},
      {"de", 93'200'000, "93,2 MB"},
      {"de", 5'480'000'000, "5,48 GB"},
      {"de", 5'000'000'000'000, "5000,00 GB"},
      {"ja", 1500, "1.5 KB"},
      {"ja", 5'480'000'000, "5.48 GB"},
      {"fr", 5'480'000'000, "5,48 GB"},
      {"pt_BR", 93'200'000, "93,2 MB"},
      {"zh_Hans", 5'480'000'000, "5.48 GB"},
  };
  // The process's own locale has no say.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const auto& c : cases) {
    EXPECT_EQ(formatBytes(c.bytes, l10n::parseLocale(c.locale)), QString::fromUtf8(c.expected))
        << c.locale << " " << c.bytes;
  }
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace tovrin::app
