// The zoom and pan of the photo inside the swipe card, as plain values: each function takes
// the zoom as it is and gives the next one. A photo point p (from the card's centre, as
// fitted at zoom 1) shows at scale x p + pan: the pan is in the card's pixels, after the
// scaling about the card's centre. The window's shortest side bounds it: |pan| <= shortest
// side x (zoom - 1) / 2 on each axis. Pure; any thread.
#pragma once

#include <QPointF>
#include <QSizeF>

namespace tovrin::app {

struct CardZoom {
  qreal scale = 1;
  QPointF pan;

  bool zoomed() const { return scale > 1; }
  bool operator==(const CardZoom&) const = default;
};

inline constexpr qreal kMinZoom = 1;
inline constexpr qreal kMaxZoom = 4;
// A zoom at or below this returns to 1 when a gesture ends.
inline constexpr qreal kZoomResetAt = 1.05;
inline constexpr qreal kDoubleClickZoom = 2.5;
// Wheel pixels per notch (120 units of angle), and the wheel's zoom factor e^(pixels / 200).
inline constexpr qreal kWheelNotchPixels = 20;
inline constexpr qreal kWheelZoomPixels = 200;

// shortest side of `window` x (scale - 1) / 2.
qreal panLimit(qreal scale, QSizeF window);

// Zooms to `target` (clamped to 1..4) keeping the photo point under `focal` (relative to the
// card's centre) in place, unless the pan limit cuts it off; at or below 1.05, rest.
CardZoom zoomAbout(const CardZoom& zoom, QPointF focal, qreal target, QSizeF window);

// One update of a pinch or a pan: the scale the gesture began with times the gesture's own
// scale (clamped to 1..4), the pan moved by the focal point's movement, clamped.
CardZoom pinchZoom(const CardZoom& zoom, qreal scaleAtStart, qreal gestureScale, QPointF movement, QSizeF window);

// At the end of a zooming gesture: at or below 1.05, rest; otherwise unchanged.
CardZoom settleZoom(const CardZoom& zoom);

// A double click's target: back to 1 from any zoom above 1, else 2.5.
qreal doubleClickZoomTarget(const CardZoom& zoom);

// The wheel's factor for `pixelsUp` pixels of scrolling up (negative: down).
qreal wheelZoomFactor(qreal pixelsUp);

}  // namespace tovrin::app
