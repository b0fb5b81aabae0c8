/*
 * Builds each easing curve as a single cubic Bezier segment.
 */
#include "packages/ui_kit/motion_curves.h"

#include <QPointF>

namespace tovrin::app {
namespace {

QEasingCurve cubic(QPointF first, QPointF second) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  // The segment starts at (0, 0) implicitly; ending at (1, 1) completes the curve.
  curve.addCubicBezierSegment(first, second, QPointF(1, 1));
  return curve;
}

}  // namespace

QEasingCurve easeCurve() { return cubic({0.25, 0.1}, {0.25, 1.0}); }

QEasingCurve fastOutSlowInCurve() { return cubic({0.4, 0.0}, {0.2, 1.0}); }

}  // namespace tovrin::app
