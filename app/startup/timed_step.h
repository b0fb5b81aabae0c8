// The start-up's timed steps: each runs, and its name is logged with how long it took.
//
//   QCoro::Task<> binding = timedStep(QStringLiteral("bridge_init"), [] { ... }, log);
//   co_await binding;  // logs "bridge_init" {"elapsedMs", "ok": true}, or the error and rethrows
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

namespace tovrin::app {

class DiagnosticsLog;

// Nanoseconds of a monotonic clock; tests give one they move by hand.
using MonotonicNanos = std::function<qint64()>;
// The process's monotonic clock.
MonotonicNanos steadyNanos();

// Whole milliseconds between two readings of a MonotonicNanos, fractions dropped.
qint64 wholeMillisecondsBetween(qint64 startNanos, qint64 endNanos);

// Awaits `step()`. On success logs the info event `name` with "elapsedMs" (whole milliseconds,
// fractions dropped) and "ok" true. When the step throws, logs the error event `name` with the
// error and the same two fields ("ok" false), then throws the same error again.
QCoro::Task<> timedStep(QString name, std::function<QCoro::Task<>()> step, DiagnosticsLog& log,
                        MonotonicNanos clock = steadyNanos());

}  // namespace tovrin::app
