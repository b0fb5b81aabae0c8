/*
 * Wraps both names as Latin-1 text and forwards one call to a method channel, handing back its
 * result or exception.
 */
#include "utils/channel_call.h"

#include "platform/method_channel.h"

namespace tovrin::app {

QCoro::Task<QVariant> callChannel(const char* channel, const char* method, QVariant arguments) {
  const platform::MethodChannel target{QString::fromLatin1(channel)};
  QCoro::Task<QVariant> calling = target.invokeMethod(QString::fromLatin1(method), std::move(arguments));
  co_return co_await calling;
}

}  // namespace tovrin::app
