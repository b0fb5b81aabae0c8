// The swipe review page's frame times during a keeper reveal: "keep only this" on the first of
// a group of ten, the keeper and the nine others turning 80 ms apart in 180 ms (900 ms in
// all), in a 1440 x 900 window (the group panel beside the card) on the offscreen platform at
// device pixel ratio 2, the card showing a 24-megapixel photo and the frames their thumbnails.
// A frame is one 16-ms step of the animation time, stepped by hand, with the repaints it asks
// for; the median, 95th percentile and worst frame are reported in wall time and in the UI
// thread's CPU time, against one 60 Hz frame (16.7 ms), and apart from them the step in which
// the page moves on to the next group. Then the same in a window 899 wide (the group bar's
// filmstrip under the card). Run a release build, without nice:
//   build/bench/app_swipe_review_bench
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/thread_cpu_time.h"
#include "screens/swipe_review/swipe_review_screen.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/fakes/fake_app_services.h"
#include "support/stepped_animation_driver.h"
#include "support/swipe_review_marks.h"
#include "theme/motion_preference.h"
#include "utils/background_pool.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_loader.h"

namespace {

using namespace tovrin;

constexpr QSize kPhoto(6000, 4000);
constexpr int kGroupSize = 10;
constexpr double kFrameBudgetMs = 1000.0 / 60;

void printStats(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double share) { return ms[std::min(ms.size() - 1, std::size_t(share * double(ms.size())))]; };
  std::printf("  %-5s median %6.2f  p95 %6.2f  max %6.2f ms%s\n", what, at(0.5), at(0.95), ms.back(),
              ms.back() > kFrameBudgetMs ? "  (worst over 16.7 ms)" : "");
}

QString drawPhoto(const QTemporaryDir& folder, int number, QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, QColor::fromHsv(number * 33 % 360, 120, 230));
  gradient.setColorAt(1, QColor::fromHsv(number * 33 % 360, 200, 90));
  painter.fillRect(picture.rect(), gradient);
  painter.end();
  const QString path = folder.filePath(QStringLiteral("photo_%1.jpg").arg(number));
  picture.save(path, "JPEG", 90);
  return path;
}

// Runs the event loop until the loader and the worker threads have nothing left to do.
void settle() {
  const auto idle = [] {
    return app::ImageLoader::instance().isIdle() && app::backgroundPool().activeThreadCount() == 0;
  };
  for (int turn = 0; turn < 60000 / 5; ++turn) {
    QTest::qWait(5);
    if (idle()) {
      QTest::qWait(20);
      if (idle()) break;
    }
  }
}

// One reveal on a fresh page in a window of `size`: the frames of its 900 ms and the 260 ms
// after, each stepped and painted.
void measure(const char* label, QSize size, const bridge::GroupDto& group, testing::SteppedAnimationDriver& time) {
  testing::FakeAppServices services;
  testing::SwipeReviewMarks marks;
  app::SwipeReviewRequest request = marks.request(QStringLiteral("Similar"), group.photos.front().id);
  // A second group after it, which the page moves on to.
  bridge::GroupDto next = group;
  next.id = 2;
  for (bridge::PhotoDto& photo : next.photos) photo.id += 100;
  request.groups = std::vector<bridge::GroupDto>{group, next};
  app::Navigator navigator(new QWidget);
  app::SnackbarQueue::install(&navigator, services.clockFake);
  navigator.resize(size);
  navigator.show();
  auto* page = new app::SwipeReviewScreen(services, std::move(request));
  app::detach(navigator.push<app::SwipeReviewResult>(page));
  settle();

  std::vector<double> wallMs;
  std::vector<double> cpuMs;
  app::detach(page->applyKeepOnlyThis());
  while (page->isRevealing()) {
    // The tick and the repaints it asked for.
    const bench::Spent frame = bench::measure([&] { time.advance(testing::SteppedAnimationDriver::kFrameMs); });
    wallMs.push_back(frame.wallMs);
    cpuMs.push_back(frame.cpuMs);
  }
  // The last step is the page moving on to the next group (a new card and group views).
  const double movingOnWall = wallMs.back();
  const double movingOnCpu = cpuMs.back();
  wallMs.pop_back();
  cpuMs.pop_back();
  std::printf("%s, %dx%d at pixel ratio %.0f: %zu frames\n", label, size.width(), size.height(),
              navigator.devicePixelRatioF(), wallMs.size());
  printStats("wall", wallMs);
  printStats("cpu", cpuMs);
  std::printf("  moving on to the next group: wall %.2f ms, cpu %.2f ms\n", movingOnWall, movingOnCpu);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  app::MotionPreference::instance().setOverride(true);

  QTemporaryDir folder;
  bridge::GroupDto group;
  group.id = 1;
  group.kind = "similar";
  for (int number = 1; number <= kGroupSize; ++number) {
    bridge::PhotoDto photo;
    photo.id = number;
    // The first is the photo on the card; the others are thumbnail-sized.
    photo.path = drawPhoto(folder, number, number == 1 ? kPhoto : QSize(480, 320)).toStdString();
    photo.thumbnailPath = drawPhoto(folder, 100 + number, QSize(480, 320)).toStdString();
    group.photos.push_back(photo);
  }

  testing::SteppedAnimationDriver time;
  measure("reveal of 10 beside the group panel", {1440, 900}, group, time);
  measure("reveal of 10 in the group bar", {899, 900}, group, time);
  return 0;
}
