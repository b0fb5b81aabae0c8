/*
 * Keeps a simulated time as milliseconds since a start date and a table of waiting callbacks,
 * which advance() runs in order of due time. Tickers, timeouts and delays all become entries in
 * that table; a ticker or timeout is removed by destroying its handle, a delay by falling due. The
 * handles hold the shared state weakly, so they may outlive the clock.
 */
#include "support/fakes/fake_ui_clock.h"

#include <coroutine>

namespace tovrin::testing {

struct FakeUiClock::State {
  struct Timer {
    qint64 dueMs = 0;
    qint64 intervalMs = 0;  // 0: fires once
    std::function<void()> fire;
  };
  QDateTime start;
  qint64 nowMs = 0;  // since start
  int nextId = 0;
  std::map<int, Timer> timers;  // by id: the order they were set

  int add(qint64 afterMs, qint64 intervalMs, std::function<void()> fire) {
    const int id = nextId++;
    // A negative wait counts as due now, so firing it can't move the time back.
    timers.emplace(id, Timer{nowMs + std::max<qint64>(afterMs, 0), intervalMs, std::move(fire)});
    return id;
  }

  // The earliest timer due at or before `untilMs`; timers.end() when none.
  std::map<int, Timer>::iterator nextDue(qint64 untilMs) {
    auto earliest = timers.end();
    for (auto timer = timers.begin(); timer != timers.end(); ++timer) {
      if (timer->second.dueMs > untilMs) continue;
      // The strict comparison keeps the lower id when two timers are due together.
      if (earliest == timers.end() || timer->second.dueMs < earliest->second.dueMs) earliest = timer;
    }
    return earliest;
  }
};

namespace {

class FakeTimer final : public app::ClockTimer {
 public:
  FakeTimer(std::weak_ptr<FakeUiClock::State> state, int id) : state_(std::move(state)), id_(id) {}
  ~FakeTimer() override {
    if (auto state = state_.lock()) state->timers.erase(id_);
  }

 private:
  std::weak_ptr<FakeUiClock::State> state_;
  int id_;
};

// Resumes its awaiter from inside advance() once its time has come.
struct DelayAwaiter {
  std::shared_ptr<FakeUiClock::State> state;
  qint64 afterMs;
  bool await_ready() const noexcept { return afterMs <= 0; }
  void await_suspend(std::coroutine_handle<> awaiter) {
    state->add(afterMs, 0, [awaiter] { awaiter.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace

FakeUiClock::FakeUiClock(QDateTime start) : state_(std::make_shared<State>()) { state_->start = std::move(start); }

QDateTime FakeUiClock::now() const { return state_->start.addMSecs(state_->nowMs); }

std::chrono::milliseconds FakeUiClock::monotonic() const { return std::chrono::milliseconds(state_->nowMs); }

// Shifts the start so that start plus elapsed time gives the new date: with 5000 ms elapsed,
// setting 12:00:00 stores 11:59:55.
void FakeUiClock::setWallClock(const QDateTime& now) { state_->start = now.addMSecs(-state_->nowMs); }

std::unique_ptr<app::ClockTimer> FakeUiClock::ticker(std::chrono::milliseconds interval, std::function<void()> tick) {
  // At least 1 ms, since an interval of 0 would mark the entry as firing once.
  const qint64 everyMs = std::max<qint64>(interval.count(), 1);
  return std::make_unique<FakeTimer>(state_, state_->add(everyMs, everyMs, std::move(tick)));
}

std::unique_ptr<app::ClockTimer> FakeUiClock::timeout(std::chrono::milliseconds duration, std::function<void()> fire) {
  // A zero timeout still waits for the next advance(), unlike a zero delay, which continues
  // without suspending.
  return std::make_unique<FakeTimer>(state_, state_->add(duration.count(), 0, std::move(fire)));
}

QCoro::Task<> FakeUiClock::delay(std::chrono::milliseconds duration) {
  DelayAwaiter waiting{state_, duration.count()};
  co_await waiting;
}

void FakeUiClock::advance(std::chrono::milliseconds by) {
  // Holds the state through the loop, even if a callback destroys the clock.
  const std::shared_ptr<State> state = state_;
  const qint64 untilMs = state->nowMs + by.count();
  // Searches afresh after each callback, which may have added or removed timers; one added with a
  // due time inside the span fires in this same call.
  for (auto due = state->nextDue(untilMs); due != state->timers.end(); due = state->nextDue(untilMs)) {
    state->nowMs = due->second.dueMs;
    const std::function<void()> fire = due->second.fire;  // the callback may drop its timer
    if (due->second.intervalMs > 0) {
      // Rescheduled before the callback runs, counting from the due time. A 400 ms ticker advanced
      // by 1000 from 0 fires at 400 and 800 and is left due at 1200.
      due->second.dueMs += due->second.intervalMs;
    } else {
      state->timers.erase(due);
    }
    fire();
  }
  state->nowMs = untilMs;
}

int FakeUiClock::pending() const { return static_cast<int>(state_->timers.size()); }

}  // namespace tovrin::testing
