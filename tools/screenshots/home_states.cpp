// Screenshot states of the home screen on fake services, brought into each state by clicks:
// the first launch (idle), a return with recent folders, the folders card (two folders, one
// lower priority, one in a cloud folder, the recent list open), the tips, the permission
// card, an error, the scanning view in each phase, the cancel dialog, and the welcome scene at
// 1200, 2300 and 3700 ms of its run and after its logo has landed in the title bar (its time
// stepped by an animation driver).
#include <QTest>
#include <QVBoxLayout>

#include "screens/scan_screen/scan_screen.h"
#include "services/onboarding/welcome_animation.h"
#include "shell/navigator.h"
#include "support/await_task.h"
#include "support/fakes/fake_app_services.h"
#include "support/stepped_animation_driver.h"
#include "theme/motion_preference.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"
#include "widgets/keeper_welcome/logo_flight.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/keeper_welcome/scan_welcome.h"

namespace tovrin::tools {
namespace {

using namespace std::chrono_literals;

const QString kSummer = QStringLiteral("/home/alex/Pictures/Summer 2024");
const QString kFamily = QStringLiteral("/home/alex/Pictures/Family");
const QString kDropbox = QStringLiteral("/home/alex/Dropbox/Camera Uploads");
const QString kBackup = QStringLiteral("/media/alex/Backup Drive/Camera Uploads/2019 – 2023 archived phone photos");

// The home screen as the root page of a navigator filling the window, shown. The services
// (and the welcome state) live as long as the window; its pages are gone before they are.
struct Home {
  testing::FakeAppServices* services = nullptr;
  app::ScanScreen* screen = nullptr;
  QWidget* window = nullptr;

