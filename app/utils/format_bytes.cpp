#include "utils/format_bytes.h"

#include "utils/current_localizations.h"
#include "utils/format_decimal.h"

namespace tovrin::app {

namespace {

constexpr qint64 kKilo = 1000;
constexpr qint64 kMega = kKilo * 1000;
constexpr qint64 kGiga = kMega * 1000;

QString scaled(qint64 bytes, qint64 unit, int decimals, const char* suffix, const l10n::Locale& locale) {
  return formatDecimal(static_cast<double>(bytes) / static_cast<double>(unit), decimals, locale) +
         QLatin1String(suffix);
}

}  // namespace

QString formatBytes(qint64 bytes, const l10n::Locale& locale) {
  if (bytes < kKilo) return QString::number(bytes) + QLatin1String(" B");
  if (bytes < kMega) return scaled(bytes, kKilo, 1, " KB", locale);
  if (bytes < kGiga) return scaled(bytes, kMega, 1, " MB", locale);
  return scaled(bytes, kGiga, 2, " GB", locale);
}

QString formatBytes(qint64 bytes) { return formatBytes(bytes, currentLocalizations().locale()); }

}  // namespace tovrin::app
