/*
 * Carries frames from the posting thread to the one deliveries_ lives on: post accepts or refuses
 * under the lock, and a queued call runs deliver, which invokes the handler. Each port counts its
 * accepted but undelivered frames, so one that takes no more stays in the table until the last is
 * handed over.
 */
#include "bridge_client/reply_ports.h"

#include <QMetaObject>
#include <utility>

#include "bridge_client/reply_frame_reader.h"

namespace tovrin::app {
namespace {

// True when a stream's port takes no frame after this one.
bool endsStream(const uint8_t* frame, int32_t length) {
  return length > 0 && frame[0] == static_cast<uint8_t>(ReplyAction::streamClosed);
}

}  // namespace

ReplyPorts& ReplyPorts::instance() {
  // Never deleted, so a post during process exit still finds a live mutex and table.
  static ReplyPorts* const ports = new ReplyPorts();
  return *ports;
}

bool ReplyPorts::postMessage(int64_t port, uint8_t* frame, int32_t length, KernelReleaseFn release) {
  return instance().post(port, frame, length, release);
}

ReplyPorts::ReplyPorts() = default;

int64_t ReplyPorts::open(PortKind kind, Handler handler) {
  std::lock_guard lock(mutex_);
  const int64_t port = nextPort_++;
  ports_.emplace(port, Port{kind, std::move(handler)});
  return port;
}

// Closing a port already erased does nothing; PendingReply's destructor relies on this after its
// frame was delivered.
void ReplyPorts::close(int64_t port) {
  std::lock_guard lock(mutex_);
  ports_.erase(port);
}

bool ReplyPorts::post(int64_t port, uint8_t* frame, int32_t length, KernelReleaseFn release) {
  {
    std::lock_guard lock(mutex_);
    // Refusals return before a PostedFrame exists, so the bytes are not released here.
    if (shutDown_) return false;
    auto found = ports_.find(port);
    if (found == ports_.end() || !found->second.accepting) return false;
    Port& state = found->second;
    if (state.kind == PortKind::call || endsStream(frame, length)) state.accepting = false;
    ++state.undelivered;
  }
  // From here the frame is ours: PostedFrame releases it however the delivery ends.
  QMetaObject::invokeMethod(
      &deliveries_,
      [this, port, posted = PostedFrame(frame, length, release)]() mutable { deliver(port, std::move(posted)); },
      Qt::QueuedConnection);
  return true;
}

void ReplyPorts::deliver(int64_t port, PostedFrame frame) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto found = ports_.find(port);
    if (found == ports_.end()) return;  // closed in between: released undelivered
    Port& state = found->second;
    --state.undelivered;
    // A stream with two events and its end queued has undelivered at 3: the first two deliveries
    // copy the handler, the third reaches 0, moves it out and erases the port.
    if (!state.accepting && state.undelivered == 0) {
      handler = std::move(state.handler);
      ports_.erase(found);
    } else {
      handler = state.handler;
    }
  }
  // Outside the lock: the handler may open and close ports.
  handler(std::move(frame));
}

void ReplyPorts::shutDown() {
  std::lock_guard lock(mutex_);
  // Stops new posts only; frames already queued are still delivered.
  shutDown_ = true;
}

size_t ReplyPorts::liveCount() const {
  std::lock_guard lock(mutex_);
  return ports_.size();
}

}  // namespace tovrin::app
