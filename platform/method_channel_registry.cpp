#include "platform/method_channel_registry.h"

#include <QMetaObject>
#include <QPointer>

namespace tovrin::platform {

MethodChannelRegistry& MethodChannelRegistry::instance() {
  static MethodChannelRegistry* const registry = new MethodChannelRegistry();
  return *registry;
}

void MethodChannelRegistry::setHandler(const QString& channel, MethodCallHandler handler) {
  if (handler) {
    handlers_.insert(channel, std::move(handler));
  } else {
    handlers_.remove(channel);
  }
}

bool MethodChannelRegistry::hasHandler(const QString& channel) const { return handlers_.contains(channel); }

void MethodChannelRegistry::send(const QString& channel, MethodCall call, std::function<void(MethodResult)> onReply) {
  // Queued even when the handler would answer at once: a caller never sees its reply, nor
  // the handler's side effects, before `send` has returned.
  QMetaObject::invokeMethod(
      this, [this, channel, call = std::move(call), onReply = std::move(onReply)] { handle(channel, call, onReply); },
      Qt::QueuedConnection);
}

void MethodChannelRegistry::handle(const QString& channel, const MethodCall& call,
                                   const std::function<void(MethodResult)>& onReply) {
  // The answer may come from any thread, and the registry may be gone by then.
  QPointer<MethodChannelRegistry> self(this);
  MethodReply reply([self, onReply](MethodResult result) {
    if (self.isNull()) return;
    QMetaObject::invokeMethod(
        self.data(), [onReply, result = std::move(result)] { onReply(result); }, Qt::QueuedConnection);
  });
  const auto handler = handlers_.constFind(channel);
  if (handler == handlers_.constEnd()) {
    reply.notImplemented();
    return;
  }
  // A copy: the handler may replace itself while it runs.
  const MethodCallHandler current = *handler;
  current(call, reply);
}

}  // namespace tovrin::platform
