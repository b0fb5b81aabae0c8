/*
 * Maps each enumerator to the text that identifies it in the preferences; changing a text makes
 * marks already stored under the old one count as unseen.
 */
#include "services/onboarding/coach_mark_id.h"

namespace tovrin::app {

QString coachMarkName(CoachMarkId id) {
  switch (id) {
    case CoachMarkId::openPhotoFullscreen:
      return QStringLiteral("openPhotoFullscreen");
    case CoachMarkId::swipeToDecide:
      return QStringLiteral("swipeToDecide");
    case CoachMarkId::deleteAfterKeep:
      return QStringLiteral("deleteAfterKeep");
    case CoachMarkId::acceptSuggestedKeeper:
      return QStringLiteral("acceptSuggestedKeeper");
    case CoachMarkId::keepOnlyThis:
      return QStringLiteral("keepOnlyThis");
    case CoachMarkId::acceptAllSuggestions:
      return QStringLiteral("acceptAllSuggestions");
    case CoachMarkId::sensitivitySlider:
      return QStringLiteral("sensitivitySlider");
    case CoachMarkId::trashBadge:
      return QStringLiteral("trashBadge");
    case CoachMarkId::photoDetails:
      return QStringLiteral("photoDetails");
  }
  // The switch has no default, so compilers can warn of an enumerator without a case; reaching
  // this point with a value outside the enumeration is undefined behaviour.
  Q_UNREACHABLE();
}

}  // namespace tovrin::app
