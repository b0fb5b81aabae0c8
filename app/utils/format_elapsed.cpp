/*
 * Cuts a duration to whole seconds and splits them into clock units.
 */
#include "utils/format_elapsed.h"

#include <algorithm>

namespace tovrin::app {

QString formatElapsed(std::chrono::milliseconds elapsed) {
  using namespace std::chrono;
  // Clamped before the split so that no remainder can be negative: -5 s counts as 0.
  const qint64 total = std::max<qint64>(0, duration_cast<seconds>(elapsed).count());
  // For 3723 s this gives 1 hour, 62 % 60 = 2 minutes and 3 seconds, shown as "1:02:03".
  const qint64 hours = total / 3600;
  const qint64 minutes = total / 60 % 60;
  const qint64 secondsInMinute = total % 60;
  const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  if (hours == 0) return QString::number(minutes) + QLatin1Char(':') + twoDigits(secondsInMinute);
  return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secondsInMinute);
}

}  // namespace tovrin::app
