// The review's tab views on large tabs, offscreen, as whole runs:
//   - first paint of a flat tab of 50,000 photos and of a grouped tab of 20,000 groups after
//     the view is made on the state (aim: within 250 ms);
//   - scrolling a flat tab and a grouped tab end to end by wheel events while their thumbnails
//     load: the longest stall of the UI thread (aim: under 16 ms), decodes on the UI thread
//     (must be none) and the decoded images held (must stay within the cache's bound);
//   - a mark and a selection shown: from the change to the repainted viewport (aim: within a
//     16-ms frame).
// Each step reports its wall time and the UI thread's CPU time: on a loaded machine the wall
// time includes waiting for a core.
// The thumbnails are 64 drawn JPEGs behind 50,000 symbolic links, so every tile has a path of
// its own. Exits non-zero when a must fails.
//
// Run: build/bench/app_review_grid_bench [paint] [scroll] [mark] [--steps=N]   (all three phases
// without one; --steps=N stops each scroll after N wheel steps, for a short run under a profiler)
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "screens/review/flat_grid_view.h"
#include "screens/review/grouped_grid_view.h"
#include "screens/review/review_state.h"
#include "support/fakes/fake_app_services.h"
#include "support/ui_harness.h"
#include "thread_cpu_time.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_decoding.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::app {
namespace {

constexpr int kFlatPhotos = 50'000;
constexpr int kGroups = 20'000;
constexpr int kDrawnThumbnails = 64;

class SilentPrompts final : public ReviewPrompts {
 public:
  void showMessage(const QString&, const QString&) override {}
  void showUndoMessage(const QString&, std::function<void()>) override {}
  QCoro::Task<std::optional<AcceptAllScope>> chooseAcceptAllScope(AcceptAllOffer) override { co_return std::nullopt; }
};

bridge::PhotoDto benchPhoto(std::int64_t id, const QString& thumbnail) {
  bridge::PhotoDto photo;
  photo.id = id;
  photo.path = "/home/user/Pictures/2024/IMG_" + std::to_string(100'000 + id) + ".jpg";
  photo.fileSize = 3'000'000 + (id * 7919) % 1'000'000;
  photo.blurVariance = 500.0;
  photo.timestampUnix = 1'700'000'000 + id * 60;
  photo.isKeeper = id % 3 == 0;
  photo.thumbnailPath = thumbnail.toStdString();
  return photo;
}

// 64 drawn thumbnails and one link per photo to one of them.
QStringList makeThumbnails(const QTemporaryDir& folder, int count) {
  QStringList drawn;
  for (int i = 0; i < kDrawnThumbnails; ++i) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(i * 5 % 360, 120, 200));
    QPainter(&image).fillRect(0, 200, 400, 100, QColor::fromHsv((i * 5 + 90) % 360, 160, 120));
    drawn.append(folder.filePath(QStringLiteral("drawn_%1.jpg").arg(i)));
    image.save(drawn.last(), "JPG", 85);
  }
  QStringList links;
  for (int i = 0; i < count; ++i) {
    links.append(folder.filePath(QStringLiteral("thumb_%1.jpg").arg(i)));
    QFile::link(drawn[i % kDrawnThumbnails], links.last());
  }
  return links;
}

struct Review {
  testing::FakeAppServices services;
  SilentPrompts prompts;
  std::unique_ptr<ReviewState> state;
  explicit Review(bridge::ScanSummaryDto summary)
      : state(std::make_unique<ReviewState>(std::move(summary), AppSettings{}, ReviewScan{},
                                            ReviewServices::of(services), &prompts)) {}
};

// The longest gap between turns of the event loop while `work` runs: by wall time (with the
// UI thread's CPU time within it) and by the UI thread's CPU time alone.
struct Stall {
  bench::Spent longestWall;
  double longestCpuMs = 0;
};

