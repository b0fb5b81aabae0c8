// The Pictures folder as the photo library, end to end: a home with a Pictures folder the
// test writes, the host's channel over the library the environment chooses, the home screen
// over the built libtovrin_bridge.so with the real photo sources. The library flow finds the
// same groups as a folder scan of the same files, writes nothing under the Pictures folder
// and makes no export copy; deleting a photo moves it to the freedesktop Trash of the home
// ($XDG_DATA_HOME/Trash), and restoring it puts the same bytes back.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <set>

#include "app/screens/scan_screen/scan_screen_fixture.h"
#include "bridge_client/api.h"
#include "bridge_client/kernel_lib.h"
#include "host/photo_library_channel.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/photo_library.h"
#include "screens/scan_screen/photos_scan_flow.h"
#include "services/deletion/committed_delete.h"
#include "services/deletion/photo_deletion.h"
#include "services/photos/apple_photo_library.h"
#include "services/real_services.h"
#include "services/system/app_support_root.h"
#include "support/await_task.h"
#include "support/fixed_environment.h"
#include "support/noise_photo.h"
#include "utils/detached_task.h"

namespace tovrin::app {
namespace {

namespace names = platform::channels::photo_library;
using Groups = std::set<std::set<std::string>>;  // paths as text, for readable failures

// Every file below `folder`: its relative path, bytes' digest and modification time.
QMap<QString, QString> snapshot(const QString& folder) {
  // Only files are listed, so a new empty subfolder would go unseen. Hidden and system entries are
  // included, so that a stray dot file left by a scan shows up in the comparison. A folder that
  // does not exist gives an empty map.
  QMap<QString, QString> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function that
    // answers a map.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // Digest and time are both kept: a file rewritten with the same bytes has an equal digest but
    // a later modification time.
    files.insert(QDir(folder).relativeFilePath(path),
                 QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex() + u' ' +
                     QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()));
  }
  return files;
}

// A missing or unreadable file reads as no bytes, so comparing it with the bytes of a real photo
// fails instead of stopping the test.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets of sets make the comparison independent of the order of groups and of photos within a
// group. Two groups with the same paths count as one, and a group's kind is not compared.
Groups groupsOf(const bridge::ScanSummaryDto& summary) {
  Groups groups;
  for (const bridge::GroupDto& group : summary.groups) {
    std::set<std::string> paths;
    for (const bridge::PhotoDto& photo : group.photos) paths.insert(photo.path);
    groups.insert(paths);
  }
  return groups;
}

// Puts the real library client and photo sources into the base fixture's fakes and connects them,
// through the process-wide channel registry, to a temporary home. A test calls writePictures() if
// it wants photos, then serveThePicturesFolder(), and only then open().
class PicturesLibraryFlowTest : public ScanScreenTest {
 protected:
  static void SetUpTestSuite() {
    // The kernel library is shared by the whole process, so another suite may already have
    // initialised it.
    if (!KernelLib::instance().isInitialised()) KernelLib::initFromApplication();
  }

  void SetUp() override {
    ASSERT_TRUE(home_.isValid() && support_.isValid());
    // The support root, like the channel handler, is global to the process. Both are reset in
    // TearDown, or the next test would work on folders that are deleted with this fixture.
    AppSupportRoot::setForTesting(support_.path());
    fakes_->libraryInstead = libraryClient_.get();
    fakes_->photoSourcesInstead = photoSources_.get();
    fakes_->settingsFake.stored = AppSettings{};
    slots_.photosFlow = photosScanFlow(*fakes_, log_);
  }
  void TearDown() override {
    platform::MethodChannelRegistry::instance().setHandler(names::kName, {});
    AppSupportRoot::setForTesting(std::nullopt);
  }

  QString pictures() const { return home_.path() + QStringLiteral("/Pictures"); }

  // Two pairs of copies (one pair across folders) and two photos of their own.
  void writePictures() {
    // One mkpath makes both Pictures and the folder inside it. Nothing else here creates Pictures,
    // so a test that skips this method has a home without one.
    ASSERT_TRUE(QDir().mkpath(pictures() + QStringLiteral("/Trip 2023")));
    // Each call has its own seed, so only the QFile::copy pairs are byte for byte equal. That
    // makes six files: two pairs, plus hill.jpg and cat.jpg.
    testing::writeNoisePhoto(pictures() + QStringLiteral("/beach.jpg"), 1);
    ASSERT_TRUE(QFile::copy(pictures() + QStringLiteral("/beach.jpg"),
                            pictures() + QStringLiteral("/Trip 2023/beach copy.jpg")));
    testing::writeNoisePhoto(pictures() + QStringLiteral("/Trip 2023/hill.jpg"), 2);
    testing::writeNoisePhoto(pictures() + QStringLiteral("/Trip 2023/lake.jpg"), 3);
    ASSERT_TRUE(QFile::copy(pictures() + QStringLiteral("/Trip 2023/lake.jpg"),
                            pictures() + QStringLiteral("/Trip 2023/lake (2).jpg")));
    testing::writeNoisePhoto(pictures() + QStringLiteral("/cat.jpg"), 4);
  }

  void serveThePicturesFolder() {
    // HOME is the only variable given, so the real home of whoever runs the test plays no part in
    // choosing the library.
    const testing::FixedEnvironment environment({{"HOME", home_.path()}});
    auto channel = std::make_shared<host::PhotoLibraryChannel>(platform::photoLibraryFor(environment));
    platform::MethodChannelRegistry::instance().setHandler(
        names::kName, [channel](const platform::MethodCall& call, platform::MethodReply reply) {
          channel->handle(call, std::move(reply));
        });
  }

