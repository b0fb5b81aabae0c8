// Awaiting a QCoro task from a plain test body: runs the event loop until the task
// completes, then returns its value or throws its exception. Needs the QApplication of
// app_test_main.cpp.
//
//   const QVariant state = awaitTask(channel.invokeMethod("thermalState"));
//   EXPECT_THROW(awaitTask(channel.invokeMethod("nope")), MethodNotImplementedException);
#pragma once

#include <qcoro/qcorotask.h>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tovrin::testing {

// A task that has not completed after this long fails the test instead of hanging it.
inline constexpr std::chrono::seconds kTaskLimit{30};

template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds limit = kTaskLimit) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
  std::optional<Stored> value;
  auto finish = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
        value = true;
      } else {
        value = co_await task;
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  QCoro::Task<> finishing = finish();
  if (!done) {
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!done) throw std::runtime_error("the awaited task did not complete in time");
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

// Runs the event loop until every event already posted has been handled (a turn or two of
// the loop); for tests that check what has, or has not, happened so far.
inline void processPostedEvents() {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace tovrin::testing
