// Capture times as the exact-copy rows show them: the locale's pattern for the skeleton
// "yMMMd" of the application's current language ("Mar 7, 2024"), followed, when asked, by
// hours and minutes in 24-hour form (skeleton "Hm": "Mar 7, 2024 09:05"), in the local time
// zone. UI thread (reads the current catalogue's locale).
#pragma once

#include <unicode/uversion.h>

#include <QString>
#include <cstdint>
#include <memory>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace tovrin::app {

// Formats with the host's zone as it was when made (TZ, as the rest of the application's local
// times): reading the zone reads its files, so many dates formatted together (one paint of the
// copy rows) read it once. A zone changed since is seen by the next formatter.
class CaptureDateFormatter {
 public:
  CaptureDateFormatter();
  ~CaptureDateFormatter();
  CaptureDateFormatter(const CaptureDateFormatter&) = delete;
  CaptureDateFormatter& operator=(const CaptureDateFormatter&) = delete;

  QString format(std::int64_t unixSeconds, bool withTime) const;

 private:
  std::unique_ptr<icu::TimeZone> zone_;
};

// One date in the host's zone of the moment.
QString formatCaptureDate(std::int64_t unixSeconds, bool withTime);

}  // namespace tovrin::app
