// Painting of the swipe card, apart from its behaviour: the card's layer (background and
// photo, clipped to the rounded card, at its rest position) is drawn once per change of
// image, size or zoom; each frame of a drag or a flight then draws that layer moved and
// tilted, the overlays that move with it and the decision tints. The card works out every
// value; nothing here decides. UI thread (QPainter on widgets).
//
// A tilted frame is drawn without anti-aliasing, which costs several times the drawing
// itself at pixel ratio 2: the layer carries a transparent border, so that its smooth
// (bilinear) sampling softens the card's outline instead, and the tints stop a pixel inside
// it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <vector>

#include "widgets/swipe_card/card_zoom.h"

namespace tovrin::app {

// Transparent border around the card in its layer, in logical pixels.
inline constexpr qreal kCardLayerBorder = 1;

// Draws the card at rest into `layer`: `size` logical pixels (plus the border on each side)
// at `devicePixelRatio`, the rounded shape filled with `background` and the photo fitted
// inside it without cropping, zoomed by `zoom` about the centre. Transparent outside the
// shape. A `layer` that already has those pixels is cleared and drawn over in place; any
// other is replaced. At pixel ratio 2 a card's layer is some 12 MB, and touching that much
// fresh memory for the first time costs the UI thread more than the drawing: a layer is
// reused wherever it can be, also from one card to the next.
void renderCardLayer(QImage& layer, QSize size, qreal devicePixelRatio, const QColor& background, const QImage& photo,
                     const CardZoom& zoom);

// One overlay control as a picture, at its place relative to the card's top-left corner.
struct CardOverlayPicture {
  QPointF position;
  QPixmap picture;
};

// Everything one frame of the card shows.
struct SwipeCardFrame {
  QRectF card;         // at rest, in the widget
  QPointF offset;      // displacement from rest
  qreal rotation = 0;  // radians, about the card's centre
  const QImage* layer = nullptr;
  const std::vector<CardOverlayPicture>* overlays = nullptr;
  QColor keepTint;  // alpha already scaled by the drag; transparent for none
  QColor deleteTint;
};

void paintSwipeCard(QPainter& painter, const SwipeCardFrame& frame);

}  // namespace tovrin::app
