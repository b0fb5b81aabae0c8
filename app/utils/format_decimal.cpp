/*
 * Formats through a QLocale made from the catalogue locale's name.
 */
#include "utils/format_decimal.h"

#include <QLocale>

namespace tovrin::app {

QString formatDecimal(double value, int decimals, const l10n::Locale& locale) {
  QLocale numbers(QString::fromStdString(l10n::localeName(locale)));
  // QLocale groups digits by default, so 1234.5 would otherwise read "1,234.5" in English.
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  return numbers.toString(value, 'f', decimals);
}

}  // namespace tovrin::app
