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
constexpr double kShortestArc = 4;  // the least length an arc is drawn with, so that it shows

// Raises every sweep below `shortest` to it and takes what that adds from the longer sweeps,
// each in proportion to what it has above `shortest`, so that the total stays. When the longer
// ones have too little to give they keep `shortest` and the total grows.
void lengthenShortSweeps(std::vector<double>& sweeps, double shortest) {
  double lacking = 0;
  double spare = 0;
  for (const double sweep : sweeps) {
    if (sweep < shortest) {
      lacking += shortest - sweep;
    } else {
      spare += sweep - shortest;
    }
  }
  if (lacking <= 0) return;
  const double taken = std::min(1.0, lacking / spare);
  for (double& sweep : sweeps) {
    sweep = sweep < shortest ? shortest : sweep - (sweep - shortest) * (spare > 0 ? taken : 0.0);
  }
}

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
  std::vector<const SavingsCategory*> drawn;
  std::vector<double> sweeps;
  for (const SavingsCategory& category : categories) {
    if (category.bytes <= 0) continue;
    drawn.push_back(&category);
    sweeps.push_back(static_cast<double>(category.bytes) / static_cast<double>(scannedBytes) * 2.0 * std::numbers::pi);
  }
  const double gap = drawn.size() >= 2 && geometry.radius > 0 ? kGapLength / geometry.radius : 0.0;
  lengthenShortSweeps(sweeps, geometry.radius > 0 ? kShortestArc * k / geometry.radius + gap : 0.0);
  double start = -std::numbers::pi / 2.0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    geometry.arcs.push_back({start, std::clamp(sweeps[i] - gap, 0.0, sweeps[i]), savingsColor(drawn[i]->kind, scheme)});
    start += sweeps[i];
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
    if (arc.sweep >= 2.0 * std::numbers::pi) {
      painter.setPen(QPen(arc.colour, geometry.thickness, Qt::SolidLine, Qt::FlatCap));
      painter.drawEllipse(circle);
      continue;
    }
    const double length = arc.sweep * geometry.radius;
    if (length >= geometry.thickness) {
      // The round ends stand inside the sweep: the stroked line is shorter by one end each side.
      const double cap = geometry.capAngle();
      painter.setPen(QPen(arc.colour, geometry.thickness, Qt::SolidLine, Qt::RoundCap));
      painter.drawArc(circle, qtAngle(arc.start + cap), qtAngle(arc.sweep - 2.0 * cap));
      continue;
    }
    // Shorter than its round ends: a pill across the ring at the arc's middle, as wide as the
    // arc is long.
    const double middle = arc.start + arc.sweep / 2.0;
    painter.save();
    painter.translate(centre.x() + geometry.radius * std::cos(middle), centre.y() + geometry.radius * std::sin(middle));
    painter.rotate(middle * 180.0 / std::numbers::pi);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arc.colour);
    painter.drawRoundedRect(QRectF(-geometry.thickness / 2.0, -length / 2.0, geometry.thickness, length), length / 2.0,
                            length / 2.0);
    painter.restore();
  }
  painter.restore();
}

}  // namespace tovrin::app
