// The photo-library scan end to end: the home screen over the built libtovrin_bridge.so and
// the host's channel serving a simulated library the test writes (40 small JPEGs over two
// years, two of this year's only in the cloud, three whose files are missing), with the real
// photo sources and summary page. By clicks: the privacy page, the access request, the scope
// step, "This year", the export's progress, the summary's coverage of those dates and the read
// notice back home. Without a library: the restricted text.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "app/screens/scan_screen/scan_screen_fixture.h"
#include "bridge_client/kernel_lib.h"
#include "host/photo_library_channel.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/simulated_photo_library.h"
#include "screens/scan_screen/photos_scan_flow.h"
#include "screens/scan_summary/scan_summary_screen.h"
#include "services/real_services.h"
#include "services/system/app_support_root.h"
#include "support/fixed_environment.h"
#include "support/noise_photo.h"

namespace tovrin::app {
namespace {

namespace names = platform::channels::photo_library;
using Json = testing::Json;

class PhotosLibraryScanTest : public ScanScreenTest {
 protected:
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(library_.isValid() && support_.isValid());
    AppSupportRoot::setForTesting(support_.path());
    fakes_->libraryInstead = libraryClient_.get();
    fakes_->settingsFake.stored = AppSettings{};
    slots_.photosFlow = photosScanFlow(*fakes_, log_);
    slots_.summaryPage = [this](const ScanSummaryRequest& request) -> QWidget* {
      summaries_.requests.push_back(request);
      auto* page = new ScanSummaryScreen(*fakes_, request);
      summaries_.open = page;
      return page;
    };
  }
  void TearDown() override {
    platform::MethodChannelRegistry::instance().setHandler(names::kName, {});
    AppSupportRoot::setForTesting(std::nullopt);
  }

  // Serves `library` (none: no library) through the host's channel; while `holdSecondBatch`,
  // the second export batch waits until released.
  void serve(std::shared_ptr<platform::SimulatedPhotoLibrary> library) {
    auto channel = std::make_shared<host::PhotoLibraryChannel>(std::move(library));
    platform::MethodChannelRegistry::instance().setHandler(
        names::kName, [this, channel](const platform::MethodCall& call, platform::MethodReply reply) {
          if (call.method == QLatin1String(names::kCopyBatch) && ++batches_ == 2 && holdSecondBatch_) {
            held_ = [channel, call, reply] { channel->handle(call, reply); };
            return;
          }
          channel->handle(call, std::move(reply));
        });
  }

  // 34 photos of the fake clock's year (29 on the device, 2 only in the cloud, 3 whose files
  // are missing) and 6 of the year before.
  void writeLibrary() {
    QDir(library_.path()).mkpath(QStringLiteral("originals"));
    const QDateTime now = fakes_->clockFake.now().toLocalTime();
    QJsonArray assets;
    for (int i = 0; i < 40; ++i) {
      const bool thisYear = i < 34;
      const QDateTime taken(QDate(now.date().year() - (thisYear ? 0 : 1), 1 + i % 5, 1 + i % 20), QTime(12, 0));
      const QString file = QStringLiteral("originals/IMG_%1.JPG").arg(i);
      const bool missing = i >= 31 && i < 34;
      if (!missing) testing::writeNoisePhoto(library_.filePath(file), 100 + i, 48, 32);
      const QJsonObject resource{{"type", 1},
                                 {"file", file},
                                 {"uti", "public.jpeg"},
                                 {"filename", QStringLiteral("IMG_%1.JPG").arg(i)},
                                 {"local", !(i == 29 || i == 30)}};
      assets.append(QJsonObject{{"id", QStringLiteral("LIB/%1").arg(i)},
                                {"created", double(taken.toSecsSinceEpoch())},
                                {"resources", QJsonArray{resource}}});
    }
    QFile json(library_.filePath(QStringLiteral("library.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QJsonDocument(QJsonObject{{"authorization", "notDetermined"}, {"assets", assets}}).toJson());
  }

  QTemporaryDir library_;
  QTemporaryDir support_;
  std::unique_ptr<LibraryClient> libraryClient_ = makeRealLibraryClient();
  std::unique_ptr<PhotoSources> photoSources_ = makeRealPhotoSources();
  int batches_ = 0;
  bool holdSecondBatch_ = true;
  std::function<void()> held_;
};

TEST_F(PhotosLibraryScanTest, IntroAccessThisYearExportScanCoverageAndTheReadNotice) {
  writeLibrary();
  serve(std::make_shared<platform::SimulatedPhotoLibrary>(library_.path()));
  fakes_->photoSourcesInstead = photoSources_.get();
  open();
  click("scan.photoLibrary");
  waitUntil([&] { return find("permission.privacyContinue") != nullptr; });
  click("permission.privacyContinue");
  waitUntil([&] { return find("scope.screen") != nullptr; });
  EXPECT_EQ(text("scope.total"), tr(t()->scopePhotoCount(40)));
  click("scope.thisYear");
  click("scope.scanSelected");

  waitUntil([&] { return static_cast<bool>(held_); });
  frame();
  EXPECT_EQ(text("scan.status"), tr(t()->scanScreenPreparingProgress(32, 34)));
  held_();
  waitUntil([&] { return !summaries_.requests.empty() || !screen_->isBusy(); });
  ASSERT_EQ(summaries_.requests.size(), 1u) << "error shown: " << text("home.error").toStdString();
  const ScanSummaryRequest& request = summaries_.requests[0];
  EXPECT_EQ(request.dates, ScanDates::preset(ScanDatePreset::thisYear));
  EXPECT_EQ(request.summary.totalPhotos, 31) << "this year's readable photos, the cloud ones downloaded";
  waitUntil([&] { return find("summary.coverageHeadline") != nullptr; });
  EXPECT_EQ(text("summary.coverageHeadline"), tr(t()->coverageThisYear()));
  EXPECT_EQ(fakes_->settingsFake.stored.scanDates, "thisYear");

  navigator_->close(summaries_.open);
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(text("home.error"), tr(t()->scanScreenSomePhotosCouldNotBeRead(3, 34)));
  const QList<Json> permission = [&] {
    QList<Json> found;
    for (const Json& line : jsonLines(currentLog())) {
      if (line.value("ev", "") == "photo_permission") found.append(line);
    }
    return found;
  }();
  ASSERT_EQ(permission.size(), 1);
  EXPECT_EQ(permission[0]["f"]["before"], "notDetermined");
  EXPECT_EQ(permission[0]["f"]["after"], "authorized");
}

TEST_F(PhotosLibraryScanTest, WithoutALibraryTheRestrictedTextShows) {
  serve(platform::SimulatedPhotoLibrary::fromEnvironment(testing::FixedEnvironment()));
  fakes_->photoSourcesInstead = photoSources_.get();
  open();
  click("scan.photoLibrary");
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(text("home.error"), tr(t()->scanScreenApplePhotosAccessRestricted()));
  EXPECT_EQ(find("home.permissionCard"), nullptr);
  EXPECT_EQ(find("permission.privacyScreen"), nullptr) << "a decided status asks no one";
}

}  // namespace
}  // namespace tovrin::app
