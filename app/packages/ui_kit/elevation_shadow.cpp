/*
 * Builds a soft shadow by stacking translucent rounded rectangles, one for each pixel of reach.
 */
#include "packages/ui_kit/elevation_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tovrin::app {

// Integer division: elevation 8 gives 5, and from 12 upwards it stays at 7.
int elevationShadowReach(int elevation) { return elevation <= 0 ? 0 : std::min(elevation, 12) / 2 + 1; }

void paintElevationShadow(QPainter& painter, const QRectF& surface, qreal radius, int elevation, const QColor& shadow) {
  const int reach = elevationShadowReach(elevation);
  if (reach == 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Rings from the widest and faintest inwards, shifted down a little as light from above.
  const qreal offset = std::min(elevation, 12) / 4.0;
  for (int ring = reach; ring >= 1; --ring) {
    QColor colour = shadow;
    // With a reach of 5 the alpha grows from 0.012 at the widest ring to 0.06 at the innermost;
    // the fills overlap, so the shadow deepens towards the surface.
    colour.setAlphaF(0.10 / reach * (reach - ring + 1) * 0.6);
    QPainterPath path;
    path.addRoundedRect(surface.adjusted(-ring, -ring + offset, ring, ring + offset), radius + ring, radius + ring);
    painter.fillPath(path, colour);
  }
  painter.restore();
}

}  // namespace tovrin::app
