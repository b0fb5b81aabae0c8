/*
 * Works out the next zoom and pan from the present ones, keeping the scale within its range and
 * the pan within the limit for that scale.
 */
#include "widgets/swipe_card/card_zoom.h"

#include <algorithm>
#include <cmath>

namespace tovrin::app {

namespace {

QPointF clampPan(QPointF pan, qreal limit) {
  return {std::clamp(pan.x(), -limit, limit), std::clamp(pan.y(), -limit, limit)};
}

}  // namespace

qreal panLimit(qreal scale, QSizeF window) {
  // A window of 400 x 600 at zoom 2.5 allows 400 x 1.5 / 2 = 300 on each axis.
  return std::max<qreal>(0, std::min(window.width(), window.height()) * (scale - 1) / 2);
}

CardZoom zoomAbout(const CardZoom& zoom, QPointF focal, qreal target, QSizeF window) {
  const qreal scale = std::clamp(target, kMinZoom, kMaxZoom);
  if (scale <= kZoomResetAt) return {};
  // From rest with the focal point at x = 100 and target 2, the pan becomes 100 - 100 x 2 = -100;
  // the photo point 100 then shows at 2 x 100 - 100 = 100, where it was.
  const QPointF pan = focal - (focal - zoom.pan) * (scale / zoom.scale);
  return {scale, clampPan(pan, panLimit(scale, window))};
}

CardZoom pinchZoom(const CardZoom& zoom, qreal scaleAtStart, qreal gestureScale, QPointF movement, QSizeF window) {
  const qreal scale = std::clamp(scaleAtStart * gestureScale, kMinZoom, kMaxZoom);
  // Scales from the gesture's start, since `gestureScale` covers the whole gesture, whereas
  // `movement` is added to the pan of the last update. Nothing snaps to rest here; settleZoom does
  // that at the end.
  return {scale, clampPan(zoom.pan + movement, panLimit(scale, window))};
}

CardZoom settleZoom(const CardZoom& zoom) { return zoom.scale <= kZoomResetAt ? CardZoom{} : zoom; }

qreal doubleClickZoomTarget(const CardZoom& zoom) { return zoom.scale > 1 ? 1 : kDoubleClickZoom; }

// Being exponential, equal scrolls up and down cancel out: 20 pixels up give about 1.105, and 20
// down undo it.
qreal wheelZoomFactor(qreal pixelsUp) { return std::exp(pixelsUp / kWheelZoomPixels); }

}  // namespace tovrin::app
