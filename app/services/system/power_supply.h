// The battery and the power-saving setting as Linux exposes them in sysfs
// (class/power_supply, firmware/acpi/platform_profile).
#pragma once

#include <QString>
#include <optional>

#include "platform/sysfs.h"

namespace tovrin::app {

struct BatteryReading {
  int percent = 0;  // charge, whole percent
  QString state;    // "full", "charging", "connectedNotCharging", "discharging" or "unknown"
};

// The first system battery (by supply name) under class/power_supply: a supply of type
// "Battery" that powers the machine (not a device's, such as a mouse's) and is present.
// nullopt when there is none, or when its "capacity" or "status" cannot be read or its
// capacity is no whole number. A status the kernel may add later reads "unknown".
// Thread-safe.
std::optional<BatteryReading> readBattery(const platform::Sysfs& sysfs);

// Whether the machine runs its power-saving platform profile ("low-power"); nullopt when
// the firmware offers no platform profile. Thread-safe.
std::optional<bool> readPowerSaver(const platform::Sysfs& sysfs);

}  // namespace tovrin::app
