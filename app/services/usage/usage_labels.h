// The coarse labels values are reported as, and the calendar texts of the records.
#pragma once

#include <QDate>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/usage/usage_enums.h"

namespace tovrin::app::usage {

// A photo count: "0", "1-10", "11-50", ..., "50k-100k", "100k+" (upper bounds inclusive).
std::string_view photoRange(int64_t photos);
// A duration in milliseconds, taken as whole seconds: "<10s", "10-30s", ..., "1h+".
std::string_view durationRange(int64_t milliseconds);
// A byte size: "<100MB", "100-500MB", "0.5-1GB", "1-5GB", "5-20GB", "20GB+".
std::string_view sizeRange(int64_t bytes);
// Photos per second over a duration in milliseconds: "<10", ..., "500+" (also for a
// duration below 1 ms).
std::string_view scanRate(int64_t photos, int64_t durationMs);
// The label of `value` by the range kind.
std::string_view rangeLabel(RangeKind kind, int64_t value);

// "YYYY-MM-DD".
std::string dayText(QDate date);
// The ISO-8601 week of a day text as "YYYY-Www", the year being the week-based year; empty
// for a text that is no valid day.
std::string isoWeek(std::string_view day);

}  // namespace tovrin::app::usage
