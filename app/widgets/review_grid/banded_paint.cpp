#include "widgets/review_grid/banded_paint.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace tovrin::app {

namespace {

// The device rows that painting can reach: those of the paint event's region (a strip while
// scrolling) and of the painter's own clip. Rows outside them would be bands painted for nothing.
QRectF reachableDeviceArea(const QPainter& painter, const QTransform& toDevice) {
  QRectF reach(QPointF(-1e9, -1e9), QPointF(1e9, 1e9));
  if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty()) {
    reach = reach.intersected(QRectF(engine->systemClip().boundingRect()));
  }
  if (painter.hasClipping()) reach = reach.intersected(toDevice.mapRect(painter.clipBoundingRect()));
  return reach;
}

}  // namespace

void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint) {
  const QTransform toDevice = painter.deviceTransform();
  const QRectF device = toDevice.mapRect(area);
  const QRectF reach = reachableDeviceArea(painter, toDevice);
  const int top = int(std::floor(std::max(device.top(), reach.top())));
  const int bottom = int(std::ceil(std::min(device.bottom(), reach.bottom())));
  if (toDevice.type() > QTransform::TxScale) {
    paint();
    return;
  }
  if (bottom <= top) return;  // none of it can show
  if (bottom - top <= kPaintBandRows) {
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
