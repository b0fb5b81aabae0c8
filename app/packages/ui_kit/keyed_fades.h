// Levels between 0 and 1, one per key (a photo's id), each following its key's on or off
// target over a set time along a curve, and landing at once while animations are off. A key
// seen for the first time stands at its target, so a card scrolled into sight does not fade
// in. Views that paint many items from one widget (the review grids) ask level() as they
// paint an item, with the target its state gives now: a changed target starts that key's
// fade, and every step of it is reported by levelChanged so that the view repaints the item.
// Only running fades hold a clock; settled keys keep their target alone.
//
// UI thread only.
#pragma once

#include <QEasingCurve>
#include <QHash>
#include <QObject>
#include <cstdint>

namespace tovrin::app {

class AnimatedValue;

class KeyedFades final : public QObject {
  Q_OBJECT

 public:
  KeyedFades(int durationMs, const QEasingCurve& curve, QObject* parent = nullptr);

  // The key's level now, heading for 1 when `on`, else for 0.
  qreal level(std::int64_t key, bool on);
  // The key's running fade, null at rest (for tests that step its clock).
  AnimatedValue* fadeOf(std::int64_t key) const { return running_.value(key); }

 signals:
  void levelChanged(std::int64_t key);

 private:
  void startFade(std::int64_t key, bool on);

  int durationMs_;
  QEasingCurve curve_;
  QHash<std::int64_t, bool> targets_;
  QHash<std::int64_t, AnimatedValue*> running_;
};

}  // namespace tovrin::app
