// The program itself: build/host/Tovrin on the offscreen platform under a temporary home
// reaches "startup_complete"; killed, it leaves its breadcrumb (and its instance lock and
// socket), and the next launch starts all the same and reports the unclean session; SIGTERM
// ends that launch cleanly. A launch while one runs hands over to it and exits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

class TovrinProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home_.isValid()); }
  ~TovrinProcessTest() override {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  void launch() {
    startIn(process_);
    ASSERT_TRUE(process_.waitForStarted());
  }
  // Starts the program in `process` under the test's home, with a runtime folder of its own.
  void startIn(QProcess& process) const {
    const QString runtime = home_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString nowhere = QStringLiteral("http://127.0.0.1:9");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("TOVRIN_UPDATE_ENDPOINT"), nowhere);
    environment.insert(QStringLiteral("TOVRIN_USAGE_ENDPOINT"), nowhere);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(TOVRIN_EXECUTABLE), {});
  }
  QString logText() const {
    QFile file(home_.filePath(QStringLiteral("data/QuorvelWorks/Tovrin/logs/tovrin.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // Waits until the log holds `count` lines of `event`.
  bool waitForEvents(const QString& event, int count) const {
    const QString quoted = QStringLiteral("\"ev\":\"%1\"").arg(event);
    return QTest::qWaitFor([&] { return logText().count(quoted) >= count; }, 60'000);
  }
  bool breadcrumbExists() const {
    return QFile::exists(home_.filePath(QStringLiteral("data/QuorvelWorks/Tovrin/logs/session.json")));
  }

  QTemporaryDir home_;
  QProcess process_;
};

TEST_F(TovrinProcessTest, AKilledRunIsReportedByTheNextAndATerminatedOneEndsCleanly) {
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_TRUE(waitForEvents(QStringLiteral("startup_complete"), 1)) << logText().toStdString();
  EXPECT_FALSE(logText().contains(QStringLiteral("previous_session_unclean")));
  ASSERT_TRUE(waitForEvents(QStringLiteral("trash_purge"), 1)) << logText().toStdString();
  process_.kill();
  ASSERT_TRUE(process_.waitForFinished());
  EXPECT_TRUE(breadcrumbExists());

  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_TRUE(waitForEvents(QStringLiteral("startup_complete"), 2)) << logText().toStdString();
  EXPECT_EQ(logText().count(QStringLiteral("\"ev\":\"previous_session_unclean\"")), 1);
  // The first purge ends after the window is up, and with it the watching of signals.
  ASSERT_TRUE(waitForEvents(QStringLiteral("trash_purge"), 2)) << logText().toStdString();
  ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
  ASSERT_TRUE(process_.waitForFinished(60'000));
  EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
  EXPECT_TRUE(logText().contains(QStringLiteral("\"ev\":\"session_end\"")));
  EXPECT_FALSE(breadcrumbExists());
}

TEST_F(TovrinProcessTest, ASecondLaunchHandsOverToTheFirstAndExits) {
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_TRUE(waitForEvents(QStringLiteral("startup_complete"), 1)) << logText().toStdString();

  for (int launches = 1; launches <= 2; ++launches) {
    QProcess second;
    startIn(second);
    ASSERT_TRUE(second.waitForFinished(60'000)) << "launch " << launches << " did not exit";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(waitForEvents(QStringLiteral("second_launch"), launches)) << logText().toStdString();
  }
  EXPECT_EQ(process_.state(), QProcess::Running);
  EXPECT_EQ(logText().count(QStringLiteral("\"ev\":\"session_start\"")), 1) << "the later launches started nothing";
}

}  // namespace
