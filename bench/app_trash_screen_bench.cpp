// The trash screen with 10,000 entries over fake services, offscreen: the time from opening
// the screen to the first paint of its rows (the listing and the size reading on a worker
// included), then scrolling a page per step while the thumbnails decode on their workers
// (median, 95th percentile and worst step, each a synchronous repaint), and the longest stall
// of the UI thread over the whole run, seen by a 1-ms timer (budget: 50 ms).
// Run a release build: build/bench/app_trash_screen_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "screens/trash_screen/trash_screen.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"

namespace {

constexpr int kEntries = 10'000;
constexpr int kDistinctPhotos = 40;
constexpr int kScrollSteps = 300;

// kEntries trashed photos: each its own path (a link to one of a few JPEG files), so every
// row's thumbnail is decoded on its own.
std::vector<tovrin::bridge::TrashEntryDto> makeEntries(const QTemporaryDir& folder) {
  for (int photo = 0; photo < kDistinctPhotos; ++photo) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(photo * 9, 160, 200));
    image.save(folder.filePath(QStringLiteral("photo%1.jpg").arg(photo)), "JPEG");
  }
  std::vector<tovrin::bridge::TrashEntryDto> entries;
  entries.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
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

// Records the longest gap between the ticks of a 1-ms timer on the UI thread.
class StallWatch {
 public:
  StallWatch() {
    QObject::connect(&ticks_, &QTimer::timeout, [this] {
      longestMs_ = std::max(longestMs_, sinceLast_.nsecsElapsed() / 1e6);
      sinceLast_.restart();
    });
    sinceLast_.start();
    ticks_.start(1);
  }
  double longestMs() const { return longestMs_; }

 private:
  QTimer ticks_;
  QElapsedTimer sinceLast_;
  double longestMs_ = 0;
};

void runEvents(int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_TrashScreenTenThousandEntries(benchmark::State& state) {
  QTemporaryDir folder;
  const std::vector<tovrin::bridge::TrashEntryDto> entries = makeEntries(folder);
  std::vector<double> firstPaintMs, stepMs, stallMs;
  for (auto _ : state) {
    tovrin::testing::FakeAppServices services;
    services.trashFake.entries = entries;
    StallWatch stalls;
    QElapsedTimer opened;
    opened.start();
    auto* screen = new tovrin::app::TrashScreen(services, {.openPhotosApp = [] { return true; }});
    tovrin::app::Navigator navigator(screen);
    navigator.resize(1024, 700);
    navigator.show();
    while (screen->isLoading() || screen->model().rowCount() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    screen->list()->viewport()->repaint();
    firstPaintMs.push_back(opened.nsecsElapsed() / 1e6);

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
  }
  state.counters["first_paint_ms"] = percentile(firstPaintMs, 0.5);
  state.counters["scroll_median_ms"] = percentile(stepMs, 0.5);
  state.counters["scroll_p95_ms"] = percentile(stepMs, 0.95);
  state.counters["scroll_worst_ms"] = percentile(stepMs, 1.0);
  state.counters["longest_stall_ms"] = percentile(stallMs, 1.0);
}
BENCHMARK(BM_TrashScreenTenThousandEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
