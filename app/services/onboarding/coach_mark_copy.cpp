/*
 * Pairs each mark with two catalogue texts converted to QString, in a map the caller then owns.
 */
#include "services/onboarding/coach_mark_copy.h"

#include <string_view>

#include "utils/catalogue_text.h"

namespace tovrin::app {

namespace {

// The views are read only during this call and the result holds QStrings, so temporary strings may
// be passed.
CoachMarkCopy copy(std::string_view title, std::string_view message) {
  return {catalogueText(title), catalogueText(message)};
}

}  // namespace

// The order comes from the enumerators' values, as std::map sorts by key, not from the order of
// the entries below. A mark left out here would compile and just be absent from the map, so a new
// enumerator needs an entry.
std::map<CoachMarkId, CoachMarkCopy> coachMarkCopyFor(const AppLocalizations& l) {
  const std::string trashBadgeMessage = l.coachMarkTrashBadgeMessage("Tovrin");
  return {
      {CoachMarkId::openPhotoFullscreen,
       copy(l.coachMarkOpenPhotoFullscreenTitle(), l.coachMarkOpenPhotoFullscreenMessage())},
      {CoachMarkId::swipeToDecide, copy(l.coachMarkSwipeToDecideTitle(), l.coachMarkSwipeToDecideMessage())},
      {CoachMarkId::deleteAfterKeep, copy(l.coachMarkDeleteAfterKeepTitle(), l.coachMarkDeleteAfterKeepMessage())},
      {CoachMarkId::acceptSuggestedKeeper,
       copy(l.coachMarkAcceptSuggestedKeeperTitle(), l.coachMarkAcceptSuggestedKeeperMessage())},
      {CoachMarkId::keepOnlyThis, copy(l.coachMarkKeepOnlyThisTitle(), l.coachMarkKeepOnlyThisMessage())},
      {CoachMarkId::acceptAllSuggestions,
       copy(l.coachMarkAcceptAllSuggestionsTitle(), l.coachMarkAcceptAllSuggestionsMessage())},
      {CoachMarkId::sensitivitySlider,
       copy(l.coachMarkSensitivitySliderTitle(), l.coachMarkSensitivitySliderMessage())},
      {CoachMarkId::trashBadge, copy(l.coachMarkTrashBadgeTitle(), trashBadgeMessage)},
      {CoachMarkId::photoDetails, copy(l.commonPhotoDetails(), l.coachMarkPhotoDetailsMessage())},
  };
}

}  // namespace tovrin::app
