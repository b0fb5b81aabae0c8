// Elapsed scan time: m:ss under an hour, h:mm:ss from then on, every unit cut toward zero.
#include "utils/format_elapsed.h"

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;

TEST(FormatElapsedTest, MinutesUnderAnHourHoursFromThenOn) {
  const struct {
    const char* name;
    std::chrono::milliseconds elapsed;
    const char* expected;
  } cases[] = {
      {"nothing yet", 0ms, "0:00"},
      {"five seconds", 5s, "0:05"},
      {"a part second is cut", 59'999ms, "0:59"},
      {"seconds are padded after minutes", 12min + 5s, "12:05"},
      {"the last second under an hour", 59min + 59s, "59:59"},
      {"exactly one hour", 1h, "1:00:00"},
      {"minutes and seconds padded after hours", 1h + 2min + 3s, "1:02:03"},
      {"hours are not wrapped at a day", 25h + 1s, "25:00:01"},
      {"a negative duration", -5s, "0:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatElapsed(c.elapsed), QString::fromLatin1(c.expected)) << c.name;
}

}  // namespace
}  // namespace tovrin::app
