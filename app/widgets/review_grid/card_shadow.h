// The elevation shadow under a photo card, drawn from a small picture of the shadow's corners
// and edges made once per elevation, colour and pixel ratio (paintElevationShadow fills a few
// antialiased rounded rectangles, which cost the UI thread more than the rest of a card).
// The middle is left out: the card's opaque surface covers it. UI thread.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tovrin::app {

// Paints the shadow of the card at `card` (corner `radius`) at `elevation`, as
// paintElevationShadow would, before the card is painted over it.
void paintCardShadow(QPainter& painter, const QRectF& card, qreal radius, int elevation, const QColor& shadow);

}  // namespace tovrin::app
