// Capture times as the exact-copy rows show them: the locale's pattern for the skeleton
// "yMMMd" of the application's current language ("Mar 7, 2024"), followed, when asked, by
// hours and minutes in 24-hour form (skeleton "Hm": "Mar 7, 2024 09:05"), in the local time
// zone. UI thread (reads the current catalogue's locale).
#pragma once

#include <QString>
#include <cstdint>

namespace tovrin::app {

QString formatCaptureDate(std::int64_t unixSeconds, bool withTime);

}  // namespace tovrin::app
