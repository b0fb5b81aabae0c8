// The user interface's way to the preferences store (preferences_store.h): a batch of reads
// and writes runs on the store's own worker thread, one batch after another, so the UI
// thread never waits for the file and batches never interleave.
//
//   QCoro::Task<bool> reading = Preferences::batch([](PreferencesStore& store) {
//     return store.value("first_scan_done").toBool();
//   });
//   const bool done = co_await reading;
#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>

#include "services/preferences_store.h"

namespace tovrin::app {

class Preferences {
 public:
  // Opens the store, runs `work(store)`, syncs the store and completes on the calling thread
  // with work's result. Errors of the store (PreferencesError) and of `work` are thrown to
  // the awaiting caller. `work` runs on another thread: it must own what it uses (capture by
  // value).
  template <typename Work>
  static auto batch(Work work) -> QCoro::Task<std::invoke_result_t<Work&, PreferencesStore&>>;

 private:
  // The single thread that runs the batches.
  static QThreadPool& worker();
};

template <typename Work>
auto Preferences::batch(Work work) -> QCoro::Task<std::invoke_result_t<Work&, PreferencesStore&>> {
  using Result = std::invoke_result_t<Work&, PreferencesStore&>;
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;
  struct Outcome {
    std::optional<Stored> value;
    std::exception_ptr error;
  };
  // QtConcurrent would wrap our exceptions in QUnhandledException; carry them ourselves.
  QFuture<Outcome> running = QtConcurrent::run(&worker(), [work = std::move(work)]() mutable {
    Outcome outcome;
    try {
      PreferencesStore store;
      if constexpr (std::is_void_v<Result>) {
        work(store);
        outcome.value = true;
      } else {
        outcome.value.emplace(work(store));
      }
      store.sync();
    } catch (...) {
      outcome.error = std::current_exception();
    }
    return outcome;
  });
  Outcome outcome = co_await running;
  if (outcome.error) std::rethrow_exception(outcome.error);
  if constexpr (!std::is_void_v<Result>) co_return std::move(*outcome.value);
}

}  // namespace tovrin::app
