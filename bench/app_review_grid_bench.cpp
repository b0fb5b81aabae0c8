// The review's tab views on large tabs, offscreen, as whole runs:
//   - first paint of a flat tab of 50,000 photos and of a grouped tab of 20,000 groups after
//     the view is made on the state (aim: within 250 ms);
//   - scrolling a flat tab end to end by wheel events while its thumbnails load: the longest
//     stall of the UI thread (aim: under 16 ms), decodes on the UI thread (must be none) and
//     the decoded images held (must stay within the cache's bound);
//   - a mark and a selection shown: from the change to the repainted viewport (aim: within a
//     16-ms frame).
// The thumbnails are 64 drawn JPEGs behind 50,000 symbolic links, so every tile has a path of
// its own. Exits non-zero when a must fails.
//
// Run: build/bench/app_review_grid_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>

#include "screens/review/review_state.h"
#include "support/fakes/fake_app_services.h"
#include "support/ui_harness.h"
#include "widgets/review_grid/flat_grid_view.h"
#include "widgets/review_grid/grouped_grid_view.h"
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

// The longest gap between turns of the event loop while `work` runs, in ms.
template <typename Work>
qint64 longestStall(Work&& work) {
  QElapsedTimer gap;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longest = std::max(longest, gap.restart());
  });
  gap.start();
  ticker.start();
  work();
  ticker.stop();
  return longest;
}

template <typename View>
double firstPaintMs(ReviewState& state, ReviewTabKind kind) {
  QElapsedTimer timer;
  timer.start();
  View view(state, kind);
  view.resize(1280, 800);
  view.show();
  view.viewport()->repaint();
  return double(timer.nsecsElapsed()) / 1e6;
}

int run() {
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

  const double flatPaint = firstPaintMs<FlatGridView>(*flatReview.state, ReviewTabKind::everythingElse);
  const double groupedPaint = firstPaintMs<GroupedGridView>(*groupedReview.state, ReviewTabKind::similar);
  std::printf("first paint, flat tab of %d photos: %.1f ms (aim 250)\n", kFlatPhotos, flatPaint);
  std::printf("first paint, grouped tab of %d groups: %.1f ms (aim 250)\n", kGroups, groupedPaint);

  FlatGridView view(*flatReview.state, ReviewTabKind::everythingElse);
  view.resize(1280, 800);
  view.show();
  QApplication::processEvents();
  const int decodesBefore = decodesOnUiThread();
  int steps = 0;
  qint64 worstStep = 0;
  int worstAt = 0;
  const qint64 stall = longestStall([&] {
    while (view.scrollOffset() < view.verticalScrollBar()->maximum()) {
      const QPoint at = view.viewport()->rect().center();
      QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, {0, -360}, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QElapsedTimer frame;
      frame.start();
      QCoreApplication::sendEvent(view.viewport(), &wheel);
      view.viewport()->repaint();
      if (frame.elapsed() > worstStep) {
        worstStep = frame.elapsed();
        worstAt = steps;
      }
      // The rest of a frame for the loader's results and the ticker.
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
  std::printf("scroll end to end: %d wheel steps, longest stall %lld ms (aim 16); slowest step %lld ms (step %d)\n",
              steps, stall, worstStep, worstAt);
  std::printf("decodes on the UI thread: %d (must be 0)\n", uiDecodes);
  std::printf("decoded images held: %.1f MiB of %.1f MiB\n", double(held) / (1 << 20),
              double(ImageLoader::instance().cache().capBytes()) / (1 << 20));
  ok = ok && uiDecodes == 0 && held <= ImageLoader::instance().cache().capBytes();

  view.setScrollOffset(0);
  QApplication::processEvents();
  QElapsedTimer mark;
  mark.start();
  flatReview.state->toggleSelected(view.photos()[3], true);
  QApplication::processEvents();
  view.viewport()->repaint();
  std::printf("a selection shown: %.2f ms (aim 16)\n", double(mark.nsecsElapsed()) / 1e6);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace tovrin::app

int main(int argc, char** argv) {
  tovrin::testing::prepareUiEnvironment();
  QApplication application(argc, argv);
  tovrin::testing::settleUiApplication();
  return tovrin::app::run();
}
