// The user interface's way to the preferences store (preferences_store.h): a batch of reads
// and writes runs on the store's own worker thread, one batch after another, so the UI
// thread never waits for the file and batches never interleave.
//
//   QCoro::Task<bool> reading = Preferences::batch([](PreferencesStore& store) {
//     return store.value("first_scan_done").toBool();
//   });
//   const bool done = co_await reading;
#pragma once

#include <qcoro/qcorotask.h>
#include <QThreadPool>
#include <type_traits>

#include "services/settings/preferences_store.h"
#include "utils/worker_task.h"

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
  return onWorker(
      [work = std::move(work)]() mutable -> Result {
        PreferencesStore store;
        if constexpr (std::is_void_v<Result>) {
          work(store);
          store.sync();
        } else {
          Result result = work(store);
          store.sync();
          return result;
        }
      },
      &worker());
}

}  // namespace tovrin::app
