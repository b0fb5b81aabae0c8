// The home screen under a flood of scan progress: 100,000 "analyzing" events arrive over one
// second of the fake clock (100 in each millisecond, the event loop run after each batch, as a
// fast library's posts would arrive). Reports the UI time spent on them (wall clock) and how
// often the scanning view was refreshed and its progress bar painted, against the frames of
// 16 ms that passed. The budget: under 1 s of UI time and at most one repaint per 16 ms.
// Run a release build: build/bench/app_home_progress_bench
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QTest>
#include <chrono>

#include "bench/widget_bench_main.h"
#include "screens/scan_screen/scan_screen.h"
#include "shell/navigator.h"
#include "support/fakes/fake_app_services.h"
#include "support/fakes/hand_driven_scan.h"

namespace {

using namespace std::chrono_literals;
using tovrin::app::Navigator;
using tovrin::app::ScanScreen;
using tovrin::testing::FakeAppServices;

constexpr int kEvents = 100'000;
constexpr int kEventsPerMs = 100;

// Counts the paints and text changes of the widgets it watches.
class RepaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

void runEvents() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

void BM_HomeProgressFlood(benchmark::State& state) {
  double uiMs = 0;
  int paints = 0;
  int statusChanges = 0;
  qint64 frames = 0;
  for (auto _ : state) {
    FakeAppServices services;
    auto* screen = new ScanScreen(services);
    Navigator navigator(screen);
    navigator.resize(1024, 700);
    navigator.show();
    runEvents();
    services.desktopFake.chosenFolder = QStringLiteral("/photos");
    QTest::mouseClick(navigator.findChild<QWidget*>(QStringLiteral("home.scanFoldersLink")), Qt::LeftButton);
    runEvents();
    QTest::mouseClick(navigator.findChild<QWidget*>(QStringLiteral("home.addFolder")), Qt::LeftButton);
    runEvents();
    QTest::mouseClick(navigator.findChild<QWidget*>(QStringLiteral("home.scanFolders")), Qt::LeftButton);
    runEvents();
    const auto scan = services.libraryFake.lastScan();
    if (!scan || !screen->isBusy()) {
      state.SkipWithError("the scan did not start");
      return;
    }
    RepaintCounter counter;
    QWidget* bar = navigator.findChild<QWidget*>(QStringLiteral("scan.progressBar"));
    auto* status = navigator.findChild<QLabel*>(QStringLiteral("scan.status"));
    bar->installEventFilter(&counter);
    QString lastStatus = status->text();

    const auto start = std::chrono::steady_clock::now();
    for (int sent = 0; sent < kEvents;) {
      for (int i = 0; i < kEventsPerMs; ++i, ++sent) scan->progress(QStringLiteral("analyzing"), sent + 1, kEvents);
      services.clockFake.advance(1ms);
      QCoreApplication::processEvents();
      if (status->text() != lastStatus) {
        lastStatus = status->text();
        ++statusChanges;
      }
    }
    uiMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    paints += counter.paints;
    frames += (kEvents / kEventsPerMs) / 16;
    scan->done({});
    runEvents();
  }
  const double runs = double(state.iterations());
  state.counters["events"] = kEvents;
  state.counters["ui_ms"] = uiMs / runs;
  state.counters["frames_16ms"] = double(frames) / runs;
  state.counters["bar_paints"] = paints / runs;
  state.counters["status_refreshes"] = statusChanges / runs;
}
BENCHMARK(BM_HomeProgressFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return tovrin::app::runWidgetBenchmarks(argc, argv); }
