// The welcome scene's frame times: every 60 Hz frame of one run (4111 ms of clock, 3700 ms of
// scene) painted at the largest scene size, 150 px, at device pixel ratio 2 into an image, as
// a high-density screen shows it. Reports the median, 95th percentile and worst frame in
// milliseconds; the budget on the CI machine is a 95th percentile of 8 ms and a worst frame
// within one 60 Hz frame (16.7 ms). Run a release build: build/bench/app_keeper_scene_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

#include "widgets/keeper_welcome/keeper_scene_painter.h"

namespace {

constexpr int kSide = 150;
constexpr double kPixelRatio = 2;
constexpr double kClockMs = 4111;
constexpr double kFrameMs = 1000.0 / 60;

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
  std::sort(frameMs.begin(), frameMs.end());
  const auto at = [&](double share) { return frameMs[std::min(frameMs.size() - 1, std::size_t(share * frameMs.size()))]; };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["worst_ms"] = frameMs.back();
  state.counters["frames"] = double(frameMs.size());
}
BENCHMARK(BM_KeeperSceneRunFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
