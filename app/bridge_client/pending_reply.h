// PendingReply: the reply port of one asynchronous call, to be awaited in a
// coroutine. The constructor opens a call port of ReplyPorts::instance(); the
// port takes exactly one frame, and `co_await reply` gives that frame,
// resuming the coroutine on the user-interface thread when it arrives (at
// once when it is already there). There is no time-out: without a reply the
// awaiting coroutine stays suspended.
//
// Destroying a PendingReply whose frame has not arrived closes the port, so a
// later reply is refused and stays the library's to free. Move-only; use it
// on the user-interface thread.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>

#include "bridge_client/posted_frame.h"

namespace tovrin::app {

class PendingReply {
 public:
  PendingReply();
  PendingReply(PendingReply&&) noexcept = default;
  PendingReply& operator=(PendingReply&&) noexcept = default;
  ~PendingReply();

  // The port number to dispatch the call with.
  int64_t port() const { return port_; }

  class Awaiter;
  Awaiter operator co_await();

 private:
  // Shared with the port's handler, which may outlive this object.
  struct Slot {
    std::optional<PostedFrame> frame;
    std::coroutine_handle<> waiting;
  };

  std::shared_ptr<Slot> slot_;
  int64_t port_ = 0;
};

// Trivially destructible, so it may stand as a temporary in a co_await expression.
class PendingReply::Awaiter {
 public:
  explicit Awaiter(Slot* slot) : slot_(slot) {}
  bool await_ready() const noexcept { return slot_->frame.has_value(); }
  void await_suspend(std::coroutine_handle<> waiting) noexcept { slot_->waiting = waiting; }
  PostedFrame await_resume() {
    PostedFrame frame = std::move(*slot_->frame);
    slot_->frame.reset();
    return frame;
  }

 private:
  Slot* slot_;
};

}  // namespace tovrin::app
