/*
 * Gives the screens their time from Qt timers and the system clocks. ticker and timeout differ
 * only in the repeat flag they pass to QtClockTimer, which starts on construction and owns its
 * QTimer, so the caller has to keep the returned object for the callback to come.
 */
#include <qcoro/qcorotimer.h>
#include <QTimer>

#include "platform/clock.h"
#include "services/real_services.h"

namespace tovrin::app {
namespace {

class QtClockTimer final : public ClockTimer {
 public:
  QtClockTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fire) {
    timer_.setSingleShot(!repeat);
    timer_.setInterval(interval);
    // The timer is also the context object, so the connection ends with it.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(fire));
    timer_.start();
  }

 private:
  QTimer timer_;
};

class RealUiClock final : public UiClock {
 public:
  QDateTime now() const override { return platform::Clock::system().now(); }

  std::chrono::milliseconds monotonic() const override {
    // The cast truncates: 1.9 ms since the clock's start reads as 1 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }

  std::unique_ptr<ClockTimer> ticker(std::chrono::milliseconds interval, std::function<void()> tick) override {
    return std::make_unique<QtClockTimer>(interval, true, std::move(tick));
  }

  std::unique_ptr<ClockTimer> timeout(std::chrono::milliseconds duration, std::function<void()> fire) override {
    return std::make_unique<QtClockTimer>(duration, false, std::move(fire));
  }

  QCoro::Task<> delay(std::chrono::milliseconds duration) override { return QCoro::sleepFor(duration); }
};

}  // namespace

std::unique_ptr<UiClock> makeRealUiClock() { return std::make_unique<RealUiClock>(); }

}  // namespace tovrin::app
