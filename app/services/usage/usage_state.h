// The recorder's state as it is stored under the preference "usage_counts_v1": compact JSON
// with its keys in a fixed order. A value that cannot be read makes the whole state fresh,
// but the user's choice survives when it can still be read (see `decodeUsageState`).
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovrin::app::usage {

using Json = nlohmann::ordered_json;

// One day's counts and values, stored as {"c", "b", "v", "l"}.
struct UsageDayState {
  std::map<std::string, int64_t> counts;   // counter wire name -> count
  std::map<std::string, int64_t> buckets;  // bucket wire name -> value
  std::string version;                     // the application's version that day
  std::string locale;                      // the locale tag that day

  bool operator==(const UsageDayState&) const = default;
};

struct UsageRecorderState {
  std::optional<bool> enabled;    // the user's choice; set to the default by the first load
  std::optional<bool> defaultOn;  // the default in force when the first load set "enabled"
  bool noticeShown = false;
  std::optional<std::string> installWeek;     // ISO week of the first day with recording
  std::optional<int64_t> sampleRoll;          // 0..99, made at load when absent
  std::vector<std::string> activeDays;        // ascending, at most 14
  std::map<std::string, UsageDayState> days;  // day text -> its state, ascending
  bool dailySwitch = false;
  bool envSwitch = false;
  int64_t samplePercent = 100;
  std::optional<std::string> switchFetchedDay;
  std::optional<int64_t> lastDailyAt;  // ms since the epoch of the last day-record post
  std::optional<int64_t> lastEnvAt;    // ms since the epoch of the last environment post
  std::optional<std::string> lastDailyAttemptDay;
  std::optional<std::string> envSentWeek;
  std::optional<Json> pendingEnv;  // the environment record waiting to be sent

  bool operator==(const UsageRecorderState&) const = default;
};

// Compact JSON, keys in the stored order ("schema" 1 first).
std::string encodeUsageState(const UsageRecorderState& state);

// The state stored in `text`. Numbers are read as whole numbers, any fraction dropped.
// Absent keys take their defaults. When the text is no JSON object or any value has the
// wrong type, the state is fresh (no choice, notice not shown, switches off, sample percent
// 100, no days), except that "enabled" and "noticeShown" are still taken from the object
// when they are booleans: a damaged state must not switch counting back on for a user who
// switched it off.
UsageRecorderState decodeUsageState(std::string_view text);

}  // namespace tovrin::app::usage
