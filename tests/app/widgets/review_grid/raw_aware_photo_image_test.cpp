// The large photo view and its warming, on fake services and a loader of the test's own:
// RAW previews (also in capitals), library exports trimmed from the cache served from the
// byte cache, files deleted outside the application, the placeholder, spinner and notice
// while loading or when nothing can be shown, late results after the view is gone, the
// export's modification time refreshed, and warming that never reads a RAW file.
#include "widgets/review_grid/raw_aware_photo_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/fakes/fake_library_client.h"
#include "support/fakes/fake_photo_sources.h"
#include "utils/background_pool.h"
#include "widgets/review_grid/image_decoding.h"
#include "widgets/review_grid/image_loader.h"
#include "widgets/review_grid/photo_image_sources.h"

namespace tovrin::testing {
namespace {

using Showing = app::RawAwarePhotoImage::Showing;

// Drives the large photo view through its sources: files on disk, RAW previews from the fake
// library client, and bytes from the fake photo sources. Where a loading state matters, a test
// closes the fake's hold before it builds the view, checks what stands in meanwhile, then releases
// the hold and settles. settle() runs the event loop until the loader and the background pool are
// idle; becomes() then waits for the expected state, because an answer may still be on its way.
// The PNG bytes made here serve as previews and library bytes that have no file on disk.
QByteArray pngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class RawAwarePhotoImageTest : public ::testing::Test {
 protected:
  // The support root is a process-wide setting, so the destructor clears it before the temporary
  // folders go. Members are built before this body runs, so support_ already has its path.
  RawAwarePhotoImageTest() { app::AppSupportRoot::setForTesting(support_.path()); }
  ~RawAwarePhotoImageTest() override { app::AppSupportRoot::setForTesting(std::nullopt); }

  // Writes a PNG whatever the suffix says, so a file named .nef could be decoded if something read
  // it; the warming test relies on that.
  QString write(const QString& name, int width = 64, int height = 48) {
    const QString path = folder_.filePath(name);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    image.save(path, "PNG");
    return path;
  }
  QString exportPath(const QString& name) const {
    // Creates the folder but no file: a path returned here stands for a trimmed export until a
    // test copies a file to it.
    QDir().mkpath(support_.filePath(QStringLiteral("photos_cache/library")));
    return support_.filePath(QStringLiteral("photos_cache/library/") + name);
  }
  static bridge::PhotoDto photoAt(const QString& path, std::optional<QString> thumbnail = std::nullopt) {
    bridge::PhotoDto photo;
    photo.id = 7;
    photo.path = path.toStdString();
    if (thumbnail) photo.thumbnailPath = thumbnail->toStdString();
    return photo;
  }
  std::unique_ptr<app::RawAwarePhotoImage> view(const bridge::PhotoDto& photo) {
    auto made = std::make_unique<app::RawAwarePhotoImage>(photo, library, sources, loader);
    made->resize(400, 300);
    settle();
    return made;
  }
  // Until nothing is left to do: the loader's decodes, and the view's own file checks and
  // decodes on the background pool, whose answers may queue more work for the loader.
  void settle() {
    const auto idle = [this] { return loader.isIdle() && app::backgroundPool().activeThreadCount() == 0; };
    // Idleness is checked twice in a turn, because delivering posted answers can start new decodes
    // just after both sides looked idle. The loop gives up after 400 turns with waits of 5 ms,
    // about 2 seconds, so returning does not prove that the work is done.
    for (int turn = 0; turn < 400; ++turn) {
      processPostedEvents();
      if (idle()) {
        processPostedEvents();
        if (idle()) break;
      }
      QTest::qWait(5);
    }
    QTest::qWait(20);
    processPostedEvents();
  }

  // Waits (the sources answer on worker threads) until the view shows `expected`.
  static bool becomes(const app::RawAwarePhotoImage& view, Showing expected) {
    return QTest::qWaitFor([&] { return view.showing() == expected; }, 5000);
  }

  QTemporaryDir folder_;
  QTemporaryDir support_;
  // The loader works on this cache, so the cache is declared first and destroyed after it. 64 <<
  // 20 is 67,108,864 bytes, far more than the test pictures need, so nothing is evicted.
  app::ImageCache cache{64 << 20};
  app::ImageLoader loader{cache, 2};
  FakeLibraryClient library;
  FakePhotoSources sources;
};

TEST(RawExtensionTest, KnowsTheRawFormatsInAnyCase) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"/p/IMG_1.CR3", true}, {"/p/IMG_1.cr3", true}, {"/p/a.NEF", true}, {"/p/a.dng", true},
      {"/p/a.raf", true},     {"/p/a.jpg", false},    {"/p/a", false},    {"/p/raw.nef/a", false},
  };
  // The suffix is taken from the file name alone: in raw.nef/a the folder has a RAW suffix and the
  // file still is not RAW.
  for (const auto& [path, raw] : cases) EXPECT_EQ(app::isRawExtension(QString::fromUtf8(path)), raw) << path;
}

