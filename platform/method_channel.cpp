#include "platform/method_channel.h"

#include <coroutine>
#include <optional>
#include <stdexcept>

#include "platform/codec_value.h"
#include "platform/platform_exception.h"

namespace tovrin::platform {

namespace {

// Sends a call when awaited and resumes the awaiting coroutine with the answer. The registry
// delivers every answer on a later turn of the event loop, so resuming from the callback
// never happens inside await_suspend.
class PendingCall {
 public:
  PendingCall(MethodChannelRegistry& registry, QString channel, MethodCall call)
      : registry_(registry), channel_(std::move(channel)), call_(std::move(call)) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter) {
    registry_.send(channel_, std::move(call_), [this, waiter](MethodResult result) {
      result_ = std::move(result);
      waiter.resume();
    });
  }
  MethodResult await_resume() { return std::move(*result_); }

 private:
  MethodChannelRegistry& registry_;
  QString channel_;
  MethodCall call_;
  std::optional<MethodResult> result_;
};

}  // namespace

MethodChannel::MethodChannel(QString name, MethodChannelRegistry& registry)
    : name_(std::move(name)), registry_(&registry) {}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const {
  registry_->setHandler(name_, std::move(handler));
}

void MethodChannel::requireCodecArguments(const QString& method, const QVariant& arguments) const {
  if (!isCodecValue(arguments)) {
    throw std::invalid_argument("method channel " + name_.toStdString() + ": arguments of " + method.toStdString() +
                                " are not codec values");
  }
}

void MethodChannel::invokeMethodWithoutReply(QString method, QVariant arguments) const {
  requireCodecArguments(method, arguments);
  registry_->send(name_, MethodCall{std::move(method), std::move(arguments)}, [](const MethodResult&) {});
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const {
  requireCodecArguments(method, arguments);
  // Named locals, not temporaries, inside the co_await: g++ 12 mishandles temporaries with
  // destructors there. Copies: the channel handle may be gone when the answer arrives.
  const QString channel = name_;
  PendingCall pending(*registry_, channel, MethodCall{method, std::move(arguments)});
  MethodResult result = co_await pending;
  switch (result.kind) {
    case MethodResult::Kind::value:
      co_return std::move(result.value);
    case MethodResult::Kind::error:
      throw PlatformException(std::move(result.errorCode), std::move(result.errorMessage));
    case MethodResult::Kind::notImplemented:
      break;
  }
  throw MethodNotImplementedException(channel, method);
}

}  // namespace tovrin::platform
