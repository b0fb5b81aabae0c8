// Capture dates in the host's zone: a formatter keeps the zone it was made in for every date it
// formats, and one made after the zone changed follows it, as each single date does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <ctime>
#include <vector>

#include "widgets/review_grid/capture_date_format.h"

namespace tovrin::app {
namespace {

// TZ set for the life of the object, then what it was (or unset again).
class HostZone {
 public:
  explicit HostZone(const char* zone) : wasSet_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) { set(zone); }
  ~HostZone() {
    if (wasSet_) {
      set(before_.constData());
    } else {
      qunsetenv("TZ");
      tzset();
    }
  }
  HostZone(const HostZone&) = delete;
  HostZone& operator=(const HostZone&) = delete;
  static void set(const char* zone) {
    qputenv("TZ", zone);
    tzset();
  }

 private:
  bool wasSet_;
  QByteArray before_;
};

// 2024-03-07 08:05 UTC and that day's first second in UTC.
constexpr std::int64_t kMorning = 1709798700;
constexpr std::int64_t kMidnight = 1709769600;

struct ZoneCase {
  const char* zone;
  std::int64_t seconds;
  bool withTime;
  const char* shown;
};

const std::vector<ZoneCase> kZoneCases = {
    {"Europe/Berlin", kMorning, true, "Mar 7, 2024 09:05"},
    {"Europe/Berlin", kMorning, false, "Mar 7, 2024"},
    {"Pacific/Auckland", kMorning, true, "Mar 7, 2024 21:05"},
    {"America/New_York", kMorning, true, "Mar 7, 2024 03:05"},
    {"America/New_York", kMidnight, true, "Mar 6, 2024 19:00"},
    {"America/New_York", kMidnight, false, "Mar 6, 2024"},
    {"UTC", kMidnight, true, "Mar 7, 2024 00:00"},
};

TEST(CaptureDateFormatTest, DatesFollowTheHostZone) {
  for (const ZoneCase& c : kZoneCases) {
    const HostZone zone(c.zone);
    const CaptureDateFormatter formatter;
    EXPECT_EQ(formatter.format(c.seconds, c.withTime), QString::fromUtf8(c.shown)) << c.zone << " " << c.seconds;
    EXPECT_EQ(formatCaptureDate(c.seconds, c.withTime), QString::fromUtf8(c.shown)) << c.zone << " " << c.seconds;
  }
}

TEST(CaptureDateFormatTest, AFormatterKeepsItsZoneAndTheNextOneFollowsAChange) {
  const HostZone berlin("Europe/Berlin");
  const CaptureDateFormatter before;
  HostZone::set("America/New_York");
  EXPECT_EQ(before.format(kMorning, true), QStringLiteral("Mar 7, 2024 09:05"));
  EXPECT_EQ(CaptureDateFormatter().format(kMorning, true), QStringLiteral("Mar 7, 2024 03:05"));
  EXPECT_EQ(formatCaptureDate(kMidnight, false), QStringLiteral("Mar 6, 2024"));
}

}  // namespace
}  // namespace tovrin::app
