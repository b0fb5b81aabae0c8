// Screenshot states of the welcome scene: the scene alone at chosen moments of its run
// ("keeper_scene_<ms>"); the scene over a stand-in home screen (title bar with the logo, the
// anchor in the body) at 1200, 2300 and 3700 ms and after the logo has landed
// ("home_welcome_<ms>", "home_welcome_landed"), its time stepped by an animation driver; and
// the scene at any moment with "keeper_scene_at" and the scene time in milliseconds in
// TOVRIN_SCENE_MS (default 3700):
//
//   TOVRIN_SCENE_MS=1234 build/tools/screenshots/tovrin_screenshots build/screenshots keeper_scene_at
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "services/current_localizations.h"
#include "support/stepped_animation_driver.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/catalogue_text.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"
#include "widgets/keeper_welcome/logo_flight.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/keeper_welcome/scan_welcome.h"
#include "widgets/keeper_welcome/scan_welcome_anchor.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"

namespace tovrin::tools {
namespace {

// The scene at one fixed time, filling a centred square of 300 px.
class SceneAtTime : public QWidget {
 public:
  SceneAtTime(double sceneMs, QWidget* parent) : QWidget(parent), sceneMs_(sceneMs) { setFixedSize(300, 300); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    app::KeeperScenePainter(sceneMs_).paint(painter, rect());
  }

 private:
  double sceneMs_;
};

void showSceneAt(ScreenshotShot& shot, double sceneMs) {
  auto* column = new QVBoxLayout(shot.window);
  column->addWidget(new SceneAtTime(sceneMs, shot.window), 0, Qt::AlignCenter);
}

ScreenshotBuilder sceneAt(double sceneMs) {
  return [sceneMs](ScreenshotShot& shot) { showSceneAt(shot, sceneMs); };
}

const ScreenshotRegistration kAtStart(QStringLiteral("keeper_scene_0330"), sceneAt(330));
const ScreenshotRegistration kRingAndBin(QStringLiteral("keeper_scene_1200"), sceneAt(1200));
const ScreenshotRegistration kFlying(QStringLiteral("keeper_scene_1500"), sceneAt(1500));
const ScreenshotRegistration kStacking(QStringLiteral("keeper_scene_2300"), sceneAt(2300));
const ScreenshotRegistration kLogo(QStringLiteral("keeper_scene_3700"), sceneAt(3700));
const ScreenshotRegistration kAnyTime(QStringLiteral("keeper_scene_at"), [](ScreenshotShot& shot) {
  bool given = false;
  const double sceneMs = qEnvironmentVariable("TOVRIN_SCENE_MS").toDouble(&given);
  showSceneAt(shot, given ? sceneMs : app::KeeperScenePainter::kEndMs);
});

// The title bar and body of the home screen, as far as the welcome scene needs them, with the
// scene playing from its start. Returns the scene.
app::ScanWelcome* buildStandInHome(ScreenshotShot& shot) {
  const auto texts = app::currentLocalizations().catalogue();
  // The controller outlives the window's widgets, as the home screen's state does.
  auto* controller = new app::ScanWelcomeController(true);
  QObject::connect(shot.window, &QObject::destroyed, controller, &QObject::deleteLater);
  auto* column = new QVBoxLayout(shot.window);
  auto* title = new QHBoxLayout;
  title->setSpacing(9 - app::ScanHeaderLogo::kPopMargin);
  auto* logo = new app::ScanHeaderLogo(*controller, app::catalogueText(texts->scanScreenReplayWelcomeTooltip("Tovrin")));
  title->addWidget(logo);
  title->addWidget(new QLabel(QStringLiteral("Tovrin™")));
  title->addStretch();
  column->addLayout(title);
  auto* body = new QWidget;
  column->addWidget(body, 1);
  auto* bodyColumn = new QVBoxLayout(body);
  bodyColumn->addSpacing(220);
  auto* anchor = new app::ScanWelcomeAnchor;
  bodyColumn->addWidget(anchor);
  auto* heading = new QLabel(app::catalogueText(texts->scanScreenSelectLibrariesTitle()));
  heading->setAlignment(Qt::AlignCenter);
  bodyColumn->addWidget(heading);
  bodyColumn->addStretch();
  auto* scene = new app::ScanWelcome(
      {controller, logo, anchor, body, app::catalogueText(texts->scanScreenWelcomeAnimationLabel("Tovrin"))}, body);
  shot.window->show();
  return scene;
}

// Plays the stand-in home's scene up to `sceneMs` on a driver that lives as long as the window.
ScreenshotBuilder homeWithSceneAt(double sceneMs) {
  return [sceneMs](ScreenshotShot& shot) {
    auto* time = new testing::SteppedAnimationDriver(shot.window);
    buildStandInHome(shot);
    time->advance(qint64(sceneMs / app::KeeperScenePainter::kEndMs * app::ScanWelcome::kClockMs));
  };
}

const ScreenshotRegistration kHomeRing(QStringLiteral("home_welcome_1200"), homeWithSceneAt(1200));
const ScreenshotRegistration kHomeStack(QStringLiteral("home_welcome_2300"), homeWithSceneAt(2300));
const ScreenshotRegistration kHomeLogo(QStringLiteral("home_welcome_3700"), homeWithSceneAt(3700));
const ScreenshotRegistration kHomeLanded(QStringLiteral("home_welcome_landed"), [](ScreenshotShot& shot) {
  auto* time = new testing::SteppedAnimationDriver(shot.window);
  app::ScanWelcome* scene = buildStandInHome(shot);
  time->advance(100);
  QTest::mouseClick(scene, Qt::LeftButton);
  time->advance(app::ScanWelcome::kWordmarkWaitMs + app::ScanWelcome::kTakeOffWaitMs + app::LogoFlight::kFlightMs +
                app::ScanHeaderLogo::kPopMs + 100);
});

}  // namespace
}  // namespace tovrin::tools
