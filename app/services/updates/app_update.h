// The process's update checker and the update dialog's texts from the current catalogue.
#pragma once

#include "services/system/distribution_channel.h"
#include "services/updates/update_checker.h"
#include "services/updates/update_dialog_strings.h"

namespace tovrin::app {

// The member's name, such as "directDmg", as the update request sends it.
QString distributionChannelName(DistributionChannel channel);

// Whether builds of `channel` check for updates themselves (the direct download and other
// builds); store builds leave updates to their store.
bool checksForUpdates(DistributionChannel channel);

// Made on first use (on the UI thread) with the name of `resolveDistributionChannel()`; never
// destroyed.
UpdateChecker& appUpdateChecker();

// The update dialog's texts in the current catalogue's language.
UpdateDialogStrings currentUpdateDialogStrings();

}  // namespace tovrin::app
