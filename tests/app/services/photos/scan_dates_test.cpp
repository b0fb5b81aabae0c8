// Scan date scopes: their text form and which capture dates they hold, in local time.
#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>

#include "services/photos/scan_dates.h"
#include "support/child_test_run.h"

namespace tovrin::app {
namespace {

TEST(ScanDatesTest, ParsesItsTextForms) {
  const struct {
    const char* text;
    ScanDates expected;
    const char* serialized;
  } cases[] = {
      {"", ScanDates(), "everything"},
      {"everything", ScanDates(), "everything"},
      {"last30Days", ScanDates::preset(ScanDatePreset::last30Days), "last30Days"},
      {"Last30Days", ScanDates(), "everything"},
      {"thisYear", ScanDates::preset(ScanDatePreset::thisYear), "thisYear"},
      {"THISYEAR", ScanDates(), "everything"},
      {"lastYear", ScanDates::preset(ScanDatePreset::lastYear), "lastYear"},
      {"year:", ScanDates(), "everything"},
      {"year:abc", ScanDates(), "everything"},
      {"year:20x9", ScanDates(), "everything"},
      {"year: 2019", ScanDates(), "everything"},
      {"year:99999999999", ScanDates(), "everything"},  // no year we can hold
      {"Year:2019", ScanDates(), "everything"},
      {"year:2019", ScanDates::year(2019), "year:2019"},
      {"year:+2019", ScanDates::year(2019), "year:2019"},
      {"year:-44", ScanDates::year(-44), "year:-44"},
      {" thisYear", ScanDates(), "everything"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ScanDates parsed = ScanDates::parse(QString::fromLatin1(c.text));
    EXPECT_EQ(parsed, c.expected);
    EXPECT_EQ(parsed.serialize(), QLatin1String(c.serialized));
    EXPECT_EQ(ScanDates::parse(parsed.serialize()), parsed) << "round trip";
  }
}

TEST(ScanDatesTest, EqualityAndHashCompareBothPresetAndYear) {
  const ScanDates values[] = {ScanDates(),
                              ScanDates::preset(ScanDatePreset::last30Days),
                              ScanDates::preset(ScanDatePreset::thisYear),
                              ScanDates::preset(ScanDatePreset::lastYear),
                              ScanDates::year(2019),
                              ScanDates::year(2020)};
  QSet<ScanDates> distinct;
  for (const ScanDates& value : values) {
    EXPECT_EQ(value, ScanDates::parse(value.serialize()));
    EXPECT_EQ(qHash(value), qHash(ScanDates::parse(value.serialize())));
    distinct.insert(value);
  }
  EXPECT_EQ(distinct.size(), std::size(values));
}

QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Runs in the time zone of the process; the test below runs it again in zones where the
// local year and the UTC year differ around the turn of the year.
TEST(ScanDatesTest, IncludesCaptureDatesInLocalTime) {
  if (qEnvironmentVariableIsSet("TZ") && testing::isTestChild()) {
    ASSERT_NE(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()), 0)
        << "the zone " << qgetenv("TZ").constData() << " is not installed";
  }
  // Half an hour into the new year, local time. In Auckland that instant is still in the
  // old year in UTC; in Los Angeles the last evening of the old year is already the new year
  // in UTC. Either way a year taken in UTC fails some of these cases.
  const QDateTime newYear = local(2025, 1, 1, 0, 30);
  const QDateTime midYear = local(2025, 6, 15, 12);
  const std::optional<QDateTime> noDate;
  const ScanDates everything;
  const ScanDates last30 = ScanDates::preset(ScanDatePreset::last30Days);
  const ScanDates thisYear = ScanDates::preset(ScanDatePreset::thisYear);
  const ScanDates lastYear = ScanDates::preset(ScanDatePreset::lastYear);
  const ScanDates year2024 = ScanDates::year(2024);

  const struct {
    const char* name;
    ScanDates scope;
    std::optional<QDateTime> captured;
    QDateTime now;
    bool expected;
  } cases[] = {
      {"last30Days: exactly 30 days before now", last30, midYear.addSecs(-2'592'000), midYear, true},
      {"last30Days: 30 days and 1 s before now", last30, midYear.addSecs(-2'592'001), midYear, false},
      {"last30Days: tomorrow", last30, midYear.addDays(1), midYear, true},
      {"last30Days: now", last30, midYear, midYear, true},
      {"everything: no date", everything, noDate, midYear, true},
      {"last30Days: no date", last30, noDate, midYear, false},
      {"thisYear: no date", thisYear, noDate, midYear, false},
      {"lastYear: no date", lastYear, noDate, midYear, false},
      {"year: no date", year2024, noDate, midYear, false},
      {"everything: a date", everything, local(1990, 3, 3), midYear, true},
      {"lastYear on 1 January: first moment of the last year", lastYear, local(2024, 1, 1), newYear, true},
      {"lastYear on 1 January: last second of the last year", lastYear, local(2024, 12, 31, 23, 59, 59), newYear, true},
      {"lastYear on 1 January: the year before", lastYear, local(2023, 12, 31, 23, 59, 59), newYear, false},
      {"lastYear on 1 January: this year's first moment", lastYear, local(2025, 1, 1), newYear, false},
      {"thisYear on 1 January: this year's first moment", thisYear, local(2025, 1, 1), newYear, true},
      {"thisYear on 1 January: last second of the last year", thisYear, local(2024, 12, 31, 23, 59, 59), newYear,
       false},
      {"year 2024: its first moment", year2024, local(2024, 1, 1), midYear, true},
      {"year 2024: its last second", year2024, local(2024, 12, 31, 23, 59, 59), midYear, true},
      {"year 2024: the next year's first moment", year2024, local(2025, 1, 1), midYear, false},
      {"year 2024: given in UTC, local in 2024", year2024, local(2024, 12, 31, 23).toUTC(), midYear, true},
      {"thisYear: now given in UTC", thisYear, local(2025, 1, 1, 0, 10), newYear.toUTC(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.scope.includes(c.captured, c.now), c.expected);
    // The span agrees for every date: a scope's instants taken once test many dates alike.
    const std::optional<ScanDates::Span> span = c.scope.span(c.now);
    EXPECT_EQ(span.has_value(), c.scope != everything);
    if (span && c.captured) {
      EXPECT_EQ(span->holds(c.captured->toMSecsSinceEpoch()), c.expected);
    }
  }
}

TEST(ScanDatesTest, IncludesInZonesWhereLocalAndUtcYearsDiffer) {
  for (const char* zone : {"Pacific/Auckland", "America/Los_Angeles"}) {
    SCOPED_TRACE(zone);
    const testing::ChildTestRun run = testing::runTestsInChild(QStringLiteral("ScanDatesTest.IncludesCaptureDates*"),
                                                               {{QStringLiteral("TZ"), QString::fromLatin1(zone)}});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  }
}

}  // namespace
}  // namespace tovrin::app
