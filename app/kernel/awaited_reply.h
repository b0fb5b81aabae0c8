// awaitedReply<T>: the result of one asynchronous call, from its reply port.
// Awaits the port's one frame, then decodes it as decodeCallReply<T> does
// (the value, or the error the frame stands for, thrown to the awaiting caller).
// The frame is released however the decoding ends. Awaited on the
// user-interface thread, which is where it resumes the caller.
#pragma once

#include <qcoro/qcorotask.h>

#include "kernel/call_reply.h"
#include "kernel/pending_reply.h"

namespace tovrin::app {

template <typename T>
QCoro::Task<T> awaitedReply(PendingReply reply, DeclaredError declared) {
  const PostedFrame frame = co_await reply;
  co_return decodeCallReply<T>(frame.bytes(), declared);
}

}  // namespace tovrin::app
