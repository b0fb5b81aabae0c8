// Child processes: arguments reach the program untouched (no shell), every way of ending is
// an outcome, and a program that outlives its limit is killed with what it started.
#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <QThread>

#include "support/await_task.h"
#include "support/process_alive.h"

namespace tovrin::platform {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::processAlive;

ProcessResult run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit = 10s) {
  return awaitTask(ProcessRunner::system().run(program, arguments, limit));
}

TEST(ProcessRunnerTest, ArgumentsAreNeverInterpretedByAShell) {
  const QString tricky = QStringLiteral("$HOME; echo injected `id` * 'quoted'");
  const ProcessResult result = run("printf", {"%s", tricky});
  ASSERT_TRUE(result.succeeded());
  EXPECT_EQ(QString::fromUtf8(result.standardOutput), tricky);
}

TEST(ProcessRunnerTest, OutcomesOfEveryEnding) {
  const ProcessResult failed = run("sh", {"-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(failed.outcome, ProcessResult::Outcome::exited);
  EXPECT_EQ(failed.exitCode, 3);
  EXPECT_FALSE(failed.succeeded());
  EXPECT_EQ(failed.standardOutput, "out\n");
  EXPECT_EQ(failed.standardError, "err\n");

  EXPECT_EQ(run("/nonexistent/tovrin-no-such-program", {}).outcome, ProcessResult::Outcome::failedToStart);
  EXPECT_EQ(run("sh", {"-c", "kill -TERM $$"}).outcome, ProcessResult::Outcome::crashed);
}

TEST(ProcessRunnerTest, ProgramOutlivingItsLimitIsKilledWithItsChildren) {
  // The shell starts a grandchild, reports its id and waits far longer than the limit.
  const ProcessResult result = run("sh", {"-c", "sleep 60 & echo $!; wait"}, 300ms);
  EXPECT_EQ(result.outcome, ProcessResult::Outcome::timedOut);
  bool parsed = false;
  const qint64 grandchild = result.standardOutput.trimmed().toLongLong(&parsed);
  ASSERT_TRUE(parsed) << result.standardOutput.constData();
  for (int i = 0; i < 100 && processAlive(grandchild); ++i) QThread::msleep(20);
  EXPECT_FALSE(processAlive(grandchild));
}

}  // namespace
}  // namespace tovrin::platform
