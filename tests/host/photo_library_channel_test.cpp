// The photo-library channel over a simulated library that each test writes: arguments,
// statuses, the listing, exports, reads, original names and deletions.
#include "host/photo_library_channel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/photo_batch_export.h"
#include "platform/channel_names.h"
#include "platform/method_channel.h"
#include "platform/platform_exception.h"
#include "platform/simulated_photo_library.h"
#include "support/await_task.h"
#include "support/mode_bits.h"

namespace tovrin::host {
namespace {

using platform::MethodChannel;
using platform::PhotoResource;
using platform::PlatformException;
using platform::SimulatedPhotoLibrary;
using testing::awaitTask;
namespace names = platform::channels::photo_library;

// The second that FixedClock gives as the present. The listing test expects it as "modified" of B,
// which has no dates of its own, so both must use this one constant.
constexpr qint64 kNow = 1'750'000'000;

// Handed to the channel by install() in place of a running clock, so the time listed for an
// undated asset is a fixed number that a test can compare exactly.
class FixedClock final : public platform::Clock {
 public:
  QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC); }
};

// Answers variables from a map instead of the process environment, so a test can set
// TOVRIN_PHOTO_LIBRARY without affecting other tests in the same process.
class FixedEnvironment final : public platform::Environment {
 public:
  explicit FixedEnvironment(QHash<QString, QString> values) : values_(std::move(values)) {}
  std::optional<QString> value(const QString& name) const override {
    const auto found = values_.constFind(name);
    // An unset variable is nullopt, while one set to "" comes back as an empty string. The test of
    // the missing variable passes both forms and expects the same library from them.
    if (found == values_.constEnd()) return std::nullopt;
    return *found;
  }

 private:
  QHash<QString, QString> values_;
};

// A resource of an asset in library.json; `data` is written to `file` unless it is null.
struct ResourceSpec {
  int type;
  QString file;
  // Null and empty differ here: a default QByteArray writes no file, while QByteArray("") would
  // write one of zero bytes.
  QByteArray data;
  QString uti;
  QString filename;
  // Unset leaves the key out of library.json, which is not the same input as 0. The number is not
  // worked out from `data`, so a spec with both must keep them in step, as "original A!" and 11
  // do.
  std::optional<qint64> size;
  std::optional<bool> local;
};

struct AssetSpec {
  QString id;
  // Seconds since the epoch, with a fraction allowed. The listing drops the fraction:
  // 1'700'000'000.9 is listed as 1'700'000'000.
  std::optional<double> created;
  std::optional<double> modified;
  QList<ResourceSpec> resources;
};

