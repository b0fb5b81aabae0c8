// The root view's home page: the home screen on the services it is given, which it keeps
// until its pages are gone; a placeholder without services; the settings and about routes;
// the trash screen behind the home's trash button; the diagnostics offer after an unclean
// shutdown, made once.
#include "startup/root_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "l10n/locale.h"
#include "platform/simulated_photo_library.h"
#include "screens/scan_screen/scan_screen.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/ui_wait.h"
#include "utils/app_locale.h"
#include "widgets/placeholder_page.h"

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

// The trash screen the home's trash button opens has its "Open Photos" filled: it opens the
// photo library's recently deleted photos.
TEST(RootViewTest, TheTrashButtonsScreenOpensThePhotoLibrarysRecentlyDeleted) {
  QTemporaryDir library;
  const QByteArray variable(platform::SimulatedPhotoLibrary::kFolderVariable);
  const QByteArray previous = qgetenv(variable.constData());
  qputenv(variable.constData(), QFile::encodeName(library.path()));
  const auto restoreVariable = qScopeGuard([&] {
    if (previous.isNull())
      qunsetenv(variable.constData());
    else
      qputenv(variable.constData(), previous);
  });
  auto services = std::make_unique<testing::FakeAppServices>();
  const testing::FakeDesktop& desktop = services->desktopFake;
  RootView root(std::move(services));
  root.resize(1024, 700);
  root.show();
  testing::processPostedEvents();
  auto* trashButton = root.findChild<QAbstractButton*>(QStringLiteral("nav.trash"));
  ASSERT_NE(trashButton, nullptr);
  QTest::mouseClick(trashButton, Qt::LeftButton);
  testing::waitUntil([&] { return root.navigator()->topPage()->objectName() == QStringLiteral("trash.screen"); });
  auto* openPhotos = root.navigator()->topPage()->findChild<QAbstractButton*>(QStringLiteral("trash.openPhotos"));
  ASSERT_NE(openPhotos, nullptr);
  testing::waitUntil([&] { return openPhotos->isVisible(); });
  QTest::mouseClick(openPhotos, Qt::LeftButton);
  const QString recentlyDeleted =
      QDir(library.path()).filePath(QString::fromLatin1(platform::SimulatedPhotoLibrary::kRecentlyDeletedFolder));
  EXPECT_EQ(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(recentlyDeleted)});
}

// After an unclean shutdown the home screen offers the report once; the record is cleared
// whatever the answer, and coming back to the home screen offers nothing more.
TEST(RootViewTest, TheHomeOffersTheReportOnceAfterAnUncleanShutdown) {
  for (const bool send : {false, true}) {
    SCOPED_TRACE(send);
    auto services = std::make_unique<testing::FakeAppServices>();
    testing::FakeAppServices& fakes = *services;
    fakes.diagnosticsFake.previousRun = LogFields{{QStringLiteral("phase"), QStringLiteral("scanning")}};
    RootView root(std::move(services));
    root.resize(1024, 700);
    root.show();
    auto shownDialogs = [&root] {
      int shown = 0;
      for (QWidget* dialog : root.findChildren<QWidget*>(QStringLiteral("diagnosticsPrompt.dialog"))) {
        shown += dialog->isVisible() ? 1 : 0;
      }
      return shown;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownDialogs() == 1; }, 5000));
    auto* answer = root.findChild<QAbstractButton*>(send ? QStringLiteral("diagnosticsPrompt.send")
                                                         : QStringLiteral("diagnosticsPrompt.later"));
    ASSERT_NE(answer, nullptr);
    QTest::mouseClick(answer, Qt::LeftButton);
    testing::processPostedEvents();
    EXPECT_EQ(fakes.diagnosticsFake.previousUncleanRun(), std::nullopt);
    EXPECT_EQ(fakes.desktopFake.shared.size(), send ? 1 : 0);

    auto pushing = root.navigator()->pushNamed(QStringLiteral("/settings"));
    testing::processPostedEvents();
    root.navigator()->pop();
    testing::processPostedEvents();
    EXPECT_EQ(shownDialogs(), 0);
  }
}

}  // namespace
}  // namespace tovrin::app
