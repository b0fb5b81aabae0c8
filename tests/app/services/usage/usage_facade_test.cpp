// The static front of the usage statistics, before and after `start`, and a friendly error
// counted by it. One test: the recorder `start` installs stays for the rest of the process.
#include <gtest/gtest.h>

#include <stdexcept>

#include "services/diagnostics/friendly_error.h"
#include "services/usage/usage.h"
#include "usage_fixture.h"

namespace tovrin::testing {
namespace {

using namespace app::usage;

TEST_F(UsageRecorderTest, FacadeDoesNothingBeforeStartThenCountsTheLaunch) {
  Usage::count(UsageCounter::launch);
  Usage::range(UsageBucket::libraryPhotos, 10);
  Usage::scanCompleted({UsageDeviceClass::desktop, 1, 1, 1, {}});
  Usage::appBackgrounded();
  awaitTask(Usage::setEnabled(false));
  awaitTask(Usage::noticeSeen());
  EXPECT_FALSE(Usage::enabled());
  EXPECT_FALSE(Usage::shouldShowNotice());
  EXPECT_EQ(Usage::recorder(), nullptr);
  EXPECT_FALSE(store->text.has_value());

  awaitTask(Usage::start(config()));
  ASSERT_NE(Usage::recorder(), nullptr);
  EXPECT_TRUE(Usage::enabled());
  EXPECT_EQ(Usage::recorder()->state().days.at("2026-11-10").counts.at("launch"), 1);
  Usage::duration(UsageBucket::scanDuration, std::chrono::seconds(90));
  EXPECT_EQ(Usage::recorder()->state().days.at("2026-11-10").buckets.at("scanDuration"), 90'000);
  app::friendlyError(QStringLiteral("test_action"), std::runtime_error("disk full"));
  EXPECT_EQ(Usage::recorder()->state().days.at("2026-11-10").counts.at("uiError"), 1);
  awaitTask(Usage::setEnabled(false));
  EXPECT_FALSE(Usage::enabled());
  EXPECT_EQ(stored().enabled, false);
}

}  // namespace
}  // namespace tovrin::testing
