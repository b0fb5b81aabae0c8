// What the diagnostics log records about the machine: its device profile, read once, and
// its power state, read at each call.
#pragma once

#include <qcoro/qcorotask.h>
#include <optional>

#include "platform/method_channel_registry.h"
#include "platform/sysfs.h"
#include "services/diagnostics/log_fields.h"

namespace tovrin::app {

// Named values in the order their log line shows them.
using ProfileFields = LogFields;

class SystemProfile {
 public:
  // A profile reading the sysfs tree `sysfs` and asking the thermal state on `channels`,
  // which must outlive it. Tests make their own over a folder they filled.
  explicit SystemProfile(platform::Sysfs sysfs = platform::Sysfs(),
                         platform::MethodChannelRegistry& channels = platform::MethodChannelRegistry::instance());
  SystemProfile(const SystemProfile&) = delete;
  SystemProfile& operator=(const SystemProfile&) = delete;

  // The process's profile, over /sys and the process's channels; made on first use, never
  // destroyed.
  static SystemProfile& instance();

  // "deviceManufacturer", "deviceModel", "deviceModelName" (the DMI vendor, product name and
  // product version), "osDetail" (the distribution's name and version), "totalRamMb"
  // (physical memory, whole MiB), "cores" (processors online) and "arch" (such as "x86_64").
  // Read at the first call and kept; when any of it cannot be read, the map is empty, and
  // stays empty for the life of this profile. Never throws. UI thread.
  QCoro::Task<ProfileFields> device();

  // "batteryPercent", "batteryState", "batterySaver" (only when the platform profile is
  // known) and "thermalState" (only when the host answers). Without a readable battery the
  // map holds only "thermalState", when known. The thermal state is asked first. Never
  // throws. UI thread; the profile must outlive the task.
  QCoro::Task<ProfileFields> power();

 private:
  platform::Sysfs sysfs_;
  platform::MethodChannelRegistry* channels_;
  std::optional<ProfileFields> device_;
};

}  // namespace tovrin::app
