// onWorker: the work runs on a worker thread; its result reaches the caller moved, so a long
// list is not copied on the caller's (the UI) thread; its exception arrives as thrown; painting
// never waits behind it.
#include "utils/worker_task.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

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

// Qt's raster engine splits a fill of many rows over Qt's global thread pool and waits for
// every part; background work queued in front of those parts would stall the paint for as
// long as it runs. Here the work waits until the paint is done: were it in the way, the paint
// would wait for it, and a watchdog ends that wait after a few seconds.
TEST(WorkerTaskTest, PaintingDoesNotWaitBehindBackgroundWork) {
  QSemaphore workMayEnd;
  const int jobs = 2 * std::max(QThread::idealThreadCount(), QThreadPool::globalInstance()->maxThreadCount());
  std::vector<QCoro::Task<>> running;
  for (int i = 0; i < jobs; ++i) running.push_back(onWorker([&workMayEnd] { workMayEnd.acquire(); }));

  QSemaphore painted;
  std::atomic<bool> watchdogEndedTheWork = false;
  std::thread watchdog([&] {
    if (painted.tryAcquire(1, 5000)) return;
    watchdogEndedTheWork = true;
    workMayEnd.release(jobs);
  });
  QImage source(200, 300, QImage::Format_RGB32);
  source.fill(Qt::darkCyan);
  QImage target(500, 900, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(3.5, 2.5, 480, 880), source);
  }
  painted.release();
  watchdog.join();

  if (!watchdogEndedTheWork) workMayEnd.release(jobs);
  for (QCoro::Task<>& task : running) testing::awaitTask(std::move(task));
  EXPECT_FALSE(watchdogEndedTheWork) << "the paint waited for the background work";
}

}  // namespace
}  // namespace tovrin::app
