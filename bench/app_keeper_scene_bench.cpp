// The welcome scene's frame times: every 60 Hz frame of one run (4111 ms of clock, 3700 ms of
// scene) painted at the largest scene size, 150 px, at device pixel ratio 2 into an image, as
// a high-density screen shows it; and the scene widget itself, playing over a body with room
// for 150 px on the offscreen platform at scale 2, its time stepped frame by frame and each
// frame painted (grabbed) alone. Reports the median, 95th percentile and worst frame in
// milliseconds; the budget on the CI machine is a 95th percentile of 8 ms and a worst frame
// within one 60 Hz frame (16.7 ms). Run a release build: build/bench/app_keeper_scene_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <vector>

#include "support/stepped_animation_driver.h"
#include "theme/motion_preference.h"
#include "widgets/keeper_welcome/keeper_scene_painter.h"
#include "widgets/keeper_welcome/scan_header_logo.h"
#include "widgets/keeper_welcome/scan_welcome.h"
#include "widgets/keeper_welcome/scan_welcome_anchor.h"
#include "widgets/keeper_welcome/scan_welcome_controller.h"

namespace {

constexpr int kSide = 150;
constexpr double kPixelRatio = 2;
constexpr double kClockMs = 4111;
constexpr double kFrameMs = 1000.0 / 60;

// The median, 95th percentile and worst of `frameMs` as the benchmark's counters.
void reportFrames(benchmark::State& state, std::vector<double> frameMs) {
  std::sort(frameMs.begin(), frameMs.end());
  const auto at = [&](double share) {
    return frameMs[std::min(frameMs.size() - 1, std::size_t(share * frameMs.size()))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["worst_ms"] = frameMs.back();
  state.counters["frames"] = double(frameMs.size());
}

void BM_KeeperSceneRunFrames(benchmark::State& state) {
  QImage image(QSize(kSide, kSide) * kPixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kPixelRatio);
  std::vector<double> frameMs;
  for (auto _ : state) {
    for (double clock = 0; clock <= kClockMs + kFrameMs; clock += kFrameMs) {
      const double sceneMs = std::min(clock, kClockMs) / kClockMs * tovrin::app::KeeperScenePainter::kEndMs;
      const auto start = std::chrono::steady_clock::now();
      image.fill(Qt::transparent);
      QPainter painter(&image);
      tovrin::app::KeeperScenePainter(sceneMs).paint(painter, QRectF(0, 0, kSide, kSide));
      painter.end();
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  reportFrames(state, std::move(frameMs));
}
BENCHMARK(BM_KeeperSceneRunFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScanWelcomeWidgetFrames(benchmark::State& state) {
  using namespace tovrin::app;
  MotionPreference::instance().setOverride(true);
  std::vector<double> frameMs;
  for (auto _ : state) {
    tovrin::testing::SteppedAnimationDriver time;
    ScanWelcomeController controller(true);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* title = new QHBoxLayout;
    auto* logo = new ScanHeaderLogo(controller, QStringLiteral("logo"));
    title->addWidget(logo);
    title->addStretch();
    column->addLayout(title);
    auto* body = new QWidget;
    column->addWidget(body, 1);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->addSpacing(kSide + ScanWelcome::kGapAboveAnchor + ScanWelcome::kRoomAboveScene);
    auto* anchor = new ScanWelcomeAnchor;
    bodyColumn->addWidget(anchor);
    bodyColumn->addStretch();
    auto* scene = new ScanWelcome({&controller, logo, anchor, body, QStringLiteral("scene")}, body);
    window.resize(600, 500);
    window.show();
    time.advance(32);
    if (scene->side() != kSide) {
      state.SkipWithError("the scene did not play at 150 px");
      return;
    }
    while (scene->phase() == ScanWelcome::Phase::playing && scene->sceneTimeMs() < KeeperScenePainter::kEndMs) {
      time.advance(tovrin::testing::SteppedAnimationDriver::kFrameMs);
      const auto start = std::chrono::steady_clock::now();
      const QPixmap frame = scene->grab();
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      benchmark::DoNotOptimize(frame.cacheKey());
    }
  }
  state.counters["pixel_ratio"] = qApp->devicePixelRatio();
  reportFrames(state, std::move(frameMs));
}
BENCHMARK(BM_ScanWelcomeWidgetFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");  // a high-density screen: the widget paints at ratio 2
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