template <typename Work>
Stall longestStall(Work&& work) {
  Stall stall;
  bench::StepTimer gap;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const bench::Spent spent = gap.spent();
    gap.restart();
    if (spent.wallMs > stall.longestWall.wallMs) stall.longestWall = spent;
    stall.longestCpuMs = std::max(stall.longestCpuMs, spent.cpuMs);
  });
  gap.restart();
  ticker.start();
  work();
  ticker.stop();
  return stall;
}

void report(const char* what, const bench::Spent& spent, double aimMs) {
  std::printf("%s: %.1f ms wall, %.1f ms UI-thread CPU (aim %.0f)\n", what, spent.wallMs, spent.cpuMs, aimMs);
}

template <typename View>
bench::Spent firstPaint(ReviewState& state, ReviewTabKind kind) {
  return bench::measure([&] {
    View view(state, kind);
    view.resize(1280, 800);
    view.show();
    view.viewport()->repaint();
  });
}

// Paints at once what the view asked to repaint (as the next frame would).
void paintPending(ReviewGridView& view) { QCoreApplication::sendPostedEvents(view.window(), QEvent::UpdateRequest); }

// Scrolls `view` from the top to the bottom by wheel events, one per frame, each followed by
// the rest of a frame for the loader's results and the ticker. Answers whether the musts held.
bool scrollEndToEnd(ReviewGridView& view, const char* what, int maxSteps) {
  view.resize(1280, 800);
  view.show();
  QApplication::processEvents();
  const int decodesBefore = decodesOnUiThread();
  int steps = 0;
  bench::Spent worstStep;
  int worstAt = 0;
  std::vector<double> stepCpuMs;
  const Stall stall = longestStall([&] {
    while (view.scrollOffset() < view.verticalScrollBar()->maximum() && steps < maxSteps) {
      const QPoint at = view.viewport()->rect().center();
      QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, {0, -360}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      const bench::Spent step = bench::measure([&] {
        QCoreApplication::sendEvent(view.viewport(), &wheel);
        paintPending(view);
      });
      stepCpuMs.push_back(step.cpuMs);
      if (step.wallMs > worstStep.wallMs) {
        worstStep = step;
        worstAt = steps;
      }
      QElapsedTimer rest;
      rest.start();
      do {
        QApplication::processEvents(QEventLoop::AllEvents, 4);
      } while (rest.elapsed() < 4);
      ++steps;
    }
  });
  const int uiDecodes = decodesOnUiThread() - decodesBefore;
  const qint64 held = ImageLoader::instance().cache().heldBytes();
  std::printf(
      "scroll %s end to end, %d wheel steps: longest stall %.1f ms wall (%.1f ms UI-thread CPU), "
      "most UI-thread CPU between two turns %.1f ms (aim 16)\n",
      what, steps, stall.longestWall.wallMs, stall.longestWall.cpuMs, stall.longestCpuMs);
  std::printf("  slowest step %.1f ms wall, %.1f ms CPU (step %d)\n", worstStep.wallMs, worstStep.cpuMs, worstAt);
  std::sort(stepCpuMs.begin(), stepCpuMs.end());
  const auto percentile = [&](double p) { return stepCpuMs[std::size_t(p * double(stepCpuMs.size() - 1))]; };
  const auto over = std::count_if(stepCpuMs.begin(), stepCpuMs.end(), [](double ms) { return ms > 16; });
  std::printf("  UI-thread CPU per step: median %.2f ms, 99th percentile %.2f ms, over 16 ms: %lld of %zu\n",
              percentile(0.5), percentile(0.99), static_cast<long long>(over), stepCpuMs.size());
  std::printf("  decodes on the UI thread: %d (must be 0)\n", uiDecodes);
  std::printf("  decoded images held: %.1f MiB of %.1f MiB\n", double(held) / (1 << 20),
              double(ImageLoader::instance().cache().capBytes()) / (1 << 20));
  return uiDecodes == 0 && held <= ImageLoader::instance().cache().capBytes();
}

// From a change of the state to the repainted viewport: the view's answer to the change
// (queued), then the paint of what it asked to repaint.
template <typename Change>
bench::Spent shown(ReviewGridView& view, Change&& change) {
  return bench::measure([&] {
    change();
    QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    paintPending(view);
  });
}

