// The events of one running scan as a screen listens to them: progress events, then one done
// event, then the end; a failed scan ends with its error and no done event. Cancelling (also
// by destroying the object) stops the scan, which then stores nothing, and nothing more is
// heard, not even the end. UI thread only.
#pragma once

#include <exception>
#include <functional>

#include "bridge/records.h"

namespace tovrin::app {

class ScanEvents {
 public:
  using EventHandler = std::function<void(const bridge::ScanEventDto&)>;
  // Called once at the end: null after a normal end, else the scan's error.
  using EndHandler = std::function<void(std::exception_ptr)>;

  virtual ~ScanEvents() = default;
  // Attaches the one listener; events that came before are delivered at once, in order. The
  // listener may cancel or destroy this object from inside its callbacks.
  virtual void listen(EventHandler onEvent, EndHandler onEnd) = 0;
  virtual void cancel() = 0;
  // True once the stream ended or was cancelled.
  virtual bool isClosed() const = 0;
};

}  // namespace tovrin::app
