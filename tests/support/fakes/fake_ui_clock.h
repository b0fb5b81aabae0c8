// A UiClock whose time moves only when the test advances it: tickers, timeouts and delays
// fire inside advance(), each at its own due time (now() tells that time in the callback),
// the earliest first and, at equal times, in the order they were set.
#pragma once

#include <QDateTime>
#include <chrono>
#include <map>
#include <memory>

#include "services/system/ui_clock.h"

namespace tovrin::testing {

class FakeUiClock final : public app::UiClock {
 public:
  explicit FakeUiClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'781'510'400, Qt::UTC));

  QDateTime now() const override;
  // Moves with advance() only, from 0 at construction; setWallClock leaves it.
  std::chrono::milliseconds monotonic() const override;
  std::unique_ptr<app::ClockTimer> ticker(std::chrono::milliseconds interval, std::function<void()> tick) override;
  std::unique_ptr<app::ClockTimer> timeout(std::chrono::milliseconds duration, std::function<void()> fire) override;
  QCoro::Task<> delay(std::chrono::milliseconds duration) override;

  // Moves the time on by `by`, firing whatever falls due on the way.
  void advance(std::chrono::milliseconds by);
  // Sets the wall clock to `now`, as the user or a time server may, back or forth; timers and
  // the monotonic time do not move.
  void setWallClock(const QDateTime& now);
  // Timers and delays still waiting.
  int pending() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace tovrin::testing
