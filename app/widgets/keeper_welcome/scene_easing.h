// The timing helpers of the welcome scene: progress through a span of scene time, the
// easing curves and the interpolations every moving part of the scene is built from.
// Pure functions of doubles; safe from any thread.
#pragma once

#include <QPointF>
#include <algorithm>
#include <cmath>

namespace tovrin::app::keeper_scene {

// How far scene time `t` has run through the span [start, start + length], clamped to 0..1.
inline double progress(double t, double start, double length) { return std::clamp((t - start) / length, 0.0, 1.0); }

// Cubic ease-out: fast start, gentle stop.
inline double eOut(double x) { return 1 - std::pow(1 - x, 3); }

// Cubic ease-in-out.
inline double eIO(double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(2 - 2 * x, 3) / 2; }

// Ease-out with a small overshoot past 1 before settling (the "back" curve).
inline double eBack(double x) {
  constexpr double kOvershoot = 1.70158;
  return 1 + (kOvershoot + 1) * std::pow(x - 1, 3) + kOvershoot * std::pow(x - 1, 2);
}

inline double lerp(double a, double b, double x) { return a + (b - a) * x; }

// The point at `x` on the quadratic curve from `a` through control point `c` to `b`.
inline QPointF quadraticAt(QPointF a, QPointF c, QPointF b, double x) {
  return a * ((1 - x) * (1 - x)) + c * (2 * x * (1 - x)) + b * (x * x);
}

}  // namespace tovrin::app::keeper_scene
