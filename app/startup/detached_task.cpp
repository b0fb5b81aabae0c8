#include "startup/detached_task.h"

#include <exception>

#include "services/uncaught_async_error.h"

namespace tovrin::app {
namespace {

// The task is a parameter, so it lives in this coroutine's frame until it has finished.
QCoro::Task<> reportingFailure(QCoro::Task<> task) {
  try {
    co_await task;
  } catch (...) {
    reportUncaughtAsyncError(std::current_exception());
  }
}

}  // namespace

void runDetached(QCoro::Task<> task) {
  // A dropped task that has not finished runs on and frees itself at its end.
  reportingFailure(std::move(task));
}

}  // namespace tovrin::app
