// The Android photo-source clients against a fake media-store handler that the test installs
// (no host of this platform answers the channel): reading the host's items, the export into
// the cache, the cache-path tests, the trash-state calls, and the channel's absence.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/platform_exception.h"
#include "services/photos/android_folder_library.h"
#include "services/photos/android_media_store.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
namespace media_store_names = platform::channels::media_store;

// Runs the static calls of AndroidMediaStore and AndroidFolderLibraryApi through the real channel
// registry and checks both ends: what the caller gets and what the host was asked. A test puts raw
// answers into answers_, awaits a call, and then reads calls_ or the files in the cache folder.
// The registry's handler and the app support root are process-wide, so the fixture sets them
// before each test body and resets them afterwards. The last test uses no fixture and depends on
// that reset.
QVariant null() { return QVariant::fromValue(nullptr); }

// Answers each method with the value the test set for it, and records every call; a copy
// call writes the file it names, as a host would.
class FakeMediaStore : public ::testing::Test {
 protected:
  // The support root is moved to a temporary folder first, so that cache paths computed by the
  // clients lie there and not in real user data.
  FakeMediaStore() {
    AppSupportRoot::setForTesting(support_.path());
    // The handler captures this fixture, so it must not stay registered after the fixture is
    // destroyed.
    platform::MethodChannelRegistry::instance().setHandler(
        media_store_names::kName, [this](const platform::MethodCall& call, platform::MethodReply reply) {
          calls_.append(call);
          if (call.method == media_store_names::kCopyToFile ||
              call.method == media_store_names::kCopyFolderPhotoToFile) {
            // Opening a file for writing does not create its folder. If the folder is missing,
            // nothing is written and the call still succeeds.
            QFile file(call.arguments.toMap().value("destPath").toString());
            if (file.open(QIODevice::WriteOnly)) file.write(copiedBytes_);
          }
          // A method without an entry in answers_ is answered with an invalid QVariant, which
          // reads as null. Copy calls rely on this, since their effect is the file and not the
          // reply.
          reply.success(answers_.value(call.method));
        });
  }
  ~FakeMediaStore() override {
    // An empty handler replaces the one that points into this object, before its members are
    // destroyed.
    platform::MethodChannelRegistry::instance().setHandler(media_store_names::kName, {});
    AppSupportRoot::setForTesting(std::nullopt);
  }

  // Gives the names in call order, so a test can compare the whole sequence and also notice calls
  // that should not have happened.
  QStringList methodsCalled() const {
    QStringList methods;
    for (const platform::MethodCall& call : calls_) methods.append(call.method);
    return methods;
  }

  // Creates the parent folders first. The ASSERT leaves only this helper when it fails, so the
  // calling test goes on and reports its own mismatches as well.
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir support_;
  // Keyed by method name and read at the time of the call, so a test can change an answer between
  // two calls.
  QHash<QString, QVariant> answers_;
  QList<platform::MethodCall> calls_;
  // Six bytes long, the size the tests give to the photos they expect to be copied.
  QByteArray copiedBytes_ = "copied";
};

using AndroidMediaStoreTest = FakeMediaStore;

