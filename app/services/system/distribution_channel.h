// Which distribution of the application is running. Folder access, notifications and the
// usage records read it; here only the Mac App Store build and the direct download occur.
#pragma once

#include "platform/environment.h"

namespace tovrin::app {

enum class DistributionChannel { directDmg, macAppStore, appStore, androidPlayStore, other };

// `macAppStore` when `environment` has APP_SANDBOX_CONTAINER_ID, with any value (the empty
// text included); else `directDmg`. Thread-safe.
DistributionChannel macOsChannelFor(const platform::Environment& environment);

// `macOsChannelFor` of the process's environment, worked out afresh at each call.
// Thread-safe.
DistributionChannel resolveDistributionChannel();

}  // namespace tovrin::app