  QTemporaryDir home_;
  QTemporaryDir support_;
  // The fakes receive these two as raw pointers, so this fixture must own them for as long as a
  // scan can run.
  std::unique_ptr<LibraryClient> libraryClient_ = makeRealLibraryClient();
  std::unique_ptr<PhotoSources> photoSources_ = makeRealPhotoSources();
};

TEST_F(PicturesLibraryFlowTest, TheLibraryScanMatchesTheFolderScanAndDeletesGoToTheTrash) {
  writePictures();
  serveThePicturesFolder();
  // Taken after the photos are written and before the home screen opens, so it covers both scans.
  const QMap<QString, QString> before = snapshot(pictures());
  open();

  click("scan.photoLibrary");
  // The second condition ends the wait when the flow gives up without a summary, so the assertion
  // below can print the error shown.
  waitUntil([&] { return !summaries_.requests.empty() || !screen_->isRequesting(); });
  ASSERT_EQ(summaries_.requests.size(), 1u) << "error shown: " << text("home.error").toStdString();
  EXPECT_EQ(summaries_.requests[0].summary.totalPhotos, 6);
  EXPECT_EQ(find("permission.privacyScreen"), nullptr) << "nobody is asked for a folder of one's own";
  const Groups library = groupsOf(summaries_.requests[0].summary);
  navigator_->close(summaries_.open);
  // The first request must be over before the folder scan starts on the same screen.
  waitUntil([&] { return !screen_->isRequesting(); });

  FolderSelection folder;
  folder.add(pictures());
  // The task is not awaited here; its result is picked up as the second summary request.
  detach(screen_->scan(ScanRunRequest{.folders = folder}));
  waitUntil([&] { return summaries_.requests.size() == 2; });
  const Groups folderScan = groupsOf(summaries_.requests[1].summary);
  // The groups hold paths, so equality also means that the library scan names the original files
  // and not copies elsewhere.
  EXPECT_EQ(library, folderScan);
  const auto path = [this](const char* relative) { return (pictures() + u'/' + relative).toStdString(); };
  EXPECT_TRUE(library.contains({path("beach.jpg"), path("Trip 2023/beach copy.jpg")}));
  EXPECT_TRUE(library.contains({path("Trip 2023/lake.jpg"), path("Trip 2023/lake (2).jpg")}));

  // This has to come before the deletions below, which do change the folder.
  EXPECT_EQ(snapshot(pictures()), before) << "nothing written under the Pictures folder";
  EXPECT_TRUE(snapshot(ApplePhotoLibrary::cacheFolderPath()).isEmpty()) << "no export copy";

  // A commit's move of the chosen copies, and its undo.
  const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
  // The Trash path above comes from the process's own XDG_DATA_HOME, not from the fixed
  // environment given to the channel, so the test run must set that variable.
  QStringList entries;
  QMap<QString, QByteArray> bytes;
  for (const bridge::GroupDto& group : summaries_.requests[1].summary.groups) {
    if (group.kind != "exact_duplicate") continue;
    // Only the last photo of each pair goes: of lake.jpg and "lake (2).jpg", one is trashed and
    // the other stays.
    const bridge::PhotoDto& chosen = group.photos.back();
    const QString path = QString::fromStdString(chosen.path);
    EXPECT_EQ(deleteKindFor(path), DeleteKind::tovrinTrash) << "a plain file, not an export copy";
    EXPECT_TRUE(goesToSystemTrash(path));
    // Read before the deletion, since afterwards nothing is left at this path to compare with.
    bytes.insert(path, bytesOf(path));
    const TrashedPhoto trashed = testing::awaitTask(deletePhotoAndTrash(chosen, log_));
    EXPECT_TRUE(trashed.systemTrash);
    EXPECT_FALSE(QFile::exists(path));
    // The plain file name can be expected in the Trash because the two chosen photos have
    // different names whichever copy comes last.
    const QString inTrash = trash + QStringLiteral("/files/") + QFileInfo(path).fileName();
    EXPECT_EQ(bytesOf(inTrash), bytes.value(path)) << "moved, not copied";
    EXPECT_TRUE(QFile::exists(trash + QStringLiteral("/info/") + QFileInfo(path).fileName() + ".trashinfo"));
    entries.append(trashed.entryId);
  }
  // One entry for each of the two copied pairs. An assertion, because with fewer entries the
  // restore checks below would prove little.
  ASSERT_EQ(entries.size(), 2);
  for (const QString& entry : entries) {
    // Restoring needs only the entry id that the deletion answered, not the photo's path.
    EXPECT_EQ(testing::awaitTask(restoreFromTrash(entry.toStdString())), bridge::TrashRestoreOutcome::restored);
  }
  for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
    EXPECT_EQ(bytesOf(it.key()), it.value()) << it.key().toStdString();
  EXPECT_TRUE(QDir(trash + QStringLiteral("/files")).isEmpty());
}

// writePictures() is not called, so the home is empty and the request ends with the same text as a
// library whose access is restricted.
TEST_F(PicturesLibraryFlowTest, WithoutAPicturesFolderTheHomeScreenOffersTheFolderScan) {
  serveThePicturesFolder();
  open();
  click("scan.photoLibrary");
  waitUntil([&] { return !screen_->isRequesting(); });
  EXPECT_EQ(text("home.error"), tr(t()->scanScreenApplePhotosAccessRestricted()));
  EXPECT_EQ(find("home.permissionCard"), nullptr);
  EXPECT_NE(find("home.foldersCard"), nullptr) << "the folder scan is the way on";
}

}  // namespace
}  // namespace tovrin::app
