// The UTC time text of the diagnostics log and the session breadcrumb: ISO-8601 with
// milliseconds, three more digits for the microseconds only when they are not all zero, and
// "Z" (2026-03-01T08:05:09.042Z, 2026-03-01T08:05:09.042517Z).
#pragma once

#include <QString>
#include <chrono>

namespace tovrin::app {

using UtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// The system's current time, to the microsecond. Thread-safe.
UtcTime utcNow();

// `time` as the text above. Times before 1970 are written the same way. Thread-safe.
QString utcTimestamp(UtcTime time);

}  // namespace tovrin::app
