/*
 * Maps a brand asset to its resource path and renders the SVG there into a transparent pixmap at
 * the given pixel ratio.
 */
#include "theme/brand_assets.h"

#include <QPainter>
#include <QSvgRenderer>

#include "theme/app_fonts.h"

namespace tovrin::app {

QString brandAssetName(BrandAsset asset) {
  switch (asset) {
    case BrandAsset::appIcon:
      return QStringLiteral("assets/branding/app_icon.svg");
    case BrandAsset::wordmarkWhite:
      return QStringLiteral("assets/branding/wordmark_white.svg");
    case BrandAsset::wordmarkInk:
      return QStringLiteral("assets/branding/wordmark_ink.svg");
  }
  return {};
}

QString brandAssetResource(BrandAsset asset) { return QStringLiteral(":/") + brandAssetName(asset); }

QPixmap renderBrandAsset(BrandAsset asset, QSize size, qreal devicePixelRatio) {
  loadAppFonts();  // the wordmark's name is set in the application's typeface
  QSvgRenderer renderer(brandAssetResource(asset));
  // The result is a null pixmap when the resource does not load or a side of the size is zero or
  // less.
  if (!renderer.isValid() || size.isEmpty()) return {};
  QPixmap pixmap(size * devicePixelRatio);
  // From here the painter works in logical units: at ratio 2, a size of 100 x 100 has 200 x 200
  // pixels.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  // Fits the drawing inside the size and centres it: 200 x 50 in 100 x 100 becomes 100 x 25,
  // placed 37.5 down.
  const QSizeF fitted = QSizeF(renderer.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatio);
  const QRectF target(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, target);
  return pixmap;
}

}  // namespace tovrin::app