// A first selection (every card shows its checkbox), a second photo selected, and a third
// photo marked keep, each from the change to the painted frame.
void marksShown(ReviewGridView& view, ReviewState& state, const std::vector<bridge::PhotoDto>& photos,
                const char* what) {
  view.resize(1280, 800);
  view.show();
  view.setScrollOffset(0);
  QApplication::processEvents();
  view.viewport()->repaint();
  const std::string first = std::string("a first selection shown, ") + what;
  report(first.c_str(), shown(view, [&] { state.toggleSelected(photos[0], true); }), 16);
  const std::string second = std::string("a second selection shown, ") + what;
  report(second.c_str(), shown(view, [&] { state.toggleSelected(photos[1], true); }), 16);
  const std::string mark = std::string("a mark shown, ") + what;
  report(mark.c_str(), shown(view, [&] { detach(state.performAction(photos[2], PhotoAction::keep)); }), 16);
  state.clearSelection();
}

bool wants(const QStringList& phases, const char* phase) {
  return phases.isEmpty() || phases.contains(QLatin1String(phase));
}

int run(QStringList phases) {
  int maxSteps = std::numeric_limits<int>::max();
  for (const QString& argument : phases) {
    if (argument.startsWith(QLatin1String("--steps="))) maxSteps = argument.mid(8).toInt();
  }
  phases.removeIf([](const QString& argument) { return argument.startsWith(QLatin1String("--")); });
  QTemporaryDir folder;
  const QStringList thumbnails = makeThumbnails(folder, kFlatPhotos);
  bool ok = true;

  bridge::ScanSummaryDto flat;
  for (int i = 0; i < kFlatPhotos; ++i) flat.ungrouped.push_back(benchPhoto(i + 1, thumbnails[i]));
  Review flatReview(flat);

  bridge::ScanSummaryDto grouped;
  std::int64_t id = 1'000'000;
  for (int g = 0; g < kGroups; ++g) {
    bridge::GroupDto group;
    group.id = g + 1;
    group.kind = "similar";
    for (int m = 0; m < 2 + g % 2; ++m, ++id) group.photos.push_back(benchPhoto(id, thumbnails[int(id % kFlatPhotos)]));
    grouped.groups.push_back(std::move(group));
  }
  Review groupedReview(grouped);

  if (wants(phases, "paint")) {
    const auto flatPaint = firstPaint<FlatGridView>(*flatReview.state, ReviewTabKind::everythingElse);
    const auto groupedPaint = firstPaint<GroupedGridView>(*groupedReview.state, ReviewTabKind::similar);
    report("first paint, flat tab of 50,000 photos", flatPaint, 250);
    report("first paint, grouped tab of 20,000 groups", groupedPaint, 250);
  }
  if (wants(phases, "scroll")) {
    FlatGridView flatView(*flatReview.state, ReviewTabKind::everythingElse);
    ok = scrollEndToEnd(flatView, "flat tab", maxSteps) && ok;
    flatView.hide();
    ImageLoader::instance().cache().clear();
    GroupedGridView groupedView(*groupedReview.state, ReviewTabKind::similar);
    ok = scrollEndToEnd(groupedView, "grouped tab", maxSteps) && ok;
  }
  if (wants(phases, "mark")) {
    FlatGridView flatView(*flatReview.state, ReviewTabKind::everythingElse);
    const auto& flatPhotos = flatView.photos();
    marksShown(flatView, *flatReview.state, {flatPhotos[3], flatPhotos[4], flatPhotos[5]}, "flat tab");
    flatView.hide();
    GroupedGridView groupedView(*groupedReview.state, ReviewTabKind::similar);
    const auto& groups = groupedView.groups();
    marksShown(groupedView, *groupedReview.state, {groups[1].photos[0], groups[1].photos[1], groups[2].photos[0]},
               "grouped tab");
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) {
  tovrin::testing::prepareUiEnvironment();
  QApplication application(argc, argv);
  tovrin::testing::settleUiApplication();
  return tovrin::app::run(QApplication::arguments().mid(1));
}
