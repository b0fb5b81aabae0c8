// A restartable one-shot wait, for debouncing: restarting it drops the pending call. The
// review's sensitivity slider waits on one; tests drive a fake. UI thread only.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace tovrin::app {

class DebounceTimer {
 public:
  virtual ~DebounceTimer() = default;
  // Drops a pending call, then calls `fire` once after `delay` unless restarted or stopped first.
  virtual void restart(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
  // Drops a pending call.
  virtual void stop() = 0;
  virtual bool isPending() const = 0;
};

// The real wait, on a single-shot QTimer.
class QtDebounceTimer final : public DebounceTimer {
 public:
  QtDebounceTimer();
  void restart(std::chrono::milliseconds delay, std::function<void()> fire) override;
  void stop() override;
  bool isPending() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> fire_;
};

}  // namespace tovrin::app