// The library most tests use, in file order (the listing sorts by creation):
//   "A/1"  created and modified, an edit (type 5) listed before the photo (type 1)
//   "B"    no dates, one resource of another type that tells nothing
//   "C"    created only, an edit only, in the cloud
//   "D"    no resources
//   "E_1"  an id with "_": no asset at all
const QList<AssetSpec> kAssets = {
    {"A/1",
     1'700'000'000.9,
     1'700'000'100.5,
     {{5, "edits/a.jpg", "edited A", "public.jpeg", "IMG_0001 edit.JPG", 8, true},
      {1, "originals/a.heic", "original A!", "public.heic", "IMG_0001.HEIC", 11, true}}},
    {"B", std::nullopt, std::nullopt, {{2, "originals/b.png", "bee", "public.png", "", std::nullopt, std::nullopt}}},
    {"C", 1'600'000'000, std::nullopt, {{5, "originals/c.jpg", "sea data", "public.jpeg", "C.JPG", 8, false}}},
    {"D", 1'650'000'000, 1'650'000'001, {}},
    {"E_1", 1'650'000'000, std::nullopt, {{1, "originals/e.jpg", "e", "public.jpeg", "E.JPG", 1, true}}},
};

// Builds the asset's entry for library.json. An unset optional leaves its key out rather than
// writing null, so tests can cover missing fields; `data` stays out because it belongs in the
// resource's own file.
QJsonObject toJson(const AssetSpec& asset) {
  QJsonArray resources;
  for (const ResourceSpec& r : asset.resources) {
    QJsonObject resource{{"type", r.type}, {"file", r.file}, {"uti", r.uti}, {"filename", r.filename}};
    if (r.size) resource.insert("size", *r.size);
    if (r.local) resource.insert("local", *r.local);
    resources.append(resource);
  }
  QJsonObject object{{"id", asset.id}, {"resources", resources}};
  if (asset.created) object.insert("created", *asset.created);
  if (asset.modified) object.insert("modified", *asset.modified);
  return object;
}

class PhotoLibraryChannelTest : public ::testing::Test {
 protected:
  // A fatal failure here, also one inside writeLibrary, keeps gtest from running the test body, so
  // no test runs against a half-written library.
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    writeLibrary(kAssets);
    install(std::make_shared<SimulatedPhotoLibrary>(folder_.path()));
  }

  // Puts a new channel object behind channel_; tests call it again to swap the library or the
  // manager. The manager is taken by reference, so one that is local to a test must outlive the
  // calls made through it.
  void install(std::shared_ptr<SimulatedPhotoLibrary> library,
               platform::PhotoResourceManager& manager = platform::PhotoResourceManager::simulated()) {
    // Keeps a share for tests that reuse the same library, such as the one for failed writes. This
    // must come before the std::move below, which leaves the parameter empty.
    library_ = library;
    PhotoLibraryChannel::install(channel_, std::make_shared<PhotoLibraryChannel>(std::move(library), manager, clock_));
  }

  // Writes library.json with `assets` and `extra` top-level keys, and the resources' files.
  void writeLibrary(const QList<AssetSpec>& assets, const QJsonObject& extra = {}) {
    // Files from an earlier call are not removed, but a resource with data is written afresh. A
    // test that deletes or alters such a file must therefore do so after its last call to this
    // helper.
    QJsonArray list;
    for (const AssetSpec& asset : assets) {
      list.append(toJson(asset));
      for (const ResourceSpec& resource : asset.resources) {
        if (!resource.data.isNull()) writeFile(folder_.filePath(resource.file), resource.data);
      }
    }
    // Starting from `extra` and inserting the assets last means that an "assets" key in `extra`
    // would be replaced by the list.
    QJsonObject root = extra;
    root.insert("assets", list);
    writeLibraryFile(QJsonDocument(root).toJson());
  }

  // Replaces library.json through a new file, as the library itself does: a change the
  // library notices whatever the clock's granularity.
  void writeLibraryFile(const QByteArray& contents) {
    QSaveFile file(folder_.filePath("library.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    // QSaveFile writes to a temporary file and puts it in place on commit; without this call the
    // old library.json would stay as it was.
    ASSERT_TRUE(file.commit());
  }

  static void writeFile(const QString& path, const QByteArray& data) {
    // Resource paths such as "originals/a.heic" need their folder first. mkpath also succeeds when
    // the folder exists, so several files can share one.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
  }

  // A file that cannot be opened gives a null array, which compares equal to an empty one. Where
  // absence matters, a test must also check that the file exists, as the copy test does.
  static QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Sends the call through the channel and waits for its answer. An error answer comes out as an
  // exception, which the tests of refused arguments catch.
  QVariant call(const char* method, const QVariant& arguments = {}) {
    return awaitTask(channel_.invokeMethod(QString::fromLatin1(method), arguments));
  }

  // If the answer were not a map, toMap() would give an empty one. That still fails the
  // comparison, because exportResult() has both of its keys even when the lists are empty.
  QVariantMap copyBatch(const QVariantList& items, bool allowNetwork = false) {
    return call(names::kCopyBatch, QVariantMap{{"items", items}, {"allowNetwork", allowNetwork}}).toMap();
  }

  // Exports go to a folder apart from the library, so a test can list that folder and find nothing
  // but what the export left there.
  QString destination(const QString& name) const { return exports_.filePath(name); }

  QTemporaryDir folder_;
  QTemporaryDir exports_;
  FixedClock clock_;
  std::shared_ptr<SimulatedPhotoLibrary> library_;
  // Must be declared before channel_, which is built with a reference to it: members are
  // constructed in this order and destroyed in reverse, so the registry outlives the channel.
  platform::MethodChannelRegistry registry_;
  MethodChannel channel_{names::kName, registry_};
};

QVariantMap exportResult(const QStringList& succeeded, const QStringList& cloudOnly) {
  return {{"succeeded", succeeded}, {"cloudOnly", cloudOnly}};
}

TEST_F(PhotoLibraryChannelTest, BadArgumentsAreRefusedWithTheMethodsMessage) {
  const QVariantMap goodItem{{"id", "A/1"}, {"destPath", "/tmp/x"}};
  // The rows cover absent arguments, a map wrapped in a list, a wrong key, a value of the wrong
  // type, and a list with one bad element. In the last kind the good element does not help:
  // {goodItem, "A/1"} is refused as a whole.
  const struct {
    const char* method;
    QVariant arguments;
    const char* message;
  } cases[] = {
      {names::kCopyBatch, QVariant(), "items is required"},
      {names::kCopyBatch, QVariantList{QVariantMap{{"items", QVariantList{goodItem}}}}, "items is required"},
      {names::kCopyBatch, QVariantMap{{"item", QVariantList{goodItem}}}, "items is required"},
      {names::kCopyBatch, QVariantMap{{"items", goodItem}}, "items is required"},
      {names::kCopyBatch, QVariantMap{{"items", QVariantList{goodItem, "A/1"}}}, "items is required"},
      {names::kReadData, QVariant(), "id is required"},
      {names::kReadData, QVariantList{"A/1"}, "id is required"},
      {names::kReadData, QVariantMap{{"id", 1}}, "id is required"},
      {names::kOriginalFilenames, QVariantMap{}, "ids is required"},
      {names::kOriginalFilenames, QVariantList{QStringList{"A/1"}}, "ids is required"},
      {names::kOriginalFilenames, QVariantMap{{"ids", "A/1"}}, "ids is required"},
      {names::kDeleteAssets, QVariantMap{{"ids", QVariantList{"A/1", 2}}}, "ids is required"},
      {names::kDeleteAssets, QVariantList{}, "ids is required"},
  };
  for (const auto& c : cases) {
    // The arguments are wrapped in a list because a JSON document needs an array or object at its
    // top. Absent arguments then show as [null] in the failure text.
    const std::string name =
        std::string(c.method) + " " +
        QJsonDocument::fromVariant(QVariantList{c.arguments}).toJson(QJsonDocument::Compact).toStdString();
    try {
      call(c.method, c.arguments);
      // A non-fatal failure, so the remaining rows still run.
      ADD_FAILURE() << name << ": answered without error";
    } catch (const PlatformException& e) {
      EXPECT_EQ(e.code(), QStringLiteral("bad_args")) << name;
      EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << name;
      EXPECT_FALSE(e.details().isValid()) << name;
    }
  }
  // One refused deletion named A/1 next to the number 2. The file still being there shows that the
  // valid id was not deleted before the bad one was noticed.
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("originals/a.heic"))) << "a refused call did nothing";
  EXPECT_THROW(call("fetchAlbums"), platform::MethodNotImplementedException);
  EXPECT_EQ(call(names::kPresentLimitedLibraryPicker), QVariant(false));
}

TEST_F(PhotoLibraryChannelTest, StatusTextsOfTheConfiguredAuthorization) {
  // A missing key means authorized, but a text that is not one of the known ones means denied. The
  // match is exact, so "Authorized" with a capital is denied, and so is "".
  const struct {
    std::optional<QString> configured;
    const char* expected;
  } cases[] = {{std::nullopt, "authorized"}, {"authorized", "authorized"},
               {"limited", "limited"},       {"notDetermined", "notDetermined"},
               {"restricted", "restricted"}, {"denied", "denied"},
               {"Authorized", "denied"},     {"", "denied"}};
  for (const auto& c : cases) {
    QJsonObject extra;
    if (c.configured) extra.insert("authorization", *c.configured);
    writeLibrary(kAssets, extra);
    const std::string name = c.configured.value_or("(none)").toStdString();
    EXPECT_EQ(call(names::kAuthorizationStatus), QVariant(QString::fromLatin1(c.expected))) << name;
    // While undecided, a request answers something other than the status, which the next test
    // covers. The row without a configured value passes this check too, since nullopt differs from
    // a text.
    if (c.configured != QStringLiteral("notDetermined")) {
      EXPECT_EQ(call(names::kRequestAccess), QVariant(QString::fromLatin1(c.expected))) << name;
    }
  }
}

// Undecided, a request answers the configured answer (authorized when absent) and stores
// nothing; a decided status answers itself; each call reads the file as it is then.
TEST_F(PhotoLibraryChannelTest, RequestForAccessAnswersTheConfiguredAnswerWhileUndecided) {
  const struct {
    const char* status;
    std::optional<QString> answer;
    const char* expected;
  } cases[] = {{"notDetermined", std::nullopt, "authorized"},
               {"notDetermined", "denied", "denied"},
               {"notDetermined", "limited", "limited"},
               {"notDetermined", "nonsense", "denied"},
               {"denied", "authorized", "denied"},
               {"restricted", "authorized", "restricted"}};
  for (const auto& c : cases) {
    QJsonObject extra{{"authorization", c.status}};
    if (c.answer) extra.insert("requestAccess", *c.answer);
    writeLibrary(kAssets, extra);
    const std::string name = std::string(c.status) + "/" + c.answer.value_or("(none)").toStdString();
    // The request comes first and the status after it, so an answer that had been stored would
    // show up as a changed status in the next line.
    EXPECT_EQ(call(names::kRequestAccess), QVariant(QString::fromLatin1(c.expected))) << name;
    EXPECT_EQ(call(names::kAuthorizationStatus), QVariant(QString::fromLatin1(c.status))) << name;
  }
  writeLibrary(kAssets, QJsonObject{{"authorization", "authorized"}});
  EXPECT_EQ(call(names::kRequestAccess), QVariant(QStringLiteral("authorized"))) << "denied turned authorized";
}

// A library without a folder raises no error: the listing and both export lists are empty, a read
// answers null and a deletion answers false.
TEST_F(PhotoLibraryChannelTest, WithoutTheVariableTheLibraryIsRestrictedAndEmpty) {
  for (const QHash<QString, QString>& values :
       {QHash<QString, QString>{}, QHash<QString, QString>{{"TOVRIN_PHOTO_LIBRARY", ""}}}) {
    // The environment is a temporary that is gone after this statement, so the library has to take
    // the folder's path from it while being created.
    install(SimulatedPhotoLibrary::fromEnvironment(FixedEnvironment(values)));
    EXPECT_EQ(call(names::kAuthorizationStatus), QVariant(QStringLiteral("restricted")));
    EXPECT_EQ(call(names::kQueryPhotos), QVariant(QVariantList{}));
    EXPECT_EQ(copyBatch({QVariantMap{{"id", "A/1"}, {"destPath", destination("a")}}}), exportResult({}, {}));
    EXPECT_FALSE(call(names::kReadData, QVariantMap{{"id", "A/1"}}).isValid());
    EXPECT_EQ(call(names::kDeleteAssets, QVariantMap{{"ids", QStringList{"A/1"}}}), QVariant(false));
  }
  // The same files with the variable set give three assets, which shows that the empty answers
  // above came from the variable and not from the files.
  install(SimulatedPhotoLibrary::fromEnvironment(FixedEnvironment({{"TOVRIN_PHOTO_LIBRARY", folder_.path()}})));
  EXPECT_EQ(call(names::kQueryPhotos).toList().size(), 3);
}

TEST_F(PhotoLibraryChannelTest, ListingPresentsEachAssetByItsChosenResource) {
  const QVariantList expected = {
      // No creation date: first; "modified" is the listing's time; nothing to tell, nothing sent.
      QVariantMap{{"id", "B"}, {"uti", "public.png"}, {"size", 0}, {"modified", kNow}},
      QVariantMap{{"id", "C"},
                  {"uti", "public.jpeg"},
                  {"size", 8},
                  {"modified", 1'600'000'000},
                  {"created", 1'600'000'000},
                  {"filename", "C.JPG"},
                  {"local", false}},
      // The photo (type 1) stands for the asset, not the edit listed before it.
      QVariantMap{{"id", "A/1"},
                  {"uti", "public.heic"},
                  {"size", 11},
                  {"modified", 1'700'000'100},
                  {"created", 1'700'000'000},
                  {"filename", "IMG_0001.HEIC"},
                  {"local", true}},
  };
  // The answer is in order of creation: B without a date, C at 1'600'000'000, then A/1 at
  // 1'700'000'000. C has no modification time, so its creation time is listed in that place.
  const QVariantList listed = call(names::kQueryPhotos).toList();
  ASSERT_EQ(listed.size(), expected.size()) << "D has no resources, E_1 is no asset";
  for (qsizetype i = 0; i < listed.size(); ++i) {
    const QVariantMap item = listed[i].toMap();
    const QVariantMap want = expected[i].toMap();
    // Comparing the keys catches fields that should have been left out: B must have no "created",
    // "filename" or "local", whereas its unknown size is sent as 0.
    EXPECT_EQ(item.keys(), want.keys()) << i;
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
      // Compared as texts, so an int written in the table matches a 64-bit integer in the answer.
      // The type itself is therefore checked separately below.
      EXPECT_EQ(item.value(it.key()).toString(), it.value().toString())
          << want.value("id").toString().toStdString() << " " << it.key().toStdString();
    }
  }
  // Numbers cross as integers, not texts or doubles.
  EXPECT_EQ(listed[2].toMap().value("created").typeId(), QMetaType::LongLong);
}

TEST_F(PhotoLibraryChannelTest, LibraryFileIsReadAgainWhenItChanges) {
  // The rows run against the one library from SetUp, so each change must be noticed without a new
  // install. A missing or unreadable file lists nothing, yet the status stays authorized.
  const struct {
    const char* name;
    QByteArray contents;  // null: no library.json
    QVariantList listed;
  } cases[] = {
      {"no file", {}, {}},
      {"not JSON", "{\"assets\": [", {}},
      {"not an object", "[]", {}},
      {"a size that is no whole number counts as none",
       R"({"assets": [{"id": "F", "modified": 5, "resources": [{"type": 1, "uti": "public.tiff", "size": 1.5}]}]})",
       {QVariantMap{{"id", "F"}, {"uti", "public.tiff"}, {"size", 0}, {"modified", 5}}}},
  };
  for (const auto& c : cases) {
    // Clears what SetUp or the previous row left, so that the row with null contents really runs
    // without a file.
    QFile::remove(folder_.filePath("library.json"));
    if (!c.contents.isNull()) writeLibraryFile(c.contents);
    EXPECT_EQ(call(names::kQueryPhotos), QVariant(c.listed)) << c.name;
    EXPECT_EQ(call(names::kAuthorizationStatus), QVariant(QStringLiteral("authorized"))) << c.name;
  }
}

TEST_F(PhotoLibraryChannelTest, ListingReplacesTheResourceCacheWhole) {
  // This listing fills the cache with the photo of A/1, which the first lookup of the name below
  // must still answer from.
  call(names::kQueryPhotos);
  // The library changes A's photo; exports and names keep the listed resource until the next listing.
  QList<AssetSpec> changed = kAssets;
  // Index 1 is the photo, the resource that stands for the asset; index 0 is the edit, whose name
  // would not show in the answer.
  changed[0].resources[1].filename = "RENAMED.HEIC";
  writeLibrary(changed);
  const QVariantMap ids{{"ids", QStringList{"A/1"}}};
  EXPECT_EQ(call(names::kOriginalFilenames, ids), QVariant(QVariantMap{{"A/1", "IMG_0001.HEIC"}}));
  call(names::kQueryPhotos);
  EXPECT_EQ(call(names::kOriginalFilenames, ids), QVariant(QVariantMap{{"A/1", "RENAMED.HEIC"}}));
}

TEST_F(PhotoLibraryChannelTest, CopyBatchExportsAndSettlesEachItem) {
  // It has 11 bytes like "original A!" but other contents, so the bytes found afterwards tell a
  // kept file from a rewritten one. With expectedSize 11 it stays; with 12 or 0 it is replaced.
  const QByteArray stale = "0123456789A";  // as long as A's photo
  // An item that fails is in neither result list, and the batch still answers. A file already at
  // the destination is removed when the export fails or the photo is in the cloud only, so no old
  // copy passes for the new one.
  const struct {
    const char* name;
    QVariantList items;
    bool allowNetwork;
    QByteArray existing;  // at the destination "out" before the batch; null: nothing
    QVariantMap expected;
    QByteArray written;  // at "out" afterwards; null: no file
  } cases[] = {
      {"no items", {}, false, {}, exportResult({}, {}), {}},
      {"a photo",
       {QVariantMap{{"id", "A/1"}, {"destPath", destination("out")}}},
       false,
       {},
       exportResult({"A/1"}, {}),
       "original A!"},
      {"exact size: kept, not rewritten",
       {QVariantMap{{"id", "A/1"}, {"destPath", destination("out")}, {"expectedSize", 11}}},
       false,
       stale,
       exportResult({"A/1"}, {}),
       stale},
      {"expected size 0: rewritten",
       {QVariantMap{{"id", "A/1"}, {"destPath", destination("out")}, {"expectedSize", 0}}},
       false,
       stale,
       exportResult({"A/1"}, {}),
       "original A!"},
      {"another size: rewritten",
       {QVariantMap{{"id", "A/1"}, {"destPath", destination("out")}, {"expectedSize", 12}}},
       false,
       stale,
       exportResult({"A/1"}, {}),
       "original A!"},
      {"cloud only without network",
       {QVariantMap{{"id", "C"}, {"destPath", destination("out")}}},
       false,
       stale,
       exportResult({}, {"C"}),
       {}},
      {"cloud only with network",
       {QVariantMap{{"id", "C"}, {"destPath", destination("out")}}},
       true,
       {},
       exportResult({"C"}, {}),
       "sea data"},
      {"no resources",
       {QVariantMap{{"id", "D"}, {"destPath", destination("out")}}},
       false,
       {},
       exportResult({}, {}),
       {}},
      {"unknown asset",
       {QVariantMap{{"id", "Z"}, {"destPath", destination("out")}}},
       false,
       {},
       exportResult({}, {}),
       {}},
      {"no destination", {QVariantMap{{"id", "A/1"}}}, false, {}, exportResult({}, {}), {}},
      {"missing data file",
       {QVariantMap{{"id", "B"}, {"destPath", destination("out")}}},
       false,
       stale,
       exportResult({}, {}),
       {}},
  };
  for (const auto& c : cases) {
    // The rows share one destination, so the file of the previous row must go before this one
    // begins.
    QFile::remove(destination("out"));
    if (!c.existing.isNull()) writeFile(destination("out"), c.existing);
    // Tied to the row by its name: if the text in the table changes, it must change here too, or
    // b.png stays and the export succeeds. No other row uses B, so the removal does not affect
    // them.
    if (QString::fromLatin1(c.name) == QLatin1String("missing data file"))
      QFile::remove(folder_.filePath("originals/b.png"));
    EXPECT_EQ(copyBatch(c.items, c.allowNetwork), c.expected) << c.name;
    EXPECT_EQ(QFileInfo::exists(destination("out")), !c.written.isNull()) << c.name;
    if (!c.written.isNull()) {
      EXPECT_EQ(readFile(destination("out")), c.written) << c.name;
    }
    // Hidden files are included because a temporary file with a leading dot would otherwise go
    // unnoticed.
    EXPECT_EQ(QDir(exports_.path()).entryList(QDir::Files | QDir::Hidden),
              c.written.isNull() ? QStringList() : QStringList{"out"})
        << c.name << ": no temporary file stays behind";
  }
}

// A writer that holds every write until all writes of the batch have started, so that an
// exporter without a bound has them all in flight at once; one with the bound cannot start
// the seventh, and its first six go on after a grace period. Records the most writes it saw
// at once; only that count is checked, never a time.
class GatedManager final : public platform::PhotoResourceManager {
 public:
  // `writes` must be the exact number of writes in the batch, since the gate opens when the count
  // equals it. The count does not start over, so an object serves one batch.
  explicit GatedManager(int writes) : writes_(writes) {}

  platform::ResourceWriteOutcome writeData(const PhotoResource& resource, const QString& destination,
                                           bool allowNetwork) override {
    std::unique_lock lock(mutex_);
    ++started_;
    ++inFlight_;
    most_ = std::max(most_, inFlight_);
    changed_.notify_all();
    // Waiting releases the mutex, so further writes can enter and be counted. With ten writes and
    // a bound of six, started_ stops at 6 and the wait ends by time; without a bound it reaches 10
    // and the waiting writes go on at once.
    changed_.wait_for(lock, std::chrono::milliseconds(1500), [&] { return started_ == writes_; });
    --inFlight_;
    // The real write runs outside the lock, so the writes can go on side by side and others can
    // enter the gate meanwhile.
    lock.unlock();
    return simulated().writeData(resource, destination, allowNetwork);
  }
  std::optional<QByteArray> readData(const PhotoResource& resource, bool allowNetwork) override {
    return simulated().readData(resource, allowNetwork);
  }

  int most() const {
    std::lock_guard lock(mutex_);
    return most_;
  }

 private:
  const int writes_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // This counter and the two below are guarded by mutex_, because writes arrive on several
  // threads. started_ grows only, inFlight_ goes up and down, and most_ keeps the highest value of
  // inFlight_.
  int started_ = 0;
  int inFlight_ = 0;
  int most_ = 0;
};

TEST_F(PhotoLibraryChannelTest, NeverMoreThanSixWritesAtOnce) {
  GatedManager manager(10);
  // The manager is local and goes before the fixture's channel does. That works because copyBatch
  // waits for its answer and no call follows it.
  install(library_, manager);
  QVariantList items;
  QStringList ids;
  for (int i = 0; i < 10; ++i) {
    // The same asset ten times, with a destination for each, gives ten separate writes. The id is
    // then expected ten times among the succeeded, so repeated ids are not merged.
    items.append(QVariantMap{{"id", "A/1"}, {"destPath", destination(QStringLiteral("a%1.heic").arg(i))}});
    ids.append("A/1");
  }
  const QVariantMap result = copyBatch(items);
  EXPECT_EQ(result.value("succeeded").toStringList(), ids);
  // Equality also fails an exporter that stays far below the bound: writing one file at a time
  // would give 1.
  EXPECT_EQ(manager.most(), kMaxWritesInFlight);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(readFile(destination(QStringLiteral("a%1.heic").arg(i))), "original A!") << i;
}

// Carries the test's values to the lambda below, which captures nothing and receives them through
// a const void pointer. It borrows the cache, which must live until the child has finished.
struct FailingWrite {
  ResourceCache* cache;
  QString destination;
};

TEST_F(PhotoLibraryChannelTest, FailedWriteLeavesNoFile) {
  const QString locked = exports_.filePath("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  // Without the owner's write bit no file can be created in the folder, while the execute bit
  // still lets the test look up whether the destination exists.
  ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
  ResourceCache cache(library_);
  const FailingWrite write{&cache, locked + QStringLiteral("/a.heic")};
  // As root, the mode bits hold only in a child without the power to ignore them.
  const bool held = testing::in_child_bound_by_mode_bits(
      [](const void* arg) {
        const auto* w = static_cast<const FailingWrite*>(arg);
        // Calls the exporter directly rather than through the channel, so the whole attempt
        // happens inside the function that the child runs.
        const ExportResult result = exportBatch({ExportItem{"A/1", w->destination, 0}}, false, *w->cache,
                                                platform::PhotoResourceManager::simulated());
        return result.succeeded.isEmpty() && result.cloudOnly.isEmpty() && !QFileInfo::exists(w->destination);
      },
      &write);
  // Gives the write bit back before the checks, so that a file left inside could still be removed
  // along with the temporary folder.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_TRUE(held) << "the write succeeded, or left a file";
  EXPECT_TRUE(QDir(locked).isEmpty());
}

TEST_F(PhotoLibraryChannelTest, ReadDataAnswersTheBytesOrNull) {
  // Replaces "bee" with zero bytes, so that B stands for a file that exists but is empty, which
  // must not be answered as null.
  writeFile(folder_.filePath("originals/b.png"), QByteArray(""));
  // The row with "yes" shows that the flag must be a real bool: QVariant would convert that text
  // to true, and the cloud photo would then be read.
  const struct {
    const char* name;
    QVariantMap arguments;
    QVariant expected;
  } cases[] = {
      {"a photo", {{"id", "A/1"}}, QByteArray("original A!")},
      {"an empty file", {{"id", "B"}}, QByteArray("")},
      {"cloud only", {{"id", "C"}}, QVariant()},
      {"cloud only, network allowed", {{"id", "C"}, {"allowNetwork", true}}, QByteArray("sea data")},
      {"network flag of another type", {{"id", "C"}, {"allowNetwork", "yes"}}, QVariant()},
      {"no resources", {{"id", "D"}}, QVariant()},
      {"unknown id", {{"id", "nothing/here"}}, QVariant()},
  };
  for (const auto& c : cases) {
    const QVariant data = call(names::kReadData, c.arguments);
    // Validity is compared first because toByteArray() gives an empty array for null as well,
    // which would hide the difference between the empty file and no answer.
    EXPECT_EQ(data.isValid(), c.expected.isValid()) << c.name;
    if (c.expected.isValid()) {
      EXPECT_EQ(data.typeId(), QMetaType::QByteArray) << c.name;
      EXPECT_EQ(data.toByteArray(), c.expected.toByteArray()) << c.name;
    }
  }
}

TEST_F(PhotoLibraryChannelTest, OriginalFilenamesLeaveOutGoneAssetsAndEmptyNames) {
  // No listing comes before this, so names must be found without one. B has an empty name, D has
  // no resource and "gone" is unknown, so they are left out; A/1, asked for twice, is one key.
  EXPECT_EQ(call(names::kOriginalFilenames, QVariantMap{{"ids", QVariantList{"C", "A/1", "B", "D", "gone", "A/1"}}}),
            QVariant(QVariantMap{{"A/1", "IMG_0001.HEIC"}, {"C", "C.JPG"}}));
  EXPECT_EQ(call(names::kOriginalFilenames, QVariantMap{{"ids", QStringList{}}}), QVariant(QVariantMap{}));
}

TEST_F(PhotoLibraryChannelTest, DeleteAssetsMovesFilesAsideAndRewritesTheLibrary) {
  const QByteArray before = readFile(folder_.filePath("library.json"));
  // No ids at all counts as done and answers true, while ids that match no asset answer false. E_1
  // is in library.json but is no asset, so it cannot be deleted either.
  EXPECT_EQ(call(names::kDeleteAssets, QVariantMap{{"ids", QStringList{}}}), QVariant(true));
  EXPECT_EQ(call(names::kDeleteAssets, QVariantMap{{"ids", QStringList{"gone", "E_1"}}}), QVariant(false));
  EXPECT_EQ(readFile(folder_.filePath("library.json")), before) << "nothing deleted, nothing written";

  // One unknown id does not stop the others, and the answer is true. D has no files to move, but
  // its entry must go as well.
  EXPECT_EQ(call(names::kDeleteAssets, QVariantMap{{"ids", QStringList{"A/1", "gone", "D"}}}), QVariant(true));
  QStringList listed;
  for (const QVariant& item : call(names::kQueryPhotos).toList()) listed << item.toMap().value("id").toString();
  EXPECT_EQ(listed, (QStringList{"B", "C"}));
  const QString bin = folder_.filePath("Recently Deleted/");
  EXPECT_EQ(readFile(bin + "originals/a.heic"), "original A!");
  // The edit moves along with the photo, and both keep their relative path below the folder for
  // deleted files.
  EXPECT_EQ(readFile(bin + "edits/a.jpg"), "edited A");
  EXPECT_FALSE(QFileInfo::exists(folder_.filePath("originals/a.heic")));
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("originals/c.jpg")));
  const QJsonObject rewritten = QJsonDocument::fromJson(readFile(folder_.filePath("library.json"))).object();
  // Read from the file itself because the listing hides E_1: five entries less A/1 and D leave
  // three.
  EXPECT_EQ(rewritten.value("assets").toArray().size(), 3) << "B, C and the skipped E_1 stay as they were";
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"library.json"});
}

TEST_F(PhotoLibraryChannelTest, DeletionMovesOnlyFilesInsideTheLibrary) {
  // Named by an absolute path, and by a relative one that climbs out of the library.
  const QString absolute = exports_.filePath("elsewhere.jpg");
  const QString escaping = exports_.filePath("escape.jpg");
  writeFile(absolute, "not the library's");
  writeFile(escaping, "neither");
  QList<AssetSpec> assets = kAssets;
  // Both resources have null data, so writeLibrary creates nothing for them; the files written
  // above are the ones that the paths point to.
  assets.append({"X",
                 1'700'000'500,
                 std::nullopt,
                 {{1, absolute, {}, "public.jpeg", "X.JPG", 17, true},
                  {5, QDir(folder_.path()).relativeFilePath(escaping), {}, "public.jpeg", "", 7, true}}});
  writeLibrary(assets);
  // A path outside the folder can still be read; the limit tested here concerns what a deletion
  // moves.
  EXPECT_EQ(call(names::kReadData, QVariantMap{{"id", "X"}}), QVariant(QByteArray("not the library's")));
  // The deletion succeeds although no file moves: the entry for X leaves library.json, and the
  // count at the end is back to three.
  EXPECT_EQ(call(names::kDeleteAssets, QVariantMap{{"ids", QStringList{"X"}}}), QVariant(true));
  EXPECT_EQ(readFile(absolute), "not the library's");
  EXPECT_EQ(readFile(escaping), "neither");
  // Not even the folder for deleted files is created when there is nothing to move into it.
  EXPECT_FALSE(QFileInfo::exists(folder_.filePath("Recently Deleted")));
  EXPECT_EQ(call(names::kQueryPhotos).toList().size(), 3);
}

TEST_F(PhotoLibraryChannelTest, DeclinedDeletionChangesNothing) {
  writeLibrary(kAssets, QJsonObject{{"declineDeletion", true}});
  // Read after the flag has been written, so the comparison covers the library exactly as the
  // declined deletion found it.
  const QByteArray before = readFile(folder_.filePath("library.json"));
  EXPECT_EQ(call(names::kDeleteAssets, QVariantMap{{"ids", QStringList{"A/1"}}}), QVariant(false));
  EXPECT_EQ(readFile(folder_.filePath("library.json")), before);
  EXPECT_TRUE(QFileInfo::exists(folder_.filePath("originals/a.heic")));
}

}  // namespace
}  // namespace tovrin::host
