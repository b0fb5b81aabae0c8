// Child processes: arguments reach the program untouched (no shell), every way of ending is
// an outcome, and a program that outlives its limit is killed with what it started.
#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include "support/await_task.h"

namespace tovrin::platform {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

ProcessResult run(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit = 10s) {
  return awaitTask(ProcessRunner::system().run(program, arguments, limit));
}

// True while a process of that id exists and has not ended (a zombie has ended).
bool alive(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && close + 2 < text.size() && text[close + 2] != 'Z' && text[close + 2] != 'X';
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
  for (int i = 0; i < 100 && alive(grandchild); ++i) QThread::msleep(20);
  EXPECT_FALSE(alive(grandchild));
}

}  // namespace
}  // namespace tovrin::platform
