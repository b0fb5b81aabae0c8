// onWorker: the work runs on a worker thread; its result reaches the caller moved, so a long
// list is not copied on the caller's (the UI) thread; its exception arrives as thrown.
#include "utils/worker_task.h"

#include <gtest/gtest.h>

#include <QThread>
#include <stdexcept>

#include "support/await_task.h"

namespace tovrin::app {
namespace {

// A result that counts how often it is copied.
struct CountedCopies {
  static inline int copies = 0;

  CountedCopies() = default;
  CountedCopies(const CountedCopies&) { ++copies; }
  CountedCopies(CountedCopies&&) noexcept = default;
  CountedCopies& operator=(const CountedCopies&) {
    ++copies;
    return *this;
  }
  CountedCopies& operator=(CountedCopies&&) noexcept = default;
};

TEST(WorkerTaskTest, TheResultIsMadeOnAWorkerAndMovedToTheCaller) {
  CountedCopies::copies = 0;
  QThread* ranOn = nullptr;
  testing::awaitTask(onWorker([&ranOn] {
    ranOn = QThread::currentThread();
    return CountedCopies();
  }));
  EXPECT_NE(ranOn, nullptr);
  EXPECT_NE(ranOn, QThread::currentThread());
  EXPECT_EQ(CountedCopies::copies, 0);
}

TEST(WorkerTaskTest, AFailureReachesTheCallerAsThrownAndWorkWithoutAResultRuns) {
  EXPECT_THROW(testing::awaitTask(onWorker([]() -> int { throw std::out_of_range("no such row"); })),
               std::out_of_range);
  bool ran = false;
  testing::awaitTask(onWorker([&ran] { ran = true; }));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tovrin::app
