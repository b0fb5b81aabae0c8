/*
 * Moves a value towards its target with one reusable QVariantAnimation. Animation steps and direct
 * jumps both end in show, which stores the value and signals only when it differs.
 */
#include "packages/ui_kit/animated_value.h"

#include <QVariantAnimation>

#include "theme/motion_preference.h"

namespace tovrin::app {

AnimatedValue::AnimatedValue(const QVariant& initial, int durationMs, const QEasingCurve& curve, QObject* parent)
    : QObject(parent),
      animation_(new QVariantAnimation(this)),
      value_(initial),
      target_(initial),
      durationMs_(durationMs) {
  animation_->setEasingCurve(curve);
  connect(animation_, &QVariantAnimation::valueChanged, this, &AnimatedValue::show);
}

bool AnimatedValue::isRunning() const { return animation_->state() == QAbstractAnimation::Running; }

void AnimatedValue::animateTo(const QVariant& target) {
  // Compared with the target, not the value shown, so repeating a request midway does not restart
  // the easing.
  if (target == target_) return;
  const int duration = MotionPreference::instance().duration(durationMs_);
  if (duration == 0) {
    jumpTo(target);
    return;
  }
  target_ = target;
  animation_->stop();
  // Starting from the value shown avoids a leap: turned back at 0.4 on the way from 0 to 1, it
  // runs from 0.4 to 0.
  animation_->setStartValue(value_);
  animation_->setEndValue(target);
  animation_->setDuration(duration);
  animation_->start();
}

void AnimatedValue::jumpTo(const QVariant& target) {
  animation_->stop();
  // Set before show, so slots of valueChanged already read the new target.
  target_ = target;
  show(target);
}

void AnimatedValue::show(const QVariant& value) {
  if (value == value_) return;
  value_ = value;
  emit valueChanged();
}

}  // namespace tovrin::app
