// The fully rounded shapes of the swipe card's badges and chips.
#pragma once

#include <QColor>
#include <QPainter>
#include <optional>

namespace tovrin::app {

// Black at alpha 140: the dark pills over photos.
inline const QColor kDarkPillFill(0, 0, 0, 140);

// A pill filling `box` (corner radius half its height), with an optional border inside it.
inline void paintPill(QPainter& painter, const QRectF& box, const QColor& fill,
                      std::optional<QPen> border = std::nullopt) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(fill);
  QRectF shape = box;
  if (border) {
    const qreal inset = border->widthF() / 2;
    shape = box.adjusted(inset, inset, -inset, -inset);
    painter.setPen(*border);
  } else {
    painter.setPen(Qt::NoPen);
  }
  const qreal radius = shape.height() / 2;
  painter.drawRoundedRect(shape, radius, radius);
  painter.restore();
}

}  // namespace tovrin::app
