// The review screen over the built analysis library, in a temporary home: a scan of a small
// folder the test writes, the review's accept all clicked through its dialog, and a second
// scan that finds the delete marks in the index again and leaves the kept photos out; and the
// journey of a commit with the real trash: a photo marked in the grid, one in the swipe
// review, both committed to the Trash from the commit screen.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTimer>
#include <map>

#include "app/screens/review/review_screen_fixture.h"
#include "bridge_client/kernel_lib.h"
#include "screens/commit/after_commit_prompts.h"
#include "screens/commit/commit_hand_over.h"
#include "screens/review/review_grid_view.h"
#include "screens/review/review_tab_page.h"
#include "screens/review/summary_photos.h"
#include "screens/swipe_review/swipe_review_screen.h"
#include "services/real_services.h"
#include "services/settings/preferences.h"
#include "services/settings/preferences_store.h"
#include "services/system/app_support_root.h"
#include "support/log_home.h"
#include "widgets/space_freed_dialog.h"

namespace tovrin::testing {
namespace {

// The shell's fakes, with the real library client, trash and commit in place of the fake ones.
class RealLibraryServices final : public app::AppServices {
 public:
  app::SettingsService& settings() override { return fakes.settingsFake; }
  app::LibraryClient& library() override { return *real; }
  app::TrashService& trash() override { return *realTrash; }
  app::PhotoSources& photoSources() override { return fakes.photoSourcesFake; }
  app::SystemProbes& probes() override { return fakes.probesFake; }
  app::DiagnosticsService& diagnostics() override { return fakes.diagnosticsFake; }
  app::UsageStatistics& usage() override { return fakes.usageFake; }
  app::NoticeService& notices() override { return fakes.noticesFake; }
  app::Recommending& recommending() override { return fakes.recommendingFake; }
  app::UiClock& clock() override { return fakes.clockFake; }
  app::Desktop& desktop() override { return fakes.desktopFake; }
  app::CommitServices& commit() override { return *realCommit; }

  FakeAppServices fakes;
  std::unique_ptr<app::LibraryClient> real = app::makeRealLibraryClient();
  std::unique_ptr<app::TrashService> realTrash = app::makeRealTrashService();
  std::unique_ptr<app::CommitServices> realCommit = app::makeRealCommitServices();
};

// A JPEG of pseudo-random noise; the same seed gives the same picture.
void writeNoisePhoto(const QString& path, quint32 seed) {
  QImage image(96, 64, QImage::Format_RGB888);
  QRandomGenerator random(seed);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor::fromRgb(random.generate()));
  }
  ASSERT_TRUE(image.save(path, "JPG", 90)) << path.toStdString();
}

class ReviewScreenRealLibraryTest : public LogHomeTest {
 protected:
  static void SetUpTestSuite() {
    if (!app::KernelLib::instance().isInitialised()) app::KernelLib::initFromApplication();
  }
  ReviewScreenRealLibraryTest() {
    app::appLocale().setValue(l10n::parseLocale("en"));
    app::MotionPreference::instance().setOverride(false);
  }
  ~ReviewScreenRealLibraryTest() override {
    navigator_.reset();
    processPostedEvents();
    app::MotionPreference::instance().setOverride(std::nullopt);
    app::appLocale().setValue(std::nullopt);
  }

