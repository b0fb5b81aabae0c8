// awaitedReply<T>: the result of one asynchronous call, from its reply port.
// Awaits the port's one frame, then its decoding as decodeCallReply<T> does
// (the value, or the error the frame stands for, thrown to the awaiting
// caller); a long frame is decoded on a worker, and the caller resumes in the
// order the frames arrived (bridge_client/reply_decoding.h). The frame is released
// however the decoding ends. Awaited on the user-interface thread, which is
// where it resumes the caller.
#pragma once

#include <qcoro/qcorotask.h>

#include <span>
#include <type_traits>

#include "bridge_client/call_reply.h"
#include "bridge_client/pending_reply.h"
#include "bridge_client/reply_decoding.h"

namespace tovrin::app {

template <typename T>
QCoro::Task<T> awaitedReply(PendingReply reply, DeclaredError declared) {
  PostedFrame frame = co_await reply;
  auto decoding = decodedInTurn<T>(
      std::move(frame), [declared](std::span<const uint8_t> bytes) { return decodeCallReply<T>(bytes, declared); });
  if constexpr (std::is_void_v<T>) {
    co_await decoding;
  } else {
    T value = co_await decoding;
    co_return value;
  }
}

}  // namespace tovrin::app
