/*
 * Moves a point from one place to another with a single reused QVariantAnimation and reports each
 * step through `moved`. A move ends in complete(), whether the animation finished or the duration
 * was zero, while stop() drops the completion first.
 */
#include "widgets/swipe_card/card_offset_animation.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <utility>

#include "theme/motion_preference.h"

namespace tovrin::app {

namespace {

// Ease-out: quick at first, settling gently (the cubic Bezier 0, 0, 0.58, 1).
QEasingCurve easeOut() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  // Two control points and the end point; the start at (0, 0) is implied.
  curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
  return curve;
}

}  // namespace

CardOffsetAnimation::CardOffsetAnimation(QObject* parent) : QObject(parent), animation_(new QVariantAnimation(this)) {
  animation_->setEasingCurve(easeOut());
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    // Setting the start or end value of a stopped animation can emit valueChanged too; the state
    // check keeps those values from moving the card.
    if (animation_->state() == QAbstractAnimation::Running) emit moved(value.toPointF());
  });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    // The exact end is reported before the completion runs, so the completion finds the card in
    // its final place.
    emit moved(animation_->endValue().toPointF());
    complete();
  });
}

void CardOffsetAnimation::run(QPointF from, QPointF to, int durationMs, std::function<void()> onComplete) {
  // Must come before the new completion is stored, as stop() clears it.
  stop();
  onComplete_ = std::move(onComplete);
  const int duration = MotionPreference::instance().duration(durationMs);
  if (duration <= 0) {
    emit moved(to);
    complete();
    return;
  }
  animation_->setStartValue(from);
  animation_->setEndValue(to);
  animation_->setDuration(duration);
  animation_->start();
}

void CardOffsetAnimation::stop() {
  onComplete_ = nullptr;
  animation_->stop();
}

bool CardOffsetAnimation::isRunning() const { return animation_->state() == QAbstractAnimation::Running; }

void CardOffsetAnimation::complete() {
  // Emptied before the call, so a completion may start another move with run() without losing that
  // move's own completion.
  auto onComplete = std::exchange(onComplete_, nullptr);
  if (onComplete) onComplete();
}

}  // namespace tovrin::app
