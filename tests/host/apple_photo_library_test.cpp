// The Photos-library client through the host's real channel handler, over a simulated
// library each test writes: the listing, exports in batches with their progress and
// callbacks, cancelling, pruning, repeated exports, cloud-only photos and reading bytes.
#include "services/photos/apple_photo_library.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "host/photo_library_channel.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/simulated_photo_library.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
namespace names = platform::channels::photo_library;

// Checks the photo-library client from the channel call down to the files in its cache folder. A
// test writes the library to disk, lists it through ApplePhotoLibrary, hands the photos to
// prepareLibraryCache and compares three records: the calls the fixture's handler noted, the
// values the callbacks left in a Recorded, and the files now in the cache. The library must be
// written before it is listed, and some tests then delete an original so that an export of it has
// to fail. Library, support folder and call list are fresh for each test, but the channel registry
// is shared by the process.
struct Asset {
  QString id;
  QString filename;
  QString uti;
  // Seconds since 1970: 2023-11-14 22:13:20 UTC.
  qint64 created = 1'700'000'000;
  bool local = true;
  qint64 size = 3;  // the file's length; cloud-only assets have no file
};

// A simulated library written by the test, served by the host's handler installed in the
// process's registry; every call is recorded on its way to the handler.
class ApplePhotoLibraryTest : public ::testing::Test {
 protected:
  ApplePhotoLibraryTest() {
    AppSupportRoot::setForTesting(support_.path());
    auto channel =
        std::make_shared<host::PhotoLibraryChannel>(std::make_shared<platform::SimulatedPhotoLibrary>(library_.path()));
    // The handler holds `this` to reach calls_, so it must not outlive the fixture. The channel is
    // held by shared pointer and lives as long as the handler does.
    platform::MethodChannelRegistry::instance().setHandler(
        names::kName, [this, channel](const platform::MethodCall& call, platform::MethodReply reply) {
          calls_.append(call);
          channel->handle(call, std::move(reply));
        });
  }
  // The body runs before the members are destroyed, so the registry lets go of the handler while
  // calls_ and the folders still exist.
  ~ApplePhotoLibraryTest() override {
    platform::MethodChannelRegistry::instance().setHandler(names::kName, {});
    AppSupportRoot::setForTesting(std::nullopt);
  }

