/*
 * Times a coroutine step and logs its outcome, holding a failure as an exception_ptr until the log
 * entry is written.
 */
#include "startup/timed_step.h"

#include <QElapsedTimer>
#include <exception>
#include <stdexcept>

#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

MonotonicNanos steadyNanos() {
  return [] {
    // One timer shared by all the returned functions, so readings from different clocks can be
    // compared.
    static QElapsedTimer started = [] {
      QElapsedTimer timer;
      timer.start();
      return timer;
    }();
    return started.nsecsElapsed();
  };
}

// For example, 1'999'999 ns gives 1.
qint64 wholeMillisecondsBetween(qint64 startNanos, qint64 endNanos) { return (endNanos - startNanos) / 1'000'000; }

// The coroutine's frame holds name, step and clock by value, so a lambda's captures last while it
// is suspended; log is a reference and must outlive the task.
QCoro::Task<> timedStep(QString name, std::function<QCoro::Task<>()> step, DiagnosticsLog& log, MonotonicNanos clock) {
  const qint64 started = clock();
  std::exception_ptr failure;
  try {
    QCoro::Task<> running = step();
    co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  const LogFields fields{{QStringLiteral("elapsedMs"), wholeMillisecondsBetween(started, clock())},
                         {QStringLiteral("ok"), !failure}};
  if (!failure) {
    log.event(name, fields);
    co_return;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    log.error(name, error, fields);
  } catch (...) {
    log.error(name, std::runtime_error("an error of an unknown type"), fields);
  }
  std::rethrow_exception(failure);
}

}  // namespace tovrin::app
