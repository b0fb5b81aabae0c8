// A timer that calls a function again and again at a fixed period, behind an interface so
// that tests can tick it by hand instead of waiting. UI thread only.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace tovrin::app {

class RepeatingTimer {
 public:
  virtual ~RepeatingTimer() = default;
  // Calls `tick` every `period`, the first time one period from now; a later call replaces
  // the earlier period and function.
  virtual void start(std::chrono::seconds period, std::function<void()> tick) = 0;
};

// The event loop's timer.
class QtRepeatingTimer final : public RepeatingTimer {
 public:
  void start(std::chrono::seconds period, std::function<void()> tick) override;

 private:
  QTimer timer_;
  QMetaObject::Connection connection_;
};

}  // namespace tovrin::app
