/*
 * Paints a checkable button entirely from its checked, enabled and focus states, with no state of
 * its own. The three colour methods turn those states into theme colours at paint time, so a theme
 * change needs nothing but a repaint.
 */
#include "packages/ui_kit/switch_control.h"

#include <QPainter>

#include "theme/theme.h"

namespace tovrin::app {

SwitchControl::SwitchControl(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QColor SwitchControl::trackColor() const {
  const Theme& theme = Theme::instance();
  const QColor colour = theme.color(isChecked() ? ColorRole::primary : ColorRole::surfaceContainerHighest);
  return isEnabled() ? colour : withOpacity(theme.color(ColorRole::onSurface), 0.12);
}

QColor SwitchControl::thumbColor() const {
  const Theme& theme = Theme::instance();
  if (!isEnabled()) return withOpacity(theme.color(ColorRole::onSurface), 0.38);
  return theme.color(isChecked() ? ColorRole::onPrimary : ColorRole::outline);
}

QColor SwitchControl::outlineColor() const {
  if (isChecked()) return Qt::transparent;
  const QColor outline = Theme::instance().color(ColorRole::outline);
  return isEnabled() ? outline : withOpacity(outline, 0.38);
}

void SwitchControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half the 2 pixel outline, which is centred on the edge: 52 by 32 becomes a 50 by 30
  // track with a radius of 15.
  const QRectF track = QRectF(0, 0, kSize.width(), kSize.height()).adjusted(1, 1, -1, -1);
  // While checked the outline is transparent, alpha 0, and no pen is used.
  painter.setPen(outlineColor().alpha() > 0 ? QPen(outlineColor(), 2) : Qt::NoPen);
  painter.setBrush(trackColor());
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const qreal thumb = isChecked() ? 24 : 16;
  // The thumb's centre is 16 from the near end, 36 when on and 16 when off, which is also the
  // centre of the track's rounded end.
  const qreal centreX = isChecked() ? kSize.width() - 16 : 16;
  painter.setPen(Qt::NoPen);
  painter.setBrush(thumbColor());
  painter.drawEllipse(QPointF(centreX, kSize.height() / 2.0), thumb / 2, thumb / 2);
  if (hasFocus()) {
    painter.setPen(QPen(Theme::instance().color(ColorRole::secondary), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), kSize.height() / 2.0, kSize.height() / 2.0);
  }
}

}  // namespace tovrin::app
