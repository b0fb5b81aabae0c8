// How one frame of the filmstrip or the group panel looks, worked out apart from its
// painting: the mark it shows (the photo's, or during a keeper reveal the one it is turning
// to), the frame and border colours, the border's width, the raise of the current frame, the
// delete layer's alpha and the size of the mark's badge.
#pragma once

#include <QColor>
#include <optional>

#include "services/shared_enumerations.h"

namespace tovrin::app {

namespace reel_colors {
inline QColor film() { return QColor(0xFF1B1D20u); }
inline QColor sprocket() { return QColor(0xFF3A3D42u); }  // also the box of a missing thumbnail
inline QColor keep() { return QColor(0xFF2E9D57u); }
inline QColor remove() { return QColor(0xFFE5484Du); }
inline QColor viewingText() { return QColor(0xFF15212Au); }
}  // namespace reel_colors

struct ReelFrameState {
  std::optional<PhotoAction> decision;  // the photo's mark in the review
  // During a keeper reveal that covers this photo: how far it has turned (0 to 1) and whether
  // it is the keeper; none otherwise.
  std::optional<qreal> revealed;
  bool isRevealKeeper = false;
  bool isCurrent = false;
  bool inPanel = false;

  bool operator==(const ReelFrameState&) const = default;
};

struct ReelFrameLook {
  std::optional<PhotoAction> shownDecision;
  QColor frameColour;
  QColor borderColour;
  int borderWidth = 2;
  int raise = 0;              // the current frame stands 2 higher
  int deleteLayerAlpha = 0;   // of the frame colour over the picture, for a delete
  qreal badgeScale = 0;       // of the mark's round badge; 0 without one
  bool showsViewing = false;  // the "Viewing" pill of the panel's current frame
  qreal opacity = 1;          // the panel's other frames are dimmed
};

ReelFrameLook reelFrameLook(const ReelFrameState& state);

}  // namespace tovrin::app
