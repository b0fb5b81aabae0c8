/*
 * Splits a time into whole milliseconds, which Qt formats as UTC, and a microsecond remainder
 * appended by hand.
 */
#include "utils/utc_timestamp.h"

#include <QDateTime>
#include <QTimeZone>

namespace tovrin::app {

UtcTime utcNow() { return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()); }

QString utcTimestamp(UtcTime time) {
  using std::chrono::floor;
  using std::chrono::milliseconds;
  // Rounds down, not towards zero, so the remainder stays within 0 to 999 before 1970 too: -1 µs
  // becomes -1 ms plus 999 µs.
  const auto wholeMilliseconds = floor<milliseconds>(time);
  const qint64 microseconds = (time - wholeMilliseconds).count();
  QString text = QDateTime::fromMSecsSinceEpoch(wholeMilliseconds.time_since_epoch().count(), QTimeZone::utc())
                     .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  if (microseconds != 0) text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
  return text + QLatin1Char('Z');
}

}  // namespace tovrin::app
