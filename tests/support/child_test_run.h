// Running some tests of the current test program again in a child process, with a changed
// environment: for behaviour a process fixes when it starts (its time zone, the system's UI
// languages, what it read from disk). The child is a fresh run of the same program with
// `--gtest_filter`; it sees TOVRIN_TEST_CHILD=1, so tests meant only for a child can skip
// themselves elsewhere, and it keeps the parent's HOME and XDG folders (app_test_main.cpp).
//
//   const ChildTestRun run = runTestsInChild("ScanDatesTest.Includes*", {{"TZ", "Pacific/Auckland"}});
//   EXPECT_EQ(run.exitCode, 0) << run.output;
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tovrin::testing {

struct ChildTestRun {
  int exitCode = -1;  // -1 when the child did not finish normally
  QString output;     // standard output and error, interleaved
};

// A variable to set to a value, or to remove (nullopt).
using EnvironmentChange = std::pair<QString, std::optional<QString>>;

inline bool isTestChild() { return qEnvironmentVariableIsSet("TOVRIN_TEST_CHILD"); }

// Runs the tests matching `filter` in a child and waits for it; a child still running after
// two minutes is killed and reported with exit code -1.
inline ChildTestRun runTestsInChild(const QString& filter, const std::vector<EnvironmentChange>& changes) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TOVRIN_TEST_CHILD"), QStringLiteral("1"));
  for (const auto& [name, value] : changes) {
    if (value) {
      environment.insert(name, *value);
    } else {
      environment.remove(name);
    }
  }
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  ChildTestRun run;
  if (!child.waitForFinished(120'000)) {
    child.kill();
    child.waitForFinished();
    run.output = QString::fromLocal8Bit(child.readAll()) + QStringLiteral("\n(the child did not finish)");
    return run;
  }
  run.output = QString::fromLocal8Bit(child.readAll());
  if (child.exitStatus() == QProcess::NormalExit) run.exitCode = child.exitCode();
  return run;
}

}  // namespace tovrin::testing
