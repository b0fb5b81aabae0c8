// The trash screen with 10,000 entries over fake services, offscreen: the time from opening
// the screen to the first paint of its rows (the listing and the size reading on a worker
// included), then scrolling a page per step while the thumbnails decode on their workers
// (median, 95th percentile and worst step, each a synchronous repaint), and the longest stall
// of the UI thread over the whole run, seen by a 1-ms timer (budget: 50 ms). The first paint
// and the stall are given in wall time and in the UI thread's own CPU time, which a loaded
// machine does not stretch. Before the runs, a small trash is shown once, so the fonts and
// icons are in use as they are when the application opens its trash.
// Run a release build: build/bench/app_trash_screen_bench
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "bench/thread_cpu_time.h"
#include "bench/widget_bench_main.h"
#include "screens/trash_screen/trash_screen.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"

namespace {

constexpr int kEntries = 10'000;
constexpr int kDistinctPhotos = 40;
constexpr int kScrollSteps = 300;

// `count` trashed photos: each its own path (a link to one of a few JPEG files), so every
// row's thumbnail is decoded on its own.
std::vector<tovrin::bridge::TrashEntryDto> makeEntries(const QTemporaryDir& folder, int count) {
  for (int photo = 0; photo < kDistinctPhotos; ++photo) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(photo * 9, 160, 200));
    image.save(folder.filePath(QStringLiteral("photo%1.jpg").arg(photo)), "JPEG");
  }
  std::vector<tovrin::bridge::TrashEntryDto> entries;
  entries.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString stored = folder.filePath(QStringLiteral("entry%1.jpg").arg(i));
    QFile::link(folder.filePath(QStringLiteral("photo%1.jpg").arg(i % kDistinctPhotos)), stored);
    tovrin::bridge::TrashEntryDto entry;
    entry.id = QString::number(i).toStdString();
    entry.originalPath = "/home/kim/Pictures/IMG_" + std::to_string(i) + ".jpg";
    entry.trashedPath = stored.toStdString();
    entry.trashedAtUnix = 1'709'798'700 + i;
    entry.inSystemTrash = i % 7 == 0;
    entries.push_back(entry);
  }
  return entries;
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))];
}

double threadCpuMs() { return double(tovrin::bench::threadCpuNs()) / 1e6; }

// Records the longest gap between the ticks of a 1-ms timer on the UI thread, in wall time
// and in the UI thread's CPU time spent within a gap.
class StallWatch {
 public:
  StallWatch() {
    QObject::connect(&ticks_, &QTimer::timeout, [this] {
      const double cpuMs = threadCpuMs();
      longestMs_ = std::max(longestMs_, sinceLast_.nsecsElapsed() / 1e6);
      longestCpuMs_ = std::max(longestCpuMs_, cpuMs - lastCpuMs_);
      sinceLast_.restart();
      lastCpuMs_ = cpuMs;
    });
    sinceLast_.start();
    ticks_.start(1);
  }
  double longestMs() const { return longestMs_; }
  double longestCpuMs() const { return longestCpuMs_; }

 private:
  QTimer ticks_;
  QElapsedTimer sinceLast_;
  double lastCpuMs_ = threadCpuMs();
  double longestMs_ = 0;
  double longestCpuMs_ = 0;
};

void runEvents(int ms) {
  QTimer wakes;
  wakes.start(1);
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The trash screen over `services` in a shown navigator, once its rows are listed.
class ShownTrash {
 public:
  explicit ShownTrash(tovrin::testing::FakeAppServices& services)
      : screen_(new tovrin::app::TrashScreen(services, {.openPhotosApp = [] { return true; }})), navigator_(screen_) {
    navigator_.resize(1024, 700);
    navigator_.show();
    QTimer wakes;  // the event loop sleeps between events: its thread's CPU time is its work
    wakes.start(1);
    while (screen_->isLoading() || screen_->model().rowCount() == 0) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  tovrin::app::TrashScreen* screen() const { return screen_; }

 private:
  tovrin::app::TrashScreen* screen_;
  tovrin::app::Navigator navigator_;
};

void BM_TrashScreenTenThousandEntries(benchmark::State& state) {
  QTemporaryDir folder;
  {
    tovrin::testing::FakeAppServices services;
    services.trashFake.entries = makeEntries(folder, 3);
    ShownTrash warmUp(services);
    warmUp.screen()->list()->viewport()->repaint();
    runEvents(100);
  }
  const std::vector<tovrin::bridge::TrashEntryDto> entries = makeEntries(folder, kEntries);
  std::vector<double> firstPaintMs, firstPaintCpuMs, stepMs, stallMs, stallCpuMs;
  for (auto _ : state) {
    tovrin::testing::FakeAppServices services;
    services.trashFake.entries = entries;
    StallWatch stalls;
    QElapsedTimer opened;
    opened.start();
    const double openedCpuMs = threadCpuMs();
    ShownTrash shown(services);
    tovrin::app::TrashScreen* screen = shown.screen();
    screen->list()->viewport()->repaint();
    firstPaintMs.push_back(opened.nsecsElapsed() / 1e6);
    firstPaintCpuMs.push_back(threadCpuMs() - openedCpuMs);

    QScrollBar* bar = screen->list()->verticalScrollBar();
    for (int step = 0; step < kScrollSteps; ++step) {
      QElapsedTimer painted;
      painted.start();
      bar->setValue(bar->value() + screen->list()->viewport()->height());
      screen->list()->viewport()->repaint();
      stepMs.push_back(painted.nsecsElapsed() / 1e6);
      runEvents(16);  // one frame for the decodes that finished to land
    }
    runEvents(200);
    stallMs.push_back(stalls.longestMs());
    stallCpuMs.push_back(stalls.longestCpuMs());
  }
  state.counters["first_paint_ms"] = percentile(firstPaintMs, 0.5);
  state.counters["first_paint_cpu_ms"] = percentile(firstPaintCpuMs, 0.5);
  state.counters["scroll_median_ms"] = percentile(stepMs, 0.5);
  state.counters["scroll_p95_ms"] = percentile(stepMs, 0.95);
  state.counters["scroll_worst_ms"] = percentile(stepMs, 1.0);
  state.counters["longest_stall_ms"] = percentile(stallMs, 1.0);
  state.counters["longest_stall_cpu_ms"] = percentile(stallCpuMs, 1.0);
}
BENCHMARK(BM_TrashScreenTenThousandEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tovrin::app::runWidgetBenchmarks(argc, argv); }
