// Screenshot states of the review's photo cards and grids on a fake review, with photos drawn
// into a temporary folder and decoded by the real loader before the grab: the cards in each
// mark and badge state, a group of mixed ratios, exact groups wide and stacked with every
// copy marked, and a flat tab in a short window.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "screens/review/flat_grid_view.h"
#include "screens/review/grouped_grid_view.h"
#include "screens/review/review_state.h"
#include "support/fakes/fake_app_services.h"
#include "tools/screenshots/screenshot_registry.h"
#include "tools/screenshots/silent_review_prompts.h"
#include "utils/detached_task.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::tools {
namespace {

// The fakes, the state and the drawn photos, kept as long as the window.
class CardsReview final : public QObject {
 public:
  explicit CardsReview(QObject* parent) : QObject(parent) {}

  // A photo drawn `width` x `height`: a sky, a hill and a sun in colours of its own.
  std::string drawPhoto(int number, int width, int height, const char* suffix = ".jpg") {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor sky = QColor::fromHsv((number * 47) % 360, 90, 230);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, sky.darker(140));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((number * 47 + 120) % 360, 150, 140));
    painter.drawEllipse(QPointF(width * 0.35, height * 1.05), width * 0.7, height * 0.45);
    painter.setBrush(QColor(255, 236, 160));
    painter.drawEllipse(QPointF(width * 0.75, height * 0.25), height * 0.1, height * 0.1);
    painter.end();
    const QString path =
        folder().filePath(QStringLiteral("IMG_%1%2").arg(number, 4, 10, QLatin1Char('0')).arg(QLatin1String(suffix)));
    image.save(path, "PNG");
    return path.toStdString();
  }

  bridge::PhotoDto photo(std::int64_t id, int width = 400, int height = 300) {
    bridge::PhotoDto photo;
    photo.id = id;
    photo.path = drawPhoto(int(id), width, height);
    photo.fileSize = 2'400'000 + id * 10'000;
    photo.blurVariance = 500.0;  // sharp: not in the low-quality tab
    photo.timestampUnix = 1709798700 + id * 60;
    return photo;
  }

  void open(bridge::ScanSummaryDto summary) {
    state = std::make_unique<app::ReviewState>(std::move(summary), app::AppSettings{}, app::ReviewScan{},
                                               app::ReviewServices::of(services), &prompts);
  }

  // Shows the window and waits until the loader decoded what the views asked for.
  static void settle(QWidget* window) {
    window->show();
    QElapsedTimer waited;
    waited.start();
    QApplication::processEvents();
    while (!app::ImageLoader::instance().isIdle() && waited.elapsed() < 5000) QTest::qWait(5);
    QApplication::processEvents();
    QApplication::processEvents();
  }

  // Under the renderer's temporary home, so the rows show "~/Pictures/Trip".
  static QDir folder() {
    QDir home = QDir::home();
    home.mkpath(QStringLiteral("Pictures/Trip"));
    return QDir(home.filePath(QStringLiteral("Pictures/Trip")));
  }

  testing::FakeAppServices services;
  SilentReviewPrompts prompts;
  std::unique_ptr<app::ReviewState> state;
};

void fill(QWidget* window, QWidget* content, int width = -1) {
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  if (width > 0) {
    content->setFixedWidth(width);
    layout->addWidget(content, 0, Qt::AlignLeft);
  } else {
    layout->addWidget(content);
  }
}

void mark(app::ReviewState& state, const bridge::PhotoDto& photo, app::PhotoAction action) {
  app::detach(state.setDecision(photo, action));
}