  // Local assets get a file of `size` bytes, all 'p'; cloud-only ones appear in library.json with
  // their size but without a file. The ASSERT ends only this helper, not the test that called it.
  void writeLibrary(const QList<Asset>& assets) {
    QJsonArray items;
    for (const Asset& asset : assets) {
      const QString file = QStringLiteral("originals/") + asset.filename;
      if (asset.local) {
        QDir(library_.path()).mkpath("originals");
        QFile data(library_.filePath(file));
        EXPECT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(QByteArray(asset.size, 'p'));
      }
      const QJsonObject resource{{"type", 1},          {"file", file},
                                 {"uti", asset.uti},   {"filename", asset.filename},
                                 {"size", asset.size}, {"local", asset.local}};
      items.append(QJsonObject{{"id", asset.id}, {"created", asset.created}, {"resources", QJsonArray{resource}}});
    }
    QFile json(library_.filePath("library.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write(QJsonDocument(QJsonObject{{"authorization", "limited"}, {"assets", items}}).toJson());
  }

  // `count` local JPEG assets "L/0", "L/1", ..., created one day apart from 2023-01-01 (UTC).
  static QList<Asset> jpegs(int count) {
    QList<Asset> assets;
    for (int i = 0; i < count; ++i) {
      // L/2, for example, is created at 1'672'531'200 + 2 * 86'400 = 1'672'704'000, which is
      // 2023-01-03. The slash in the id matters: the cache file is named after the id with the
      // slash replaced, L_2.jpg, and not after IMG_2.JPG.
      assets.append({QStringLiteral("L/%1").arg(i), QStringLiteral("IMG_%1.JPG").arg(i), "public.jpeg",
                     1'672'531'200 + i * 86'400});
    }
    return assets;
  }

  QString cacheFolder() const { return support_.path() + "/photos_cache/library"; }
  // Lists only files directly in the folder, so a file in a subfolder has to be checked by its own
  // path.
  QStringList cacheFiles() const { return QDir(cacheFolder()).entryList(QDir::Files, QDir::Name); }
  QList<platform::MethodCall> batchCalls() const {
    QList<platform::MethodCall> batches;
    for (const auto& call : calls_) {
      if (call.method == names::kCopyBatch) batches.append(call);
    }
    return batches;
  }

  void writeCacheFile(const QString& name, const QByteArray& bytes = "old") const {
    QDir().mkpath(cacheFolder());
    QFile file(cacheFolder() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // An export of `assets` that records every callback.
  struct Recorded {
    QList<std::pair<qint64, qint64>> progress;
    // Optional, so that a callback that was never called differs from one called with zeros.
    std::optional<std::pair<qint64, qint64>> finish;
    std::optional<std::pair<qint64, qint64>> cloudOnly;
    std::optional<QStringList> succeeded;
  };
  // The callbacks keep a reference to `recorded`, which therefore has to outlive the export. The
  // include test, the cancel test and the settings stay at their defaults for the caller to set.
  LibraryExport exportOf(const QList<MacosPhoto>& assets, Recorded& recorded) const {
    LibraryExport request;
    request.assets = assets;
    request.onProgress = [&recorded](qint64 done, qint64 total) { recorded.progress.append({done, total}); };
    request.onFinish = [&recorded](qint64 total, qint64 failed) { recorded.finish = {total, failed}; };
    request.onCloudOnly = [&recorded](qint64 count, qint64 bytes) { recorded.cloudOnly = {count, bytes}; };
    request.onSucceeded = [&recorded](const QStringList& paths) { recorded.succeeded = paths; };
    return request;
  }

  QTemporaryDir library_;
  QTemporaryDir support_;
  QList<platform::MethodCall> calls_;
};

using Progress = QList<std::pair<qint64, qint64>>;

TEST_F(ApplePhotoLibraryTest, ExportsInBatchesOf32AndASecondExportWritesNothing) {
  QList<Asset> assets = jpegs(65);
  assets.append({"R/1", "IMG_R.DNG", "com.adobe.raw-image"});
  writeLibrary(assets);
  AppSettings settings;
  settings.enableRaw = true;
  const QList<MacosPhoto> everything = awaitTask(ApplePhotoLibrary::queryPhotos());
  ASSERT_EQ(everything.size(), 66);
  const QList<MacosPhoto> listed = awaitTask(ApplePhotoLibrary::listLibrary(settings));
  EXPECT_EQ(listed.size(), 65);  // the DNG is never listed

  Recorded recorded;
  // The export drops the DNG itself, even with enableRaw on: 66 photos go in, but every total
  // below is 65, sent as 32 + 32 + 1.
  LibraryExport request = exportOf(everything, recorded);  // the DNG offered all the same
  request.settings = settings;
  EXPECT_EQ(awaitTask(ApplePhotoLibrary::prepareLibraryCache(request)), cacheFolder());

  const QList<platform::MethodCall> batches = batchCalls();
  ASSERT_EQ(batches.size(), 3);
  QList<qsizetype> sizes;
  for (const auto& batch : batches) sizes.append(batch.arguments.toMap().value("items").toList().size());
  EXPECT_EQ(sizes, (QList<qsizetype>{32, 32, 1}));
  const QVariantMap first = batches[0].arguments.toMap();
  EXPECT_EQ(first.value("allowNetwork"), false);
  EXPECT_EQ(first.value("items").toList()[0].toMap(),
            (QVariantMap{{"id", "L/0"}, {"destPath", cacheFolder() + "/L_0.jpg"}, {"expectedSize", qint64(3)}}));
  // One report comes before the first batch and one after each batch, so three batches give four
  // entries.
  EXPECT_EQ(recorded.progress, (Progress{{0, 65}, {32, 65}, {64, 65}, {65, 65}}));
  EXPECT_EQ(recorded.finish, std::make_pair(qint64(65), qint64(0)));
  EXPECT_EQ(recorded.cloudOnly, std::make_pair(qint64(0), qint64(0)));
  EXPECT_FALSE(recorded.succeeded.has_value());  // no include test, no list
  EXPECT_EQ(cacheFiles().size(), 65);
  EXPECT_FALSE(cacheFiles().contains("R_1.dng"));

  // The inode shows whether the cached file was replaced by a new one. Writing over it in place
  // would keep the inode, but that needs the original, which is removed next, and would show up as
  // a failure in `again.finish`.
  struct stat before {};
  ASSERT_EQ(::stat((cacheFolder() + "/L_64.jpg").toLocal8Bit().constData(), &before), 0);
  QFile::remove(library_.filePath("originals/IMG_64.JPG"));  // a rewrite would now fail
  Recorded again;
  EXPECT_EQ(awaitTask(ApplePhotoLibrary::prepareLibraryCache(exportOf(listed, again))), cacheFolder());
  EXPECT_EQ(again.finish, std::make_pair(qint64(65), qint64(0)));
  struct stat after {};
  ASSERT_EQ(::stat((cacheFolder() + "/L_64.jpg").toLocal8Bit().constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(ApplePhotoLibraryTest, ACancelBeforeTheFirstBatchSendsNothingAndStillPrunes) {
  writeLibrary(jpegs(65));
  writeCacheFile("Gone_1.jpg");
  writeCacheFile("L_3.jpg");
  const QList<MacosPhoto> listed = awaitTask(ApplePhotoLibrary::listLibrary(AppSettings()));
  Recorded recorded;
  LibraryExport request = exportOf(listed, recorded);
  int asked = 0;
  // Says yes at the first question. With `asked` at 1 afterwards, the export asked before the
  // first batch and not again.
  request.isCancelled = [&asked] { return ++asked > 0; };
  awaitTask(ApplePhotoLibrary::prepareLibraryCache(request));
  EXPECT_TRUE(batchCalls().isEmpty());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(recorded.progress, (Progress{{0, 65}}));
  // Photos left out by a cancel count in the total but not as failures.
  EXPECT_EQ(recorded.finish, std::make_pair(qint64(65), qint64(0)));
  EXPECT_EQ(recorded.cloudOnly, std::make_pair(qint64(0), qint64(0)));
  EXPECT_EQ(cacheFiles(), QStringList{"L_3.jpg"});
}

TEST_F(ApplePhotoLibraryTest, ACancelBetweenBatchesStopsAfterTheRunningOne) {
  writeLibrary(jpegs(40));
  const QList<MacosPhoto> listed = awaitTask(ApplePhotoLibrary::listLibrary(AppSettings()));
  Recorded recorded;
  LibraryExport request = exportOf(listed, recorded);
  int asked = 0;
  // The first question gives 1 > 1, false, and lets the batch of 32 run; the second gives 2 > 1,
  // true, and stops the remaining 8.
  request.isCancelled = [&asked] { return ++asked > 1; };
  awaitTask(ApplePhotoLibrary::prepareLibraryCache(request));
  EXPECT_EQ(batchCalls().size(), 1);
  EXPECT_EQ(recorded.progress, (Progress{{0, 40}, {32, 40}}));
  EXPECT_EQ(recorded.finish, std::make_pair(qint64(40), qint64(0)));
  EXPECT_EQ(cacheFiles().size(), 32);
}

TEST_F(ApplePhotoLibraryTest, PruningKeepsAllowedAssetsOutsideTheDateScope) {
  QList<Asset> assets = jpegs(4);
  assets.append({"R/1", "IMG_R.DNG", "com.adobe.raw-image"});
  writeLibrary(assets);
  writeCacheFile("L_3.jpg");    // allowed, outside the scope: stays
  writeCacheFile("R_1.dng");    // never allowed: goes
  writeCacheFile("Old_9.jpg");  // no longer listed: goes
  QDir().mkpath(cacheFolder() + "/sub");
  writeCacheFile("sub/Old_8.jpg");  // not directly in the cache: stays
  const QList<MacosPhoto> everything = awaitTask(ApplePhotoLibrary::queryPhotos());
  Recorded recorded;
  LibraryExport request = exportOf(everything, recorded);
  // The scope leaves out L/3, so it isn't exported, yet its cached copy survives: pruning goes by
  // which photos are allowed, not by which ones this export includes.
  request.include = [](const MacosPhoto& photo) { return photo.id != "L/3"; };
  awaitTask(ApplePhotoLibrary::prepareLibraryCache(request));
  EXPECT_EQ(cacheFiles(), (QStringList{"L_0.jpg", "L_1.jpg", "L_2.jpg", "L_3.jpg"}));
  EXPECT_TRUE(QFileInfo::exists(cacheFolder() + "/sub/Old_8.jpg"));
  // With an include test set, the export reports the paths it has ready. L_3.jpg is missing here
  // although it is still in the cache.
  EXPECT_EQ(recorded.succeeded,
            (QStringList{cacheFolder() + "/L_0.jpg", cacheFolder() + "/L_1.jpg", cacheFolder() + "/L_2.jpg"}));
  EXPECT_EQ(recorded.progress, (Progress{{0, 3}, {3, 3}}));
}

TEST_F(ApplePhotoLibraryTest, CloudOnlyAssetsAreCountedWithTheirBytes) {
  QList<Asset> assets = jpegs(2);
  assets.append({"C/1", "IMG_C1.HEIC", "public.heic", 1'700'000'000, false, 1000});
  assets.append({"C/2", "IMG_C2.PNG", "public.png", 1'700'000'000, false, 2500});
  assets.append({"M/1", "IMG_M.JPG", "public.jpeg", 1'700'000'000, true, 3});
  writeLibrary(assets);
  const QList<MacosPhoto> listed = awaitTask(ApplePhotoLibrary::listLibrary(AppSettings()));
  // Done after the listing, and library.json still calls the photo local, so the export tries it
  // and fails instead of counting it as cloud-only.
  QFile::remove(library_.filePath("originals/IMG_M.JPG"));  // its export fails
  Recorded recorded;
  awaitTask(ApplePhotoLibrary::prepareLibraryCache(exportOf(listed, recorded)));
  EXPECT_EQ(recorded.cloudOnly, std::make_pair(qint64(2), qint64(3500)));
  // Of the 5 photos 2 are written, 2 are cloud-only (1000 + 2500 = 3500 bytes) and 1 fails;
  // cloud-only photos are in the total but not among the failures.
  EXPECT_EQ(recorded.finish, std::make_pair(qint64(5), qint64(1)));
  EXPECT_EQ(cacheFiles(), (QStringList{"L_0.jpg", "L_1.jpg"}));
}

TEST_F(ApplePhotoLibraryTest, StatusAndBytesThroughTheHost) {
  writeLibrary(jpegs(1));
  EXPECT_EQ(awaitTask(ApplePhotoLibrary::authorizationStatus()), PhotoAccessStatus::limited);
  EXPECT_EQ(awaitTask(ApplePhotoLibrary::readBytes("L/0")), QByteArray("ppp"));
  // Reading bytes, like exporting, asks the host not to use the network.
  EXPECT_EQ(calls_.last().arguments.toMap(), (QVariantMap{{"id", "L/0"}, {"allowNetwork", false}}));
  // The match is case-sensitive, and a text that matches no status falls back to denied:
  // "Authorized" is denied while "authorized" is not.
  const std::pair<const char*, PhotoAccessStatus> texts[] = {{"authorized", PhotoAccessStatus::authorized},
                                                             {"notDetermined", PhotoAccessStatus::notDetermined},
                                                             {"restricted", PhotoAccessStatus::restricted},
                                                             {"Authorized", PhotoAccessStatus::denied},
                                                             {"", PhotoAccessStatus::denied}};
  for (const auto& [text, status] : texts) EXPECT_EQ(ApplePhotoLibrary::statusFromText(text), status) << text;
}

}  // namespace
}  // namespace tovrin::app
