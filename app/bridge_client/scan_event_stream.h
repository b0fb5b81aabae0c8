// ScanEventStream: the events of one scan, fed by the receive port whose
// number the scan was given (its event sink). The port is open from
// construction on, and events that arrive before anyone listens are kept, so
// none is lost; they are delivered in the order the library posted them. A
// long frame (a large scan's done event) is decoded on a worker, in turn with
// the other replies (bridge_client/reply_decoding.h).
//
// Frames on the port: action 0 is one event (a tag outside 0-1 ends the stream
// with KernelLibUnimplementedError); 2 ends the stream; 1 ends it with
// KernelLibException, 3 with KernelLibPanicException, any other action with
// KernelLibUnexpectedReplyError. The port is closed when the stream ends.
//
// cancel() (also run by the destructor) stops the delivery and closes the
// port: the library's next post to it is refused, which cancels the scan.
// After cancel() the listener hears nothing more, not even an end.
//
// The user-interface thread only; the listener may cancel or destroy the
// stream from inside its callbacks.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "bridge/records.h"

namespace tovrin::app {

class ScanEventStream {
 public:
  using EventHandler = std::function<void(const bridge::ScanEventDto&)>;
  // Called once when the stream ends: with null after a normal end, else with the error.
  using EndHandler = std::function<void(std::exception_ptr)>;

  // Opens the event port.
  ScanEventStream();
  ScanEventStream(const ScanEventStream&) = delete;
  ScanEventStream& operator=(const ScanEventStream&) = delete;
  ~ScanEventStream();

  // The port number sent to the library as the scan's event sink.
  int64_t port() const { return port_; }

  // Attaches the one listener: the events kept so far (and the end, if it
  // came) are delivered at once, in order, later ones as they arrive. A second
  // listen() throws KernelLibStateError.
  void listen(EventHandler onEvent, EndHandler onEnd);

  // Stops the stream and closes its port. Does nothing when already ended or cancelled.
  void cancel();

  // True once the stream ended or was cancelled.
  bool isClosed() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  int64_t port_ = 0;
};

}  // namespace tovrin::app
