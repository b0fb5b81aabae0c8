/*
 * Supplies the screen's default slots: two callables that look up their target when called, with
 * `aboutPage` left empty for the caller to fill.
 */
#include "screens/settings/settings_screen_slots.h"

#include "services/notifications/permission_settings.h"
#include "widgets/coach_mark/coach_mark_manager.h"

namespace tovrin::app {

SettingsScreenSlots defaultSettingsScreenSlots() {
  SettingsScreenSlots parts;
  parts.openNotificationSettings = [] { return PermissionSettings::openNotificationSettings(); };
  parts.replayTour = [] { return CoachMarkManager::instance().replayTour(); };
  return parts;
}

}  // namespace tovrin::app
