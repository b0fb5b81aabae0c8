// Painting of one card of the welcome scene.
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "widgets/keeper_welcome/keeper_scene_parts.h"
#include "widgets/keeper_welcome/paint_layer.h"
#include "widgets/keeper_welcome/scene_easing.h"

namespace tovrin::app::keeper_scene {
namespace {

constexpr QRgb kOutline = 0xFF2E9FA1;
constexpr QRgb kBigMountain = 0xFFF4A73B;
constexpr QRgb kSmallMountain = 0xBFF4A73B;

QPainterPath roundedRect(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// A triangle given in fractions of the card; each point blends between its two shapes by
// `morph`, and the middle point sinks by `lift` (a fraction of the height).
struct Triangle {
  std::array<QPointF, 3> from;
  std::array<QPointF, 3> to;
};

const Triangle kBigPeak{{{{0.14, 0.86}, {0.399, 0.535}, {0.63, 0.86}}},
                        {{{0.14, 0.86}, {0.4136, 0.5128}, {0.615, 0.86}}}};
const Triangle kSmallPeak{{{{0.428, 0.86}, {0.644, 0.636}, {0.86, 0.86}}},
                          {{{0.4424, 0.86}, {0.644, 0.608}, {0.86, 0.86}}}};

QPolygonF mountain(const QRectF& card, const Triangle& shape, double morph, double lift) {
  QPolygonF polygon;
  for (int i = 0; i < 3; ++i) {
    const double fx = lerp(shape.from[i].x(), shape.to[i].x(), morph);
    const double fy = lerp(shape.from[i].y(), shape.to[i].y(), morph) + (i == 1 ? lift : 0);
    polygon << QPointF(card.left() + fx * card.width(), card.top() + fy * card.height());
  }
  return polygon;
}

QPolygonF bigMountain(const KeeperCard& card, const QRectF& rect) {
  return mountain(rect, kBigPeak, card.morph, card.peakLift);
}

QPolygonF smallMountain(const KeeperCard& card, const QRectF& rect) {
  return mountain(rect, kSmallPeak, card.morph, 0.6 * card.peakLift);
}

void fillPolygon(QPainter& painter, const QPolygonF& polygon, QRgb colour) {
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  painter.fillPath(path, QColor::fromRgba(colour));
}

// The sun's centre and radius (a radius of 0 or less: no sun).
std::pair<QPointF, double> sun(const KeeperCard& card, const QRectF& rect) {
  return {{rect.left() + (card.sunJitter + 0.658 + card.sunDx) * rect.width(),
           rect.top() + (card.sunDy + 0.468) * rect.height()},
          0.072 * rect.width() * card.sun};
}

struct Sparkle {
  QPointF centre;
  double radius;
};

std::array<Sparkle, 2> sparkles(const KeeperCard& card, const QRectF& rect) {
  const double w = rect.width();
  const double h = rect.height();
  return {{{{rect.left() + 0.687 * w, rect.top() + 0.412 * h}, 0.15 * w * card.spark},
           {{rect.left() + 0.845 * w, rect.top() + 0.293 * h}, 0.059 * w * card.spark}}};
}

// A four-pointed star: tips above, right, below and left of the centre, joined by quadratic
// curves bent in towards the centre.
void paintSparkle(QPainter& painter, QPointF centre, double r) {
  const double x = centre.x();
  const double y = centre.y();
  const double c = 0.2 * r;
  QPainterPath star(QPointF(x, y - r));
  star.quadTo(x + c, y - c, x + r, y);
  star.quadTo(x + c, y + c, x, y + r);
  star.quadTo(x - c, y + c, x - r, y);
  star.quadTo(x - c, y - c, x, y - r);
  painter.fillPath(star, Qt::white);
}

// The photo inside the card, in the card's picture coordinates (tilted and shifted).
void paintPicture(QPainter& painter, const KeeperCard& card, const QRectF& rect) {
  const auto [sunCentre, sunRadius] = sun(card, rect);
  if (sunRadius > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(sunCentre, sunRadius, sunRadius);
  }
  fillPolygon(painter, bigMountain(card, rect), kBigMountain);
  fillPolygon(painter, smallMountain(card, rect), kSmallMountain);
  if (card.spark > 0.001) {
    for (const Sparkle& sparkle : sparkles(card, rect)) paintSparkle(painter, sparkle.centre, sparkle.radius);
  }
  if (card.dim > 0) {
    const double w = rect.width();
    const double h = rect.height();
    painter.fillRect(QRectF(-w, -h, 2 * w, 2 * h), QColor::fromRgbF(0, 0, 0, card.dim));
  }
}

// Whether any of the picture could show outside `clip`: a veil or a blur always reaches
// past it, the shapes only when tilted, shifted or jittered far enough.
bool pictureReachesPast(const QPainterPath& clip, const KeeperCard& card, const QRectF& rect,
                        const QTransform& picture) {
  if (card.dim > 0 || card.blur > 0) return true;
  QRectF shapes = bigMountain(card, rect).boundingRect() | smallMountain(card, rect).boundingRect();
  const auto [sunCentre, sunRadius] = sun(card, rect);
  if (sunRadius > 0) shapes |= QRectF(sunCentre - QPointF(sunRadius, sunRadius), QSizeF(2 * sunRadius, 2 * sunRadius));
  if (card.spark > 0.001) {
    for (const Sparkle& s : sparkles(card, rect)) {
      shapes |= QRectF(s.centre - QPointF(s.radius, s.radius), QSizeF(2 * s.radius, 2 * s.radius));
    }
  }
  return !clip.contains(picture.map(QPolygonF(shapes)).boundingRect());
}

// The picture, clipped to the inside of the outline, blurred when the card says so.
void paintClippedPicture(QPainter& painter, const KeeperCard& card, const QRectF& rect) {
  const double inset = card.border / 2;
  const QRectF inside = rect.adjusted(inset, inset, -inset, -inset);
  const QPainterPath clip = roundedRect(inside, std::max(card.radius - inset, 0.0));
  QTransform picture;
  picture.rotate(card.tilt);
  picture.scale(1 + std::abs(card.tilt) / 60, 1 + std::abs(card.tilt) / 60);
  picture.translate(0, card.shift * rect.height());
  const auto paintClipped = [&](QPainter& clipped) {
    clipped.setTransform(picture, true);
    if (card.blur <= 0) {
      paintPicture(clipped, card, rect);
      return;
    }
    // The blur draws in from up to 3 sigma beyond what the clip keeps.
    const double reach = 3 * card.blur;
    const QRectF blurred = picture.inverted().mapRect(inside).adjusted(-reach, -reach, reach, reach);
    paintInLayer(clipped, blurred, {.blurSigma = card.blur}, [&](QPainter& soft) { paintPicture(soft, card, rect); });
  };
  // The clip's layer is only needed when something would show past it.
  if (pictureReachesPast(clip, card, rect, picture)) {
    paintInLayer(painter, inside, {.clip = clip}, paintClipped);
  } else {
    painter.save();
    paintClipped(painter);
    painter.restore();
  }
}

void paintCardBody(QPainter& painter, const KeeperCard& card) {
  const QRectF rect(-card.width / 2, -card.height / 2, card.width, card.height);
  const QPainterPath outline = roundedRect(rect, card.radius);
  painter.fillPath(outline, QColor::fromRgba(card.fill));
  painter.strokePath(outline, QPen(QColor::fromRgba(kOutline), card.border));
  paintClippedPicture(painter, card, rect);
  if (card.ring > 0.001) {
    QColor white(Qt::white);
    white.setAlphaF(static_cast<float>(card.ring));
    painter.strokePath(roundedRect(rect.adjusted(-2.2, -2.2, 2.2, 2.2), card.radius + 2), QPen(white, 1.1));
  }
}

}  // namespace

void paintCard(QPainter& painter, const KeeperCard& card) {
  if (card.opacity <= 0.001) return;
  painter.save();
  painter.translate(card.centerX, card.centerY);
  painter.rotate(card.rotation);
  painter.scale(card.scale, card.scale);
  if (card.opacity < 0.999) {
    const QRectF bounds(-card.width / 2 - 6, -card.height / 2 - 6, card.width + 12, card.height + 12);
    paintInLayer(painter, bounds, {.opacity = card.opacity}, [&](QPainter& layer) { paintCardBody(layer, card); });
  } else {
    paintCardBody(painter, card);
  }
  painter.restore();
}

}  // namespace tovrin::app::keeper_scene
