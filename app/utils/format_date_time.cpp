/*
 * Turns the catalogue locale into a QLocale by its name and uses that one's short format; the
 * one-argument form reads the current locale at each call.
 */
#include "utils/format_date_time.h"

#include <QLocale>

#include "utils/current_localizations.h"

namespace tovrin::app {

QString formatDateTime(const QDateTime& at, const l10n::Locale& locale) {
  return QLocale(QString::fromStdString(l10n::localeName(locale))).toString(at, QLocale::ShortFormat);
}

QString formatDateTime(const QDateTime& at) { return formatDateTime(at, currentLocalizations().locale()); }

}  // namespace tovrin::app
