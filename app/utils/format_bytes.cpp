/*
 * Picks the unit by comparing the raw count with each threshold, then formats the quotient.
 */
#include "utils/format_bytes.h"

namespace tovrin::app {

namespace {

constexpr qint64 kKibi = 1024;
constexpr qint64 kMebi = kKibi * 1024;
constexpr qint64 kGibi = kMebi * 1024;

// QString::number formats in the C locale: a point, no grouping.
QString scaled(qint64 bytes, qint64 unit, int decimals, const char* suffix) {
  return QString::number(static_cast<double>(bytes) / static_cast<double>(unit), 'f', decimals) + QLatin1String(suffix);
}

}  // namespace

QString formatBytes(qint64 bytes) {
  if (bytes < kKibi) return QString::number(bytes) + QLatin1String(" B");
  // The unit is chosen before rounding: 1,048,575 / 1024 is 1023.999, which shows as "1024.0 KB"
  // and not as "1.0 MB".
  if (bytes < kMebi) return scaled(bytes, kKibi, 1, " KB");
  if (bytes < kGibi) return scaled(bytes, kMebi, 1, " MB");
  return scaled(bytes, kGibi, 2, " GB");
}

}  // namespace tovrin::app
