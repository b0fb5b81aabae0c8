// Whether a scan has ever completed, through a real preferences store in a temporary
// XDG_CONFIG_HOME.
#include "services/onboarding/welcome_animation.h"

#include <gtest/gtest.h>

#include <QDir>

#include "services/settings/preferences_store.h"
#include "support/await_task.h"
#include "support/child_test_run.h"
#include "support/preferences_home.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

class WelcomeAnimationTest : public testing::PreferencesTest {};

TEST_F(WelcomeAnimationTest, LoadReadsTheStoredFlag) {
  const struct {
    const char* name;
    std::optional<QByteArray> file;
    bool expected;
  } cases[] = {
      {"nothing stored", std::nullopt, false},
      {"other keys only", R"({"language": "de"})", false},
      {"false", R"({"first_scan_done": false})", false},
      {"true", R"({"first_scan_done": true})", true},
      {"a text", R"({"first_scan_done": "true"})", false},
      {"a number", R"({"first_scan_done": 1})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file) writePreferencesFile(*c.file);
    WelcomeAnimation state;
    EXPECT_FALSE(state.loaded());
    awaitTask(state.load());
    EXPECT_TRUE(state.loaded());
    EXPECT_EQ(state.firstScanDone(), c.expected);
  }
}

TEST_F(WelcomeAnimationTest, OnlyTheFirstMarkFirstScanDoneWrites) {
  WelcomeAnimation state;
  awaitTask(state.load());
  awaitTask(state.markFirstScanDone());
  EXPECT_TRUE(state.firstScanDone());
  {
    PreferencesStore store;
    EXPECT_EQ(store.value(QStringLiteral("first_scan_done")), QVariant(true));
  }

  const ino_t written = preferencesFileInode();
  ASSERT_NE(written, ino_t(0));
  awaitTask(state.markFirstScanDone());
  EXPECT_EQ(preferencesFileInode(), written);
  EXPECT_TRUE(state.firstScanDone());

  // A fresh process (this program again, with this test's preferences) reads it back.
  const testing::ChildTestRun run = testing::runTestsInChild(QStringLiteral("WelcomeAnimationChild.*"), {});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
}

// Runs in the child of the test above.
TEST(WelcomeAnimationChild, ReadsThatTheFirstScanIsDone) {
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in the child of WelcomeAnimationTest";
  WelcomeAnimation& state = WelcomeAnimation::instance();
  awaitTask(state.load());
  EXPECT_TRUE(state.loaded());
  EXPECT_TRUE(state.firstScanDone());
}

TEST_F(WelcomeAnimationTest, AFailedLoadReachesTheCallerAndLeavesTheStateUnloaded) {
  // A folder where the file should be: the store cannot read it (also as root).
  ASSERT_TRUE(QDir().mkpath(preferencesPath()));
  WelcomeAnimation state;
  EXPECT_THROW(awaitTask(state.load()), PreferencesError);
  EXPECT_FALSE(state.loaded());
  EXPECT_FALSE(state.firstScanDone());
}

}  // namespace
}  // namespace tovrin::app