TEST_F(RawAwarePhotoImageTest, ARawFileShowsItsExtractedPreview) {
  const QByteArray preview = pngBytes(120, 80);
  library.rawPreview.assign(preview.begin(), preview.end());
  library.hold.hold();
  const QString thumbnail = write(QStringLiteral("thumb.png"));
  auto shown = view(photoAt(QStringLiteral("/p/IMG_1.CR3"), thumbnail));
  EXPECT_TRUE(becomes(*shown, Showing::placeholder)) << "the thumbnail stands in while the preview is extracted";
  library.hold.release();
  settle();
  EXPECT_TRUE(becomes(*shown, Showing::image));
  EXPECT_EQ(shown->shownImage().size(), QSize(120, 80));
}

TEST_F(RawAwarePhotoImageTest, WhatIsShownWhenNothingCanBeLoaded) {
  struct Case {
    const char* name;
    bool raw;
    bool thumbnail;
    Showing whileLoading;
    Showing atTheEnd;
  };
  const std::vector<Case> cases = {
      {"RAW extraction fails, with a thumbnail", true, true, Showing::placeholder, Showing::thumbnail},
      {"RAW extraction fails, without a thumbnail", true, false, Showing::spinner, Showing::unavailable},
      {"a deleted plain file, with a thumbnail", false, true, Showing::placeholder, Showing::thumbnail},
      {"a deleted plain file, without a thumbnail", false, false, Showing::nothing, Showing::unavailable},
  };
  for (const Case& c : cases) {
    library.failWith = std::make_exception_ptr(std::runtime_error("no preview"));
    library.hold.hold();
    // No file is written at this path, so a plain photo counts as deleted outside the application;
    // a RAW one fails through failWith.
    const QString path = folder_.filePath(c.raw ? QStringLiteral("gone.nef") : QStringLiteral("gone.jpg"));
    // A name per case gives each thumbnail its own cache key, so no case finds an earlier one's
    // picture already loaded.
    const auto thumbnail = c.thumbnail ? std::optional(write(QStringLiteral("t_%1.png").arg(c.name))) : std::nullopt;
    auto shown = view(photoAt(path, thumbnail));
    // The hold delays RAW extraction; a plain file does not wait for it and may already have
    // reached its end state, so its loading state is not checked.
    if (c.raw) {
      EXPECT_TRUE(becomes(*shown, c.whileLoading)) << c.name;
    }
    library.hold.release();
    settle();
    EXPECT_TRUE(becomes(*shown, c.atTheEnd)) << c.name;
    library.failWith = nullptr;
  }
}

TEST_F(RawAwarePhotoImageTest, ATrimmedLibraryExportComesFromTheByteCache) {
  const QString path = exportPath(QStringLiteral("ABC.png"));
  sources.bytes.insert(path, pngBytes(90, 60));
  sources.hold.hold();
  auto shown = view(photoAt(path));
  EXPECT_TRUE(becomes(*shown, Showing::spinner)) << "no thumbnail: the spinner while the bytes load";
  sources.hold.release();
  settle();
  EXPECT_TRUE(becomes(*shown, Showing::image));
  EXPECT_EQ(shown->shownImage().size(), QSize(90, 60));

  auto missing = view(photoAt(exportPath(QStringLiteral("NONE.png"))));
  settle();
  EXPECT_TRUE(becomes(*missing, Showing::unavailable)) << "the library has no bytes either";
}

