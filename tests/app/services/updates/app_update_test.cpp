// The process's update checker and the dialog's texts from the current catalogue.
#include <gtest/gtest.h>

#include "services/updates/app_update.h"

namespace tovrin::app {
namespace {

// Covers what the update service fixes for the whole process: its one checker, the table of
// channels and the dialog's texts. Equal addresses show that repeated calls reach the same object.
// No check is started here, and the idle status holds only if nothing earlier in the process has
// run one on that shared checker.
TEST(AppUpdateTest, ProcessCheckerIsMadeOnceWithTheChannelsName) {
  UpdateChecker& checker = appUpdateChecker();
  EXPECT_EQ(&checker, &appUpdateChecker());
  // The test runs without APP_SANDBOX_CONTAINER_ID: the direct download.
  EXPECT_EQ(checker.channel(), QStringLiteral("directDmg"));
  EXPECT_EQ(checker.status(), UpdateCheckStatus::idle);
}

// A checker sends its channel name in the request, so the spelling matters. The three store
// channels do not check, while the direct download and `other` do.
TEST(AppUpdateTest, ChannelNamesAndWhichChannelsCheck) {
  const struct {
    DistributionChannel channel;
    const char* name;
    bool checks;
  } cases[] = {
      {DistributionChannel::directDmg, "directDmg", true},
      {DistributionChannel::macAppStore, "macAppStore", false},
      {DistributionChannel::appStore, "appStore", false},
      {DistributionChannel::androidPlayStore, "androidPlayStore", false},
      {DistributionChannel::other, "other", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(distributionChannelName(c.channel), QString::fromLatin1(c.name));
    EXPECT_EQ(checksForUpdates(c.channel), c.checks) << c.name;
  }
}

TEST(AppUpdateTest, DialogStringsFromTheCatalogue) {
  const UpdateDialogStrings strings = currentUpdateDialogStrings();
  EXPECT_FALSE(strings.title.isEmpty());
  EXPECT_FALSE(strings.later.isEmpty());
  EXPECT_FALSE(strings.updateNow.isEmpty());
  EXPECT_FALSE(strings.couldNotOpenLink.isEmpty());
  // The wording depends on the catalogue, so just the two inserted values are looked for. The ö
  // shows that a name beyond ASCII comes through intact.
  const QString message = strings.message(QStringLiteral("Tövrin Pro"), QStringLiteral("9.1.0"));
  EXPECT_TRUE(message.contains(QStringLiteral("Tövrin Pro"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("9.1.0"))) << message.toStdString();
}

}  // namespace
}  // namespace tovrin::app
