// One Tovrin per user: this test program plays the running instance (its own SingleInstance
// and main window) and a child run of it plays the later launch, which claims the instance
// in the same folder and ends with what its claim answered. A child that claims and then
// dies without cleaning up stands for a crashed instance.
#include "host/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>

#include "host/main_window.h"
#include "platform/method_channel_registry.h"
#include "support/child_test_run.h"

namespace tovrin::host {
namespace {

using testing::isTestChild;

const char* const kFolderVariable = "TOVRIN_TEST_INSTANCE_FOLDER";
const char* const kPatienceVariable = "TOVRIN_TEST_INSTANCE_PATIENCE_MS";
const char* const kListenVariable = "TOVRIN_TEST_INSTANCE_LISTEN";
// The child's exit code: 10 + the Launch its claim answered.
constexpr int kExitBase = 10;

// The later launch, run only as a child: claims, listens when it was first and asked to, and
// ends at once without cleaning up (which, for a first one, is a crash).
TEST(SingleInstanceChild, Claims) {
  if (!isTestChild()) GTEST_SKIP() << "runs as a child of SingleInstanceTest";
  SingleInstance instance(qEnvironmentVariable(kFolderVariable));
  const auto launch = instance.claim(std::chrono::milliseconds(qEnvironmentVariableIntValue(kPatienceVariable)));
  if (launch == SingleInstance::Launch::first && qEnvironmentVariableIsSet(kListenVariable)) instance.listen();
  std::_Exit(kExitBase + static_cast<int>(launch));
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (isTestChild()) GTEST_SKIP() << "the parent's test";
  }

  // Runs a later launch in a child process while this one keeps serving its events; answers
  // what the child's claim answered, nullopt when it did not end as expected.
  std::optional<SingleInstance::Launch> launchInChild(const QString& folder, int patienceMs, bool listen = false) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOVRIN_TEST_CHILD"), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(kFolderVariable), folder);
    environment.insert(QString::fromLatin1(kPatienceVariable), QString::number(patienceMs));
    if (listen) environment.insert(QString::fromLatin1(kListenVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SingleInstanceChild.*")});
    if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60'000)) {
      child.kill();
      child.waitForFinished();
      return std::nullopt;
    }
    const int code = child.exitCode() - kExitBase;
    if (child.exitStatus() != QProcess::NormalExit || code < 0 || code > 2) return std::nullopt;
    return static_cast<SingleInstance::Launch>(code);
  }

  // A minimised main window that starts no user interface.
  std::unique_ptr<MainWindow> makeWindow() {
    MainWindowServices services;
    services.registry = &registry_;
    services.startApp = [](QWidget&) {};
    auto window = std::make_unique<MainWindow>(nullptr, std::move(services));
    window->showMinimized();
    return window;
  }

  platform::MethodChannelRegistry registry_;
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsOverToTheRunningInstanceWhichRaisesItsWindow) {
  enum class Before { nothing, crashed };
  enum class Running { none, serving, silent };
  const struct {
    const char* name;
    Before before;
    Running running;
    SingleInstance::Launch later;
  } cases[] = {
      {"no instance", Before::nothing, Running::none, SingleInstance::Launch::first},
      {"a running instance", Before::nothing, Running::serving, SingleInstance::Launch::handedOver},
      {"what a crashed instance left", Before::crashed, Running::none, SingleInstance::Launch::first},
      {"an instance started after a crash", Before::crashed, Running::serving, SingleInstance::Launch::handedOver},
      {"an instance that never answers", Before::nothing, Running::silent, SingleInstance::Launch::unanswered},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QTemporaryDir folder;
    if (c.before == Before::crashed) {
      ASSERT_EQ(launchInChild(folder.path(), 1'000, /*listen=*/true), SingleInstance::Launch::first);
      ASSERT_FALSE(QDir(folder.path()).isEmpty()) << "the crashed instance left its lock and socket";
    }
    std::optional<SingleInstance> running;
    std::unique_ptr<MainWindow> window;
    int raises = 0;
    if (c.running != Running::none) {
      running.emplace(folder.path());
      ASSERT_EQ(running->claim(), SingleInstance::Launch::first);
      window = makeWindow();
      QObject::connect(&*running, &SingleInstance::raiseRequested, window.get(), [&] {
        ++raises;
        window->bringToFront();
      });
      if (c.running == Running::serving) {
        ASSERT_TRUE(running->listen());
      }
    }

    EXPECT_EQ(launchInChild(folder.path(), c.running == Running::silent ? 500 : 10'000), c.later);
    EXPECT_EQ(raises, c.later == SingleInstance::Launch::handedOver ? 1 : 0);
    if (c.later == SingleInstance::Launch::handedOver) {
      EXPECT_TRUE(window->isVisible());
      EXPECT_FALSE(window->isMinimized());
    }
  }
}

}  // namespace
}  // namespace tovrin::host
