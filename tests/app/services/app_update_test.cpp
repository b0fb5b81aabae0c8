// The process's update checker and the dialog's texts from the current catalogue.
#include <gtest/gtest.h>

#include "services/app_update.h"

namespace tovrin::app {
namespace {

// Checks the update checker shared by the whole process, the names of the distribution channels
// and the texts of the update dialog. Nothing here starts a check, so the checker is still idle
// when it is looked at.
TEST(AppUpdateTest, ProcessCheckerIsMadeOnceWithTheChannelsName) {
  UpdateChecker& checker = appUpdateChecker();
  // Compares addresses, so a second checker with equal contents would fail too.
  EXPECT_EQ(&checker, &appUpdateChecker());
  // The test runs without APP_SANDBOX_CONTAINER_ID: the direct download.
  EXPECT_EQ(checker.channel(), QStringLiteral("directDmg"));
  EXPECT_EQ(checker.status(), UpdateCheckStatus::idle);
}

TEST(AppUpdateTest, ChannelNamesAreTheMembersNames) {
  const std::pair<DistributionChannel, const char*> cases[] = {
      {DistributionChannel::directDmg, "directDmg"},
      {DistributionChannel::macAppStore, "macAppStore"},
      {DistributionChannel::appStore, "appStore"},
      {DistributionChannel::androidPlayStore, "androidPlayStore"},
      {DistributionChannel::other, "other"},
  };
  for (const auto& [channel, name] : cases) EXPECT_EQ(distributionChannelName(channel), QString::fromLatin1(name));
}

TEST(AppUpdateTest, DialogStringsFromTheCatalogue) {
  const UpdateDialogStrings strings = currentUpdateDialogStrings();
  EXPECT_FALSE(strings.title.isEmpty());
  EXPECT_FALSE(strings.later.isEmpty());
  EXPECT_FALSE(strings.updateNow.isEmpty());
  EXPECT_FALSE(strings.couldNotOpenLink.isEmpty());
  // The message is built by a call because it takes the application's name and the version. The
  // name has a letter outside ASCII, so a wrong conversion on the way into the text would show.
  const QString message = strings.message(QStringLiteral("Tövrin Pro"), QStringLiteral("9.1.0"));
  EXPECT_TRUE(message.contains(QStringLiteral("Tövrin Pro"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("9.1.0"))) << message.toStdString();
}

}  // namespace
}  // namespace tovrin::app
