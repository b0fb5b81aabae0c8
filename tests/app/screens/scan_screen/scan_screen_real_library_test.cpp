// The home screen over the built libtovrin_bridge.so: a folder the test fills with photos, one
// of them twice, is picked and scanned by clicks; the scan runs through the library's real
// stream and the summary page receives the library's totals. The other services are fakes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/screens/scan_screen/scan_screen_fixture.h"
#include "bridge_client/kernel_lib.h"
#include "services/real_services.h"
#include "support/noise_photo.h"

namespace tovrin::app {
namespace {

using testing::writeNoisePhoto;

class ScanScreenRealLibraryTest : public ScanScreenTest {
 protected:
  static void SetUpTestSuite() {
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(photos_.isValid());
    fakes_->libraryInstead = library_.get();
  }

  QString photo(const char* name) const { return photos_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir photos_;
  std::unique_ptr<LibraryClient> library_ = makeRealLibraryClient();
};

TEST_F(ScanScreenRealLibraryTest, AFolderPickedAndScannedByClicksReachesTheSummaryWithItsTotals) {
  writeNoisePhoto(photo("beach.jpg"), 1);
  writeNoisePhoto(photo("forest.jpg"), 2);
  ASSERT_TRUE(QFile::copy(photo("beach.jpg"), photo("beach copy.jpg")));
  open();
  startScan({photos_.path()});
  ASSERT_TRUE(screen_->isBusy());
  waitUntil([&] { return !summaries_.requests.empty() || !screen_->isBusy(); });

  ASSERT_EQ(summaries_.requests.size(), 1u) << "error shown: " << text(QStringLiteral("home.error")).toStdString();
  const ScanSummaryRequest& request = summaries_.requests[0];
  EXPECT_EQ(request.roots, QStringList{photos_.path()});
  EXPECT_EQ(request.scanSource, ScanSource::folders);
  const bridge::ScanSummaryDto& summary = request.summary;
  EXPECT_EQ(summary.totalPhotos, 3);
  ASSERT_EQ(summary.groups.size(), 1u);
  EXPECT_EQ(summary.groups[0].kind, "exact_duplicate");
  EXPECT_EQ(summary.groups[0].photos.size(), 2u);
  EXPECT_EQ(summary.ungrouped.size() + summary.unusable.size() + summary.screenshots.size(), 1u)
      << "the third photo stands alone";
  EXPECT_EQ(summary.decodeErrors, 0);
  EXPECT_EQ(navigator_->topPage(), summaries_.open.data());
  EXPECT_FALSE(screen_->isBusy());
  EXPECT_EQ(fakes_->settingsFake.stored.recentLibraries, QStringList{photos_.path()});
}

}  // namespace
}  // namespace tovrin::app
