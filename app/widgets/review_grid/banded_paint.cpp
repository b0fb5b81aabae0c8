#include "widgets/review_grid/banded_paint.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace tovrin::app {

void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint) {
  const QTransform toDevice = painter.deviceTransform();
  const QRectF device = toDevice.mapRect(area);
  const int top = int(std::floor(device.top()));
  const int bottom = int(std::ceil(device.bottom()));
  if (toDevice.type() > QTransform::TxScale || bottom - top <= kPaintBandRows) {
    paint();
    return;
  }
  const QTransform toPainter = toDevice.inverted();
  const qreal left = std::floor(device.left());
  const qreal right = std::ceil(device.right());
  for (int row = top; row < bottom; row += kPaintBandRows) {
    const QRectF band(QPointF(left, row), QPointF(right, std::min(row + kPaintBandRows, bottom)));
    painter.save();
    painter.setClipRect(toPainter.mapRect(band), Qt::IntersectClip);
    paint();
    painter.restore();
  }
}

}  // namespace tovrin::app
