/*
 * Works out a frame's look from its state alone, with no widget or painter. The shown mark is
 * settled first, because the frame colour, border, delete layer and badge follow from it.
 */
#include "screens/swipe_review/reel_frame_look.h"

#include <cmath>

namespace tovrin::app {

namespace {

constexpr qreal kPanelDimmed = 0.68;
constexpr int kDeleteLayerAlpha = 80;

}  // namespace

ReelFrameLook reelFrameLook(const ReelFrameState& state) {
  ReelFrameLook look;
  const qreal t = state.revealed.value_or(1.0);
  // During a reveal the photo's own mark is left aside, and at t = 0 none shows.
  if (!state.revealed) {
    look.shownDecision = state.decision;
  } else if (t > 0) {
    look.shownDecision = state.isRevealKeeper ? PhotoAction::keep : PhotoAction::delete_;
  }
  look.frameColour = look.shownDecision == PhotoAction::keep ? reel_colors::keep() : reel_colors::remove();

  // White outranks a mark's colour on the current frame, except once a reveal turns it.
  if (!look.shownDecision || (!state.revealed && state.isCurrent)) {
    look.borderColour = state.isCurrent ? QColor(Qt::white) : QColor(Qt::transparent);
  } else {
    look.borderColour = look.frameColour;
    look.borderColour.setAlphaF(look.frameColour.alphaF() * t);
  }
  look.borderWidth = state.inPanel && state.isCurrent ? 3 : 2;
  look.raise = state.isCurrent ? 2 : 0;
  if (look.shownDecision == PhotoAction::delete_)
    look.deleteLayerAlpha = static_cast<int>(std::lround(kDeleteLayerAlpha * t));
  if (look.shownDecision) look.badgeScale = t;
  look.showsViewing = state.inPanel && state.isCurrent;
  look.opacity = state.inPanel && !state.isCurrent ? kPanelDimmed : 1.0;
  return look;
}

}  // namespace tovrin::app
