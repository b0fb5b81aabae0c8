/*
 * Creates, at first use, the one-thread pool that queues the batches; nothing deletes it.
 */
#include "services/settings/preferences.h"

namespace tovrin::app {

QThreadPool& Preferences::worker() {
  static QThreadPool* const pool = [] {
    auto* threads = new QThreadPool();
    threads->setMaxThreadCount(1);
    return threads;
  }();
  return *pool;
}

}  // namespace tovrin::app
