// The shadow under a raised surface (cards, bars), drawn as a few soft rings around its
// rounded rectangle; the higher the elevation, the wider and softer.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tovrin::app {

// Paints the shadow of `surface` (corner `radius`) at `elevation` (0 draws nothing) in
// `shadow`, before the surface itself is painted over it.
void paintElevationShadow(QPainter& painter, const QRectF& surface, qreal radius, int elevation, const QColor& shadow);

// How far the shadow of `elevation` reaches beyond the surface, for margins around it.
int elevationShadowReach(int elevation);

}  // namespace tovrin::app
