// The services a screen receives: the real set over the process's services, the detached
// tasks that hand their failure to the uncaught-error handler, and the harness's fakes that
// screen tests rely on (the clock moved by hand, the hand-driven scan).
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "shell/real_app_services.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/fakes/hand_driven_scan.h"
#include "utils/detached_task.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::FakeAppServices;
using testing::FakeUiClock;
using testing::HandDrivenScan;

// Exercises the services handed to screens, first the real settings and then the fakes that
// replace them. Coroutines are either awaited to their end with awaitTask or detached, in which
// case a failure can only be seen through the process-wide handler. Time passes only when a test
// advances the fake clock, and scan events come only when a test sends them, so each expectation
// holds at an exact point between two steps.
TEST(AppServicesTest, TheRealSettingsAreSavedAndLoadedWhole) {
  RealAppServices services;
  AppSettings changed;
  changed.keepCountLarge = 5;
  changed.language = QStringLiteral("de");
  awaitTask(services.settings().save(changed));
  EXPECT_EQ(awaitTask(services.settings().load()), changed);
}

// Records what reaches the uncaught-error handler while it lives.
class UncaughtErrors {
 public:
  // Swaps in a handler that captures this, and keeps the one it replaced so that the destructor
  // can put it back. The exception is rethrown because an exception_ptr gives access to its text
  // only through a catch.
  UncaughtErrors() {
    previous_ = setUncaughtAsyncErrorHandler([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& caught) {
        texts.push_back(caught.what());
      }
    });
  }
  ~UncaughtErrors() { setUncaughtAsyncErrorHandler(previous_); }

  std::vector<std::string> texts;

 private:
  UncaughtAsyncErrorHandler previous_;
};

TEST(AppServicesTest, ADetachedTaskHandsItsFailureToTheHandlerOnce) {
  UncaughtErrors errors;
  FakeUiClock clock;
  auto failingLater = [](UiClock& clock) -> QCoro::Task<int> {
    QCoro::Task<> waiting = clock.delay(10ms);
    co_await waiting;
    throw std::runtime_error("lost on the way");
  };
  auto succeeding = []() -> QCoro::Task<> { co_return; };

  // Runs up to the delay and is suspended there, so the failure comes only with the advance below.
  // The second task ends normally and must leave no text.
  detach(failingLater(clock));
  detach(succeeding());
  EXPECT_TRUE(errors.texts.empty()) << "nothing before the task fails";
  clock.advance(10ms);
  EXPECT_EQ(errors.texts, std::vector<std::string>{"lost on the way"});
}

TEST(AppServicesTest, TheFakeClockFiresTickersTimeoutsAndDelaysAtTheirTimes) {
  FakeUiClock clock;
  const QDateTime start = clock.now();
  std::vector<qint64> ticks;
  std::vector<qint64> timeouts;
  std::unique_ptr<ClockTimer> ticker = clock.ticker(1000ms, [&] { ticks.push_back(start.msecsTo(clock.now())); });
  std::unique_ptr<ClockTimer> fired = clock.timeout(2500ms, [&] { timeouts.push_back(start.msecsTo(clock.now())); });
  std::unique_ptr<ClockTimer> dropped = clock.timeout(500ms, [&] { timeouts.push_back(-1); });
  // Destroying a timer before its time cancels it, so the -1 must not turn up among the timeouts.
  dropped.reset();
  bool delayed = false;
  // The lambda is a temporary that is gone after this statement, while its coroutine resumes
  // later. The clock and the flag are therefore parameters, which live in the coroutine's frame,
  // and not captures.
  auto waiting = [](UiClock& clock, bool& delayed) -> QCoro::Task<> {
    QCoro::Task<> delay = clock.delay(1500ms);
    co_await delay;
    delayed = true;
  }(clock, delayed);

  clock.advance(1499ms);
  EXPECT_FALSE(delayed);
  // Completes 3000 ms in all, since 1499 + 1501 = 3000. The callbacks read the clock as they run,
  // so the expected values show that it stands at each timer's own due time and not at the end of
  // the step.
  clock.advance(1501ms);
  EXPECT_TRUE(delayed);
  EXPECT_EQ(ticks, (std::vector<qint64>{1000, 2000, 3000}));
  EXPECT_EQ(timeouts, std::vector<qint64>{2500});
  ticker.reset();
  clock.advance(5000ms);
  EXPECT_EQ(ticks.size(), 3u);
  // Nothing is left: the ticker was destroyed, the timeout fired once and the delay is over.
  EXPECT_EQ(clock.pending(), 0);
}

TEST(AppServicesTest, AHandDrivenScanKeepsEarlyEventsAndRecordsTheCancelOfADroppedStream) {
  auto scan = std::make_shared<HandDrivenScan>(std::vector<bridge::ScanRootDto>{}, bridge::ScanOptionsDto{});
  std::unique_ptr<ScanEvents> stream = HandDrivenScan::streamOf(scan);
  scan->progress(QStringLiteral("scanning"), 1, 4);

  std::vector<int64_t> seen;
  bool ended = false;
  stream->listen(
      [&](const bridge::ScanEventDto& event) { seen.push_back(std::get<bridge::ScanProgressDto>(event).current); },
      [&](std::exception_ptr) { ended = true; });
  scan->progress(QStringLiteral("analyzing"), 2, 4);
  // The 1 was sent before anyone listened and is delivered first, ahead of the 2 sent afterwards.
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
  EXPECT_FALSE(scan->cancelled());

  stream.reset();
  EXPECT_TRUE(scan->cancelled());
  scan->progress(QStringLiteral("analyzing"), 3, 4);
  EXPECT_EQ(seen.size(), 2u) << "nothing is heard after a cancel";
  EXPECT_FALSE(ended) << "not even the end";
}

TEST(AppServicesTest, FakeAnswersWaitWhileHeldAndAFailureIsThrownOnce) {
  FakeAppServices services;
  services.libraryFake.keptPhotos = 4;
  services.libraryFake.hold.hold();
  QCoro::Task<int64_t> counting = services.library().countKeptPhotos();
  // Lets queued work run first, so that a task still not ready is really held and not just waiting
  // for its turn.
  testing::processPostedEvents();
  EXPECT_FALSE(counting.isReady());
  services.libraryFake.hold.release();
  EXPECT_EQ(awaitTask(std::move(counting)), 4);

  services.libraryFake.failWith = std::make_exception_ptr(std::runtime_error("library gone"));
  EXPECT_THROW(awaitTask(services.library().resetKeptPhotos()), std::runtime_error);
  // The failure was used up by the call before. The answer is still 4, so the failed reset had not
  // cleared the count.
  EXPECT_EQ(awaitTask(services.library().resetKeptPhotos()), 4);
}

}  // namespace
}  // namespace tovrin::app
