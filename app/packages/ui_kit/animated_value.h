// A value that moves to each new target over a set time along an easing curve, or lands on
// it at once while animations are off (MotionPreference). A widget keeps one per animated
// property and paints from value(); the value decides nothing about what is shown.
// Any type QVariantAnimation interpolates works (double, int, QColor, QPointF, QRect, ...).
//
//   AnimatedValue turn(0.0, 150, QEasingCurve::InOutCubic, this);
//   connect(&turn, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
//   turn.animateTo(0.5);
//
// UI thread only.
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariant>

class QVariantAnimation;

namespace tovrin::app {

class AnimatedValue final : public QObject {
  Q_OBJECT

 public:
  AnimatedValue(const QVariant& initial, int durationMs, const QEasingCurve& curve, QObject* parent = nullptr);

  const QVariant& value() const { return value_; }
  // Where it is heading (its value when at rest).
  const QVariant& target() const { return target_; }
  int durationMs() const { return durationMs_; }
  bool isRunning() const;

  // Heads for `target` from the value shown now; lands at once while animations are off. The
  // target it already heads for changes nothing.
  void animateTo(const QVariant& target);
  // Lands on `target` at once, stopping a running change.
  void jumpTo(const QVariant& target);

  // The running change (stopped when at rest), for tests that step its clock.
  QVariantAnimation* animation() const { return animation_; }

 signals:
  // value() changed.
  void valueChanged();

 private:
  void show(const QVariant& value);

  QVariantAnimation* animation_;
  QVariant value_;
  QVariant target_;
  int durationMs_;
};

}  // namespace tovrin::app
