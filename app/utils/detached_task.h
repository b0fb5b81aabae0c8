// Starting a task that nobody awaits, without losing its failure: the task runs on (a QCoro
// task runs on its own once started), and an exception it ends with goes, once, to the
// process's uncaught-error handler (utils/uncaught_async_error.h) instead of vanishing.
//
//   detach(logStorageHeadroom(path, phase));
//
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <exception>

#include "utils/uncaught_async_error.h"

namespace tovrin::app {

namespace detail {

template <typename T>
QCoro::Task<> awaitDetached(QCoro::Task<T> task) {
  try {
    co_await task;
  } catch (...) {
    reportUncaughtAsyncError(std::current_exception());
  }
}

}  // namespace detail

template <typename T>
void detach(QCoro::Task<T> task) {
  // The returned task is dropped at once; its frame lives until the awaited task has ended.
  detail::awaitDetached(std::move(task));
}

}  // namespace tovrin::app
