/*
 * Draws the card in two stages. renderCardLayer puts the rounded background and the zoomed photo
 * into an upright image that can be kept between frames; paintSwipeCard then places that image on
 * the widget with offset and tilt, and adds the overlay pictures and tints. Both must use the same
 * kCardLayerBorder, or the photo would sit beside its tint.
 */
#include "widgets/swipe_card/swipe_card_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "widgets/swipe_card/swipe_card.h"

namespace tovrin::app {

namespace {

QPainterPath cardShape(const QRectF& box) {
  QPainterPath path;
  path.addRoundedRect(box, SwipeCard::kCornerRadius, SwipeCard::kCornerRadius);
  return path;
}

}  // namespace

void renderCardLayer(QImage& layer, QSize size, qreal devicePixelRatio, const QColor& background, const QImage& photo,
                     const CardZoom& zoom) {
  const QSizeF bordered = QSizeF(size) + QSizeF(2 * kCardLayerBorder, 2 * kCardLayerBorder);
  const QSize pixels = (bordered * devicePixelRatio).toSize();
  // A buffer that fits is drawn over rather than allocated anew, which is why it has to be cleared
  // below.
  if (layer.size() != pixels || layer.format() != QImage::Format_ARGB32_Premultiplied) {
    layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  }
  layer.setDevicePixelRatio(devicePixelRatio);
  layer.fill(Qt::transparent);
  QPainter painter(&layer);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const QRectF box(QPointF(kCardLayerBorder, kCardLayerBorder), QSizeF(size));
  painter.fillPath(cardShape(box), background);
  if (photo.isNull()) return;
  // Drawn only where the shape is, so its rounded edges stay smooth.
  painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  // The whole photo is shown: 4000 by 3000 in a box of 400 by 600 becomes 400 by 300, with 150 px
  // of background above and below.
  const QSizeF fitted = QSizeF(photo.size()).scaled(box.size(), Qt::KeepAspectRatio);
  const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
  // Applied to the photo from the last call to the first: its centre moves to the origin, it is
  // scaled there, then moved back and panned. The pan is therefore in card pixels, whatever the
  // scale.
  painter.translate(box.center() + zoom.pan);
  painter.scale(zoom.scale, zoom.scale);
  painter.translate(-box.center());
  painter.drawImage(target, photo);
}

void paintSwipeCard(QPainter& painter, const SwipeCardFrame& frame) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(frame.card.center() + frame.offset);
  if (frame.rotation != 0) painter.rotate(frame.rotation * 180.0 / M_PI);
  const QRectF box(QPointF(-frame.card.width() / 2, -frame.card.height() / 2), frame.card.size());
  if (frame.layer) painter.drawImage(box.topLeft() - QPointF(kCardLayerBorder, kCardLayerBorder), *frame.layer);
  if (frame.overlays) {
    for (const CardOverlayPicture& overlay : *frame.overlays) {
      painter.drawPixmap(box.topLeft() + overlay.position, overlay.picture);
    }
  }
  // One pixel smaller on each side, so the tint does not spill over the card's smoothed edge.
  const QPainterPath shape = cardShape(box.adjusted(1, 1, -1, -1));
  if (frame.keepTint.alpha() > 0) painter.fillPath(shape, frame.keepTint);
  if (frame.deleteTint.alpha() > 0) painter.fillPath(shape, frame.deleteTint);
  painter.restore();
}

}  // namespace tovrin::app
