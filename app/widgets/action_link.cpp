#include "widgets/action_link.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "packages/ui_kit/button_colors.h"
#include "packages/ui_kit/kit_button.h"
#include "theme/accent_text_colors.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

ActionLink::ActionLink(const QString& label, std::function<void()> action, QWidget* parent)
    : QLabel(label, parent), action_(std::move(action)) {
  setFont(textFont(TextStyle::labelLarge));
  setContentsMargins(KitButton::kTextPadding, 0, KitButton::kTextPadding, 0);
  setMinimumHeight(KitButton::kHeight);
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  restyle();
  connect(&Theme::instance(), &Theme::changed, this, &ActionLink::restyle);
}

void ActionLink::restyle() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, primaryText(Theme::instance().colors()));
  setPalette(colours);
  update();
}

bool ActionLink::event(QEvent* event) {
  if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
  return QLabel::event(event);
}

void ActionLink::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = shape.height() / 2;
  QPainterPath path;
  path.addRoundedRect(shape, radius, radius);
  const QColor content = palette().color(QPalette::WindowText);
  painter.fillPath(path, withOpacity(content, stateLayerOpacity(underMouse(), pressed_)));
  if (hasFocus()) {
    painter.setPen(QPen(Theme::instance().color(ColorRole::secondary), 2));
    painter.drawRoundedRect(shape.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  }
  painter.end();
  QLabel::paintEvent(event);
}

void ActionLink::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  update();
}

void ActionLink::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  pressed_ = false;
  update();
  if (!rect().contains(event->position().toPoint())) return;
  emit activated();
  if (action_) action_();
}

void ActionLink::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QLabel::keyPressEvent(event);
    return;
  }
  emit activated();
  if (action_) action_();
}

}  // namespace tovrin::app
