// ReplyPorts: the receive ports of the call bridge. The user interface opens a
// port for every call (and one for a scan's event stream) and hands its number
// to the library; the library posts reply frames to it from any of its threads
// through post(), the post function KernelLib gives the library.
//
// A post to an unknown or closed port answers false, and the library keeps
// (and frees) the frame. An accepted frame belongs to the registry: it is
// delivered to the port's handler by a queued call on the thread that created
// the registry (the user-interface thread) and released exactly once after the
// handler returns, or without delivery when the port was closed in between.
//
// A call's port stops accepting after its first frame; a stream's port after
// the frame that ends the stream (ReplyAction::streamClosed), or when the user
// interface closes it (the library's next post then fails, which is how a
// stream is cancelled).
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "bridge/kernel_abi.h"
#include "bridge_client/posted_frame.h"

namespace tovrin::app {

class ReplyPorts {
 public:
  // Receives the frames of one port, on the registry's thread. Must not throw.
  using Handler = std::function<void(PostedFrame)>;

  enum class PortKind {
    call,    // one reply: closed by its first frame
    stream,  // events until the stream-closed frame
  };

  // The process's registry, made by the first call, which must come from the
  // user-interface thread (KernelLib::init makes it). Never destroyed: library
  // threads may post until the process ends.
  static ReplyPorts& instance();

  // The KernelPostFn handed to the library: posts to instance(). Any thread.
  static bool postMessage(int64_t port, uint8_t* frame, int32_t length, KernelReleaseFn release);

  // A registry delivering on the calling thread; the application uses instance().
  ReplyPorts();
  ReplyPorts(const ReplyPorts&) = delete;
  ReplyPorts& operator=(const ReplyPorts&) = delete;

  // Opens a port and returns its number (never 0, never reused). Thread-safe.
  int64_t open(PortKind kind, Handler handler);

  // Closes `port`: later posts answer false, frames accepted but not yet
  // delivered are released undelivered. Closing a closed port does nothing. Thread-safe.
  void close(int64_t port);

  // Posts `frame` to `port`: true when the port took it (it is then released
  // through `release` once done), false when the port is unknown or closed or
  // the registry has shut down (the caller keeps the frame). Any thread.
  bool post(int64_t port, uint8_t* frame, int32_t length, KernelReleaseFn release);

  // Refuses every later post, for the end of the process. Thread-safe.
  void shutDown();

  // The ports open or still holding undelivered frames. Thread-safe.
  size_t liveCount() const;

 private:
  struct Port {
    PortKind kind;
    Handler handler;
    bool accepting = true;
    int64_t undelivered = 0;  // frames accepted but not yet delivered
  };

  void deliver(int64_t port, PostedFrame frame);

  mutable std::mutex mutex_;
  std::unordered_map<int64_t, Port> ports_;
  int64_t nextPort_ = 1;
  bool shutDown_ = false;
  QObject deliveries_;  // lives on the registry's thread; the context of every delivery
};

}  // namespace tovrin::app
