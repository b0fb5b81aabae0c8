// The machine's thermal state, as the host reports it on the "tovrin_app/thermal" channel.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

#include "platform/method_channel_registry.h"

namespace tovrin::app {

class ThermalState {
 public:
  // Asks the host ("thermalState", no arguments) and completes with its text: "nominal",
  // "fair", "serious", "critical" or "unknown". Completes with nullopt on any failure: an
  // error answer, no host or method ("not implemented"), or a reply that is not text. Never
  // throws. UI thread; `channels` must outlive the task.
  static QCoro::Task<std::optional<QString>> nativeName(
      platform::MethodChannelRegistry& channels = platform::MethodChannelRegistry::instance());

  ThermalState() = delete;
};

}  // namespace tovrin::app
