// The Photos-library client's pure helpers and the export cache's files: extensions and the
// format test, cache names and paths, reading a listing item, the listing summaries, the
// cloud-path hints and trimming the cache to its cap.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include "services/photos/apple_photo_library.h"
#include "services/photos/cloud_path_hints.h"
#include "services/photos/library_listing.h"
#include "services/photos/photo_cache_files.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/byte_units.h"
#include "support/child_test_run.h"
#include "utils/reply_values.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;

// Sets just the three fields the name helpers are tested on; the others keep the defaults of
// MacosPhoto.
MacosPhoto asset(const QString& id, const QString& uti, const QString& filename = {}) {
  MacosPhoto photo;
  photo.id = id;
  photo.uti = uti;
  photo.filename = filename;
  return photo;
}

TEST(ApplePhotoLibraryTest, ExtensionComesFromTheUtiElseTheFileNameElseJpg) {
  struct Case {
    QString uti, filename, extension;
  };
  // An uti that gives no extension, such as com.adobe.raw-image, falls through to the file name.
  // There the text after the last dot counts, in lower case: archive.tar.PNG gives png. A name
  // with no dot, or with nothing after it, ends at jpg. Note that public.heif is also written as
  // heic.
  const Case cases[] = {
      {"public.jpeg", "IMG_1.HEIC", "jpg"},  // the uti wins over the name
      {"public.png", "", "png"},
      {"public.heic", "", "heic"},
      {"public.heif", "", "heic"},
      {"public.tiff", "", "tiff"},
      {"org.webmproject.webp", "", "webp"},
      {"public.webp", "", "webp"},
      {"com.microsoft.bmp", "", "bmp"},
      {"", "IMG_2.JPEG", "jpeg"},
      {"com.adobe.raw-image", "IMG_3.DNG", "dng"},
      {"", "archive.tar.PNG", "png"},
      {"", "no-extension", "jpg"},
      {"", "ends-with-dot.", "jpg"},
      {"", "", "jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.uti + " " + c.filename).toStdString());
    EXPECT_EQ(ApplePhotoLibrary::extensionFor(asset("X", c.uti, c.filename)), c.extension);
  }
}

TEST(ApplePhotoLibraryTest, FormatTestFollowsTheSettingsAndNeverAllowsRaw) {
  AppSettings everything;
  // Raw is switched on in the base settings, which the later copies inherit, so the refused DNG
  // below cannot be explained by a switch that was off.
  everything.enableRaw = true;
  AppSettings noJpeg = everything;
  noJpeg.enableJpeg = false;
  AppSettings noTiff = everything;
  noTiff.enableTiff = false;
  struct Case {
    const char* name;
    AppSettings settings;
    MacosPhoto photo;
    bool allowed;
  };
  // Both routes to an extension are checked against the same switch: disabling JPEG refuses the
  // photo known by its uti and the one known only by the name a.JPEG. The short form tif follows
  // the TIFF switch too, and an extension with no switch of its own, like mov, is refused.
  const Case cases[] = {
      {"jpeg", everything, asset("A", "public.jpeg"), true},
      {"jpeg disabled", noJpeg, asset("A", "public.jpeg"), false},
      {"jpeg by name disabled", noJpeg, asset("A", "", "a.JPEG"), false},
      {"tif by name", everything, asset("A", "", "scan.tif"), true},
      {"tif by name disabled", noTiff, asset("A", "", "scan.tif"), false},
      {"dng with raw enabled", everything, asset("A", "com.adobe.raw-image", "IMG.DNG"), false},
      {"unknown extension", everything, asset("A", "", "movie.mov"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApplePhotoLibrary::allows(c.settings, c.photo), c.allowed);
  }
}

TEST(ApplePhotoLibraryTest, CacheNamesEncodeTheIdAndGiveItBack) {
  const MacosPhoto photo = asset("a/b/c", "public.jpeg");
  // A slash would split the file name into folders, so it becomes an underscore, and decoding
  // turns it back. The doubled slash in x/y//z checks that neighbouring slashes are not merged on
  // the way.
  EXPECT_EQ(ApplePhotoLibrary::cacheFileName(photo), "a_b_c.jpg");
  EXPECT_EQ(ApplePhotoLibrary::cacheFileFor("/cache", photo), "/cache/a_b_c.jpg");
  EXPECT_EQ(ApplePhotoLibrary::assetIdFromCachePath("/cache/a_b_c.jpg"), std::optional<QString>("a/b/c"));
  EXPECT_EQ(ApplePhotoLibrary::decodeIdentifier(ApplePhotoLibrary::encodeIdentifier("x/y//z")), "x/y//z");
  // A base name without an underscore holds no encoded slash, so it is not taken for an asset id.
  EXPECT_EQ(ApplePhotoLibrary::assetIdFromCachePath("/cache/abc.jpg"), std::nullopt);
}

// The support root is static state shared by the whole process. Resetting it in the destructor
// covers a test that stops early at a failed assertion, so that later tests don't inherit the
// folder.
class CachePathTest : public ::testing::Test {
 protected:
  ~CachePathTest() override { AppSupportRoot::setForTesting(std::nullopt); }
};

TEST_F(CachePathTest, OnlyFilesDirectlyInTheExportCacheOfTheRememberedFolder) {
  AppSupportRoot::setForTesting(QStringLiteral("/support"));
  struct Case {
    QString path;
    bool expected;
  };
  // The answer depends on the cleaned path, not its raw text: other/../library collapses to
  // library and passes. A file one level deeper or one level higher fails, as does the same tail
  // under another root.
  const Case cases[] = {
      {"/support/photos_cache/library/A_1.jpg", true},
      {"/support/photos_cache/./library/A_1.jpg", true},
      {"/support/photos_cache/other/../library/A_1.jpg", true},
      {"/support/photos_cache/library/sub/A_1.jpg", false},
      {"/support/photos_cache/A_1.jpg", false},
      {"/elsewhere/photos_cache/library/A_1.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(ApplePhotoLibrary::isPhotoLibraryCachePath(c.path), c.expected);
  }
  AppSupportRoot::setForTesting(std::nullopt);
  // The path is the first one of the table, which passed a moment ago. With no folder remembered
  // there is nothing to compare with, and the answer is no.
  EXPECT_FALSE(ApplePhotoLibrary::isPhotoLibraryCachePath("/support/photos_cache/library/A_1.jpg"));
}

TEST(MacosPhotoTest, ReadsTheHostsItemWithItsDefaults) {
  // Only the id is required. A missing size reads as 0, a missing local flag as true, and a
  // missing creation date stays empty through toListed instead of turning into 1970.
  const MacosPhoto bare = MacosPhoto::fromMap({{"id", "A/1"}});
  EXPECT_EQ(bare.id, "A/1");
  EXPECT_EQ(bare.filename, "");
  EXPECT_EQ(bare.size, 0);
  EXPECT_EQ(bare.created, std::nullopt);
  EXPECT_TRUE(bare.local);
  EXPECT_FALSE(bare.toListed().created.has_value());

  // The size is above 4,294,967,295, so it would be cut short if it passed through 32 bits
  // anywhere. A null modified value is accepted like a missing one, and created counts seconds
  // since the epoch, not milliseconds.
  const MacosPhoto full = MacosPhoto::fromMap({{"id", "B"},
                                               {"filename", "b.png"},
                                               {"uti", "public.png"},
                                               {"size", qint64(5'000'000'000)},
                                               {"created", 1'700'000'000},
                                               {"modified", QVariant::fromValue(nullptr)},
                                               {"local", false}});
  EXPECT_EQ(full.size, 5'000'000'000);
  EXPECT_EQ(full.created, 1'700'000'000);
  EXPECT_FALSE(full.local);
  EXPECT_EQ(full.toListed().created->toSecsSinceEpoch(), 1'700'000'000);

  struct Bad {
    const char* name;
    QVariantMap map;
  };
  // A null id is as bad as none, though null is fine for modified. Values of the wrong type are
  // rejected rather than converted, even the text 12, which could be read as a number.
  const Bad bad[] = {
      {"no id", {{"filename", "a.jpg"}}},
      {"null id", {{"id", QVariant::fromValue(nullptr)}}},
      {"modified as text", {{"id", "A"}, {"modified", "yesterday"}}},
      {"size as text", {{"id", "A"}, {"size", "12"}}},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(MacosPhoto::fromMap(c.map), ReplyFormatError);
  }
}

// Without a date the photo counts toward totals but belongs to no year.
ListedPhoto listed(bool local, qint64 size = 0, std::optional<QDateTime> created = std::nullopt) {
  return ListedPhoto{std::move(created), local, size};
}

TEST(LibraryListingTest, PausesAtACloudPhotoOrFiveThousandPhotos) {
  struct Case {
    const char* name;
    qsizetype local;
    qsizetype cloud;
    bool pauses;
  };
  // The first two rows sit on either side of the limit, so an off-by-one in the comparison fails
  // one of them. A single cloud photo is enough by itself, however short the listing is.
  const Case cases[] = {
      {"4,999 local", 4999, 0, false},
      {"5,000 local", 5000, 0, true},
      {"one cloud photo", 0, 1, true},
      {"empty", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Builds the list by repeating one value, first the local photos and then the cloud ones, so
    // the cloud photo comes last in the input.
    QList<ListedPhoto> photos(c.local, listed(true));
    photos.append(QList<ListedPhoto>(c.cloud, listed(false)));
    const LibraryListing listing(photos, QDateTime::currentDateTime());
    EXPECT_EQ(listing.shouldPause(), c.pauses);
    EXPECT_EQ(listing.cloudCount(), c.cloud);
    EXPECT_EQ(listing.onDeviceCount(), c.local);
  }
}

TEST(LibraryListingTest, CountsAScopeWithItsCloudBytes) {
  // Noon on the first of May is far from the turn of the year, so these dates keep their year in
  // whatever zone the test runs.
  const QDateTime in2023(QDate(2023, 5, 1), QTime(12, 0), Qt::LocalTime);
  const QDateTime in2021(QDate(2021, 5, 1), QTime(12, 0), Qt::LocalTime);
  const LibraryListing listing(
      {listed(true, 100, in2023), listed(false, 1000, in2023), listed(false, 7, in2021), listed(true, 5)},
      QDateTime(QDate(2024, 1, 10), QTime(9, 0), Qt::LocalTime));
  // Two photos fall in 2023, with 100 bytes on the device and 1000 in the cloud: 1100 in total, of
  // which 1000 are cloud bytes.
  const ScopeCount year2023 = listing.countFor(ScanDates::year(2023));
  EXPECT_EQ(year2023.count, 2);
  EXPECT_EQ(year2023.onDeviceCount, 1);
  EXPECT_EQ(year2023.cloudBytes, 1000);
  EXPECT_EQ(year2023.totalBytes, 1100);
  // The default scope has no date limit, so the undated photo is counted as well, which makes
  // four. The cloud bytes are 1000 + 7.
  const ScopeCount all = listing.countFor(ScanDates());
  EXPECT_EQ(all.count, 4);
  EXPECT_EQ(all.cloudBytes, 1007);
  EXPECT_EQ(listing.cloudBytes(), 1007);
  // The listing was given 10 January 2024 as its present moment, so last year means 2023, whatever
  // the real date is when the test runs.
  EXPECT_EQ(listing.countFor(ScanDates::preset(ScanDatePreset::lastYear)).count, 2);
}

// Half an hour before the turn of 2025 in UTC: already 2025 in Auckland, still 2024 in Los
// Angeles. Runs only in the children of the test below.
TEST(LibraryListingTest, YearsAreLocalDistinctAndNewestFirstInZone) {
  // The zone has to be in the environment when the process starts, so in an ordinary run this test
  // has nothing to check and is skipped.
  if (!testing::isTestChild()) GTEST_SKIP() << "runs in a child with a time zone";
  // A zone name the system doesn't know can quietly fall back to UTC. Neither zone used here ever
  // has an offset of 0, so a 0 means the zone data is absent, and the Los Angeles run would
  // otherwise pass without testing anything.
  ASSERT_NE(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()), 0)
      << "the zone " << qgetenv("TZ").constData() << " is not installed";
  // 23:30 UTC on 31 December is 12:30 on 1 January 2025 in Auckland, 13 hours ahead, and 15:30 on
  // 31 December 2024 in Los Angeles, 8 hours behind.
  const int turnYear = qgetenv("TZ") == "Pacific/Auckland" ? 2025 : 2024;
  // Goes through MacosPhoto and toListed, so the conversion from epoch seconds to a date is tested
  // along with the grouping.
  const auto photo = [](qint64 seconds) {
    MacosPhoto item;
    item.id = "X";
    item.created = seconds;
    return item.toListed();
  };
  const qint64 beforeTurnUtc = QDateTime(QDate(2024, 12, 31), QTime(23, 30), Qt::UTC).toSecsSinceEpoch();
  const qint64 mid2019 = QDateTime(QDate(2019, 7, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
  // The older year comes first and twice, so the expected list needs both sorting and removal of
  // duplicates. The undated photo adds no year.
  const LibraryListing listing({photo(mid2019), photo(beforeTurnUtc), listed(true), photo(mid2019 + 60)},
                               QDateTime::currentDateTime());
  EXPECT_EQ(listing.years(), (QList<int>{turnYear, 2019}));
}

TEST(LibraryListingTest, YearsInZonesWhereLocalAndUtcYearsDiffer) {
  for (const char* zone : {"Pacific/Auckland", "America/Los_Angeles"}) {
    SCOPED_TRACE(zone);
    // The pattern matches the test above but not this one, so a child doesn't start children of
    // its own. Renaming the test above means changing the pattern too.
    const testing::ChildTestRun run = testing::runTestsInChild(QStringLiteral("LibraryListingTest.YearsAreLocal*"),
                                                               {{QStringLiteral("TZ"), QString::fromLatin1(zone)}});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  }
}

TEST(CloudPathHintsTest, NamesTheProviderFromThePathText) {
  struct Case {
    QString path;
    std::optional<QString> provider;
    bool cloud;
  };
  // Provider names match in either letter case but only at the start of a folder name, so omega
  // and megapixels are not MEGA. The drive form G:/My Drive counts only at the start of the path.
  // The Box row shows why there are two functions: a path under CloudStorage is known to be synced
  // even when no provider is named.
  const Case cases[] = {
      {"/Users/ann/OneDrive - Work/Photos", "OneDrive", true},
      {"/home/ann/ONEDRIVE/pics", "OneDrive", true},
      {"/Users/ann/Dropbox (Personal)/Camera", "Dropbox", true},
      {"/Users/ann/Google Drive/Photos", "Google Drive", true},
      {"G:\\My Drive\\Photos", "Google Drive", true},
      {"g:/my drive", "Google Drive", true},
      {"/data/G:/My Drive/x", std::nullopt, false},
      {"/Users/ann/Library/Mobile Documents/com~apple~CloudDocs/Pictures", "iCloud Drive", true},
      {"/Users/ann/Library/CloudStorage/Box-Box/Photos", std::nullopt, true},
      {"/home/ann/Pictures/2023", std::nullopt, false},
      {"/home/ann/Nextcloud/Photos", "Nextcloud", true},
      {"/home/ann/Nextcloud - Work/Camera", "Nextcloud", true},
      {"/home/ann/ownCloud/Pictures", "ownCloud", true},
      {"/home/ann/pCloudDrive/My Pictures", "pCloud", true},
      {"/home/ann/MEGA/Camera", "MEGA", true},
      {"/home/ann/MEGAsync/Camera", "MEGA", true},
      {"/home/ann/Pictures/omega/megapixels", std::nullopt, false},
      {"/home/ann/Insync/ann@example.com/Photos", "Insync", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(cloudProviderName(c.path), c.provider);
    EXPECT_EQ(looksLikeCloudSyncedPath(c.path), c.cloud);
  }
}

TEST(CloudPathHintsTest, NamesTheProviderFromTheMountThatHoldsThePath) {
  // Two lines of a real mountinfo's layout (optional fields, then "-"), and escaped spaces.
  const MountTable mounts = MountTable::parse(
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 0:40 / /home/ann/Cloud\\040Photos rw,nosuid shared:9 - fuse.rclone gdrive: rw,user_id=1000\n"
      "41 22 0:41 / /run/user/1000/gvfs rw,nosuid - fuse.gvfsd-fuse gvfsd-fuse rw\n"
      "42 22 0:42 / /home/ann/od rw - fuse.onedriver onedriver rw\n"
      "43 22 0:43 / /home/ann/remote rw - fuse.sshfs ann@host: rw\n"
      "not a mountinfo line\n");
  // Six lines go in and five entries come out: a line that doesn't fit the layout is dropped
  // without spoiling the rest.
  ASSERT_EQ(mounts.entries().size(), 5u);
  // Mountinfo writes a space in a path as the octal escape \040, which must be decoded before the
  // mount point can match a real path. The first optional-field count differs between lines, so
  // the type and source are found after the dash.
  EXPECT_EQ(mounts.entries()[1], (MountEntry{"/home/ann/Cloud Photos", "fuse.rclone", "gdrive:"}));
  struct Case {
    QString path;
    std::optional<QString> provider;
  };
  // A mount holds a path only at a folder boundary, so Cloud Photos 2 is not inside Cloud Photos.
  // The gvfs mount serves many kinds of remote at once; there the folder name below it decides,
  // which is why the smb-share row has no provider.
  const Case cases[] = {
      {"/home/ann/Cloud Photos/2023/a.jpg", "rclone"},
      {"/home/ann/Cloud Photos", "rclone"},
      {"/home/ann/Cloud Photos 2/a.jpg", std::nullopt},
      {"/run/user/1000/gvfs/google-drive:host=example.com,user=ann/Photos", "Google Drive"},
      {"/run/user/1000/gvfs/onedrive:host=example.com,user=ann/Photos", "OneDrive"},
      {"/run/user/1000/gvfs/smb-share:server=nas,share=photos/2023", std::nullopt},
      {"/home/ann/od/Pictures", "OneDrive"},
      {"/home/ann/remote/Pictures", std::nullopt},  // a remote shell's files are no cloud
      {"/home/ann/Pictures", std::nullopt},
      {"/home/ann/Dropbox/Camera", "Dropbox"},  // the text still counts on a local disk
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(cloudProviderName(c.path, mounts), c.provider);
    EXPECT_EQ(looksLikeCloudSyncedPath(c.path, mounts), c.provider.has_value());
  }
  // An empty table holds no path, and a relative path has no place in a table of absolute mount
  // points. Both give nullopt.
  EXPECT_EQ(MountTable().mountOf("/home"), std::nullopt);
  EXPECT_EQ(mounts.mountOf("relative/path"), std::nullopt);
  // This process's own table: there is always a root.
  ASSERT_NE(MountTable::current()->mountOf("/"), std::nullopt);
}

// Files of the cache made sparse, so that hundreds of MiB cost no disk space.
class CacheTrimTest : public ::testing::Test {
 protected:
  // The time is set last, because resizing updates the modification time and would undo the age.
  // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
  QString makeFile(const QString& name, qint64 size, qint64 ageSeconds) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.resize(size));
    EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    return path;
  }

  QTemporaryDir folder_;
};

using testing::kMiB;

TEST_F(CacheTrimTest, NothingGoesAtTheCapAndTheOldestGoesOneByteAbove) {
  // 100 + 60 + 40 MiB is exactly the cap of 200 MiB, or 209,715,200 bytes, so the first call must
  // leave the files alone.
  makeFile("old.jpg", 100 * kMiB, 300);
  makeFile("mid.jpg", 60 * kMiB, 200);
  const QString newest = makeFile("new.jpg", 40 * kMiB, 100);
  QDir(folder_.path()).mkdir("sub");  // a subfolder is not counted
  // At 500 MiB this file alone would break the cap, so a trim that looked into subfolders would
  // fail the counts below.
  QFile sub(folder_.filePath("sub/big.jpg"));
  ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
  ASSERT_TRUE(sub.resize(500 * kMiB));
  sub.close();

  const EvictionResult atCap = awaitTask(evictToSizeCap(folder_.path()));
  EXPECT_EQ(atCap.bytesBefore, 209'715'200);
  EXPECT_EQ(atCap.filesBefore, 3);
  EXPECT_EQ(atCap.bytesEvicted, 0);
  EXPECT_EQ(atCap.filesEvicted, 0);
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("old.jpg")));

  QFile grown(newest);
  ASSERT_TRUE(grown.open(QIODevice::ReadWrite));
  ASSERT_TRUE(grown.resize(40 * kMiB + 1));
  // Setting the time to now keeps the grown file the newest, so that old.jpg is still the first to
  // go.
  ASSERT_TRUE(grown.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
  grown.close();
  // One byte too many costs a whole file: old.jpg goes with its 100 MiB, the rest is 100 MiB and
  // one byte, and trimming stops there with mid.jpg untouched.
  const EvictionResult above = awaitTask(evictToSizeCap(folder_.path()));
  EXPECT_EQ(above.bytesBefore, 209'715'201);
  EXPECT_EQ(above.bytesEvicted, 100 * kMiB);
  EXPECT_EQ(above.filesEvicted, 1);
  EXPECT_FALSE(QFileInfo::exists(folder_.filePath("old.jpg")));
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("mid.jpg")));
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("sub/big.jpg")));
}

TEST_F(CacheTrimTest, TrimsOldestFirstUntilTheRestFits) {
  // The ages follow neither the names nor the order of creation. From 450 MiB, removing b leaves
  // 300, still above the cap, and removing c leaves 150, which fits.
  makeFile("a.jpg", 150 * kMiB, 100);
  makeFile("b.jpg", 150 * kMiB, 300);
  makeFile("c.jpg", 150 * kMiB, 200);
  const EvictionResult result = awaitTask(evictToSizeCap(folder_.path()));
  EXPECT_EQ(result.filesEvicted, 2);
  EXPECT_EQ(result.bytesEvicted, 300 * kMiB);
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("a.jpg")));  // the newest stays
  // A folder that doesn't exist is reported as an error, not as an empty cache with nothing to
  // evict.
  EXPECT_THROW(awaitTask(evictToSizeCap(folder_.filePath("missing"))), CacheFileError);
}

TEST_F(CacheTrimTest, TouchingMakesAFileTheNewest) {
  // The file starts almost three hours old, so a time within the last minute can only come from
  // the touch. The minute leaves room for a slow machine.
  const QString shown = makeFile("shown.jpg", 10, 10'000);
  awaitTask(touchCacheFile(shown));
  EXPECT_LE(QFileInfo(shown).lastModified().secsTo(QDateTime::currentDateTime()), 60);
  // Touching must not create the file: a path that is gone throws.
  EXPECT_THROW(awaitTask(touchCacheFile(folder_.filePath("gone.jpg"))), CacheFileError);
}

}  // namespace
}  // namespace tovrin::app
