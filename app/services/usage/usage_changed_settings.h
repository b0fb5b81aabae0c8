// Which settings a save changed, so that the settings screen can count "setting." and the
// setting's name for each.
#pragma once

#include <vector>

#include "services/settings/app_settings.h"
#include "services/usage/usage_enums.h"

namespace tovrin::app {

// The counted settings whose values differ between `before` and `after`, in the order of
// usage::UsageSetting. A sensitivity that is not a number always differs.
std::vector<usage::UsageSetting> changedSettings(const AppSettings& before, const AppSettings& after);

}  // namespace tovrin::app
