/*
 * Passes a handler's answer to the deliver callback, at most once per call. Copies of a
 * MethodReply share one Slot, whose atomic flag decides which answer counts.
 */
#include "platform/method_reply.h"

#include <QtGlobal>
#include <atomic>

#include "platform/codec_value.h"

namespace tovrin::platform {

// Shared by the copies of one reply; its destructor answers a call nobody answered.
class MethodReply::Slot {
 public:
  explicit Slot(std::function<void(MethodResult)> deliver) : deliver_(std::move(deliver)) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;
  ~Slot() {
    // Runs on whichever thread drops the last copy, so `deliver` may be called there.
    if (!answered_.load()) answer(MethodResult::notImplemented());
  }

  void answer(MethodResult result) {
    // exchange tests and sets in one step: of two threads answering together, just one sees false
    // and delivers. The flag is set before delivery, so answered() can be true while deliver_
    // still runs.
    if (answered_.exchange(true)) {
      qWarning("method channel: a call was answered twice; the later answer is ignored");
      return;
    }
    deliver_(std::move(result));
  }
  bool answered() const { return answered_.load(); }

 private:
  std::function<void(MethodResult)> deliver_;
  std::atomic<bool> answered_{false};
};

MethodReply::MethodReply(std::function<void(MethodResult)> deliver)
    : slot_(std::make_shared<Slot>(std::move(deliver))) {}

void MethodReply::success(QVariant value) const {
  if (!isCodecValue(value)) {
    // This error uses up the slot, so a later valid answer is ignored.
    answer(MethodResult::failure(
        QStringLiteral("bad_reply"),
        QStringLiteral("reply value of type %1 is not a codec value").arg(QString::fromLatin1(value.typeName()))));
    return;
  }
  answer(MethodResult::success(std::move(value)));
}

void MethodReply::error(QString code, QString message) const {
  answer(MethodResult::failure(std::move(code), std::move(message)));
}

void MethodReply::notImplemented() const { answer(MethodResult::notImplemented()); }

bool MethodReply::answered() const { return slot_->answered(); }

void MethodReply::answer(MethodResult result) const { slot_->answer(std::move(result)); }

}  // namespace tovrin::platform
