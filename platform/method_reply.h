// The answer slot a channel handler receives with each call. A handler answers once, at once
// or later and from any thread; the answer reaches the caller on the UI thread, always after
// the handler has returned. Copies share one slot: the first answer wins and later ones are
// ignored. When the last copy goes away unanswered, the caller gets "not implemented", so a
// forgetful handler never leaves a caller waiting forever.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/method_result.h"

namespace tovrin::platform {

class MethodReply {
 public:
  // `deliver` is called exactly once, with the answer, on whatever thread answered; it must
  // pass the answer on to the UI thread itself (the registry's does).
  explicit MethodReply(std::function<void(MethodResult)> deliver);

  // Answers with a codec value (codec_value.h). A value of another type is answered as the
  // error "bad_reply" instead, since it could not cross a real channel.
  void success(QVariant value = {}) const;
  // Answers with an error: a code and a message; the details stay null.
  void error(QString code, QString message) const;
  // Answers "not implemented" (an unknown method).
  void notImplemented() const;

  // True once any copy has answered.
  bool answered() const;

 private:
  class Slot;
  void answer(MethodResult result) const;

  std::shared_ptr<Slot> slot_;
};

}  // namespace tovrin::platform
