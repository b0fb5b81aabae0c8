// Screenshot states of the update check: the update dialog with release notes, and the
// badge in a title bar once a newer release is known.
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "services/updates/app_update.h"
#include "support/loopback_http_server.h"
#include "tools/screenshots/screenshot_registry.h"
#include "widgets/update_badge.h"
#include "widgets/update_prompt.h"

namespace tovrin::tools {
namespace {

using app::UpdateChecker;
using app::UpdateCheckStatus;

// A title bar at the top of the window, as the scan screen has one.
QHBoxLayout* addTitleBar(QWidget* window) {
  auto* column = new QVBoxLayout(window);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Tovrin")));
  bar->addStretch();
  column->addLayout(bar);
  column->addStretch();
  return bar;
}

// Brings `checker` to updateAvailable through a real check against a loopback server.
void checkAgainstNewerRelease(UpdateChecker& checker) {
  testing::LoopbackHttpServer server;
  testing::ScriptedResponse response{
      200, R"({"schemaVersion":1,"id":"tovrin","productName":"Tovrin","linux-x64":{"latest":"9.0.0"}})"};
  response.contentType = "application/json";
  server.answer(QStringLiteral("/app/updates/manifest.json"), response);
  checker.setBaseEndpoint(server.url().toString());
  auto checking = checker.check();
  while (checker.status() == UpdateCheckStatus::checking) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

const ScreenshotRegistration kDialogWithNotes(QStringLiteral("update_dialog_notes"), [](ScreenshotShot& shot) {
  addTitleBar(shot.window);
  const app::UpdateRelease release{QStringLiteral("2.1.0"), QStringLiteral("https://example.org/tovrin-2.1.0.tar.xz"),
                                   QStringLiteral("Faster scans of large folders.\nFewer near-duplicates missed.")};
  const auto strings = app::currentUpdateDialogStrings();
  new app::UpdatePromptDialog(shot.window,
                              app::UpdatePromptDialog::messageFor(QStringLiteral("Tovrin"), release, strings), strings);
});

const ScreenshotRegistration kBadge(QStringLiteral("update_badge"), [](ScreenshotShot& shot) {
  QHBoxLayout* bar = addTitleBar(shot.window);
  auto* checker = new UpdateChecker(QStringLiteral("directDmg"), shot.window);
  checkAgainstNewerRelease(*checker);
  const auto strings = app::currentUpdateDialogStrings();
  bar->addWidget(new app::UpdateBadge(*checker, {}, strings.title));
});

}  // namespace
}  // namespace tovrin::tools
