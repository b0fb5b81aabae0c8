#include "services/system/thermal_state.h"

#include <exception>

#include "platform/channel_names.h"
#include "platform/method_channel.h"

namespace tovrin::app {

QCoro::Task<std::optional<QString>> ThermalState::nativeName(platform::MethodChannelRegistry& channels) {
  namespace thermal = platform::channels::thermal;
  const platform::MethodChannel channel(QString::fromLatin1(thermal::kName), channels);
  try {
    QCoro::Task<QVariant> call = channel.invokeMethod(QString::fromLatin1(thermal::kThermalState));
    const QVariant reply = co_await call;
    if (reply.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return reply.toString();
  } catch (const std::exception&) {
    // An unanswered probe is no state: the power map then leaves "thermalState" out.
    co_return std::nullopt;
  }
}

}  // namespace tovrin::app
