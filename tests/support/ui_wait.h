// Waiting in widget tests: letting posted work and deferred deletions run, and running the
// event loop until a condition holds (work on worker threads included), failing the test
// after kTaskLimit.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "support/await_task.h"

namespace tovrin::testing {

// A few turns of posted events and deferred deletions.
inline void settleEvents() {
  for (int turn = 0; turn < 3; ++turn) {
    processPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Runs the event loop until `done` holds, then settles; a failure when it never does.
inline void waitUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(1);
  QTimer::singleShot(kTaskLimit, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  EXPECT_TRUE(done()) << "waited in vain";
  settleEvents();
}

}  // namespace tovrin::testing
