// The machine's thermal state, in place of the one the operating system reports elsewhere:
// read from the kernel's thermal zones (class/thermal/thermal_zone*/ under a Sysfs root).
// Each zone's temperature is held against its trip points; the hottest zone decides.
#pragma once

#include <QString>

#include "platform/sysfs.h"

namespace tovrin::platform {

// Ordered from cool to hot; `unknown` when no zone could be read.
enum class ThermalState { nominal, fair, serious, critical, unknown };

// Reads every zone at this moment (nothing is cached or watched). A zone counts when its
// "temp" reads as a whole number of millidegrees; it is `critical` at or above a trip point
// of type "critical", `serious` at or above a "hot" one, `fair` at or above a "passive" one,
// and `nominal` otherwise ("active" trips, which only start fans, never raise it). Trip
// points at or below 0 are disabled ones and never count. The worst zone wins; no readable
// zone gives `unknown`. A handful of small sysfs reads: fine on the UI thread. Thread-safe.
ThermalState readThermalState(const Sysfs& sysfs);

// "nominal", "fair", "serious", "critical" or "unknown": the texts of the thermal channel.
QString thermalStateName(ThermalState state);

}  // namespace tovrin::platform
