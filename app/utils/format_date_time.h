// Dates and times as the screens show them where no fixed pattern is wanted: in the short
// date and time format of the user interface's language ("3/7/24 9:05 AM" in English,
// "07.03.24 09:05" in German, "2024/03/07 9:05" in Japanese).
#pragma once

#include <QDateTime>
#include <QString>

#include "l10n/locale.h"

namespace tovrin::app {

// `at` (in its own zone) in the short format of `locale`. Thread-safe.
QString formatDateTime(const QDateTime& at, const l10n::Locale& locale);

// In the language of the current catalogue (current_localizations.h). Thread-safe.
QString formatDateTime(const QDateTime& at);

}  // namespace tovrin::app
