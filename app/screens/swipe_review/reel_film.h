// What the frames of a filmstrip or the group panel read to paint: the photos they show, the
// live marks and the running keeper reveal with its progress. The page owns it and updates it
// on every change; the views hold a pointer and call `stateOf` for each frame.
#pragma once

#include <cstdint>
#include <optional>

#include "screens/swipe_review/keeper_reveal.h"
#include "screens/swipe_review/reel_frame_look.h"
#include "screens/swipe_review/swipe_reel.h"

namespace tovrin::app {

struct ReelFilm {
  DecisionLookup decisionOf;
  std::optional<KeeperReveal> reveal;
  qreal revealProgress = 0;

  // The state of the frame of `photoId`, current or not, in the panel or a strip.
  ReelFrameState stateOf(std::int64_t photoId, bool isCurrent, bool inPanel) const {
    ReelFrameState state;
    state.decision = decisionOf ? decisionOf(photoId) : std::nullopt;
    if (reveal && reveal->covers(photoId)) {
      state.revealed = reveal->valueFor(photoId, revealProgress);
      state.isRevealKeeper = reveal->keeperId() == photoId;
    }
    state.isCurrent = isCurrent;
    state.inPanel = inPanel;
    return state;
  }
};

}  // namespace tovrin::app
