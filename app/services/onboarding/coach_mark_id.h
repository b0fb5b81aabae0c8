// The marks of the coach-mark tour, in tour order: the tour shows the first unseen mark in
// this order whose anchor is on the top-most screen. A mark is stored by its member name.
#pragma once

#include <QString>
#include <array>

namespace tovrin::app {

enum class CoachMarkId {
  openPhotoFullscreen,
  swipeToDecide,
  deleteAfterKeep,
  acceptSuggestedKeeper,
  keepOnlyThis,
  acceptAllSuggestions,
  sensitivitySlider,
  trashBadge,
  photoDetails,
};

// Every mark, in tour order.
inline constexpr std::array<CoachMarkId, 9> kCoachMarksInTourOrder{
    CoachMarkId::openPhotoFullscreen,   CoachMarkId::swipeToDecide, CoachMarkId::deleteAfterKeep,
    CoachMarkId::acceptSuggestedKeeper, CoachMarkId::keepOnlyThis,  CoachMarkId::acceptAllSuggestions,
    CoachMarkId::sensitivitySlider,     CoachMarkId::trashBadge,    CoachMarkId::photoDetails,
};

// The member name the preferences store: "openPhotoFullscreen", "trashBadge", ...
QString coachMarkName(CoachMarkId id);

}  // namespace tovrin::app
