// The review screen on a 50,000-photo summary, offscreen: from pushing the screen to its first
// paint (aim: within 400 ms), and from a click on another tab to that tab's first paint (aim:
// within 50 ms). The summary is built before the clock starts.
//
// Run: build/bench/app_review_screen_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabBar>
#include <cstdio>
#include <cstdlib>

#include "bench/library_bench_main.h"
#include "bench/review_bench_summary.h"
#include "screens/review/review_screen.h"
#include "screens/review/review_tab_bar.h"
#include "screens/review/review_tab_page.h"
#include "screens/review/review_title_bar.h"
#include "shell/navigator.h"
#include "shell/real_app_services.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

// Both benchmarks put a ReviewScreen in a shown navigator, then turn the event loop by hand until
// a PaintWatch on the awaited widget reports a paint. The push benchmark builds a new window for
// each iteration, while the tab benchmark keeps one window and steps through its tabs. A watch
// must exist before the events that paint its target are processed, since it sees only what is
// delivered after its construction.
constexpr int kPhotos = 50'000;
constexpr int kGroups = 20'000;

// Notes when `target` or a widget inside it has been painted.
class PaintWatch final : public QObject {
 public:
  explicit PaintWatch(QWidget* target) : target_(target) { qApp->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Once painted is set, target_ is no longer read, so events processed after the screen is
    // popped cannot reach it through a stale pointer.
    if (event->type() != QEvent::Paint || painted) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    painted = widget != nullptr && (widget == target_ || target_->isAncestorOf(widget));
    // Returning false lets the paint go on to the widget, which has not handled it yet at this
    // point.
    return false;
  }

 private:
  QWidget* target_;
};

// Checks the flag only between processEvents calls, so the noted paint has been handled by then.
// There is no timeout: a target that never paints keeps this looping.
void waitForPaint(const PaintWatch& watch) {
  while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A shown navigator over the application's services.
struct ShownWindow {
  RealAppServices services;
  // Declared after services, so it is destroyed before them.
  Navigator navigator{new QWidget};
  ShownWindow() {
    navigator.resize(1024, 700);
    navigator.show();
    QApplication::processEvents();
  }
};

void BM_PushToFirstPaint(benchmark::State& state) {
  const bridge::ScanSummaryDto summary = largeSummary(kPhotos, kGroups);
  for (auto _ : state) {
    state.PauseTiming();
    ShownWindow window;
    // Copied while the clock is paused and then moved into the screen, so the timed part includes
    // the constructor but not this copy.
    bridge::ScanSummaryDto copy = summary;
    state.ResumeTiming();
    auto* screen = new ReviewScreen(window.services, std::move(copy), AppSettings{}, ReviewScan{});
    const PaintWatch watch(screen);
    detach(window.navigator.push<bool>(screen));
    waitForPaint(watch);
    state.PauseTiming();
    window.navigator.pop();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PushToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TabSwitchToFirstPaint(benchmark::State& state) {
  ShownWindow window;
  auto* screen = new ReviewScreen(window.services, largeSummary(kPhotos, kGroups), AppSettings{}, ReviewScan{});
  detach(window.navigator.push<bool>(screen));
  QApplication::processEvents();
  QTabBar* tabs = screen->titleBar()->tabBar();
  int index = 0;
  for (auto _ : state) {
    // With three tabs the clicks go to 1, 2, 0, 1 and so on, starting away from tab 0.
    index = (index + 1) % tabs->count();
    state.PauseTiming();
    QApplication::processEvents();
    const QPoint at = tabs->tabRect(index).center();
    state.ResumeTiming();
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(tabs, &press);
    QApplication::sendEvent(tabs, &release);
    // sendEvent delivers synchronously, so the selection can be checked at once; a missed click
    // would otherwise time the wrong page.
    if (screen->state().selectedTab() != index) {
      std::fprintf(stderr, "the click on tab %d selected %d\n", index, screen->state().selectedTab());
      std::abort();
    }
    const PaintWatch watch(screen->currentPage());
    waitForPaint(watch);
  }
  if (screen->state().selectedTab() != index) std::abort();
}
BENCHMARK(BM_TabSwitchToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) { return tovrin::app::runLibraryBenchmarks<QApplication>(argc, argv); }
