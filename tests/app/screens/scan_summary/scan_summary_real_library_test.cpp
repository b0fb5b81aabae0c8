// The summary's kept-photos rescan through the built analysis library and the real services,
// under a temporary home: a photo marked keep is left out of the next scan and counted, and
// "Show previously kept photos" scans again in place with it included.
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "app/screens/scan_summary/scan_summary_test_fixture.h"
#include "bridge_client/kernel_lib.h"
#include "screens/scan_summary/stat_row.h"
#include "shell/real_app_services.h"
#include "support/noise_photo.h"

namespace tovrin::app {
namespace {

using testing::writeNoisePhoto;

// A photo of the summary, from whichever list holds one.
int64_t anyPhotoId(const bridge::ScanSummaryDto& summary) {
  for (const auto* photos : {&summary.ungrouped, &summary.unusable, &summary.screenshots}) {
    if (!photos->empty()) return photos->front().id;
  }
  return summary.groups.empty() ? 0 : summary.groups.front().photos.front().id;
}

class ScanSummaryRealLibraryTest : public testing::ScanSummaryTest {
 protected:
  // The pages go before the services they use.
  ~ScanSummaryRealLibraryTest() override {
    navigator_.reset();
    settle();
  }
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  // Runs the event loop until `done` holds, at most 30 s.
  static bool runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    QTimer::singleShot(testing::kTaskLimit, &loop, &QEventLoop::quit);
    check.start(5);
    if (!done()) loop.exec();
    return done();
  }

  // One scan of the photo folder with `settings`, to its summary.
  bridge::ScanSummaryDto scanOnce(const AppSettings& settings) {
    std::optional<bridge::ScanSummaryDto> summary;
    bool ended = false;
    std::unique_ptr<ScanEvents> events =
        services_.library().scanLibrary({{photos_.path().toStdString(), false}}, settings.toScanOptions());
    events->listen(
        [&](const bridge::ScanEventDto& event) {
          if (const auto* done = std::get_if<bridge::ScanDoneDto>(&event)) summary = done->summary;
        },
        [&](std::exception_ptr) { ended = true; });
    EXPECT_TRUE(runUntil([&] { return ended; }));
    return summary.value_or(bridge::ScanSummaryDto{});
  }

  RealAppServices services_;
  QTemporaryDir photos_;
};

TEST_F(ScanSummaryRealLibraryTest, AKeptPhotoIsHiddenAndCountedUntilTheSummaryScansWithIt) {
  for (quint32 seed = 1; seed <= 3; ++seed)
    writeNoisePhoto(photos_.filePath(QStringLiteral("p%1.jpg").arg(seed)), seed);
  const AppSettings settings = testing::awaitTask(services_.settings().load());
  ASSERT_FALSE(settings.showPreviouslyKeptPhotos);
  const bridge::ScanSummaryDto first = scanOnce(settings);
  ASSERT_EQ(first.totalPhotos, 3);
  const int64_t kept = anyPhotoId(first);
  testing::awaitTask(services_.library().setDecision(kept, std::string("keep")));

  const bridge::ScanSummaryDto second = scanOnce(settings);
  EXPECT_EQ(second.totalPhotos, 2);
  EXPECT_EQ(second.previouslyKeptExcluded, 1);

  ScanSummaryRequest request;
  request.roots = {photos_.path()};
  request.summary = second;
  request.settings = settings;
  navigator_ = std::make_unique<Navigator>(new QWidget);
  navigator_->resize(1024, 700);
  navigator_->show();
  screen_ = new ScanSummaryScreen(services_, request);
  auto pushing = navigator_->push<ScanSummaryFollowUp>(screen_);
  settle();
  ASSERT_TRUE(find(QStringLiteral("summary.keptRow")));
  EXPECT_TRUE(find<StatRow>(QStringLiteral("summary.keptRow"))
                  ->valueText()
                  .startsWith(QStringLiteral("1 photo from an earlier session")));

  click("summary.showKeptPhotos");
  ASSERT_TRUE(runUntil([&] { return topSummary() != nullptr && topSummary() != screen_; })) << "the rescan completes";
  const bridge::ScanSummaryDto& shown = topSummary()->request().summary;
  EXPECT_EQ(shown.totalPhotos, 3);
  EXPECT_EQ(shown.previouslyKeptExcluded, 0);
  EXPECT_FALSE(find(QStringLiteral("summary.keptRow")));
  EXPECT_TRUE(testing::awaitTask(services_.settings().load()).showPreviouslyKeptPhotos);
}

}  // namespace
}  // namespace tovrin::app
