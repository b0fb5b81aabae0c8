#include "widgets/review_grid/card_shadow.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "packages/ui_kit/elevation_shadow.h"
#include "widgets/review_grid/banded_paint.h"

namespace tovrin::app {

namespace {

struct ShadowPicture {
  QPixmap pixmap;
  qreal corner = 0;  // the side of each corner piece, in pixels of the card
};

// How far down the shadow is shifted, as paintElevationShadow shifts it.
qreal shadowDrop(int elevation) { return std::min(elevation, 12) / 4.0; }

// The shadow of a card just large enough for its four corners and a two-pixel middle.
ShadowPicture shadowPicture(qreal radius, int elevation, const QColor& shadow, qreal pixelRatio) {
  static QHash<QString, ShadowPicture> made;
  const QString key = QStringLiteral("%1/%2/%3/%4").arg(radius).arg(elevation).arg(shadow.rgba()).arg(pixelRatio);
  const auto found = made.constFind(key);
  if (found != made.cend()) return *found;
  const int reach = elevationShadowReach(elevation);
  ShadowPicture picture;
  picture.corner = std::ceil(radius + reach + 1);
  const qreal side = 2 * picture.corner + 2;
  QPixmap pixmap(QSize(int(std::ceil(side * pixelRatio)), int(std::ceil(side * pixelRatio))));
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    const qreal drop = shadowDrop(elevation);
    paintElevationShadow(painter, QRectF(reach, reach - drop, side - 2 * reach, side - 2 * reach), radius, elevation,
                         shadow);
  }
  picture.pixmap = pixmap;
  made.insert(key, picture);
  return picture;
}

}  // namespace

void paintCardShadow(QPainter& painter, const QRectF& card, qreal radius, int elevation, const QColor& shadow) {
  const int reach = elevationShadowReach(elevation);
  if (reach == 0) return;
  const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const ShadowPicture picture = shadowPicture(radius, elevation, shadow, pixelRatio);
  const qreal drop = shadowDrop(elevation);
  const QRectF outer = card.adjusted(-reach, -reach + drop, reach, reach + drop);
  const qreal c = picture.corner;
  if (outer.width() < 2 * c || outer.height() < 2 * c) {
    paintElevationShadow(painter, card, radius, elevation, shadow);
    return;
  }
  // Nine pieces less the middle: corners as they are, edges stretched along the card. On
  // whole pixels and without smoothing, which the raster engine copies and stretches fast
  // (an edge is the same all along, so the nearest pixel is exact). The long edges are drawn
  // a band at a time (banded_paint.h).
  const qreal side = picture.pixmap.width() / pixelRatio;
  const qreal xs[] = {0, c, side - c, side};
  const qreal ys[] = {0, c, side - c, side};
  const qreal left = std::round(outer.left());
  const qreal top = std::round(outer.top());
  const qreal right = left + std::round(outer.width());
  const qreal bottom = top + std::round(outer.height());
  const qreal xt[] = {left, left + c, right - c, right};
  const qreal yt[] = {top, top + c, bottom - c, bottom};
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1) continue;
      const QRectF source(xs[column] * pixelRatio, ys[row] * pixelRatio, (xs[column + 1] - xs[column]) * pixelRatio,
                          (ys[row + 1] - ys[row]) * pixelRatio);
      const QRectF target(xt[column], yt[row], xt[column + 1] - xt[column], yt[row + 1] - yt[row]);
      paintInBands(painter, target, [&] { painter.drawPixmap(target, picture.pixmap, source); });
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace tovrin::app
