// Time as the screens use it: the current time, repeating ticks, one-off timeouts and
// awaitable delays. Screens and the snackbar queue take their timing from here, so that tests
// move time by hand (the harness's fake clock) instead of waiting. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

namespace tovrin::app {

// A running ticker or timeout: destroying it stops it; the callback is never called after.
class ClockTimer {
 public:
  virtual ~ClockTimer() = default;
};

class UiClock {
 public:
  virtual ~UiClock() = default;
  // The current time, in UTC.
  virtual QDateTime now() const = 0;
  // Time on a clock that only moves forward, from an unspecified start: for measuring how long
  // something takes, as the wall clock may be set back or jump while it runs.
  virtual std::chrono::milliseconds monotonic() const = 0;
  // Calls `tick` every `interval` until the returned timer is destroyed.
  virtual std::unique_ptr<ClockTimer> ticker(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
  // Calls `fire` once after `duration` unless the returned timer is destroyed first.
  virtual std::unique_ptr<ClockTimer> timeout(std::chrono::milliseconds duration, std::function<void()> fire) = 0;
  // Completes after `duration`.
  virtual QCoro::Task<> delay(std::chrono::milliseconds duration) = 0;
};

}  // namespace tovrin::app
