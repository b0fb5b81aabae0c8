/*
 * Turns a label into a keyboard-reachable link. A left click or an activation key first emits
 * activated() and then runs the stored action, which may be empty. The colour is read from the
 * theme at construction and again at each theme change.
 */
#include "widgets/action_link.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "theme/accent_text_colors.h"
#include "theme/theme.h"
#include "theme/type_scale.h"

namespace tovrin::app {

ActionLink::ActionLink(const QString& label, std::function<void()> action, QWidget* parent)
    : QLabel(label, parent), action_(std::move(action)) {
  QFont font = textFont(TextStyle::bodyLarge);
  font.setUnderline(true);
  setFont(font);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  restyle();
  connect(&Theme::instance(), &Theme::changed, this, &ActionLink::restyle);
}

void ActionLink::restyle() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, primaryText(Theme::instance().colors()));
  setPalette(colours);
}

void ActionLink::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press that is dragged off the link and released outside its rectangle does nothing.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  emit activated();
  if (action_) action_();
}

void ActionLink::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    // Other keys go to the base class, so that they can still reach the parent.
    QLabel::keyPressEvent(event);
    return;
  }
  emit activated();
  if (action_) action_();
}

}  // namespace tovrin::app
