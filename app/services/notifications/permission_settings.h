// Opening the desktop's notification settings, for the note the settings screen shows when the
// tidy reminder is on but notices cannot be shown.
#pragma once

#include "platform/environment.h"
#include "platform/process_runner.h"

namespace tovrin::app {

class PermissionSettings {
 public:
  // Starts the desktop's notification settings, detached, trying in turn the current
  // desktop's (XDG_CURRENT_DESKTOP) and then every other one that is installed: GNOME's
  // `gnome-control-center notifications`, KDE Plasma's `systemsettings kcm_notifications`
  // (`systemsettings5` before Plasma 6), Xfce's `xfce4-notifyd-config` and Cinnamon's
  // `cinnamon-settings notifications`. Answers whether one started; the caller then tells the
  // user where to find the settings. Never throws. UI thread.
  static bool openNotificationSettings(const platform::Environment& environment = platform::Environment::system(),
                                       platform::ProcessRunner& runner = platform::ProcessRunner::system());

  PermissionSettings() = delete;
};

}  // namespace tovrin::app
