// The start-up's building blocks: the timed step's line (whole milliseconds, the error and
// "ok" false, the same error raised again), the Qt message hook (critical and fatal logged
// and passed on; lesser messages only passed on) and the uncaught-error hook reached by work
// nobody awaits.
#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>
#include <QLoggingCategory>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "services/diagnostics/diagnostics_log.h"
#include "startup/error_hooks.h"
#include "startup/timed_step.h"
#include "support/await_task.h"
#include "support/log_home.h"
#include "utils/detached_task.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::Json;

// Runs the start-up helpers against a diagnostics log and reads back the JSON lines they leave.
// The log is initialised in the constructor, before any helper writes to it, and the tests then
// count and compare what follows its header. Timed steps take their clock as a function, so
// durations are exact, while the error hooks are process-wide state that outlives a single test.
class StartupStepsTest : public testing::LogHomeTest {
 protected:
  StartupStepsTest() { awaitTask(log_.init()); }
  // This body runs before log_ is destroyed, so the process-wide handler is gone while the log it
  // was installed with still exists.
  ~StartupStepsTest() override { setUncaughtAsyncErrorHandler({}); }

  // The lines after the header, as JSON.
  QList<Json> linesAfterHeader() const {
    QList<Json> lines = jsonLines(currentLog());
    if (!lines.isEmpty()) lines.removeFirst();
    return lines;
  }

  DiagnosticsLog log_;
};

// A clock that answers the given readings one after another.
MonotonicNanos readings(std::vector<qint64> nanos) {
  // The index stops at the last reading, which is then repeated: with two readings a third call
  // gives min(2, 1) = 1. The list must not be empty, or at() throws.
  return [nanos, next = size_t{0}]() mutable { return nanos.at(std::min(next++, nanos.size() - 1)); };
}

TEST_F(StartupStepsTest, ATimedStepLogsWholeMillisecondsAndOk) {
  // Milliseconds are cut off, not rounded: 1,900,000 ns gives 1. The last row is just over a day,
  // too many nanoseconds for 32 bits.
  const struct {
    qint64 elapsedNanos;
    qint64 loggedMs;
  } cases[] = {{0, 0}, {999'999, 0}, {1'900'000, 1}, {2'000'000, 2}, {86'400'123'456'789, 86'400'123}};
  for (const auto& item : cases) {
    // The clock starts at 5,000 so that only the difference gives the right result: for 999,999
    // the end reading is 1,004,999, which alone would log 1 instead of 0.
    awaitTask(timedStep(
        QStringLiteral("app_support_root"), []() -> QCoro::Task<> { co_return; }, log_,
        readings({5'000, 5'000 + item.elapsedNanos})));
  }
  const QList<Json> lines = linesAfterHeader();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(lines[i]["ev"], "app_support_root");
    EXPECT_EQ(lines[i]["lvl"], "info");
    // Comparing the whole dump also rules out further fields.
    EXPECT_EQ(lines[i]["f"].dump(), Json({{"elapsedMs", cases[i].loggedMs}, {"ok", true}}).dump());
  }
}

TEST_F(StartupStepsTest, AFailingTimedStepLogsTheErrorWithOkFalseAndRaisesItAgain) {
  auto failing = []() -> QCoro::Task<> {
    throw std::out_of_range("no library here");
    // Never reached, but it makes the lambda a coroutine: the exception is then kept in the task
    // and raised when it is awaited, not by the call itself.
    co_return;
  };
  EXPECT_THROW(awaitTask(timedStep(QStringLiteral("bridge_init"), failing, log_, readings({0, 3'500'000}))),
               std::out_of_range);
  const QList<Json> lines = linesAfterHeader();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]["ev"], "bridge_init");
  EXPECT_EQ(lines[0]["lvl"], "error");
  EXPECT_EQ(lines[0]["f"]["errorType"], "std::out_of_range");
  EXPECT_EQ(lines[0]["f"]["error"], "no library here");
  EXPECT_EQ(lines[0]["f"]["elapsedMs"], 3);
  EXPECT_EQ(lines[0]["f"]["ok"], false);
}

QStringList passedOn;
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message) { passedOn << message; }

TEST_F(StartupStepsTest, CriticalMessagesAreLoggedThenPassedOnAndLesserOnesOnlyPassedOn) {
  passedOn.clear();
  // Installed before the hook, so that the recorder is the earlier handler to which the hook
  // passes messages on.
  const QtMessageHandler original = qInstallMessageHandler(&recordingHandler);
  installErrorHandlers(log_);
  installErrorHandlers(log_);  // a second installation does not chain the hook to itself
  const QLoggingCategory category("qt.widgets.painting");
  qCWarning(category) << "a warning";
  qCCritical(category) << "a critical message";
  qInstallMessageHandler(original);

  // Each message arrives once although the hook was installed twice.
  EXPECT_EQ(passedOn, QStringList({QStringLiteral("a warning"), QStringLiteral("a critical message")}));
  const QList<Json> lines = linesAfterHeader();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]["ev"], "framework_error");
  EXPECT_EQ(lines[0]["lvl"], "error");
  EXPECT_EQ(lines[0]["f"]["error"], "a critical message");
  EXPECT_EQ(lines[0]["f"]["library"], "qt.widgets.painting");
  EXPECT_EQ(lines[0]["f"]["silent"], false);
  EXPECT_TRUE(lines[0]["f"].contains("context"));
}

TEST_F(StartupStepsTest, AnErrorOfDetachedWorkIsLoggedAsUncaughtOnce) {
  installErrorHandlers(log_);
  // The sleep lets detach return first, so the error is raised from the event loop with no caller
  // left to catch it. The lambda captures nothing, so its coroutine may outlive the temporary it
  // was called on.
  detach([]() -> QCoro::Task<> {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("nobody awaited this");
  }());
  // Detached work that succeeds must add no line.
  detach([]() -> QCoro::Task<> { co_return; }());
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return eventsIn(currentLog()).contains(QStringLiteral("uncaught_async_error")); }, 60'000));
  // Events run once more after the first report, so that a duplicate would be in the log before
  // the lines are counted.
  testing::processPostedEvents();
  const QList<Json> lines = linesAfterHeader();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0]["ev"], "uncaught_async_error");
  EXPECT_EQ(lines[0]["f"]["error"], "nobody awaited this");
}

}  // namespace
}  // namespace tovrin::app
