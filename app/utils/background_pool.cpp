/*
 * Makes one pool on first use, never deletes it here, and drains it when the application object
 * goes.
 */
#include "utils/background_pool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace tovrin::app {

QThreadPool& backgroundPool() {
  static QThreadPool* const pool = [] {
    auto* threads = new QThreadPool();
    threads->setMaxThreadCount(QThread::idealThreadCount());
    // The routine runs long after the static is set, so its nested call does not re-enter the
    // initialisation.
    qAddPostRoutine([] { backgroundPool().waitForDone(); });
    return threads;
  }();
  return *pool;
}

}  // namespace tovrin::app