  // The shown control `name`: a view rebuilt by the last click may still hold a hidden one of
  // the same name until its deferred deletion.
  QWidget* find(const char* name) const {
    for (QWidget* widget : window->findChildren<QWidget*>(QString::fromLatin1(name))) {
      if (widget->isVisible()) return widget;
    }
    return nullptr;
  }
  void click(QWidget* widget) const {
    if (widget == nullptr) throw std::runtime_error("a control of the home screen is missing");
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
  }
  void click(const char* name) const { click(find(name)); }
  void pick(const QString& folder) const {
    services->desktopFake.chosenFolder = folder;
    click(find("home.addFolder") ? "home.addFolder" : "home.addAnotherFolder");
  }
  // The control `name` in the shown row of `path` in the list named `rows`.
  QWidget* inRow(const char* rows, const QString& path, const char* name) const {
    for (QWidget* row : window->findChildren<QWidget*>(QString::fromLatin1(rows))) {
      if (row->isVisible() && row->property("path").toString() == path) {
        return row->findChild<QWidget*>(QString::fromLatin1(name));
      }
    }
    return nullptr;
  }
  // Lets the scanning view repaint: one frame of the fake clock.
  void frame() const {
    services->clockFake.advance(16ms);
    settle();
  }
  static void settle() {
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }
};

Home showHome(ScreenshotShot& shot, const app::AppSettings& stored = {}, app::WelcomeAnimation* welcome = nullptr) {
  Home home;
  home.window = shot.window;
  home.services = new testing::FakeAppServices;
  home.services->settingsFake.stored = stored;
  testing::FakeAppServices* services = home.services;
  QObject::connect(shot.window, &QObject::destroyed, [services, welcome] {
    delete services;
    delete welcome;
  });
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  home.screen = welcome ? new app::ScanScreen(*services, {}, nullptr, app::DiagnosticsLog::instance(), *welcome)
                        : new app::ScanScreen(*services);
  fill->addWidget(new app::Navigator(home.screen));
  shot.window->show();
  Home::settle();
  return home;
}

app::AppSettings withRecents() {
  app::AppSettings stored;
  stored.recentLibraries = {kSummer, kFamily, kBackup};
  stored.lastScanRoots = {kSummer, kFamily};
  return stored;
}

QString genericError() { return app::catalogueText(app::currentLocalizations().catalogue()->commonErrorGeneric()); }

// A folder scan of two folders, its stream at `phase` with `at` of `total`.
ScreenshotBuilder scanningIn(const char* phase, int64_t at, int64_t total) {
  return [phase, at, total](ScreenshotShot& shot) {
    const Home home = showHome(shot);
    home.click("home.scanFoldersLink");
    home.pick(kSummer);
    home.pick(kFamily);
    home.click("home.scanFolders");
    home.services->clockFake.advance(11s);  // before the tips change: the introduction shows
    home.services->libraryFake.lastScan()->progress(QString::fromLatin1(phase), at, total);
    home.frame();
  };
}

const ScreenshotRegistration kFirstLaunch(QStringLiteral("home_first_launch"),
                                          [](ScreenshotShot& shot) { showHome(shot); });

const ScreenshotRegistration kWithRecents(QStringLiteral("home_recent_folders"),
                                          [](ScreenshotShot& shot) { showHome(shot, withRecents()); });

const ScreenshotRegistration kFolders(QStringLiteral("home_folders"), [](ScreenshotShot& shot) {
  const Home home = showHome(shot, withRecents());
  home.click("home.scanFoldersLink");
  home.pick(kSummer);
  home.pick(kDropbox);
  home.click(home.inRow("home.folderRow", kDropbox, "home.lowerPriority"));
  home.click("home.recentToggle");
});

const ScreenshotRegistration kTips(QStringLiteral("home_tips"),
                                   [](ScreenshotShot& shot) { showHome(shot).click("home.tipsToggle"); });

const ScreenshotRegistration kPermissionCard(QStringLiteral("home_permission_card"), [](ScreenshotShot& shot) {
  const Home home = showHome(shot);
  home.screen->showError(genericError(), true);
  Home::settle();
});

const ScreenshotRegistration kError(QStringLiteral("home_error"), [](ScreenshotShot& shot) {
  const Home home = showHome(shot);
  home.screen->showError(genericError());
  Home::settle();
});

const ScreenshotRegistration kScanning(QStringLiteral("home_scanning_scanning"), scanningIn("scanning", 0, 0));
const ScreenshotRegistration kPreparing(QStringLiteral("home_scanning_preparing"), scanningIn("preparing", 12, 40));
const ScreenshotRegistration kAnalyzingUncounted(QStringLiteral("home_scanning_analyzing_no_total"),
                                                 scanningIn("analyzing", 0, 0));
const ScreenshotRegistration kAnalyzing(QStringLiteral("home_scanning_analyzing"), scanningIn("analyzing", 30, 120));
const ScreenshotRegistration kGrouping(QStringLiteral("home_scanning_grouping"), scanningIn("grouping", 120, 120));

const ScreenshotRegistration kCancelDialog(QStringLiteral("home_cancel_dialog"), [](ScreenshotShot& shot) {
  scanningIn("analyzing", 30, 120)(shot);
  Home{nullptr, nullptr, shot.window}.click("scan.cancel");
});

// The home screen at a first launch with animations on, its welcome scene playing from the
// start on a driver that lives as long as the window. Returns the scene's driver.
testing::SteppedAnimationDriver* showHomeWelcoming(ScreenshotShot& shot) {
  auto* time = new testing::SteppedAnimationDriver(shot.window);
  app::MotionPreference::instance().setOverride(true);
  QObject::connect(shot.window, &QObject::destroyed, [] { app::MotionPreference::instance().setOverride(false); });
  auto* welcome = new app::WelcomeAnimation;
  testing::awaitTask(welcome->load());
  showHome(shot, {}, welcome);
  time->advance(32);
  return time;
}

ScreenshotBuilder homeWithSceneAt(double sceneMs) {
  return [sceneMs](ScreenshotShot& shot) {
    showHomeWelcoming(shot)->advance(qint64(sceneMs / app::KeeperScenePainter::kEndMs * app::ScanWelcome::kClockMs));
  };
}

const ScreenshotRegistration kWelcomeRing(QStringLiteral("home_welcome_1200"), homeWithSceneAt(1200));
const ScreenshotRegistration kWelcomeStack(QStringLiteral("home_welcome_2300"), homeWithSceneAt(2300));
const ScreenshotRegistration kWelcomeLogo(QStringLiteral("home_welcome_3700"), homeWithSceneAt(3700));
const ScreenshotRegistration kWelcomeLanded(QStringLiteral("home_welcome_landed"), [](ScreenshotShot& shot) {
  testing::SteppedAnimationDriver* time = showHomeWelcoming(shot);
  Home{nullptr, nullptr, shot.window}.click("scan.welcome");
  time->advance(app::ScanWelcome::kWordmarkWaitMs + app::ScanWelcome::kTakeOffWaitMs + app::LogoFlight::kFlightMs +
                app::ScanHeaderLogo::kPopMs + 100);
});

}  // namespace
}  // namespace tovrin::tools
