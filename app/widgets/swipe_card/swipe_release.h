// What a released drag of the swipe card does, and the release velocity it is judged by.
//
// The velocity comes from the pointer events' own timestamps (the last 100 ms before the
// release), never from the wall clock, so a test or a slow frame sees the speed the user
// moved at. Pure; any thread.
#pragma once

#include <QPointF>
#include <QtGlobal>
#include <deque>

namespace tovrin::app {

// Positions of one pointer with their event timestamps (milliseconds, any origin).
class VelocityTracker {
 public:
  static constexpr qint64 kWindowMs = 100;

  void reset() { samples_.clear(); }
  // A sample older than the last one is taken as happening at the last one's time.
  void add(qint64 timestampMs, QPointF position);
  // Pixels per second from the oldest to the newest sample of the last 100 ms; zero with
  // fewer than two such samples or no time between them. Release with the release event's
  // sample added: a pointer held still before it lifts gives zero.
  QPointF velocity() const;

 private:
  struct Sample {
    qint64 timestampMs;
    QPointF position;
  };
  std::deque<Sample> samples_;
};

enum class SwipeRelease { keep, delete_, springBack };

// Fling speed (horizontal, at release) and distance.
inline constexpr qreal kFlingSpeed = 700;
inline constexpr qreal kFlingDistance = 24;

// A quick horizontal flick: |vx| >= 700 px/s, faster than vertically, at least 24 px out,
// in the direction it moves (vx = 0 is no fling).
bool isFling(qreal dx, QPointF velocity);

// dx past the decision distance (110 px, strictly) or a fling decides in its direction;
// anything else springs back.
SwipeRelease swipeRelease(qreal dx, QPointF velocity);

}  // namespace tovrin::app
