#include "bridge_client/scan_event_stream.h"

#include <deque>
#include <optional>
#include <utility>

#include "bridge_client/call_reply.h"
#include "bridge_client/kernel_errors.h"
#include "bridge_client/reply_decoding.h"
#include "bridge_client/reply_ports.h"

namespace tovrin::app {
namespace {

using bridge::ScanEventDto;

// One event of a success frame's payload: its tag, then the variant's record.
ScanEventDto decodeScanEvent(std::span<const uint8_t> payload) {
  const int32_t tag = decodeReplyPayload<int32_t>(payload);
  const std::span<const uint8_t> record = payload.subspan(sizeof tag);
  switch (tag) {
    case 0:
      return decodeReplyPayload<bridge::ScanProgressDto>(record);
    case 1:
      return decodeReplyPayload<bridge::ScanDoneDto>(record);
    default:
      throw KernelLibUnimplementedError();
  }
}

// What a frame on the event port means: an event, or the end of the stream
// (null for a normal end).
struct StreamFrame {
  std::optional<ScanEventDto> event;
  std::exception_ptr endError;
};

StreamFrame readStreamFrame(std::span<const uint8_t> frame) {
  try {
    const ReplyFrameParts parts = splitReplyFrame(frame);
    switch (static_cast<ReplyAction>(parts.action)) {
      case ReplyAction::success:
        return {decodeScanEvent(parts.payload), nullptr};
      case ReplyAction::streamClosed:
        return {std::nullopt, nullptr};
      case ReplyAction::error:
        return {std::nullopt,
                std::make_exception_ptr(KernelLibException(decodeReplyPayload<std::string>(parts.payload)))};
      default:
        return {std::nullopt, replyFrameError(parts, frame, DeclaredError::none)};
    }
  } catch (const KernelLibReplyError&) {
    return {std::nullopt, std::current_exception()};
  }
}

}  // namespace

struct ScanEventStream::State {
  int64_t port = 0;
  bool listening = false;
  bool ended = false;      // the end arrived (delivered or kept)
  bool cancelled = false;  // cancel() ran, or the end was delivered
  std::deque<ScanEventDto> kept;
  std::exception_ptr keptEndError;
  EventHandler onEvent;
  EndHandler onEnd;

  void take(StreamFrame frame) {
    if (cancelled || ended) return;
    if (!frame.event) {
      ended = true;
      ReplyPorts::instance().close(port);  // an error frame leaves the port accepting
      keptEndError = frame.endError;
    } else {
      kept.push_back(std::move(*frame.event));
    }
    if (listening) deliverKept();
  }

  // Delivers what is kept, stopping as soon as the listener cancels.
  void deliverKept() {
    while (!kept.empty() && !cancelled) {
      ScanEventDto event = std::move(kept.front());
      kept.pop_front();
      if (onEvent) onEvent(event);
      // The done event holds every photo of the scan.
      if (std::holds_alternative<bridge::ScanDoneDto>(event)) ReplyDecoding::instance().freeOnWorker(std::move(event));
    }
    if (ended && !cancelled) {
      cancelled = true;
      const std::exception_ptr error = std::exchange(keptEndError, nullptr);
      if (onEnd) onEnd(error);
    }
  }
};

ScanEventStream::ScanEventStream() : state_(std::make_shared<State>()) {
  port_ = ReplyPorts::instance().open(ReplyPorts::PortKind::stream, [state = state_](PostedFrame frame) {
    ReplyDecoding::instance().submit(std::move(frame), &readStreamFrame,
                                     [state](DecodedFrame<StreamFrame> decoded) { state->take(decoded.take()); });
  });
  state_->port = port_;
}

ScanEventStream::~ScanEventStream() { cancel(); }

void ScanEventStream::listen(EventHandler onEvent, EndHandler onEnd) {
  if (state_->listening) throw KernelLibStateError("A scan's event stream has one listener only.");
  // The listener may destroy this object while it is called: hold the state.
  const std::shared_ptr<State> state = state_;
  state->onEvent = std::move(onEvent);
  state->onEnd = std::move(onEnd);
  state->listening = true;
  state->deliverKept();
}

void ScanEventStream::cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  state_->kept.clear();
  ReplyPorts::instance().close(port_);
}

bool ScanEventStream::isClosed() const { return state_->cancelled || state_->ended; }

}  // namespace tovrin::app
