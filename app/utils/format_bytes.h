// Byte counts as the screens show them: in decimal units, as the desktop's file managers
// count them (1 KB = 1,000 bytes), with the decimal separator of the user interface's language.
#pragma once

#include <QString>
#include <QtGlobal>

#include "l10n/locale.h"

namespace tovrin::app {

// "<n> B" below 1,000 (negative counts included), then KB and MB with one decimal and GB with
// two, rounded to nearest: 1,500 gives "1.5 KB" in English and "1,5 KB" in German; 999,999
// gives "1000.0 KB". No digit grouping. Thread-safe.
QString formatBytes(qint64 bytes, const l10n::Locale& locale);

// In the language of the current catalogue (current_localizations.h). Thread-safe.
QString formatBytes(qint64 bytes);

}  // namespace tovrin::app
