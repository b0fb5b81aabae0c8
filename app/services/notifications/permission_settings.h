// Opening the desktop's notification settings, for the note the settings screen shows when the
// tidy reminder is on but notices cannot be shown.
#pragma once

#include "platform/environment.h"
#include "platform/process_runner.h"

namespace tovrin::app {

class PermissionSettings {
 public:
  // Starts the desktop's notification settings, detached: `gnome-control-center
  // notifications` or `systemsettings kcm_notifications`, the current desktop's
  // (XDG_CURRENT_DESKTOP naming KDE) first, the other when that one does not start. Answers
  // whether one started. Never throws. UI thread.
  static bool openNotificationSettings(const platform::Environment& environment = platform::Environment::system(),
                                       platform::ProcessRunner& runner = platform::ProcessRunner::system());

  PermissionSettings() = delete;
};

}  // namespace tovrin::app
