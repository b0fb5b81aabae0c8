// The records the recorder sends: one per past day, and one environment record a week.
// Both are JSON objects with their keys in the order the endpoint expects.
#pragma once

#include <optional>
#include <string>

#include "services/usage/usage_enums.h"
#include "services/usage/usage_state.h"

namespace tovrin::app::usage {

// The earliest install week a record names: the statistics began that week.
inline constexpr std::string_view kFirstInstallWeek = "2026-W40";

// The record of `day`: none when the state keeps no such day, or its version is not three
// dot-separated groups of 1 to 3 digits. Counters and buckets with names no counter or
// bucket has are left out; counts are capped and only those above 0 sent; bucket values are
// sent as their range labels.
std::optional<Json> buildDayRecord(const UsageRecorderState& state, const std::string& day);

// The environment record of a scan, made in ISO week `week` by application `version`.
Json buildEnvRecord(const ScanEnvironment& environment, const std::string& week, const std::string& version);

}  // namespace tovrin::app::usage
