/*
 * Describes the machine as ordered log fields, in two parts. The device part is read from sysfs,
 * sysconf and Qt once and then served from a kept copy; the power part is read anew on each call,
 * since battery and thermal state change.
 */
#include "services/diagnostics/system_profile.h"

#include <unistd.h>

#include <QSysInfo>

#include "services/system/power_supply.h"
#include "services/system/thermal_state.h"
#include "utils/mebibytes.h"

namespace tovrin::app {

namespace {

std::optional<qint64> physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 for a value it cannot tell. Otherwise 4194304 pages of 4096 bytes give
  // 17179869184 bytes, which is 16 GiB.
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  return qint64(pages) * qint64(pageSize);
}

std::optional<ProfileFields> readDevice(const platform::Sysfs& sysfs) {
  const QString dmi = QStringLiteral("class/dmi/id/");
  const std::optional<QString> vendor = sysfs.readAttribute(dmi + QStringLiteral("sys_vendor"));
  const std::optional<QString> product = sysfs.readAttribute(dmi + QStringLiteral("product_name"));
  const std::optional<QString> version = sysfs.readAttribute(dmi + QStringLiteral("product_version"));
  const std::optional<qint64> memory = physicalMemoryBytes();
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // All or nothing: one unreadable attribute or count leaves the device part without any fields.
  if (!vendor || !product || !version || !memory || cores <= 0) return std::nullopt;
  return ProfileFields{
      {QStringLiteral("deviceManufacturer"), *vendor},
      {QStringLiteral("deviceModel"), *product},
      {QStringLiteral("deviceModelName"), *version},
      {QStringLiteral("osDetail"), QSysInfo::prettyProductName()},
      {QStringLiteral("totalRamMb"), bytesToMb(*memory)},
      {QStringLiteral("cores"), int(cores)},
      {QStringLiteral("arch"), QSysInfo::currentCpuArchitecture()},
  };
}

}  // namespace

SystemProfile::SystemProfile(platform::Sysfs sysfs, platform::MethodChannelRegistry& channels)
    : sysfs_(std::move(sysfs)), channels_(&channels) {}

SystemProfile& SystemProfile::instance() {
  static SystemProfile* const profile = new SystemProfile();
  return *profile;
}

QCoro::Task<ProfileFields> SystemProfile::device() {
  // A failed reading is kept as an empty map, so it is not repeated on later calls.
  if (!device_) device_ = readDevice(sysfs_).value_or(ProfileFields{});
  // A copy by name: QCoro moves from a non-const lvalue given to co_return, which would
  // empty the kept map.
  ProfileFields fields = *device_;
  co_return fields;
}

QCoro::Task<ProfileFields> SystemProfile::power() {
  QCoro::Task<std::optional<QString>> asking = ThermalState::nativeName(*channels_);
  // Asked first but appended last, so the battery is read after the wait and its fields still
  // lead.
  const std::optional<QString> thermal = co_await asking;
  ProfileFields fields;
  // The power saver state is looked up only when there is a battery reading. Each absent value
  // leaves its field out, so a machine without a battery or a thermal state gives an empty map.
  if (const std::optional<BatteryReading> battery = readBattery(sysfs_)) {
    fields.append({QStringLiteral("batteryPercent"), battery->percent});
    fields.append({QStringLiteral("batteryState"), battery->state});
    if (const std::optional<bool> saver = readPowerSaver(sysfs_))
      fields.append({QStringLiteral("batterySaver"), *saver});
  }
  if (thermal) fields.append({QStringLiteral("thermalState"), *thermal});
  co_return fields;
}

}  // namespace tovrin::app
