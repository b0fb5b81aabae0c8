// Moves the swipe card from one offset to another on Qt's animation timer, with the ease-out
// curve, and runs a completion when a move reaches its end. A move that is stopped, or
// replaced by a new one, never runs its completion. With motion off (MotionPreference) a
// move jumps to its end at once and completes there.
//
// UI thread only.
#pragma once

#include <QObject>
#include <QPointF>
#include <functional>

class QVariantAnimation;

namespace tovrin::app {

class CardOffsetAnimation final : public QObject {
  Q_OBJECT

 public:
  explicit CardOffsetAnimation(QObject* parent = nullptr);

  // Replaces any running move.
  void run(QPointF from, QPointF to, int durationMs, std::function<void()> onComplete = {});
  // Stops where the card is now; the move's completion is dropped.
  void stop();
  bool isRunning() const;

 signals:
  // On every frame of a move, and once at its end.
  void moved(QPointF offset);

 private:
  void complete();

  QVariantAnimation* animation_;
  std::function<void()> onComplete_;
};

}  // namespace tovrin::app
