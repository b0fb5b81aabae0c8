// Screenshot states of the swipe review page on fake services and an in-memory set of marks,
// with photos drawn under the renderer's home and decoded by the real loader before the grab:
// a grouped tab in a narrow window (the group bar) and a wide one (the group panel), a flat
// tab with its filmstrip, a keeper reveal half-way, and the done view.
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "screens/swipe_review/swipe_review_screen.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "support/fakes/fake_app_services.h"
#include "support/stepped_animation_driver.h"
#include "support/swipe_review_marks.h"
#include "theme/motion_preference.h"
#include "tools/screenshots/screenshot_registry.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::tools {
namespace {

// The fakes, the marks and the drawn photos, kept as long as the window.
class SwipeFixture final : public QObject {
 public:
  explicit SwipeFixture(QObject* parent) : QObject(parent) {}

  bridge::PhotoDto photo(std::int64_t id, int width = 600, int height = 400) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor sky = QColor::fromHsv(int(id * 53) % 360, 80, 235);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, sky.darker(150));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(int(id * 53 + 140) % 360, 140, 120));
    painter.drawEllipse(QPointF(width * 0.4, height * 1.1), width * 0.8, height * 0.5);
    painter.end();
    QDir home = QDir::home();
    home.mkpath(QStringLiteral("Pictures/Swipe"));
    const QString path = home.filePath(QStringLiteral("Pictures/Swipe/IMG_%1.png").arg(id, 4, 10, QLatin1Char('0')));
    image.save(path, "PNG");
    bridge::PhotoDto photo;
    photo.id = id;
    photo.path = path.toStdString();
    photo.fileSize = 2'000'000 + id * 1000;
    return photo;
  }

  bridge::GroupDto group(std::int64_t id, int size) {
    bridge::GroupDto group;
    group.id = id;
    group.kind = "similar";
    for (int member = 1; member <= size; ++member) group.photos.push_back(photo(id * 10 + member));
    group.photos.front().isKeeper = true;
    return group;
  }

  void mark(std::int64_t id, app::PhotoAction action) { marks.marks.insert(id, action); }

  // A request over the marks held here, as the review would give it.
  app::SwipeReviewRequest request(const QString& tabName, std::int64_t startPhotoId) {
    app::SwipeReviewRequest request = marks.request(tabName, startPhotoId);
    request.nextTabName = QStringLiteral("Screenshots");
    request.nextTabIndex = 3;
    return request;
  }

  // The page on a navigator filling the window.
  app::SwipeReviewScreen* show(ScreenshotShot& shot, app::SwipeReviewRequest request) {
    auto* navigator = new app::Navigator(new QWidget);
    auto* layout = new QVBoxLayout(shot.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator);
    app::SnackbarQueue::install(navigator, services.clockFake);
    auto* page = new app::SwipeReviewScreen(services, std::move(request));
    app::detach(navigator->push<app::SwipeReviewResult>(page));
    settle(shot.window);
    return page;
  }

  // Shows the window and waits until the loader decoded what the views asked for.
  static void settle(QWidget* window) {
    window->show();
    QElapsedTimer waited;
    waited.start();
    do {
      QTest::qWait(10);
    } while (!app::ImageLoader::instance().isIdle() && waited.elapsed() < 5000);
    QTest::qWait(30);
  }

  testing::FakeAppServices services;
  testing::SwipeReviewMarks marks;
};

app::SwipeReviewRequest groupedRequest(SwipeFixture& fixture) {
  app::SwipeReviewRequest request = fixture.request(QStringLiteral("Similar"), 22);
  request.groups = std::vector<bridge::GroupDto>{fixture.group(1, 3), fixture.group(2, 4), fixture.group(3, 2)};
  fixture.mark(21, app::PhotoAction::keep);
  fixture.mark(23, app::PhotoAction::delete_);
  return request;
}

const ScreenshotRegistration kGroupedNarrow(QStringLiteral("swipe_grouped_narrow"), {QSize(640, 800)},
                                            [](ScreenshotShot& shot) {
                                              auto* fixture = new SwipeFixture(shot.window);
                                              fixture->show(shot, groupedRequest(*fixture));
                                            });

const ScreenshotRegistration kGroupedWide(QStringLiteral("swipe_grouped_wide"), {QSize(1280, 800), QSize(800, 450)},
                                          [](ScreenshotShot& shot) {
                                            auto* fixture = new SwipeFixture(shot.window);
                                            fixture->show(shot, groupedRequest(*fixture));
                                          });

const ScreenshotRegistration kFlat(QStringLiteral("swipe_flat"), {QSize(1024, 700), QSize(560, 700)},
                                   [](ScreenshotShot& shot) {
                                     auto* fixture = new SwipeFixture(shot.window);
                                     app::SwipeReviewRequest request =
                                         fixture->request(QStringLiteral("Screenshots"), 5);
                                     for (std::int64_t id = 1; id <= 18; ++id)
                                       request.flatPhotos.push_back(fixture->photo(id, 400, 800));
                                     fixture->mark(2, app::PhotoAction::keep);
                                     fixture->mark(3, app::PhotoAction::delete_);
                                     fixture->mark(4, app::PhotoAction::delete_);
                                     fixture->show(shot, std::move(request));
                                   });

// Keep only the second photo of a group of five whose fourth was marked keep: half-way through
// the reveal, time held still by a driver that lives as long as the window.
const ScreenshotRegistration kRevealHalfWay(
    QStringLiteral("swipe_reveal_half_way"), {QSize(1024, 700), QSize(640, 800)}, [](ScreenshotShot& shot) {
      auto* fixture = new SwipeFixture(shot.window);
      app::SwipeReviewRequest request = fixture->request(QStringLiteral("Similar"), 12);
      request.groups = std::vector<bridge::GroupDto>{fixture->group(1, 5), fixture->group(2, 3)};
      fixture->mark(14, app::PhotoAction::keep);
      app::SwipeReviewScreen* page = fixture->show(shot, std::move(request));
      auto* time = new testing::SteppedAnimationDriver(shot.window);
      app::MotionPreference::instance().setOverride(true);
      app::detach(page->applyKeepOnlyThis());
      time->advance(170);  // of 80 x 3 + 180 = 420 ms
      app::MotionPreference::instance().setOverride(false);
    });

const ScreenshotRegistration kDone(QStringLiteral("swipe_done"), [](ScreenshotShot& shot) {
  auto* fixture = new SwipeFixture(shot.window);
  app::SwipeReviewRequest request = fixture->request(QStringLiteral("Similar"), 99);
  request.groups = std::vector<bridge::GroupDto>{fixture->group(1, 3), fixture->group(2, 2)};
  for (const std::int64_t id : {11, 21}) fixture->mark(id, app::PhotoAction::keep);
  for (const std::int64_t id : {12, 13, 22}) fixture->mark(id, app::PhotoAction::delete_);
  fixture->show(shot, std::move(request));
});

}  // namespace
}  // namespace tovrin::tools
