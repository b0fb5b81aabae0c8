/*
 * Draws a round button in layers: container and outline, hover or press tint, focus ring, then the
 * icon. The three colour methods work out what to paint from the style, the enabled state, an
 * optional own colour and the current theme, and paintEvent uses their answers. Setters store a
 * value and ask for a repaint.
 */
#include "packages/ui_kit/icon_button.h"

#include <QPainter>

#include "packages/ui_kit/button_colors.h"
#include "theme/icon_font.h"
#include "theme/theme.h"

namespace tovrin::app {

IconButton::IconButton(const QString& iconName, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent), iconName_(iconName) {
  setToolTip(tooltip);
  // The button has no text, so the tooltip also serves as its name for assistive technology.
  setAccessibleName(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Makes Qt repaint as the pointer enters and leaves, which the hover tint in paintEvent relies
  // on.
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void IconButton::setIconName(const QString& name) {
  iconName_ = name;
  update();
}

void IconButton::setStyle(Style style) {
  style_ = style;
  update();
}

void IconButton::setColor(std::optional<QColor> colour) {
  colour_ = std::move(colour);
  update();
}

void IconButton::setSizes(int side, int iconSize) {
  side_ = side;
  iconSize_ = iconSize;
  // The fixed size policy makes sizeHint the button's size, so the layout has to ask for it again.
  updateGeometry();
  update();
}

QColor IconButton::containerColor() const {
  const ColorScheme& scheme = Theme::instance().colors();
  switch (style_) {
    case Style::filled:
      // When filled, an own colour becomes the container's tone, and iconColor answers white to
      // stand on it.
      return buttonColors(ButtonKind::filled, colour_ ? ButtonTone::of(*colour_) : ButtonTone::primary(), isEnabled(),
                          scheme)
          .container;
    case Style::tonal:
      return buttonColors(ButtonKind::tonal, ButtonTone::primary(), isEnabled(), scheme).container;
    case Style::standard:
    case Style::outlined:
      break;
  }
  return Qt::transparent;
}

QColor IconButton::iconColor() const {
  const ColorScheme& scheme = Theme::instance().colors();
  // Tested before the style, so a disabled button shows the same muted icon in every style and
  // drops its own colour.
  if (!isEnabled()) return buttonColors(ButtonKind::text, ButtonTone::primary(), false, scheme).content;
  switch (style_) {
    case Style::filled:
      return colour_ ? QColor(Qt::white) : scheme.color(ColorRole::onPrimary);
    case Style::tonal:
      return scheme.color(ColorRole::onSecondaryContainer);
    case Style::standard:
    case Style::outlined:
      break;
  }
  return colour_.value_or(scheme.color(ColorRole::onSurfaceVariant));
}

QColor IconButton::outlineColor() const {
  if (style_ != Style::outlined) return Qt::transparent;
  return colour_.value_or(Theme::instance().color(ColorRole::outline));
}

QSize IconButton::sizeHint() const { return {side_, side_}; }

void IconButton::paintEvent(QPaintEvent*) {
  const QColor icon = iconColor();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in, the outline of width 1 falls on whole pixels and stays inside the widget.
  const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(outlineColor().alpha() > 0 ? QPen(outlineColor(), 1) : Qt::NoPen);
  painter.setBrush(containerColor());
  painter.drawEllipse(circle);
  // The tint is the icon's colour at a low opacity, laid over the container; hovering counts only
  // while enabled.
  const QColor layer = withOpacity(icon, stateLayerOpacity(underMouse() && isEnabled(), isDown()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(layer);
  painter.drawEllipse(circle);
  if (hasFocus()) {
    painter.setPen(QPen(Theme::instance().color(ColorRole::secondary), 2));
    painter.setBrush(Qt::NoBrush);
    // Moved in by 1 more, so the stroke of 2 covers 0.5 to 2.5 from the edge and is not cut.
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
  }
  painter.drawPixmap((width() - iconSize_) / 2, (height() - iconSize_) / 2,
                     iconPixmap(iconName_, iconSize_, icon, devicePixelRatioF()));
}

}  // namespace tovrin::app