// The creation time is dateTaken, turned from milliseconds into seconds, or else dateAdded, which
// is already in seconds. Zero, null and missing values count as unknown. So 1'700'000'000'000
// gives 1'700'000'000, photo 3 with dateTaken 0 falls back to its dateAdded of 1, and photos 2 and
// 4 have no creation time at all.
TEST_F(AndroidMediaStoreTest, ReadsCreationDatesAndDefaults) {
  answers_[media_store_names::kQueryPhotos] = QVariantList{
      QVariantMap{{"id", 1},
                  {"size", 10},
                  {"dateModified", 5},
                  {"dateTaken", qint64(1'700'000'000'000)},
                  {"dateAdded", 3},
                  {"mimeType", "image/png"},
                  {"displayName", "a.png"}},
      QVariantMap{{"id", 2}, {"size", 10}, {"dateModified", 5}, {"dateAdded", 0}},
      QVariantMap{{"id", 3}, {"size", 10}, {"dateModified", 5}, {"dateTaken", 0}, {"dateAdded", 1}},
      QVariantMap{{"id", 4}, {"size", 10}, {"dateModified", 5}, {"dateTaken", null()}, {"dateAdded", null()}},
  };
  const QList<MediaStorePhoto> photos = awaitTask(AndroidMediaStore::queryPhotos({"image/png"}));
  ASSERT_EQ(photos.size(), 4);
  EXPECT_EQ(photos[0].created, 1'700'000'000);
  EXPECT_EQ(photos[0].mimeType, "image/png");
  EXPECT_EQ(photos[1].created, std::nullopt);
  EXPECT_EQ(photos[1].mimeType, "application/octet-stream");
  EXPECT_EQ(photos[2].created, 1);
  EXPECT_EQ(photos[3].created, std::nullopt);
  EXPECT_TRUE(photos[1].toListed().local);
  // The requested types must reach the host unchanged, because the host does the filtering.
  EXPECT_EQ(calls_[0].arguments.toMap().value("mimeTypes").toStringList(), QStringList{"image/png"});

  // An item that has only an id and a size fails the whole query. It is neither skipped nor filled
  // with defaults, unlike a missing mimeType above.
  answers_[media_store_names::kQueryPhotos] = QVariantList{QVariantMap{{"id", 1}, {"size", 10}}};
  EXPECT_THROW(awaitTask(AndroidMediaStore::queryPhotos({"image/png"})), std::runtime_error);
}

// Empty input is answered without asking the host: queries give an empty result, and an untrash
// request for no ids counts as successful. The empty calls_ at the end proves it for all four
// calls.
TEST_F(AndroidMediaStoreTest, NoCallForNoMimeTypesOrNoIds) {
  EXPECT_TRUE(awaitTask(AndroidMediaStore::queryPhotos({})).isEmpty());
  EXPECT_TRUE(awaitTask(AndroidMediaStore::requestUntrash({})));
  EXPECT_TRUE(awaitTask(AndroidMediaStore::queryTrashState({})).isEmpty());
  EXPECT_TRUE(awaitTask(AndroidFolderLibraryApi::queryPhotos("content://tree", {}, true)).isEmpty());
  EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(AndroidMediaStoreTest, MimeTypesAndExtensions) {
  AppSettings settings;
  // QStringList equality includes the order, so this pins the sequence of the types as well as the
  // set.
  EXPECT_EQ(
      AndroidMediaStore::mimeTypesFor(settings),
      (QStringList{"image/jpeg", "image/png", "image/heic", "image/heif", "image/tiff", "image/webp", "image/bmp"}));
  // With these five formats off, HEIC stays on and still gives two types, image/heic and
  // image/heif.
  settings.enableJpeg = settings.enablePng = settings.enableTiff = settings.enableWebp = settings.enableBmp = false;
  EXPECT_EQ(AndroidMediaStore::mimeTypesFor(settings), (QStringList{"image/heic", "image/heif"}));
  // A type without a known extension, the empty one included, gets "bin", so a cache file name can
  // be built for any photo.
  const std::pair<QString, QString> table[] = {
      {"image/jpeg", "jpg"}, {"image/heif", "heif"}, {"image/tiff", "tiff"}, {"image/x-adobe-dng", "bin"}, {"", "bin"}};
  for (const auto& [mime, extension] : table) EXPECT_EQ(AndroidMediaStore::extensionForMimeType(mime), extension);
}

// The fixed dateModified of 77 is the second part of the cache file name, so photo 1 as a JPEG is
// stored as 1_77.jpg. Without a `created` value the photo is left out by the include filter of the
// export test.
MediaStorePhoto mediaPhoto(qint64 id, qint64 size, QString mime = "image/jpeg", std::optional<qint64> created = {}) {
  MediaStorePhoto photo;
  photo.id = id;
  photo.size = size;
  photo.dateModified = 77;
  photo.mimeType = std::move(mime);
  photo.created = created;
  return photo;
}

// A cache file is reused when its name and length match, and its bytes are not compared. Photo 1
// has 4 bytes for size 4 and is kept, photo 2 has 10 bytes for size 6 and is copied again, and
// photo 4 has no file yet.
TEST_F(AndroidMediaStoreTest, ExportCopiesOnlyMissingOrOtherLengthsAndPrunesAgainstAllPhotos) {
  const QString folder = support_.path() + "/mediastore_cache/media";
  writeFile(folder + "/1_77.jpg", "same");        // length 4 = size: stays, even with other bytes
  writeFile(folder + "/2_77.jpg", "stale-size");  // another length: copied again
  writeFile(folder + "/3_77.bin", "unchosen");    // not chosen but given: stays
  writeFile(folder + "/9_1.jpg", "orphan");       // given by nobody: deleted
  writeFile(folder + "/sub/9_1.jpg", "kept");     // not directly in the folder
  // Photo 3 has no creation time, so the filter below does not choose it. It is still in the list,
  // and that protects its file from pruning.
  const QList<MediaStorePhoto> photos = {mediaPhoto(1, 4, "image/jpeg", 10), mediaPhoto(2, 6, "image/jpeg", 10),
                                         mediaPhoto(3, 8, "image/x-unknown"), mediaPhoto(4, 6, "image/png", 10)};
  QList<std::pair<qint64, qint64>> progress;
  std::optional<QStringList> written;
  MediaStoreExport request;
  request.photos = photos;
  request.include = [](const MediaStorePhoto& photo) { return photo.created.has_value(); };
  request.onProgress = [&](qint64 done, qint64 total) { progress.append({done, total}); };
  request.onWritten = [&](const QStringList& paths) { written = paths; };

  // The result is the folder itself, which the caller can then scan.
  EXPECT_EQ(awaitTask(AndroidMediaStore::prepareLibraryCache(request)), folder);

  // Two copies for three chosen photos: photo 1 is served by the file already there, and photo 3
  // was not chosen.
  EXPECT_EQ(methodsCalled(), (QStringList{media_store_names::kCopyToFile, media_store_names::kCopyToFile}));
  EXPECT_EQ(calls_[0].arguments.toMap(), (QVariantMap{{"id", qint64(2)}, {"destPath", folder + "/2_77.jpg"}}));
  EXPECT_EQ(calls_[1].arguments.toMap().value("destPath"), folder + "/4_77.png");
  // Progress starts with a zero step and counts the chosen photos, not the copies. Photo 1
  // advances it although nothing was copied, so the total is 3 and the last step reaches it.
  EXPECT_EQ(progress, (QList<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  // onWritten receives the paths of all chosen photos in list order, including the reused
  // 1_77.jpg, and leaves out the unchosen 3_77.bin.
  EXPECT_EQ(written, (QStringList{folder + "/1_77.jpg", folder + "/2_77.jpg", folder + "/4_77.png"}));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
            (QStringList{"1_77.jpg", "2_77.jpg", "3_77.bin", "4_77.png"}));
  // Pruning looks only at files directly in the folder, so an orphan name one level deeper
  // survives.
  EXPECT_TRUE(QFileInfo::exists(folder + "/sub/9_1.jpg"));
}

// The id is the number before the first underscore, or the whole base name if there is none:
// 12_77.jpg and 12.jpg both give 12. A base name that does not start with a number gives no id.
TEST_F(AndroidMediaStoreTest, CachePathsGiveIdsOnlyInTheRememberedFolder) {
  const QString folder = support_.path() + "/mediastore_cache/media";
  EXPECT_TRUE(AndroidMediaStore::isMediaStoreCachePath(folder + "/12_77.jpg"));
  EXPECT_FALSE(AndroidMediaStore::isMediaStoreCachePath(folder + "/sub/12_77.jpg"));
  EXPECT_EQ(AndroidMediaStore::mediaStoreIdFromCachePath(folder + "/12_77.jpg"), 12);
  EXPECT_EQ(AndroidMediaStore::mediaStoreIdFromCachePath(folder + "/12.jpg"), 12);
  EXPECT_EQ(AndroidMediaStore::mediaStoreIdFromCachePath(folder + "/x_77.jpg"), std::nullopt);
  // Dropping the test root changes the folder that counts as the cache, so the same path is no
  // longer recognised. The path alone is not enough, it has to lie under the current root.
  AppSupportRoot::setForTesting(std::nullopt);
  EXPECT_FALSE(AndroidMediaStore::isMediaStoreCachePath(folder + "/12_77.jpg"));
}

// The name is required and the folder is optional. Without a displayName, or when the answer is no
// map, there is no info at all. A relativePath of "/" becomes empty once its slash is dropped, and
// an empty folder is reported as none.
TEST_F(AndroidMediaStoreTest, DisplayInfoDropsOneTrailingSlashAndAnEmptyFolder) {
  struct Case {
    const char* name;
    QVariant answer;
    std::optional<QString> folder;
    bool present;
  };
  const Case cases[] = {
      {"trailing slash", QVariantMap{{"displayName", "a.jpg"}, {"relativePath", "DCIM/Camera/"}}, "DCIM/Camera", true},
      {"empty path", QVariantMap{{"displayName", "a.jpg"}, {"relativePath", ""}}, std::nullopt, true},
      {"only a slash", QVariantMap{{"displayName", "a.jpg"}, {"relativePath", "/"}}, std::nullopt, true},
      {"no path", QVariantMap{{"displayName", "a.jpg"}}, std::nullopt, true},
      {"no name", QVariantMap{{"relativePath", "DCIM/"}}, std::nullopt, false},
      {"no map", null(), std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers_[media_store_names::kQueryDisplayInfo] = c.answer;
    const std::optional<MediaStoreDisplayInfo> info = awaitTask(AndroidMediaStore::displayInfoFor(7));
    // A mismatch here ends the test, so the checks below run only for cases that expect info.
    ASSERT_EQ(info.has_value(), c.present);
    if (info) {
      EXPECT_EQ(info->name, "a.jpg");
      EXPECT_EQ(info->folder, c.folder);
    }
  }
}

// The answers are turned into a hash by id, and a null isTrashed reads as not trashed.
TEST_F(AndroidMediaStoreTest, TrashStateUntrashAndVolumes) {
  answers_[media_store_names::kQueryTrashState] = QVariantList{
      QVariantMap{{"id", 5},
                  {"isTrashed", true},
                  {"dateExpires", 1'800'000'000},
                  {"volume", "external_primary"},
                  {"volumeLabel", "Phone"},
                  {"displayName", "a.jpg"}},
      QVariantMap{{"id", 6}, {"isTrashed", null()}},
  };
  const QHash<qint64, MediaStoreTrashState> states = awaitTask(AndroidMediaStore::queryTrashState({5, 6}));
  EXPECT_TRUE(states.value(5).trashed);
  EXPECT_EQ(states.value(5).expires, 1'800'000'000);
  EXPECT_EQ(states.value(5).volumeLabel, "Phone");
  EXPECT_FALSE(states.value(6).trashed);
  // The ids go to the host as 64-bit values in the order given.
  EXPECT_EQ(calls_.last().arguments.toMap().value("ids"), (QVariantList{qint64(5), qint64(6)}));

  EXPECT_FALSE(awaitTask(AndroidMediaStore::requestUntrash({5})));  // a null answer
  // Only a true answer from the host counts as restored, as the null answer just before shows.
  answers_[media_store_names::kRequestUntrash] = true;
  EXPECT_TRUE(awaitTask(AndroidMediaStore::requestUntrash({5})));
  // The host sends a list and the caller gets a set, so the order of the volumes carries no
  // meaning.
  answers_[media_store_names::kMountedVolumes] = QStringList{"external_primary", "sd"};
  EXPECT_EQ(awaitTask(AndroidMediaStore::mountedVolumes()), (QSet<QString>{"external_primary", "sd"}));
}

using AndroidFolderLibraryTest = FakeMediaStore;

// Each character of the tree URI that does not suit a folder name becomes one underscore, and runs
// are not merged: "://" turns into three underscores, and the dot and the space are replaced too.
TEST_F(AndroidFolderLibraryTest, TreeFoldersAndCachePaths) {
  const QString name = AndroidFolderLibraryApi::treeUriDirName("content://com.android/tree/primary:DCIM/Ca mera");
  EXPECT_EQ(name, "content___com_android_tree_primary_DCIM_Ca_mera");
  EXPECT_EQ(AndroidFolderLibraryApi::cacheFolderPathFor("a/b:c"), support_.path() + "/mediastore_cache/folders/a_b_c");
  // A folder cache path is known by its shape, "folders", then one tree folder, then the file,
  // wherever it lies. Without the tree level it does not match.
  EXPECT_TRUE(AndroidFolderLibraryApi::isFolderCachePath("/any/folders/tree/key.jpg"));
  EXPECT_FALSE(AndroidFolderLibraryApi::isFolderCachePath("/any/folders/key.jpg"));
  // The key is the file name without its extension. An empty key, as in ".jpg", gives no value
  // instead of an empty text.
  EXPECT_EQ(AndroidFolderLibraryApi::folderKeyFromCachePath("/any/folders/tree/k1.jpg"), "k1");
  EXPECT_EQ(AndroidFolderLibraryApi::folderKeyFromCachePath("/any/folders/tree/.jpg"), std::nullopt);
}

// The folder export follows the same rule as the media export: k1.jpg holds 5 bytes for size 5 and
// stays, k2 has no file and is copied, and old.jpg belongs to no listed photo and is deleted.
TEST_F(AndroidFolderLibraryTest, ExportAsksWithTheSettingsAndCopiesWhatDiffers) {
  const QString tree = "content://tree/primary:Pictures";
  const QString folder = AndroidFolderLibraryApi::cacheFolderPathFor(tree);
  writeFile(folder + "/k1.jpg", "12345");
  writeFile(folder + "/old.jpg", "orphan");
  // The second item has neither mimeType nor dateModified. It is exported all the same, with the
  // fallback extension, as k2.bin.
  answers_[media_store_names::kQueryFolderPhotos] = QVariantList{
      QVariantMap{{"key", "k1"}, {"size", 5}, {"mimeType", "image/jpeg"}, {"dateModified", 3}},
      QVariantMap{{"key", "k2"}, {"size", 6}, {"displayName", "x"}},
  };
  // Both settings have to show up in the query: one as the subfolder flag, the other as a type
  // missing from mimeTypes.
  AppSettings settings;
  settings.includeSubfolders = false;
  settings.enableHeic = false;
  QList<std::pair<qint64, qint64>> progress;
  EXPECT_EQ(awaitTask(AndroidFolderLibraryApi::prepareFolderCache(tree, settings,
                                                                  [&](qint64 done, qint64 total) {
                                                                    progress.append({done, total});
                                                                  })),
            folder);
  // The folder is listed once, before any copy, and the reused k1 causes no call.
  EXPECT_EQ(methodsCalled(),
            (QStringList{media_store_names::kQueryFolderPhotos, media_store_names::kCopyFolderPhotoToFile}));
  const QVariantMap query = calls_[0].arguments.toMap();
  EXPECT_EQ(query.value("includeSubfolders"), false);
  EXPECT_FALSE(query.value("mimeTypes").toStringList().contains("image/heic"));
  EXPECT_EQ(calls_[1].arguments.toMap(), (QVariantMap{{"key", "k2"}, {"destPath", folder + "/k2.bin"}}));
  // Both listed photos count towards the total of 2, the reused one as well.
  EXPECT_EQ(progress, (QList<std::pair<qint64, qint64>>{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"k1.jpg", "k2.bin"}));
}

// Without a handler, as on this platform.
TEST(AndroidWithoutHostTest, ReadersRaiseNotImplemented) {
  // Guards the premise of the test: a handler left behind by a fixture would answer the calls and
  // hide the exceptions expected below.
  ASSERT_FALSE(platform::MethodChannelRegistry::instance().hasHandler(media_store_names::kName));
  // The missing host reaches the awaiting caller as an exception. It is not turned into empty
  // bytes or an empty set, which would look like a real answer.
  EXPECT_THROW(awaitTask(AndroidMediaStore::readBytes(1)), platform::MethodNotImplementedException);
  EXPECT_THROW(awaitTask(AndroidFolderLibraryApi::readBytes("k")), platform::MethodNotImplementedException);
  EXPECT_THROW(awaitTask(AndroidMediaStore::mountedVolumes()), platform::MethodNotImplementedException);
}

}  // namespace
}  // namespace tovrin::app
