/*
 * Builds the JSON that is sent from the stored state or a scan, without changing either.
 * buildDayRecord looks up the day, refuses it when absent or of another version form, and fills in
 * the week figures, capped counts and bucket labels through the helpers above it. buildEnvRecord
 * reduces a scan to tiers, rates and shares, so exact totals do not leave the device.
 */
#include "services/usage/usage_records.h"

#include <algorithm>
#include <regex>

#include "services/usage/usage_bucket.h"
#include "services/usage/usage_counter.h"
#include "services/usage/usage_labels.h"

namespace tovrin::app::usage {

namespace {

bool isReleaseVersion(const std::string& version) {
  // The whole text has to match: "1.4.0" passes and "1.4.0-beta" does not. The pattern is compiled
  // once, on first use.
  static const std::regex pattern(R"(\d{1,3}\.\d{1,3}\.\d{1,3})");
  return std::regex_match(version, pattern);
}

// The stored install week, not later than the day's week and not earlier than the first.
std::string installWeekFor(const UsageRecorderState& state, const std::string& dayWeek) {
  // Week texts compare correctly as strings. With an install week of 2026-W45 and a day in
  // 2026-W43, as after a clock set back, the result is 2026-W43.
  std::string week = state.installWeek.value_or(dayWeek);
  week = std::min(week, dayWeek);
  return std::max(week, std::string(kFirstInstallWeek));
}

int64_t activeDaysInWeekUpTo(const UsageRecorderState& state, const std::string& day, const std::string& dayWeek) {
  // Days after the reported one are left out: with Monday, Wednesday and Friday active,
  // Wednesday's record says 2.
  const auto active = std::count_if(state.activeDays.begin(), state.activeDays.end(), [&](const std::string& other) {
    return other <= day && isoWeek(other) == dayWeek;
  });
  // At least 1, because the trimmed list of active days may no longer hold an old day that is
  // still being sent.
  return std::clamp<int64_t>(active, 1, 7);
}

Json countsOf(const UsageDayState& day) {
  Json counts = Json::object();
  for (const auto& [wire, count] : day.counts) {
    const auto counter = counterFromWireName(wire);
    if (counter && count > 0) counts[wire] = std::min(count, counterDailyCap(*counter));
  }
  return counts;
}

Json bucketsOf(const UsageDayState& day) {
  Json buckets = Json::object();
  for (const auto& [wire, value] : day.buckets) {
    if (const auto bucket = bucketFromWireName(wire)) buckets[wire] = rangeLabel(bucketRangeKind(*bucket), value);
  }
  return buckets;
}

std::string_view formatShare(int64_t count, int64_t total) {
  if (count == 0 || total == 0) return "none";
  // Doubling the count avoids fractions, and exactly half is "most": of 10 files, 4 give "some"
  // and 5 give "most".
  return 2 * count < total ? "some" : "most";
}

}  // namespace

std::optional<Json> buildDayRecord(const UsageRecorderState& state, const std::string& day) {
  const auto found = state.days.find(day);
  if (found == state.days.end() || !isReleaseVersion(found->second.version)) return std::nullopt;
  const UsageDayState& record = found->second;
  const std::string week = isoWeek(day);
  // The stored locale passes through localeFromTag and back, so the record carries a tag that
  // localeTag produces and not the stored text itself.
  return Json{
      {"schema", 1},
      {"day", day},
      {"platform", kPlatformName},
      {"version", record.version},
      {"locale", localeTag(localeFromTag(record.locale))},
      {"installWeek", installWeekFor(state, week)},
      {"activeDaysThisWeek", activeDaysInWeekUpTo(state, day, week)},
      {"counts", countsOf(record)},
      {"buckets", bucketsOf(record)},
  };
}

Json buildEnvRecord(const ScanEnvironment& environment, const std::string& week, const std::string& version) {
  Json formats = Json::object();
  const int64_t total = environment.tally.total();
  // Each kind in kFileKinds gets a key, with "none" for those the scan did not find or when it
  // found no files at all.
  for (const FileKind kind : kFileKinds)
    formats[fileKindName(kind)] = formatShare(environment.tally.count(kind), total);
  return Json{
      {"schema", 1},
      {"week", week},
      {"platform", kPlatformName},
      {"version", version},
      {"deviceClass", kDeviceClassName},
      {"memoryTier", memoryTierLabel(memoryTierFromBytes(environment.memoryBytes))},
      {"scanRate", scanRate(environment.photos, environment.durationMs)},
      {"formats", formats},
  };
}

}  // namespace tovrin::app::usage
