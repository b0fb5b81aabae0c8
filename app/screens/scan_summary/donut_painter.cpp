/*
 * Splits the savings ring into working out and drawing: donutGeometry turns byte figures into
 * lengths, angles and colours, and DonutPainter::paint strokes them without seeing the figures.
 * Angles stay in radians until paint passes them through qtAngle.
 */
#include "screens/scan_summary/donut_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screens/scan_summary/savings_category_style.h"

namespace tovrin::app {
namespace {

constexpr double kDesignSide = 132;
constexpr double kDesignThickness = 14;
constexpr double kGapLength = 2.5;  // pixels of the ring between two arcs, as an angle at r

// QPainter's arcs: sixteenths of a degree, counter-clockwise from 3 o'clock.
int qtAngle(double radians) { return static_cast<int>(std::lround(-radians * 180.0 / std::numbers::pi * 16.0)); }

}  // namespace

DonutGeometry donutGeometry(const std::array<SavingsCategory, kSavingsKindCount>& categories, qint64 scannedBytes,
                            double side, const ColorScheme& scheme) {
  const double k = side / kDesignSide;
  DonutGeometry geometry;
  geometry.side = side;
  geometry.thickness = kDesignThickness * k;
  geometry.radius = (side - geometry.thickness) / 2.0;
  geometry.ring = scheme.color(ColorRole::surface);
  if (scannedBytes < 1) return geometry;
  const auto drawn =
      std::count_if(categories.begin(), categories.end(), [](const SavingsCategory& c) { return c.bytes > 0; });
  // At side 132 the radius is (132 − 14) / 2 = 59, so with two or more arcs each loses 2.5 / 59 ≈
  // 0.042 radians. A lone arc keeps its whole sweep, and the radius test avoids a division by
  // zero.
  const double gap = drawn >= 2 && geometry.radius > 0 ? kGapLength / geometry.radius : 0.0;
  double start = -std::numbers::pi / 2.0;
  for (const SavingsCategory& category : categories) {
    if (category.bytes <= 0) continue;
    const double sweep =
        static_cast<double>(category.bytes) / static_cast<double>(scannedBytes) * 2.0 * std::numbers::pi;
    geometry.arcs.push_back({start, std::clamp(sweep - gap, 0.0, sweep), savingsColor(category.kind, scheme)});
    // Moves on by the full sweep, not the shortened one; otherwise the gap would close and later
    // arcs would drift. An arc narrower than the gap is stored with sweep 0, which paint skips.
    start += sweep;
  }
  return geometry;
}

void DonutPainter::paint(QPainter& painter, const QRectF& box, const DonutGeometry& geometry) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QPointF centre = box.center();
  const QRectF circle(centre.x() - geometry.radius, centre.y() - geometry.radius, 2 * geometry.radius,
                      2 * geometry.radius);
  painter.setPen(QPen(geometry.ring, geometry.thickness, Qt::SolidLine, Qt::FlatCap));
  painter.drawEllipse(circle);
  for (const DonutArc& arc : geometry.arcs) {
    if (arc.sweep <= 0) continue;
    painter.setPen(QPen(arc.colour, geometry.thickness, Qt::SolidLine, Qt::RoundCap));
    // The top, −π/2, becomes 1440 sixteenths of a degree, and a positive sweep becomes negative,
    // which QPainter draws clockwise.
    painter.drawArc(circle, qtAngle(arc.start), qtAngle(arc.sweep));
  }
  painter.restore();
}

}  // namespace tovrin::app