  // Runs a scan of `folder` to its end and answers its summary.
  bridge::ScanSummaryDto scan(const QString& folder) {
    bridge::ScanRootDto root;
    root.path = folder.toStdString();
    std::optional<bridge::ScanSummaryDto> summary;
    bool ended = false;
    std::unique_ptr<app::ScanEvents> events = services_.real->scanLibrary({root}, app::AppSettings{}.toScanOptions());
    events->listen(
        [&](const bridge::ScanEventDto& event) {
          if (const auto* done = std::get_if<bridge::ScanDoneDto>(&event)) summary = done->summary;
        },
        [&](std::exception_ptr) { ended = true; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (ended) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(summary.has_value()) << "the scan ended without a summary";
    return summary.value_or(bridge::ScanSummaryDto{});
  }

  void settle() {
    for (int turn = 0; turn < 3; ++turn) {
      processPostedEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Runs the event loop until `done` holds (library calls answer from its workers).
  void waitUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(std::chrono::seconds(30), &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
    EXPECT_TRUE(done()) << "waited in vain";
    settle();
  }
  void click(const QString& name) {
    QWidget* widget = nullptr;
    for (QWidget* found : navigator_->findChildren<QWidget*>(name)) {
      if (found->isVisible()) widget = found;
    }
    ASSERT_NE(widget, nullptr) << name.toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
  }

  // The review as start-up makes it: the real swipe review and commit hand-over (without the
  // prompts after a commit).
  app::ReviewScreen* openReview(bridge::ScanSummaryDto summary, const QString& folder) {
    navigator_ = std::make_unique<app::Navigator>(new QWidget);
    app::SnackbarQueue::install(navigator_.get(), services_.fakes.clockFake);
    navigator_->resize(1024, 700);
    navigator_->show();
    app::ReviewScreenSlots parts;
    parts.swipeReviewPage = [this](app::SwipeReviewRequest request) -> QWidget* {
      return new app::SwipeReviewScreen(services_, std::move(request));
    };
    parts.commitFlow = app::commitHandOverFor(std::make_shared<app::NotShownAfterCommitPrompts>());
    auto* screen = new app::ReviewScreen(services_, std::move(summary), app::AppSettings{},
                                         app::ReviewScan{.roots = {folder}}, std::move(parts));
    app::detach(navigator_->push<bool>(screen));
    settle();
    return screen;
  }

  RealLibraryServices services_;
  std::unique_ptr<app::Navigator> navigator_;
};

std::map<std::string, std::optional<std::string>> marksByName(const bridge::ScanSummaryDto& summary) {
  std::map<std::string, std::optional<std::string>> marks;
  const auto add = [&](const bridge::PhotoDto& photo) {
    marks[QFileInfo(QString::fromStdString(photo.path)).fileName().toStdString()] = photo.userDecision;
  };
  for (const auto& group : summary.groups) std::for_each(group.photos.begin(), group.photos.end(), add);
  for (const auto* list : {&summary.screenshots, &summary.unusable, &summary.ungrouped}) {
    std::for_each(list->begin(), list->end(), add);
  }
  return marks;
}

TEST_F(ReviewScreenRealLibraryTest, MarksClickedInTheReviewComeBackFromTheIndexOnTheNextScan) {
  const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pictures");
  ASSERT_TRUE(QDir().mkpath(folder));
  writeNoisePhoto(folder + QStringLiteral("/beach.jpg"), 1);
  ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/beach.jpg"), folder + QStringLiteral("/beach copy.jpg")));
  writeNoisePhoto(folder + QStringLiteral("/forest.jpg"), 2);

  const bridge::ScanSummaryDto first = scan(folder);
  ASSERT_EQ(first.groups.size(), 1u) << "the copy and its original form one group";
  EXPECT_EQ(first.previouslyKeptExcluded, 0);
  app::ReviewScreen* screen = openReview(first, folder);
  click(QStringLiteral("review.acceptAll"));
  click(QStringLiteral("review.acceptAllDialog.everywhere"));
  waitUntil([&] { return !screen->state().busy() && screen->state().pendingDeleteCount() == 1; });

  std::string kept;
  std::string deleted;
  screen->state().decisions().forEachInOrder([&](std::int64_t id, app::PhotoAction action) {
    for (const bridge::PhotoDto& photo : first.groups.front().photos) {
      if (photo.id != id) continue;
      const std::string name = QFileInfo(QString::fromStdString(photo.path)).fileName().toStdString();
      (action == app::PhotoAction::keep ? kept : deleted) = name;
    }
  });
  ASSERT_FALSE(kept.empty());
  ASSERT_FALSE(deleted.empty());
  navigator_.reset();
  settle();

  const bridge::ScanSummaryDto again = scan(folder);
  const auto marks = marksByName(again);
  EXPECT_EQ(again.previouslyKeptExcluded, 1) << "the kept photo stays out";
  EXPECT_FALSE(marks.contains(kept));
  ASSERT_TRUE(marks.contains(deleted));
  EXPECT_EQ(marks.at(deleted), std::optional<std::string>("delete"));
  EXPECT_EQ(marks.at("forest.jpg"), std::nullopt);

  // The review of the second scan shows the stored mark as pending.
  app::ReviewScreen* reopened = openReview(again, folder);
  EXPECT_EQ(reopened->state().pendingDeleteCount(), 1);
}

}  // namespace
}  // namespace tovrin::testing

namespace tovrin::testing {
namespace {

// Three photos: the first card of the tab shown marked delete with the grid's keys, the next
// one in the swipe review the grid opens at it, the third left; Review & Commit moves the two
// marked ones to the Trash and the review hides them.
TEST_F(ReviewScreenRealLibraryTest, APhotoMarkedInTheGridAndOneInTheSwipeReviewGoToTheTrash) {
  struct SupportRootOfTheTest {
    SupportRootOfTheTest() { app::AppSupportRoot::setForTesting(app::AppSupportRoot::platformFolder()); }
    ~SupportRootOfTheTest() { app::AppSupportRoot::setForTesting(std::nullopt); }
  } supportRoot;
  // The Trash was explained before: no dialog stands between the commit and the review.
  awaitTask(app::Preferences::batch([](app::PreferencesStore& store) {
    store.setValue(app::kSpaceFreedSeenKey,
                   QStringList{app::spaceFreedVariantName(app::SpaceFreedVariant::systemTrash)});
  }));
  const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pictures");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QStringList names{QStringLiteral("beach.jpg"), QStringLiteral("forest.jpg"), QStringLiteral("lake.jpg")};
  for (int i = 0; i < names.size(); ++i) writeNoisePhoto(folder + u'/' + names[i], static_cast<quint32>(i + 1));

  const bridge::ScanSummaryDto summary = scan(folder);
  const auto marks = marksByName(summary);
  ASSERT_EQ(marks.size(), 3u) << "each photo once, in whichever tab the grouping put it";
  std::map<std::int64_t, QString> nameOf;
  app::forEachSummaryPhoto(summary, [&](const bridge::PhotoDto& photo) {
    nameOf[photo.id] = QFileInfo(QString::fromStdString(photo.path)).fileName();
  });
  app::ReviewScreen* screen = openReview(summary, folder);
  navigator_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(navigator_.get()));
  app::ReviewGridView* grid = screen->currentPage()->view();
  grid->setFocus();
  settle();
  const auto press = [this](int key) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(focused, static_cast<Qt::Key>(key));
    settle();
  };

  // The photo the focus reaches next with Right, past a group's accept button.
  const auto nextPhoto = [&](std::int64_t after) -> std::int64_t {
    for (int step = 0; step < 4; ++step) {
      const std::optional<app::GridItem> item = grid->focusedItem();
      if (item && item->photoId != 0 && item->photoId != after) return item->photoId;
      press(Qt::Key_Right);
    }
    return 0;
  };
  const std::int64_t inGrid = nextPhoto(0);
  ASSERT_NE(inGrid, 0) << "the focus reached no photo";
  press(Qt::Key_D);
  const std::int64_t inSwipe = nextPhoto(inGrid);
  ASSERT_NE(inSwipe, 0) << "the focus reached no second photo";
  press(Qt::Key_Return);
  auto* swipe = qobject_cast<app::SwipeReviewScreen*>(navigator_->topPage());
  ASSERT_NE(swipe, nullptr) << "Enter opened no swipe review";
  EXPECT_EQ(swipe->reel().at(swipe->index()).photo.id, inSwipe);
  press(Qt::Key_D);
  press(Qt::Key_Escape);
  ASSERT_EQ(navigator_->topPage(), screen);
  waitUntil([&] { return !screen->state().busy(); });
  EXPECT_EQ(idsOf(screen->state().pendingDeletePhotos()), (std::vector<std::int64_t>{inGrid, inSwipe}));

  click(QStringLiteral("review.reviewAndCommit"));
  click(QStringLiteral("commit.commit"));
  waitUntil([&] { return navigator_->topPage() == screen && !screen->state().busy(); });
  for (const std::int64_t id : {inGrid, inSwipe}) {
    EXPECT_FALSE(QFile::exists(folder + u'/' + nameOf[id])) << nameOf[id].toStdString();
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/") + nameOf[id]))
        << nameOf[id].toStdString();
  }
  EXPECT_EQ(screen->state().hiddenIds(), (QSet<std::int64_t>{inGrid, inSwipe}));
  EXPECT_EQ(screen->state().pendingDeleteCount(), 0);
  for (const auto& [id, name] : nameOf) {
    if (id != inGrid && id != inSwipe) {
      EXPECT_TRUE(QFile::exists(folder + u'/' + name)) << "the unmarked photo stays";
    }
  }
}

}  // namespace
}  // namespace tovrin::testing
