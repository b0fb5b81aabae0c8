#include "bridge_client/pending_reply.h"

#include <utility>

#include "bridge_client/reply_ports.h"

namespace tovrin::app {

PendingReply::PendingReply() : slot_(std::make_shared<Slot>()) {
  port_ = ReplyPorts::instance().open(ReplyPorts::PortKind::call, [slot = slot_](PostedFrame frame) {
    slot->frame.emplace(std::move(frame));
    if (slot->waiting) std::exchange(slot->waiting, nullptr).resume();
  });
}

PendingReply::~PendingReply() {
  // A moved-from reply has no slot; one whose frame arrived has a closed port already.
  if (slot_ != nullptr) ReplyPorts::instance().close(port_);
}

PendingReply::Awaiter PendingReply::operator co_await() { return Awaiter(slot_.get()); }

}  // namespace tovrin::app
