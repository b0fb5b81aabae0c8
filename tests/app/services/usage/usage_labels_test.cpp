// The coarse labels, the calendar texts and the names of the usage statistics.
#include <gtest/gtest.h>

#include "services/usage/usage_bucket.h"
#include "services/usage/usage_counter.h"
#include "services/usage/usage_labels.h"

namespace tovrin::app::usage {
namespace {

// Checks the pure functions that turn raw numbers, dates and enum values into the coarse texts of
// the usage statistics. Values become range, scan rate or memory tier labels, days become ISO
// weeks, and counters, buckets and locales are mapped to their wire names, some of them back
// again. Nothing here needs a recorder, a store or a clock, so the rows can stand in any order.
// Most rows sit on a bound or right beside it, where a wrong comparison would show.
struct LabelCase {
  RangeKind kind;
  // Photos for the photos kind, milliseconds for duration and bytes for size.
  int64_t value;
  std::string_view label;
};

// Photo ranges include their upper bound: 10 is "1-10" and 11 is "11-50". Duration and size ranges
// include their lower bound instead, so 10'000 ms is already "10-30s". The MB in a label is
// 1'048'576 bytes: 104'857'600 is exactly 100 of them and opens "100-500MB", while one byte less
// is "<100MB".
TEST(UsageLabelsTest, RangeLabelsAtEachBound) {
  const LabelCase cases[] = {
      {RangeKind::photos, 0, "0"},
      {RangeKind::photos, 1, "1-10"},
      {RangeKind::photos, 10, "1-10"},
      {RangeKind::photos, 11, "11-50"},
      {RangeKind::photos, 50, "11-50"},
      {RangeKind::photos, 51, "51-100"},
      {RangeKind::photos, 500, "101-500"},
      {RangeKind::photos, 501, "501-1k"},
      {RangeKind::photos, 1'000, "501-1k"},
      {RangeKind::photos, 1'001, "1k-5k"},
      {RangeKind::photos, 5'000, "1k-5k"},
      {RangeKind::photos, 10'000, "5k-10k"},
      {RangeKind::photos, 25'000, "10k-25k"},
      {RangeKind::photos, 50'000, "25k-50k"},
      {RangeKind::photos, 100'000, "50k-100k"},
      {RangeKind::photos, 100'001, "100k+"},
      // Durations count whole seconds: 9.999 s is still below 10.
      {RangeKind::duration, 9'999, "<10s"},
      {RangeKind::duration, 10'000, "10-30s"},
      {RangeKind::duration, 29'999, "10-30s"},
      {RangeKind::duration, 30'000, "30-60s"},
      {RangeKind::duration, 60'000, "1-2m"},
      {RangeKind::duration, 120'000, "2-5m"},
      {RangeKind::duration, 300'000, "5-15m"},
      {RangeKind::duration, 900'000, "15-30m"},
      {RangeKind::duration, 1'800'000, "30-60m"},
      {RangeKind::duration, 3'599'999, "30-60m"},
      {RangeKind::duration, 3'600'000, "1h+"},
      {RangeKind::size, 104'857'599, "<100MB"},
      {RangeKind::size, 104'857'600, "100-500MB"},
      {RangeKind::size, 524'288'000, "0.5-1GB"},
      {RangeKind::size, 1'073'741'823, "0.5-1GB"},
      {RangeKind::size, 1'073'741'824, "1-5GB"},
      {RangeKind::size, 5'368'709'120, "5-20GB"},
      {RangeKind::size, 21'474'836'479, "5-20GB"},
      {RangeKind::size, 21'474'836'480, "20GB+"},
  };
  for (const auto& [kind, value, label] : cases) {
    EXPECT_EQ(rangeLabel(kind, value), label) << "kind " << int(kind) << ", value " << value;
  }
}

// The rate is photos per second, and a bound belongs to the higher label: 50 in 1'000 ms is
// "50-100". 499 in 10'000 ms is 49.9, which must not be rounded up to 50. A duration of zero gives
// "500+" and must not lead to a division by zero.
TEST(UsageLabelsTest, ScanRateAndMemoryTier) {
  struct RateCase {
    int64_t photos;
    int64_t durationMs;
    std::string_view label;
  };
  const RateCase rates[] = {
      {100, 0, "500+"},       {0, 1'000, "<10"},     {9, 1'000, "<10"},       {10, 1'000, "10-50"},
      {499, 10'000, "10-50"}, {50, 1'000, "50-100"}, {100, 1'000, "100-500"}, {500, 1'000, "500+"},
  };
  for (const auto& [photos, durationMs, label] : rates) {
    EXPECT_EQ(scanRate(photos, durationMs), label) << photos << " photos in " << durationMs << " ms";
  }
  constexpr int64_t kGiB = 1'073'741'824;
  // A tier includes its upper bound after rounding: 16 GiB is "8-16" and 17 GiB is "16+". With 8.5
  // GiB rounded to 9, that row leaves "<=8".
  struct TierCase {
    int64_t bytes;
    std::string_view label;
  };
  // Rounded to whole gibibytes: 8.4 GiB is 8, 8.5 GiB is 9.
  const TierCase tiers[] = {
      {8 * kGiB + kGiB * 4 / 10, "<=8"}, {8 * kGiB + kGiB / 2, "8-16"}, {16 * kGiB, "8-16"}, {17 * kGiB, "16+"}};
  for (const auto& [bytes, label] : tiers) EXPECT_EQ(memoryTierLabel(memoryTierFromBytes(bytes)), label) << bytes;
}

// Weeks start on Monday and belong to the year of their Thursday. 2024-12-30 is a Monday whose
// Thursday is 2025-01-02, hence "2025-W01". A text that is no date gives an empty week.
TEST(UsageLabelsTest, IsoWeeksAroundNewYear) {
  struct WeekCase {
    std::string_view day;
    std::string week;
  };
  const WeekCase cases[] = {
      {"2026-12-31", "2026-W53"},  // a Thursday: 2026 has 53 weeks
      {"2027-01-03", "2026-W53"},  // the Sunday after still belongs to 2026's last week
      {"2027-01-04", "2027-W01"}, {"2027-01-20", "2027-W03"},
      {"2024-12-30", "2025-W01"},  // a Monday in December starting the next year's first week
      {"2026-10-01", "2026-W40"}, {"not a day", ""},
  };
  for (const auto& [day, week] : cases) EXPECT_EQ(isoWeek(day), week) << day;
  // Month and day are padded to two digits, which lets day texts sort in date order.
  EXPECT_EQ(dayText(QDate(2027, 3, 5)), "2027-03-05");
}

TEST(UsageLabelsTest, WireNamesLookupsAndCaps) {
  EXPECT_EQ(counterWireName(UsageCounter::tabExact), "tab.exact");
  EXPECT_EQ(counterWireName(UsageCounter::swipeUndo), "swipe.undo");
  EXPECT_EQ(counterWireName(settingCounter(UsageSetting::language)), "setting.language");
  EXPECT_EQ(counterWireName(settingCounter(UsageSetting::blurSensitivity)), "setting.blurSensitivity");
  EXPECT_EQ(counterFromWireName("decision.swipe.delete"), UsageCounter::decisionSwipeDelete);
  // The lookup takes the dotted wire name; the enumerator's spelling finds nothing.
  EXPECT_EQ(counterFromWireName("tabExact"), std::nullopt);
  // Decisions have a cap a hundred times higher than launches.
  EXPECT_EQ(counterDailyCap(UsageCounter::decisionGridKeep), 100'000);
  EXPECT_EQ(counterDailyCap(UsageCounter::launch), 1'000);

  struct DecisionCase {
    DecisionSource source;
    DecisionKind kind;
    std::string_view wire;
  };
  // Crosses two sources with two kinds, so swapped arguments or a mixed-up pair would give a wrong
  // name. The underscore of delete_ avoids the C++ keyword and does not reach the wire.
  const DecisionCase decisions[] = {{DecisionSource::grid, DecisionKind::keep, "decision.grid.keep"},
                                    {DecisionSource::grid, DecisionKind::delete_, "decision.grid.delete"},
                                    {DecisionSource::swipe, DecisionKind::keep, "decision.swipe.keep"},
                                    {DecisionSource::swipe, DecisionKind::delete_, "decision.swipe.delete"}};
  for (const auto& [source, kind, wire] : decisions) EXPECT_EQ(counterWireName(decisionCounter(source, kind)), wire);

  EXPECT_EQ(deletedBucket(UsageTab::exact), UsageBucket::deletedExact);
  EXPECT_EQ(deletedBucket(UsageTab::screenshots), UsageBucket::deletedScreenshots);
  EXPECT_EQ(foundBucket(UsageTab::other), UsageBucket::foundOther);
  EXPECT_EQ(bucketWireName(UsageBucket::decisionAcceptAll), "decision.acceptAll");
  // Sum means that several values of one day add up, where other buckets keep the largest.
  EXPECT_EQ(bucketCombine(UsageBucket::deletedQuality), RangeCombine::sum);
  EXPECT_EQ(bucketRangeKind(UsageBucket::freedSize), RangeKind::size);
  EXPECT_EQ(localeTag(localeFromTag("zh-Hans")), "zh-Hans");
  // A tag without a locale of its own falls back to English.
  EXPECT_EQ(localeFromTag("sv"), UsageLocale::en);
}

}  // namespace
}  // namespace tovrin::app::usage
