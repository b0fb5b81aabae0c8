/*
 * Decides the channel by the presence of one environment variable, which macOS sets for sandboxed
 * applications; passing the environment in lets callers ask about one other than the process's
 * own.
 */
#include "services/system/distribution_channel.h"

namespace tovrin::app {

DistributionChannel macOsChannelFor(const platform::Environment& environment) {
  return environment.contains(QStringLiteral("APP_SANDBOX_CONTAINER_ID")) ? DistributionChannel::macAppStore
                                                                          : DistributionChannel::directDmg;
}

DistributionChannel resolveDistributionChannel() { return macOsChannelFor(platform::Environment::system()); }

}  // namespace tovrin::app
