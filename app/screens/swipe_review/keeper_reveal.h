// The keeper reveal after "keep only this": the group's frames turn one after another, the
// keeper first, then each photo being marked delete in group order, each 80 ms after the one
// before and taking 180 ms with an ease-out-cubic curve. This is the timing only, as values
// of a progress from 0 to 1 over the whole reveal; the page runs the animation and the
// frames paint the values.
#pragma once

#include <QHash>
#include <cstdint>
#include <vector>

namespace tovrin::app {

class KeeperReveal {
 public:
  static constexpr int kSpanMs = 180;
  static constexpr int kStaggerMs = 80;
  // The pause after the reveal before the page moves on, also when motion is reduced.
  static constexpr int kSettleMs = 260;

  // The whole reveal of `revealed` photos: 80 ms x (n - 1) + 180 ms.
  static int totalMs(int revealed);

  // `revealed`: the photos that turn, in group order, the keeper among them; the keeper
  // turns first, the others after it in their order.
  KeeperReveal(std::int64_t keeperId, const std::vector<std::int64_t>& revealed);

  std::int64_t keeperId() const { return keeperId_; }
  int totalMs() const { return totalMs_; }
  // The photo is one that turns.
  bool covers(std::int64_t photoId) const { return order_.contains(photoId); }
  // How far the photo's frame has turned (0 to 1) when the whole reveal is at `progress`;
  // 0 for a photo it does not cover.
  qreal valueFor(std::int64_t photoId, qreal progress) const;

 private:
  std::int64_t keeperId_;
  QHash<std::int64_t, int> order_;  // keeper 0, then 1, 2, ...
  int totalMs_;
  qreal span_;
  qreal stagger_;
};

}  // namespace tovrin::app
