// Fractional numbers as the screens show them (sizes, percentages): a fixed count of decimals
// with the decimal separator of the user interface's language and no digit grouping.
#pragma once

#include <QString>

#include "l10n/locale.h"

namespace tovrin::app {

// `value` rounded to `decimals` places: 9.5 gives "9.5" in English and "9,5" in German; 1234.5
// gives "1234.5" (no grouping). Thread-safe.
QString formatDecimal(double value, int decimals, const l10n::Locale& locale);

}  // namespace tovrin::app
