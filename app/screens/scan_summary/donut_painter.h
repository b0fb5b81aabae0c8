// The savings donut's drawing: the geometry of its ring and arcs, worked out once for a size
// and a set of figures (donutGeometry), and the painter that only draws a geometry.
//
// With side s and scale k = s / 132 the ring is 14k thick at radius r = (s − 14k) / 2, drawn
// whole in the ring colour first. Each category with bytes above 0 then gets, in order and
// clockwise from the top, an arc of bytes / scanned × 2π with round ends in its colour; with
// two or more arcs each is shortened by 2.5 / r (never below 0), so a gap trails every arc.
// Sweeps are not clamped: savings above the scanned bytes run past a full turn. Nothing but
// the ring when less than 1 byte was scanned.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <vector>

#include "screens/scan_summary/summary_figures.h"
#include "theme/color_scheme.h"

namespace tovrin::app {

struct DonutArc {
  // Radians, clockwise on screen from the positive x axis (the top is −π/2).
  double start = 0;
  double sweep = 0;  // as drawn, after the gap
  QColor colour;
};

struct DonutGeometry {
  double side = 0;
  double thickness = 0;
  double radius = 0;
  QColor ring;
  std::vector<DonutArc> arcs;
};

// The geometry for a donut `side` pixels square.
DonutGeometry donutGeometry(const std::array<SavingsCategory, kSavingsKindCount>& categories, qint64 scannedBytes,
                            double side, const ColorScheme& scheme);

class DonutPainter {
 public:
  // Draws `geometry` centred in `box` (antialiased); changes nothing else of the painter.
  static void paint(QPainter& painter, const QRectF& box, const DonutGeometry& geometry);
};

}  // namespace tovrin::app
