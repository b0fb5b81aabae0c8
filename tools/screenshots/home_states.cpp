// Screenshot states of the home screen on fake services: the first launch, and a return with
// recent folders and the last scan's folders chosen again.
#include <QVBoxLayout>

#include "screens/scan_screen/scan_screen.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"

namespace tovrin::tools {
namespace {

// The home screen as the root page of a navigator filling the window. The services live as
// long as the window; its pages are gone before they are.
void showHome(ScreenshotShot& shot, const app::AppSettings& stored) {
  auto* services = new testing::FakeAppServices;
  services->settingsFake.stored = stored;
  QObject::connect(shot.window, &QObject::destroyed, [services] { delete services; });
  auto* fill = new QVBoxLayout(shot.window);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(new app::Navigator(new app::ScanScreen(*services)));
}

const ScreenshotRegistration kFirstLaunch(QStringLiteral("home_first_launch"),
                                          [](ScreenshotShot& shot) { showHome(shot, app::AppSettings{}); });

const ScreenshotRegistration kWithRecents(QStringLiteral("home_recent_folders"), [](ScreenshotShot& shot) {
  app::AppSettings stored;
  stored.recentLibraries = {QStringLiteral("/home/alex/Pictures/Summer 2024"), QStringLiteral("/home/alex/Pictures/Family"),
                            QStringLiteral("/media/alex/Backup Drive/Camera Uploads/2019 – 2023 archived phone photos")};
  stored.lastScanRoots = {QStringLiteral("/home/alex/Pictures/Summer 2024"), QStringLiteral("/home/alex/Pictures/Family")};
  showHome(shot, stored);
});

}  // namespace
}  // namespace tovrin::tools
