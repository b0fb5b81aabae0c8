/*
 * Installs a handler that reads the thermal state anew on each call, so no reading is kept between
 * calls.
 */
#include "host/thermal_channel.h"

#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "platform/thermal_state.h"

namespace tovrin::host {

namespace thermal_names = platform::channels::thermal;

void registerThermalChannel(platform::MethodChannelRegistry& registry, platform::Sysfs sysfs) {
  // The handler takes over `sysfs` by move, because it runs after this function has returned.
  platform::MethodChannel(QString::fromLatin1(thermal_names::kName), registry)
      .setMethodCallHandler([sysfs = std::move(sysfs)](const platform::MethodCall& call, platform::MethodReply reply) {
        if (call.method != QLatin1String(thermal_names::kThermalState)) return reply.notImplemented();
        reply.success(platform::thermalStateName(platform::readThermalState(sysfs)));
      });
}

}  // namespace tovrin::host
