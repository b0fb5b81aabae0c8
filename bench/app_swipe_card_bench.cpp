// The swipe card's frame times with a 24-megapixel photo (6000 x 4000) in a 1440 x 900 window
// on the offscreen platform at device pixel ratio 2: each frame of a drag across the card (a
// move every 16 ms), of the fly-off after it (440 ms), of a spring back (220 ms), and of a
// pan of the photo zoomed to 2.5 (the full-resolution picture). A frame is the card repainted
// alone into the window's backing store after the move; animation time is stepped by hand, so
// only painting is measured. Each phase reports the median, 95th percentile and worst frame in
// wall time and in the UI thread's CPU time, against one 60 Hz frame (16.7 ms), and the time
// the worker took to scale the decoded photo to the card. Run a release build, without nice:
//   build/bench/app_swipe_card_bench
// The page's keeper reveal over ten frames is measured with the page, not here.
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/thread_cpu_time.h"
#include "support/fakes/fake_library_client.h"
#include "support/fakes/fake_photo_sources.h"
#include "support/stepped_animation_driver.h"
#include "theme/motion_preference.h"
#include "utils/background_pool.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/photo_image_sources.h"
#include "widgets/swipe_card/swipe_card.h"

namespace {

using namespace tovrin;
using Clock = std::chrono::steady_clock;

constexpr QSize kWindow(1440, 900);
constexpr QSize kPhoto(6000, 4000);
constexpr double kFrameBudgetMs = 1000.0 / 60;

struct FrameTimes {
  std::vector<double> wallMs;
  std::vector<double> cpuMs;
};

// Repaints the card alone and records how long that took.
void paintFrame(app::SwipeCard& card, FrameTimes& times) {
  const bench::Spent spent = bench::measure([&] { card.repaint(); });
  times.cpuMs.push_back(spent.cpuMs);
  times.wallMs.push_back(spent.wallMs);
}

void printStats(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double share) { return ms[std::min(ms.size() - 1, std::size_t(share * double(ms.size())))]; };
  std::printf("  %-5s median %6.2f  p95 %6.2f  max %6.2f ms%s\n", what, at(0.5), at(0.95), ms.back(),
              ms.back() > kFrameBudgetMs ? "  (worst over 16.7 ms)" : "");
}

void report(const char* phase, const FrameTimes& times) {
  std::printf("%s: %zu frames\n", phase, times.wallMs.size());
  printStats("wall", times.wallMs);
  printStats("cpu", times.cpuMs);
}

void mouse(app::SwipeCard& card, QEvent::Type type, QPointF at, qint64 ms) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, card.mapToGlobal(at), button, held, Qt::NoModifier);
  event.setTimestamp(quint64(ms));
  QApplication::sendEvent(&card, &event);
}

// A drag of `distance` px to the right in 16-ms steps of `step` px, each step painted.
void dragFrames(app::SwipeCard& card, qreal distance, qreal step, FrameTimes& times, qint64& clockMs) {
  const QPointF start = QRectF(card.cardRect()).center();
  mouse(card, QEvent::MouseButtonPress, start, clockMs);
  for (qreal x = step; x <= distance; x += step) {
    clockMs += 16;
    mouse(card, QEvent::MouseMove, start + QPointF(x, x / 10), clockMs);
    paintFrame(card, times);
  }
  mouse(card, QEvent::MouseButtonRelease, start + QPointF(distance, distance / 10), clockMs);
}

// Steps the animation frame by frame while the card moves, each frame painted.
void animationFrames(app::SwipeCard& card, testing::SteppedAnimationDriver& time, FrameTimes& times) {
  time.advance(0);
  while (card.isAnimating()) {
    time.advance(testing::SteppedAnimationDriver::kFrameMs);
    paintFrame(card, times);
  }
}

// Runs the event loop until the loader and the worker threads have nothing left to do (the
// photo decoded, the card's display image scaled).
void settle(app::ImageLoader& loader) {
  const auto idle = [&] { return loader.isIdle() && app::backgroundPool().activeThreadCount() == 0; };
  for (int turn = 0; turn < 60000 / 5; ++turn) {
    QCoreApplication::processEvents();
    if (idle()) {
      QTest::qWait(5);
      if (idle()) break;
    }
    QTest::qWait(5);
  }
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  app::MotionPreference::instance().setOverride(true);

  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("photo.jpg"));
  QImage picture(kPhoto, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      line[x] = qRgb(x * 255 / kPhoto.width(), y * 255 / kPhoto.height(), (x ^ y) & 255);
    }
  }
  picture.save(path, "JPEG", 90);
  picture = QImage();

  testing::SteppedAnimationDriver time;
  app::ImageCache cache;
  app::ImageLoader loader(cache, 2);
  testing::FakeLibraryClient library;
  testing::FakePhotoSources sources;
  QWidget window;
  window.resize(kWindow);
  window.show();
  bridge::PhotoDto photo;
  photo.id = 1;
  photo.path = path.toStdString();
  photo.isKeeper = true;
  // The stage under a 56-px top bar, above 212 px of decision row and group bar.
  const QRect stage(0, 56, kWindow.width(), kWindow.height() - 56 - 212);
  const auto makeCard = [&] {
    auto* card = new app::SwipeCard(photo, std::nullopt, library, sources, loader, &window);
    card->setGeometry(stage);
    card->setCardMargins(QMargins(24, 24, 24, 24));
    card->show();
    settle(loader);
    return card;
  };

  const auto loadStart = Clock::now();
  app::SwipeCard* card = makeCard();
  std::printf("photo %dx%d, window %dx%d at pixel ratio %.0f, card %dx%d\n", kPhoto.width(), kPhoto.height(),
              kWindow.width(), kWindow.height(), card->devicePixelRatioF(), card->cardRect().width(),
              card->cardRect().height());
  std::printf("photo decoded and scaled to the card in %.0f ms (%s)\n",
              std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count(),
              cache.holds(app::fullImageKey(path)) ? "cached at full size" : "NOT decoded");
  delete card;

  qint64 clockMs = 0;
  FrameTimes drag;
  FrameTimes flyOff;
  FrameTimes springBack;
  FrameTimes zoomedPan;
  for (int run = 0; run < 5; ++run) {
    card = makeCard();
    dragFrames(*card, 300, 6, drag, clockMs);
    animationFrames(*card, time, flyOff);
    delete card;

    card = makeCard();
    clockMs += 1000;
    dragFrames(*card, 90, 3, drag, clockMs);
    animationFrames(*card, time, springBack);
    // Zoomed to 2.5 about the centre by a double click, then panned by a slow drag.
    const QPointF centre = QRectF(card->cardRect()).center();
    clockMs += 1000;
    mouse(*card, QEvent::MouseButtonPress, centre, clockMs);
    mouse(*card, QEvent::MouseButtonRelease, centre, clockMs + 40);
    mouse(*card, QEvent::MouseButtonDblClick, centre, clockMs + 120);
    mouse(*card, QEvent::MouseButtonRelease, centre, clockMs + 160);
    clockMs += 1000;
    dragFrames(*card, 240, 4, zoomedPan, clockMs);
    delete card;
  }
  report("drag", drag);
  report("fly-off", flyOff);
  report("spring back", springBack);
  report("zoomed pan (full resolution)", zoomedPan);
  return 0;
}
