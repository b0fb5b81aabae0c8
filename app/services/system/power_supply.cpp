/*
 * Turns the text of sysfs attributes into a battery reading and a power-saver flag, keeping no
 * state between calls. readBattery walks the supplies in name order, lets isSystemBattery drop the
 * unsuitable ones and answers from the first that passes.
 */
#include "services/system/power_supply.h"

#include <QDir>

namespace tovrin::app {

namespace {

const QString kSupplies = QStringLiteral("class/power_supply");

QString batteryState(const QString& status) {
  if (status == QLatin1String("Full")) return QStringLiteral("full");
  if (status == QLatin1String("Charging")) return QStringLiteral("charging");
  if (status == QLatin1String("Not charging")) return QStringLiteral("connectedNotCharging");
  if (status == QLatin1String("Discharging")) return QStringLiteral("discharging");
  return QStringLiteral("unknown");
}

// A battery of the machine itself: peripherals report scope "Device", and a removable
// battery that is out reports present 0.
bool isSystemBattery(const platform::Sysfs& sysfs, const QString& supply) {
  // An unreadable attribute compares unequal to any text. A supply without a type is therefore
  // rejected here, while one without "scope" or "present" passes the two tests below.
  if (sysfs.readAttribute(supply + QStringLiteral("/type")) != QLatin1String("Battery")) return false;
  if (sysfs.readAttribute(supply + QStringLiteral("/scope")) == QLatin1String("Device")) return false;
  return sysfs.readAttribute(supply + QStringLiteral("/present")) != QLatin1String("0");
}

}  // namespace

std::optional<BatteryReading> readBattery(const platform::Sysfs& sysfs) {
  const QStringList names = QDir(sysfs.path(kSupplies)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& name : names) {
    const QString supply = kSupplies + QLatin1Char('/') + name;
    if (!isSystemBattery(sysfs, supply)) continue;
    const std::optional<QString> capacity = sysfs.readAttribute(supply + QStringLiteral("/capacity"));
    const std::optional<QString> status = sysfs.readAttribute(supply + QStringLiteral("/status"));
    // The first system battery decides: if BAT0 has no readable status, the answer is nullopt and
    // BAT1 is not tried.
    if (!capacity || !status) return std::nullopt;
    bool ok = false;
    const int percent = capacity->toInt(&ok);
    if (!ok) return std::nullopt;
    return BatteryReading{percent, batteryState(*status)};
  }
  return std::nullopt;
}

std::optional<bool> readPowerSaver(const platform::Sysfs& sysfs) {
  const std::optional<QString> profile = sysfs.readAttribute(QStringLiteral("firmware/acpi/platform_profile"));
  // An empty profile counts as no profile at all, while any other text, such as "balanced", gives
  // false below.
  if (!profile || profile->isEmpty()) return std::nullopt;
  return *profile == QLatin1String("low-power");
}

}  // namespace tovrin::app
