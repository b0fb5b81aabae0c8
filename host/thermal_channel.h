// The host's end of "tovrin_app/thermal": "thermalState" answers, inside the handler, the
// machine's thermal state at that moment (platform/thermal_state.h); every other method is
// "not implemented". Nothing is watched or sent unasked.
#pragma once

#include "platform/method_channel_registry.h"
#include "platform/sysfs.h"

namespace tovrin::host {

// Installs the handler in `registry`, reading the thermal zones under `sysfs`.
void registerThermalChannel(platform::MethodChannelRegistry& registry, platform::Sysfs sysfs);

}  // namespace tovrin::host
