/*
 * Scales the reveal's milliseconds to fractions of its total and numbers the photos once, in the
 * constructor; valueFor() then gives a photo's eased turn at a given progress.
 */
#include "screens/swipe_review/keeper_reveal.h"

#include <algorithm>
#include <cmath>

namespace tovrin::app {

int KeeperReveal::totalMs(int revealed) { return kStaggerMs * (std::max(revealed, 1) - 1) + kSpanMs; }

KeeperReveal::KeeperReveal(std::int64_t keeperId, const std::vector<std::int64_t>& revealed)
    : keeperId_(keeperId),
      totalMs_(totalMs(static_cast<int>(revealed.size()))),
      span_(qreal(kSpanMs) / totalMs_),
      stagger_(qreal(kStaggerMs) / totalMs_) {
  order_.insert(keeperId, 0);
  int next = 1;
  // A repeated id keeps its first place, so the places have no holes.
  for (const std::int64_t id : revealed) {
    if (id != keeperId && !order_.contains(id)) order_.insert(id, next++);
  }
}

qreal KeeperReveal::valueFor(std::int64_t photoId, qreal progress) const {
  const auto found = order_.constFind(photoId);
  if (found == order_.constEnd()) return 0;
  const int k = found.value();
  // Of three photos (340 ms), k = 1 runs from 0.235 to 0.765; at progress 0.5, t is 0.5 and the
  // result 0.875.
  const qreal end = std::clamp(span_ + k * stagger_, 0.0, 1.0);
  const qreal start = std::clamp(k * stagger_, 0.0, end);
  qreal t = 0;
  if (progress >= end) {
    t = 1;
  } else if (progress > start) {
    t = (progress - start) / (end - start);
  }
  const qreal eased = 1 - std::pow(1 - t, 3);
  return std::clamp(eased, 0.0, 1.0);
}

}  // namespace tovrin::app
