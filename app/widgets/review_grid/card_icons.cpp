/*
 * Draws each icon once per name, size and colour and hands out the kept pixmap afterwards.
 */
#include "widgets/review_grid/card_icons.h"

#include <QHash>

#include "theme/icon_font.h"

namespace tovrin::app {

QPixmap cardIcon(QStringView name, int pixelSize, const QColor& colour) {
  static QHash<QString, QPixmap> made;
  // Size 32 in opaque red gives a key ending in "/32/ffff0000"; alpha is part of it.
  const QString key = name.toString() + QLatin1Char('/') + QString::number(pixelSize) + QLatin1Char('/') +
                      QString::number(colour.rgba(), 16);
  const auto found = made.constFind(key);
  if (found != made.cend()) return *found;
  const QPixmap pixmap = iconPixmap(name, pixelSize, colour);
  made.insert(key, pixmap);
  return pixmap;
}

}  // namespace tovrin::app
