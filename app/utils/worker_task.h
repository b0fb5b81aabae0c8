// Runs blocking work (file I/O) off the UI thread and awaits it there:
//
//   QCoro::Task<qint64> sizing = onWorker([path] { return QFileInfo(path).size(); });
//   const qint64 size = co_await sizing;
//
// The work runs on `pool` (the application's background pool by default, background_pool.h);
// its result, or the exception it threw (as is, not wrapped the way QtConcurrent would),
// reaches the awaiting caller on the caller's thread. The work must own what it uses (capture by value).
#pragma once

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "utils/background_pool.h"

namespace tovrin::app {

template <typename Work>
auto onWorker(Work work, QThreadPool* pool = &backgroundPool()) -> QCoro::Task<std::invoke_result_t<Work&>> {
  using Result = std::invoke_result_t<Work&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
  struct Outcome {
    std::optional<Stored> value;
    std::exception_ptr error;
  };
  // The outcome is shared rather than the future's result, which the awaiting side could only
  // copy: a large result (a long list) is moved to the caller, not copied on its thread.
  auto outcome = std::make_shared<Outcome>();
  QFuture<void> running = QtConcurrent::run(pool, [work = std::move(work), outcome]() mutable {
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        outcome->value = true;
      } else {
        outcome->value.emplace(work());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
  });
  co_await running;
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<Result>) co_return std::move(*outcome->value);
}

}  // namespace tovrin::app
