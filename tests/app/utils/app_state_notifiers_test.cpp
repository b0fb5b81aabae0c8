// The process-wide theme mode and chosen language, and the application-support folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "theme/app_theme_mode.h"
#include "utils/app_locale.h"

namespace tovrin::app {
namespace {

TEST(AppThemeModeTest, StartsAtSystemAndSignalsOnlyChanges) {
  ValueNotifier<ThemeMode>& mode = appThemeMode();
  // Holds only if earlier tests in the process put the mode back to system; the last step below
  // does the same for those that follow.
  EXPECT_EQ(mode.value(), ThemeMode::system);
  QSignalSpy changes(&mode, &ValueNotifierSignals::changed);
  // signalsAfter is a running total, not a count per step: the second dark leaves it at 1, and
  // light then brings it to 2.
  const struct {
    ThemeMode set;
    int signalsAfter;
  } steps[] = {{ThemeMode::system, 0},
               {ThemeMode::dark, 1},
               {ThemeMode::dark, 1},
               {ThemeMode::light, 2},
               {ThemeMode::system, 3}};
  for (const auto& step : steps) {
    mode.setValue(step.set);
    EXPECT_EQ(mode.value(), step.set);
    EXPECT_EQ(changes.count(), step.signalsAfter);
  }
}

TEST(AppLocaleTest, StartsAtNoneAndSignalsOnlyChanges) {
  auto& locale = appLocale();
  EXPECT_EQ(locale.value(), std::nullopt);
  QSignalSpy changes(&locale, &ValueNotifierSignals::changed);
  // The two locales differ only in region, so the step from one to the other counts as a change
  // only if the comparison looks at the region too.
  const l10n::Locale brazil{"pt", "", "BR"};
  const l10n::Locale portugal{"pt", "", "PT"};
  const struct {
    std::optional<l10n::Locale> set;
    int signalsAfter;
  } steps[] = {{std::nullopt, 0}, {brazil, 1}, {brazil, 1}, {portugal, 2}, {std::nullopt, 3}};
  for (const auto& step : steps) {
    locale.setValue(step.set);
    EXPECT_EQ(locale.value(), step.set);
    EXPECT_EQ(changes.count(), step.signalsAfter);
  }
}

TEST(AppSupportRootTest, UnsetUntilInitThenFixedForTheProcess) {
  EXPECT_EQ(AppSupportRoot::path(), std::nullopt);

  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  // The environment belongs to the whole process, so the old value is kept to be put back before
  // the second init.
  const QByteArray previousData = qgetenv("XDG_DATA_HOME");
  // Must be set before init(), which is expected to place the folder under it.
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  testing::awaitTask(AppSupportRoot::init());
  EXPECT_EQ(AppSupportRoot::path(), data.path() + QStringLiteral("/QuorvelWorks/Tovrin"));

  // A second init keeps the folder of the first.
  qputenv("XDG_DATA_HOME", previousData);
  // The variable no longer names the temporary folder, so an init that worked the path out again
  // would give a different one.
  testing::awaitTask(AppSupportRoot::init());
  EXPECT_EQ(AppSupportRoot::path(), data.path() + QStringLiteral("/QuorvelWorks/Tovrin"));

  // The temporary folder is deleted when the test ends, so the stored path must not outlive it.
  AppSupportRoot::setForTesting(std::nullopt);
  EXPECT_EQ(AppSupportRoot::path(), std::nullopt);
}

TEST(AppSupportRootTest, IsTheApplicationDataLocationOfTheApplicationsNames) {
  const QString organisation = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  QCoreApplication::setOrganizationName(QStringLiteral("QuorvelWorks"));
  QCoreApplication::setApplicationName(QStringLiteral("Tovrin"));
  // Worked out while the names are in place. They are process-wide and are restored before
  // platformFolder() is called, so its answer must not depend on the names the test program itself
  // runs under.
  const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QCoreApplication::setOrganizationName(organisation);
  QCoreApplication::setApplicationName(application);

  EXPECT_EQ(AppSupportRoot::platformFolder(), expected);
  // Not the analysis library's data folder.
  EXPECT_NE(AppSupportRoot::platformFolder(),
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tovrin/Tovrin"));
}

}  // namespace
}  // namespace tovrin::app
