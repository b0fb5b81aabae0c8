// The theme mode the whole user interface shows: a process-wide value with a change signal.
// Start-up sets it from the settings, later only the settings screen changes it; the root
// view restyles itself when it changes.
#pragma once

#include "utils/value_notifier.h"

namespace tovrin::app {

// Light or dark styles, or those the desktop asks for.
enum class ThemeMode { system, light, dark };

// The process's theme mode, `system` until start-up sets it. UI thread only.
ValueNotifier<ThemeMode>& appThemeMode();

}  // namespace tovrin::app
