/*
 * Sorts the parts of a tag by position and length, without checking them against known codes.
 */
#include "utils/locale_from_bcp47.h"

#include <QList>
#include <QString>

namespace tovrin::app {

l10n::Locale localeFromBcp47(QStringView tag) {
  l10n::Locale locale;
  bool first = true;
  // The split keeps empty parts, so "en-" sets an empty country.
  for (const QStringView part : tag.split(u'-')) {
    if (first) {
      locale.language = part.toString().toStdString();
      first = false;
    } else if (part.size() == 4) {
      locale.script = part.toString().toStdString();
    } else {
      locale.country = part.toString().toStdString();
    }
  }
  return locale;
}

}  // namespace tovrin::app
