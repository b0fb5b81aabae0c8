// Running blocking work (files, images) off the UI thread and awaiting it there.
#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace tovrin::app {

// Runs `work()` on the global thread pool and completes, on the awaiting thread, with its
// value or its exception, unchanged (QtConcurrent alone would wrap it). `work` is moved to
// the worker and must not touch objects of the UI thread.
template <typename Work>
auto onWorker(Work work) -> QCoro::Task<std::invoke_result_t<Work&>> {
  using Result = std::invoke_result_t<Work&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
  struct Outcome {
    std::optional<Stored> value;
    std::exception_ptr error;
  };
  QFuture<Outcome> running = QtConcurrent::run(QThreadPool::globalInstance(), [work = std::move(work)]() mutable {
    Outcome outcome;
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        outcome.value = true;
      } else {
        outcome.value.emplace(work());
      }
    } catch (...) {
      outcome.error = std::current_exception();
    }
    return outcome;
  });
  Outcome outcome = co_await running;
  if (outcome.error) std::rethrow_exception(outcome.error);
  if constexpr (!std::is_void_v<Result>) {
    Stored value = std::move(*outcome.value);
    co_return value;
  }
}

}  // namespace tovrin::app
