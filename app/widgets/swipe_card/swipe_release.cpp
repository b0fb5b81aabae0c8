/*
 * Turns pointer samples into a release velocity and then, together with the drag distance, into
 * keep, delete or spring back. Samples go in through add during the drag; at the release, velocity
 * feeds swipeRelease, which asks isFling.
 */
#include "widgets/swipe_card/swipe_release.h"

#include <algorithm>
#include <cmath>

#include "widgets/swipe_card/swipe_card.h"

namespace tovrin::app {

void VelocityTracker::add(qint64 timestampMs, QPointF position) {
  if (!samples_.empty()) timestampMs = std::max(timestampMs, samples_.back().timestampMs);
  // The new sample carries the clamped time itself, so the trimming below stops at it at the
  // latest and the deque never runs empty.
  samples_.push_back({timestampMs, position});
  while (samples_.front().timestampMs < timestampMs - kWindowMs) samples_.pop_front();
}

QPointF VelocityTracker::velocity() const {
  if (samples_.size() < 2) return {};
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const qint64 elapsedMs = last.timestampMs - first.timestampMs;
  if (elapsedMs <= 0) return {};
  // For example, 30 px in 40 ms gives 750 px/s, above kFlingSpeed.
  return (last.position - first.position) * (1000.0 / qreal(elapsedMs));
}

bool isFling(qreal dx, QPointF velocity) {
  const qreal vx = velocity.x();
  const bool sameSign = (dx > 0 && vx > 0) || (dx < 0 && vx < 0);
  return std::abs(vx) >= kFlingSpeed && std::abs(vx) > std::abs(velocity.y()) && std::abs(dx) >= kFlingDistance &&
         sameSign;
}

SwipeRelease swipeRelease(qreal dx, QPointF velocity) {
  const bool fling = isFling(dx, velocity);
  // At dx = 30, vx = 750 keeps, while vx = -750 is no fling and springs back.
  if (dx > SwipeCard::kDecisionDistance || (fling && dx > 0)) return SwipeRelease::keep;
  if (dx < -SwipeCard::kDecisionDistance || (fling && dx < 0)) return SwipeRelease::delete_;
  return SwipeRelease::springBack;
}

}  // namespace tovrin::app
