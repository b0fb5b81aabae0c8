// The review screen over the built analysis library, in a temporary home: a scan of a small
// folder the test writes, the review's accept all clicked through its dialog, and a second
// scan that finds the delete marks in the index again and leaves the kept photos out.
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
#include "services/real_services.h"
#include "support/log_home.h"

namespace tovrin::testing {
namespace {

// The shell's fakes, with the real library client in place of the fake one.
class RealLibraryServices final : public app::AppServices {
 public:
  app::SettingsService& settings() override { return fakes.settingsFake; }
  app::LibraryClient& library() override { return *real; }
  app::TrashService& trash() override { return fakes.trashFake; }
  app::PhotoSources& photoSources() override { return fakes.photoSourcesFake; }
  app::SystemProbes& probes() override { return fakes.probesFake; }
  app::DiagnosticsService& diagnostics() override { return fakes.diagnosticsFake; }
  app::UsageStatistics& usage() override { return fakes.usageFake; }
  app::NoticeService& notices() override { return fakes.noticesFake; }
  app::Recommending& recommending() override { return fakes.recommendingFake; }
  app::UiClock& clock() override { return fakes.clockFake; }
  app::Desktop& desktop() override { return fakes.desktopFake; }
  app::CommitServices& commit() override { return fakes.commitFake; }

  FakeAppServices fakes;
  std::unique_ptr<app::LibraryClient> real = app::makeRealLibraryClient();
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

  app::ReviewScreen* openReview(bridge::ScanSummaryDto summary, const QString& folder) {
    navigator_ = std::make_unique<app::Navigator>(new QWidget);
    app::SnackbarQueue::install(navigator_.get(), services_.fakes.clockFake);
    navigator_->resize(1024, 700);
    navigator_->show();
    auto* screen =
        new app::ReviewScreen(services_, std::move(summary), app::AppSettings{}, app::ReviewScan{.roots = {folder}});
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
