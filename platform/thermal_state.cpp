/*
 * Reduces the kernel's thermal zones to one state: readThermalState lists the zone folders,
 * readZone turns each into a state from its temperature and reached trip points, and the highest
 * is kept. A failed read travels up as an empty optional, so one bad zone or trip point is skipped
 * without spoiling the rest. Nothing is kept between calls.
 */
#include "platform/thermal_state.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace tovrin::platform {

namespace {

const QString kThermalClass = QStringLiteral("class/thermal");

std::optional<qint64> readMillidegrees(const Sysfs& sysfs, const QString& relative) {
  const std::optional<QString> text = sysfs.readAttribute(relative);
  if (!text) return std::nullopt;
  bool ok = false;
  // The whole text must be a number: "45000" gives 45000, while "" or "45.0" clears `ok`.
  const qint64 value = text->toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// The state a reached trip point of `type` stands for.
ThermalState stateOfTrip(const QString& type) {
  if (type == QLatin1String("critical")) return ThermalState::critical;
  if (type == QLatin1String("hot")) return ThermalState::serious;
  if (type == QLatin1String("passive")) return ThermalState::fair;
  return ThermalState::nominal;
}

// The state of one zone folder ("thermal_zone0"), or nothing when its temperature is unreadable.
std::optional<ThermalState> readZone(const Sysfs& sysfs, const QString& zone) {
  const QString zonePath = kThermalClass + QLatin1Char('/') + zone + QLatin1Char('/');
  const std::optional<qint64> temperature = readMillidegrees(sysfs, zonePath + QStringLiteral("temp"));
  if (!temperature) return std::nullopt;

  // The glob below also lets through names without a number; the captured digits pair each type
  // file with its temperature file.
  static const QRegularExpression tripType(QStringLiteral("^trip_point_(\\d+)_type$"));
  ThermalState worst = ThermalState::nominal;
  const QStringList files = QDir(sysfs.path(zonePath)).entryList({QStringLiteral("trip_point_*_type")}, QDir::Files);
  for (const QString& file : files) {
    const QRegularExpressionMatch match = tripType.match(file);
    if (!match.hasMatch()) continue;
    const std::optional<QString> type = sysfs.readAttribute(zonePath + file);
    const std::optional<qint64> trip =
        readMillidegrees(sysfs, zonePath + QStringLiteral("trip_point_%1_temp").arg(match.captured(1)));
    // At 85000 with a passive trip at 80000 and a critical one at 100000, only the passive one
    // passes, giving `fair`.
    if (!type || !trip || *trip <= 0 || *temperature < *trip) continue;
    worst = std::max(worst, stateOfTrip(*type));
  }
  return worst;
}

}  // namespace

ThermalState readThermalState(const Sysfs& sysfs) {
  const QStringList zones =
      QDir(sysfs.path(kThermalClass)).entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::NoDotAndDotDot);
  std::optional<ThermalState> worst;
  for (const QString& zone : zones) {
    const std::optional<ThermalState> state = readZone(sysfs, zone);
    // `unknown` is the largest enumerator and would beat `critical` in std::max, so it stays out
    // until the return.
    if (state) worst = std::max(worst.value_or(ThermalState::nominal), *state);
  }
  return worst.value_or(ThermalState::unknown);
}

QString thermalStateName(ThermalState state) {
  switch (state) {
    case ThermalState::nominal:
      return QStringLiteral("nominal");
    case ThermalState::fair:
      return QStringLiteral("fair");
    case ThermalState::serious:
      return QStringLiteral("serious");
    case ThermalState::critical:
      return QStringLiteral("critical");
    // Leaves the switch for the return below, which also catches values outside the enum.
    case ThermalState::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

}  // namespace tovrin::platform
