// The root view's home page: the home screen on the services it is given, which it keeps
// until its pages are gone; a placeholder without services; the settings and about routes.
#include "startup/root_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <optional>

#include "l10n/locale.h"
#include "screens/scan_screen/scan_screen.h"
#include "services/app_locale.h"
#include "startup/placeholder_page.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"

namespace tovrin::app {
namespace {

TEST(RootViewTest, TheHomeIsTheScanScreenOnTheGivenServicesElseAPlaceholder) {
  {
    RootView root(std::make_unique<testing::FakeAppServices>());
    root.resize(1024, 700);
    root.show();
    testing::processPostedEvents();
    auto* home = qobject_cast<ScanScreen*>(root.navigator()->widget(0));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->objectName(), QStringLiteral("home.screen"));
  }  // the screen goes before the services it holds (ASan would see it otherwise)

  RootView bare;
  EXPECT_EQ(bare.navigator()->widget(0)->objectName(), QStringLiteral("placeholder:home"));
}

// A change of language shows at once on the open page and on the page below it, without a
// rebuild by hand; "system" goes back to the system's language (English under the tests).
TEST(RootViewTest, ALanguageChangeRetranslatesTheOpenPagesAtOnce) {
  RootView root(std::make_unique<testing::FakeAppServices>());
  root.resize(1024, 700);
  root.show();
  auto* page =
      new PlaceholderPage(QStringLiteral("test"), [](const AppLocalizations& texts) { return texts.commonAbout(); });
  auto pushed = root.navigator()->push<int>(page);
  testing::processPostedEvents();
  ASSERT_TRUE(root.navigator()->isCurrent(page));
  auto* heading = page->findChild<QLabel*>(QStringLiteral("placeholderHeading"));
  auto* settings = root.findChild<QAbstractButton*>(QStringLiteral("nav.settings"));
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(settings, nullptr);

  const struct {
    std::optional<l10n::Locale> language;
    const char* heading;
    const char* settingsTip;
  } steps[] = {{l10n::parseLocale("en"), "About", "Settings"},
               {l10n::parseLocale("de"), "Über", "Einstellungen"},
               {std::nullopt, "About", "Settings"}};
  for (const auto& step : steps) {
    appLocale().setValue(step.language);
    EXPECT_EQ(heading->text(), QString::fromUtf8(step.heading));
    EXPECT_EQ(settings->toolTip(), QString::fromUtf8(step.settingsTip));
  }
}

TEST(RootViewTest, TheNamedRoutesOpenTheSettingsAndTheAboutScreens) {
  RootView root(std::make_unique<testing::FakeAppServices>());
  root.resize(1024, 700);
  root.show();
  for (const auto& [route, page] : {std::pair{"/settings", "settings.screen"}, std::pair{"/about", "about.screen"}}) {
    auto pushing = root.navigator()->pushNamed(QString::fromLatin1(route));
    testing::processPostedEvents();
    EXPECT_EQ(root.navigator()->topPage()->objectName(), QString::fromLatin1(page));
    root.navigator()->pop();
    testing::processPostedEvents();
  }
}

}  // namespace
}  // namespace tovrin::app
