// Screenshot states of the welcome scene alone: at chosen moments of its run
// ("keeper_scene_<ms>"), and at any moment with "keeper_scene_at" and the scene time in
// milliseconds in TOVRIN_SCENE_MS (default 3700). The scene on the home screen is in
// home_states.cpp.
//
//   TOVRIN_SCENE_MS=1234 build/tools/screenshots/tovrin_screenshots build/screenshots keeper_scene_at
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include "tools/screenshots/screenshot_registry.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"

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

}  // namespace
}  // namespace tovrin::tools
