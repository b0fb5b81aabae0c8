// Painting of the welcome scene's trash bin and of its light sweep.
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "widgets/keeper_welcome/keeper_scene_parts.h"
#include "widgets/keeper_welcome/paint_layer.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app::keeper_scene {
namespace {

constexpr QRgb kBinColour = 0xFF0E2E3C;
constexpr QRgb kSlatColour = 0xFF2E9FA1;
// On the lid's left edge (the lid spans x 12 to 46, y 66.5 to 71.5), so the right end is the one
// that swings up.
const QPointF kLidHinge{12, 70};

QPen strokePen(QRgb colour, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
  return QPen(QColor::fromRgba(colour), width, Qt::SolidLine, cap, join);
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, QRgb colour) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, QColor::fromRgba(colour));
}

void paintBinBody(QPainter& painter) {
  QPainterPath body(QPointF(16, 73));
  body.lineTo(42, 73);
  body.lineTo(40, 87);
  body.quadTo(39.5, 91, 35.5, 91);
  body.lineTo(22.5, 91);
  body.quadTo(18.5, 91, 18, 87);
  body.closeSubpath();
  painter.fillPath(body, QColor::fromRgba(kBinColour));

  QPainterPath slats;
  for (const double x : {23.96, 29.0, 34.04}) {
    slats.moveTo(x, 77.5);
    slats.lineTo(x, 86.5);
  }
  painter.strokePath(slats, strokePen(kSlatColour, 2.6, Qt::RoundCap, Qt::MiterJoin));
  // The rim comes last: it spans y 71.5 to 74.5 and so covers the body's top edge at y 73.
  fillRounded(painter, QRectF(QPointF(14, 71.5), QPointF(44, 74.5)), 1.5, kBinColour);
}

// The lid with its handle, opened by `angle` degrees about its hinge.
void paintLid(QPainter& painter, double angle) {
  painter.save();
  // QPainter applies the latest transform to the shapes first: the hinge moves to the origin, the
  // lid turns there, then it moves back. The angle is negated because positive angles turn
  // clockwise in Qt, which would push the lid down into the bin.
  painter.translate(kLidHinge);
  painter.rotate(-angle);
  painter.translate(-kLidHinge);
  fillRounded(painter, QRectF(QPointF(12, 66.5), QPointF(46, 71.5)), 2.5, kBinColour);
  QPainterPath handle(QPointF(23.5, 67));
  handle.lineTo(23.5, 63.5);
  handle.quadTo(23.5, 62, 25, 62);
  handle.lineTo(33, 62);
  handle.quadTo(34.5, 62, 34.5, 63.5);
  handle.lineTo(34.5, 67);
  painter.strokePath(handle, strokePen(kBinColour, 2.6, Qt::FlatCap, Qt::RoundJoin));
  painter.restore();
}

}  // namespace

void paintBin(QPainter& painter, double t) {
  const double opacity = progress(t, 1150, 80);
  if (opacity <= 0) return;
  const double rise = eBack(progress(t, 1150, 300));
  const double lidAngle = 74 * eOut(progress(t, 1330, 270));
  painter.save();
  // At rise 0 the bin stands 46 units below its place, at rise 1 exactly in it.
  painter.translate(0, 46 - 46 * rise);
  const auto paintWhole = [lidAngle](QPainter& bin) {
    paintBinBody(bin);
    paintLid(bin, lidAngle);
  };
  // Body, rim and lid overlap, so they are faded as one group; fading each alone would let the
  // overlaps show through. The fade ends at 1230 ms, before the lid starts to open at 1330, so the
  // bounds need only hold a shut lid. Fully open, it reaches to about y 37, above their top edge
  // at 40.
  if (opacity < 1) {
    paintInLayer(painter, QRectF(QPointF(0, 40), QPointF(60, 100)), {.opacity = opacity}, paintWhole);
  } else {
    paintWhole(painter);
  }
  painter.restore();
}

void paintSweep(QPainter& painter, double t) {
  const double a = progress(t, 520, 480);
  if (a <= 0 || a >= 1) return;
  // Runs from -40 to 130, so the strip, 14 wide, starts and ends outside the 100-unit canvas even
  // when slanted.
  const double x = 170 * eIO(a) - 40;
  painter.save();
  // Turns the strip about its own centre, (x + 7, 50). Its length of 160 keeps the slanted ends
  // off the canvas. The alpha follows a half sine, 0 at both ends and 0.26 midway.
  painter.translate(x + 7, 50);
  painter.rotate(18);
  painter.translate(-(x + 7), -50);
  painter.fillRect(QRectF(QPointF(x, -30), QPointF(x + 14, 130)),
                   QColor::fromRgbF(1, 1, 1, 0.26 * std::sin(std::numbers::pi * a)));
  painter.restore();
}

}  // namespace tovrin::app::keeper_scene
