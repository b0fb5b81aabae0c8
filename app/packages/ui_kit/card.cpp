/*
 * Paints a rounded surface with an optional border and a shadow that stays inside the widget's
 * bounds. The elevation's reach is added to the contents margins and also taken off surfaceRect,
 * so laid-out content stays on the surface. Colours are looked up by role while painting, so a
 * theme change needs only a repaint.
 */
#include "packages/ui_kit/card.h"

#include <QPainter>
#include <QPainterPath>

#include "packages/ui_kit/elevation_shadow.h"
#include "theme/theme.h"

namespace tovrin::app {

Card::Card(ColorRole container, QWidget* parent) : QWidget(parent), container_(container) {
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Card::setContainerRole(ColorRole role) {
  container_ = role;
  update();
}

void Card::setBorderRole(std::optional<ColorRole> role) {
  border_ = role;
  update();
}

void Card::setRadius(qreal radius) {
  radius_ = radius;
  update();
}

void Card::setElevation(int elevation) {
  const int reach = elevationShadowReach(elevation);
  const int oldReach = elevationShadowReach(elevation_);
  const QMargins margins = contentsMargins();
  // Exchanges the old reach for the new one and keeps the rest of each margin: 16 with the reach
  // going from 4 to 10 becomes 22.
  setContentsMargins(margins.left() - oldReach + reach, margins.top() - oldReach + reach,
                     margins.right() - oldReach + reach, margins.bottom() - oldReach + reach);
  elevation_ = elevation;
  update();
}

QRectF Card::surfaceRect() const {
  const int reach = elevationShadowReach(elevation_);
  // The half pixel keeps the 1-wide border, which straddles the path, within whole pixels.
  return QRectF(rect()).adjusted(reach + 0.5, reach + 0.5, -reach - 0.5, -reach - 0.5);
}

void Card::paintEvent(QPaintEvent*) {
  const Theme& theme = Theme::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF surface = surfaceRect();
  // Drawn first so that the surface covers the shadow's inner part.
  paintElevationShadow(painter, surface, radius_, elevation_, theme.color(ColorRole::shadow));
  QPainterPath path;
  path.addRoundedRect(surface, radius_, radius_);
  painter.fillPath(path, theme.color(container_));
  if (border_) {
    painter.setPen(QPen(theme.color(*border_), 1));
    painter.drawPath(path);
  }
}

}  // namespace tovrin::app