const ScreenshotRegistration kMarks(QStringLiteral("review_cards_marks"), [](ScreenshotShot& shot) {
  auto* review = new CardsReview(shot.window);
  bridge::ScanSummaryDto summary;
  bridge::GroupDto group;
  group.id = 1;
  group.kind = "similar";
  for (std::int64_t id = 1; id <= 7; ++id) group.photos.push_back(review->photo(id));
  group.photos[0].isKeeper = true;      // suggested keeper, undecided
  group.photos[3].isUnusable = true;    // low quality
  group.photos[4].isScreenshot = true;  // screenshot
  group.photos[5].path =
      (CardsReview::folder().filePath(QStringLiteral("IMG_0006"))).toStdString();  // no extension, no file
  group.photos[6].isUnusable = true;
  group.photos[6].isScreenshot = true;
  summary.groups.push_back(group);
  review->open(summary);
  mark(*review->state, group.photos[1], app::PhotoAction::keep);
  mark(*review->state, group.photos[2], app::PhotoAction::delete_);
  review->state->toggleSelected(group.photos[3], true);
  fill(shot.window, new app::GroupedGridView(*review->state, app::ReviewTabKind::similar));
  CardsReview::settle(shot.window);
});

const ScreenshotRegistration kMixedRatios(QStringLiteral("review_cards_mixed_ratios"), [](ScreenshotShot& shot) {
  auto* review = new CardsReview(shot.window);
  bridge::ScanSummaryDto summary;
  bridge::GroupDto group;
  group.id = 1;
  group.kind = "similar";
  const QSize sizes[] = {{800, 200}, {300, 400}, {400, 400}, {200, 700}, {640, 480}, {480, 640}, {900, 450}};
  std::int64_t id = 101;  // files of their own: the process caches decoded images by path
  for (const QSize& size : sizes) group.photos.push_back(review->photo(id++, size.width(), size.height()));
  group.photos[2].isKeeper = true;
  summary.groups.push_back(group);
  review->open(summary);
  auto* view = new app::GroupedGridView(*review->state, app::ReviewTabKind::similar);
  fill(shot.window, view);
  CardsReview::settle(shot.window);
  CardsReview::settle(shot.window);  // the rows re-pack as the ratios arrive
});

void exactState(ScreenshotShot& shot, int width) {
  auto* review = new CardsReview(shot.window);
  bridge::ScanSummaryDto summary;
  for (std::int64_t g = 1; g <= 2; ++g) {
    bridge::GroupDto group;
    group.id = g;
    group.kind = "exact_duplicate";
    for (std::int64_t copy = 0; copy < 3; ++copy) group.photos.push_back(review->photo(200 + g * 10 + copy));
    group.photos[1].isKeeper = g == 2;
    summary.groups.push_back(group);
  }
  review->open(summary);
  for (const bridge::PhotoDto& photo : summary.groups[0].photos) mark(*review->state, photo, app::PhotoAction::delete_);
  mark(*review->state, summary.groups[1].photos[1], app::PhotoAction::keep);
  fill(shot.window, new app::GroupedGridView(*review->state, app::ReviewTabKind::exactDuplicates), width);
  CardsReview::settle(shot.window);
}

const ScreenshotRegistration kExactWide(QStringLiteral("review_cards_exact_wide"),
                                        [](ScreenshotShot& shot) { exactState(shot, -1); });
const ScreenshotRegistration kExactStacked(QStringLiteral("review_cards_exact_stacked"),
                                           [](ScreenshotShot& shot) { exactState(shot, 560); });

const ScreenshotRegistration kFlatShort(QStringLiteral("review_cards_flat_short"), [](ScreenshotShot& shot) {
  auto* review = new CardsReview(shot.window);
  bridge::ScanSummaryDto summary;
  for (std::int64_t id = 301; id <= 330; ++id) {
    summary.ungrouped.push_back(review->photo(id, 400 + int(id % 3) * 100, 300));
  }
  review->open(summary);
  mark(*review->state, summary.ungrouped[1], app::PhotoAction::keep);
  mark(*review->state, summary.ungrouped[4], app::PhotoAction::delete_);
  auto* view = new app::FlatGridView(*review->state, app::ReviewTabKind::everythingElse);
  view->setReviewLayout({false, 0, 110});  // a short window: 120-px tiles
  fill(shot.window, view);
  CardsReview::settle(shot.window);
});

}  // namespace
}  // namespace tovrin::tools