TEST_F(RawAwarePhotoImageTest, APresentFileIsShownWholeAndAViewedExportStaysCached) {
  const QString plain = write(QStringLiteral("plain.png"), 300, 200);
  auto shown = view(photoAt(plain));
  EXPECT_TRUE(becomes(*shown, Showing::image));
  EXPECT_EQ(shown->shownImage().size(), QSize(300, 200)) << "at full size";

  const QString exported = exportPath(QStringLiteral("EXP.png"));
  QFile::copy(plain, exported);
  QFile file(exported);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Three days back, with a threshold one day later, leaves room for coarse file times while an
  // untouched file still fails.
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  file.setFileTime(old, QFileDevice::FileModificationTime);
  file.close();
  auto library = view(photoAt(exported));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(exported).lastModified() > old.addDays(1); }, 5000))
      << "viewing refreshed its modification time";
}

TEST_F(RawAwarePhotoImageTest, AViewGoneDropsItsLateResult) {
  const QByteArray preview = pngBytes(20, 20);
  library.rawPreview.assign(preview.begin(), preview.end());
  library.hold.hold();
  auto shown = view(photoAt(QStringLiteral("/p/late.arw")));
  // Destroyed while the extraction is still held, so the answer released next finds no view to
  // take it; in the other order this would be an ordinary load.
  shown.reset();
  library.hold.release();
  settle();
  SUCCEED() << "no crash after the view was destroyed";
}

TEST_F(RawAwarePhotoImageTest, WarmingUsesTheViewsKeysAndNeverReadsARawFile) {
  const QString jpeg = write(QStringLiteral("next.png"), 100, 50);
  // Wider than 480 on purpose, as decoding does not scale up: 600 x 300 becomes 480 x 240.
  const QString thumbnail = write(QStringLiteral("next_thumb.png"), 600, 300);
  const QString raw = write(QStringLiteral("next.nef"));
  awaitTask(app::precachePhotoForDisplay(photoAt(jpeg, thumbnail), true, loader));
  awaitTask(app::precachePhotoForDisplay(photoAt(raw), true, loader));
  awaitTask(app::precachePhotoForDisplay(photoAt(folder_.filePath(QStringLiteral("none.png"))), true, loader));
  EXPECT_TRUE(QTest::qWaitFor([&] { return cache.holds(app::fullImageKey(jpeg)); }, 5000));
  settle();
  EXPECT_EQ(cache.find(app::placeholderImageKey(thumbnail))->width(), 480) << "the placeholder at 480 px";
  // A read would leave a trace either way, as a decoded image in the cache or as a remembered
  // failure, so both are checked to be absent.
  EXPECT_FALSE(cache.holds(app::fullImageKey(raw)));
  EXPECT_FALSE(loader.hasFailed(app::fullImageKey(raw))) << "the RAW file was never read";
  // The loader does not retry a remembered failure, so warming must not record one for a file that
  // is merely absent at the moment.
  EXPECT_FALSE(loader.hasFailed(app::fullImageKey(folder_.filePath(QStringLiteral("none.png")))));

  // The view then shows the warmed entry without asking the loader again.
  auto shown = std::make_unique<app::RawAwarePhotoImage>(photoAt(jpeg, thumbnail), library, sources, loader);
  settle();
  EXPECT_TRUE(becomes(*shown, Showing::image));
  // Equal cacheKey values mean that both images share the same pixel data; a second decode of the
  // file would have a key of its own.
  EXPECT_EQ(shown->shownImage().cacheKey(), cache.find(app::fullImageKey(jpeg))->cacheKey());
}

}  // namespace
}  // namespace tovrin::testing
