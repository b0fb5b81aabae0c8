/*
 * Follows a control's visibility and keeps its registration with the coach-mark manager in step.
 * Show, hide and, for painted controls, paint events arrive through an event filter; showing
 * queues a registration for the next turn, while hiding or destruction unregisters at once. While
 * registered, the anchor also listens to its navigator, so that a tip held back by a covering page
 * gets another chance. The manager calls back into isOnTop() and navigator() to choose and place
 * tips.
 */
#include "widgets/coach_mark/coach_mark_anchor.h"

#include <QEvent>
#include <QTimer>

#include "shell/navigator.h"
#include "widgets/coach_mark/coach_mark_manager.h"

namespace tovrin::app {

CoachMarkAnchor* CoachMarkAnchor::attach(QWidget* control, CoachMarkId id) { return attach(control, id, {}); }

CoachMarkAnchor* CoachMarkAnchor::attach(QWidget* host, CoachMarkId id, RectProvider controlRect) {
  Q_ASSERT(host != nullptr);
  return new CoachMarkAnchor(host, id, std::move(controlRect));
}

// Deleting an anchor also removes it from the control's children, so the loop moves on to the next
// one and ends when none of `id` is left. Attaching twice does make two.
void CoachMarkAnchor::detach(QWidget* control, CoachMarkId id) {
  while (CoachMarkAnchor* anchor = find(control, id)) delete anchor;
}

CoachMarkAnchor* CoachMarkAnchor::find(const QWidget* control, CoachMarkId id) {
  for (CoachMarkAnchor* anchor : control->findChildren<CoachMarkAnchor*>(Qt::FindDirectChildrenOnly)) {
    if (anchor->id() == id) return anchor;
  }
  return nullptr;
}

CoachMarkAnchor::CoachMarkAnchor(QWidget* control, CoachMarkId id, RectProvider controlRect)
    : QObject(control), control_(control), id_(id), controlRect_(std::move(controlRect)) {
  control_->installEventFilter(this);
  // A control that is already visible sends no Show event, so it is queued here.
  if (isShown()) registerSoon();
}

// As a child, the anchor may die while its control is being destroyed; unregister() itself does
// not touch control_.
CoachMarkAnchor::~CoachMarkAnchor() { unregister(); }

std::optional<QRect> CoachMarkAnchor::boxIn(const QWidget* ancestor) const {
  if (ancestor == nullptr || !control_->isVisible()) return std::nullopt;
  if (ancestor != control_ && !ancestor->isAncestorOf(control_)) return std::nullopt;
  QRect box = control_->rect();
  if (controlRect_) {
    const std::optional<QRect> painted = controlRect_();
    if (!painted) return std::nullopt;
    box = *painted;
  }
  if (box.isEmpty()) return std::nullopt;
  // The box is in control coordinates up to here. A painted box at (10, 20) in a control placed at
  // (100, 50) in `ancestor` ends at (110, 70).
  return box.translated(control_->mapTo(ancestor, QPoint(0, 0)));
}

Navigator* CoachMarkAnchor::navigator() const { return Navigator::of(control_); }

bool CoachMarkAnchor::isShown() const {
  if (!control_->isVisible()) return false;
  return !controlRect_ || controlRect_().has_value();
}

bool CoachMarkAnchor::isOnTop() const {
  const Navigator* at = navigator();
  return isShown() && at != nullptr && at->isCurrent(control_);
}

bool CoachMarkAnchor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_) {
    switch (event->type()) {
      case QEvent::Show:
        registerSoon();
        break;
      case QEvent::Hide:
        unregister();
        break;
      case QEvent::Paint:
        // A painted control comes and goes with its host's paintings.
        if (controlRect_) followPaintedControl();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void CoachMarkAnchor::followPaintedControl() {
  if (!isShown()) {
    unregister();
  } else if (!registered_) {
    registerSoon();
  }
}

void CoachMarkAnchor::registerSoon() {
  // Repeated shows or paints within one turn queue a single registration.
  if (registered_ || registrationQueued_) return;
  registrationQueued_ = true;
  // A turn later: the control's page has then been laid out, and a show that is undone in
  // the same turn (a page built and stacked away) registers nothing.
  QTimer::singleShot(0, this, [this] {
    registrationQueued_ = false;
    // Checked again because the control may have been hidden since the timer was set; unregister()
    // does not cancel a queued registration.
    if (isShown()) registerNow();
  });
}

void CoachMarkAnchor::registerNow() {
  if (registered_) return;
  // Set even if the manager ignores this anchor because another holds the id. Unregistering is
  // then harmless, as the manager compares anchors.
  registered_ = true;
  navigator_ = navigator();
  if (navigator_) stackChanged_ = connect(navigator_, &Navigator::stackChanged, this, &CoachMarkAnchor::onStackChanged);
  CoachMarkManager::instance().registerCandidate(id_, this);
}

void CoachMarkAnchor::unregister() {
  if (!registered_) return;
  registered_ = false;
  disconnect(stackChanged_);
  navigator_ = nullptr;
  CoachMarkManager::instance().unregisterCandidate(id_, this);
}

void CoachMarkAnchor::onStackChanged() {
  // A page or dialog over ours closed: a tip that waited for it may show now, once the
  // stack has settled.
  QTimer::singleShot(0, this, [this] {
    // The anchor may have unregistered, or been covered again, during the turn in between.
    if (registered_ && isOnTop()) CoachMarkManager::instance().retryPending();
  });
}

}  // namespace tovrin::app
