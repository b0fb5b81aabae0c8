// A commit killed at any moment loses no photo. Each case commits six photos through the
// built library and the application's real services in a child process (the same program,
// under this run's HOME and XDG folders): two plain files at home, two copies of photos of a
// simulated photo library served by the host's channel, and, when the test runs as root and
// may mount, two files on a tmpfs volume of their own, which the commit treats as a drive
// without a system Trash. The child dies by SIGKILL at one of the commit's fault points (a
// mark stored, a photo moved, a drive record saved, the library's deletion, the library
// copies' entries removed) or at a random moment within the time a whole commit takes.
//
// Afterwards, once the trash maintenance ran, every photo is in place, whole and still marked
// "delete", with no trash entry naming it; or in a trash with its entry, and a restore brings
// it back byte for byte; or, for a library photo, in the library's "Recently Deleted"; or,
// only where the user consented, deleted for good. Every trash entry of a photo from the
// other drive has its drive record, except at most the one whose move the kill interrupted.
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <thread>

#include "app/screens/review/review_fakes.h"
#include "bridge_client/api.h"
#include "bridge_client/kernel_lib.h"
#include "host/photo_library_channel.h"
#include "platform/channel_names.h"
#include "platform/method_channel_registry.h"
#include "platform/simulated_photo_library.h"
#include "screens/review/review_state.h"
#include "services/deletion/commit_pipeline.h"
#include "services/system/app_support_root.h"
#include "services/trash/trash_drive_store.h"
#include "shell/real_app_services.h"
#include "support/await_task.h"
#include "support/child_test_run.h"
#include "support/noise_photo.h"
#include "utils/fault_point.h"

namespace tovrin::testing {
namespace {

using namespace std::chrono_literals;

const char kScenarioVariable[] = "TOVRIN_TEST_COMMIT_SCENARIO";
const char kPointVariable[] = "TOVRIN_TEST_KILL_POINT";
const char kPassesVariable[] = "TOVRIN_TEST_KILL_PASSES";
const char kAfterUsVariable[] = "TOVRIN_TEST_KILL_AFTER_US";

// ---- The child ----------------------------------------------------------------------------

// The child's kill switch, read from its environment before the commit starts.
QByteArray g_killPoint;
int g_passesLeft = 0;

void killAtPoint(std::string_view point) {
  if (point == std::string_view(g_killPoint.constData(), g_killPoint.size()) && g_passesLeft-- == 0) ::raise(SIGKILL);
}

// The real commit services, where the test's tmpfs volume counts as a drive without a
// system Trash (as a network share would): its photos enter the plan of photos on other
// drives. (The volume's own Trash folders are blocked too, so the library's move falls back
// to the application trash, as it does on such a drive.)
class DriveWithoutSystemTrash final : public app::CommitServices {
 public:
  DriveWithoutSystemTrash(app::CommitServices& real, QString drive) : real_(real), drive_(std::move(drive)) {}

  app::PhotoOrigin originOf(const QString& path) const override { return real_.originOf(path); }
  std::optional<QString> libraryAssetIdOf(const QString& path) const override { return real_.libraryAssetIdOf(path); }
  bool goesToSystemTrash(const QString& path) override {
    return (drive_.isEmpty() || !path.startsWith(drive_)) && real_.goesToSystemTrash(path);
  }
  std::optional<QString> trashLocation() const override { return real_.trashLocation(); }
  void logStorageHeadroom(const QString& path, const QString& phase) override { real_.logStorageHeadroom(path, phase); }
  QCoro::Task<app::OffDriveSpacePlan> planOffDrive(QList<bridge::PhotoDto> photos) override {
    return real_.planOffDrive(std::move(photos));
  }
  QCoro::Task<app::OffDriveCommitPlan> prepareOffDrive(QList<bridge::PhotoDto> photos,
                                                       app::ConfirmOffDriveDelete confirm,
                                                       std::optional<app::PermanentDeleteConsent> consent) override {
    return real_.prepareOffDrive(std::move(photos), std::move(confirm), std::move(consent));
  }
  QCoro::Task<bool> ensureLibraryCopy(bridge::PhotoDto photo) override {
    return real_.ensureLibraryCopy(std::move(photo));
  }
  QCoro::Task<bool> deleteLibraryAssets(QStringList assetIds) override {
    return real_.deleteLibraryAssets(std::move(assetIds));
  }
  QCoro::Task<app::TrashedPhoto> deletePhotoAndTrash(bridge::PhotoDto photo) override {
    return real_.deletePhotoAndTrash(std::move(photo));
  }
  QCoro::Task<std::vector<app::TrashedPhotoOutcome>> deletePhotosAndTrash(
      std::vector<bridge::PhotoDto> photos) override {
    return real_.deletePhotosAndTrash(std::move(photos));
  }
  QCoro::Task<> permanentlyDeletePhoto(bridge::PhotoDto photo, app::PermanentDeleteConsent consent) override {
    return real_.permanentlyDeletePhoto(std::move(photo), std::move(consent));
  }
  QCoro::Task<> addDriveRecords(QList<app::TrashDriveRecord> records) override {
    return real_.addDriveRecords(std::move(records));
  }
  QCoro::Task<app::OriginalFileName> resolveName(QString path) override { return real_.resolveName(std::move(path)); }

 private:
  app::CommitServices& real_;
  QString drive_;
};

// The application's services with those commit services.
class KillTestServices final : public app::AppServices {
 public:
  explicit KillTestServices(const QString& drive) : commit_(real_.commit(), drive) {}

  app::SettingsService& settings() override { return real_.settings(); }
  app::LibraryClient& library() override { return real_.library(); }
  app::TrashService& trash() override { return real_.trash(); }
  app::PhotoSources& photoSources() override { return real_.photoSources(); }
  app::SystemProbes& probes() override { return real_.probes(); }
  app::DiagnosticsService& diagnostics() override { return real_.diagnostics(); }
  app::UsageStatistics& usage() override { return real_.usage(); }
  app::NoticeService& notices() override { return real_.notices(); }
  app::Recommending& recommending() override { return real_.recommending(); }
  app::UiClock& clock() override { return real_.clock(); }
  app::Desktop& desktop() override { return real_.desktop(); }
  app::CommitServices& commit() override { return commit_; }

 private:
  app::RealAppServices real_;
  DriveWithoutSystemTrash commit_;
};

// ---- The world of one case, made by the parent ----------------------------------------------

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

QByteArray noiseJpeg(const QString& path, quint32 seed) {
  EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  writeNoisePhoto(path, seed);
  return fileBytes(path);
}

struct KillCase {
  std::string name;
  QString point;         // a fault point, or empty for a moment
  int passes = 0;        // the point's occurrences let pass before the kill
  int afterUs = -1;      // a moment after the commit's start instead; -1: no kill
  bool consent = false;  // the user agreed to delete the other drive's photos without a copy
};

struct LibraryPhoto {
  QString assetId;
  QString original;  // the asset's file in the library
  QString copy;      // its export-cache copy, the path the commit is given
};

struct CaseWorld {
  QString library;                   // the simulated photo library's folder
  QStringList files;                 // plain photos at home and on the other drive, in order
  QHash<QString, QByteArray> bytes;  // every photo file (library originals too) by path
  std::vector<LibraryPhoto> libraryPhotos;
  QString drive;            // this case's folder on the other drive; empty without one
  QStringList commitOrder;  // the paths the commit is given, in order
};

class CommitKillTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!app::KernelLib::instance().isInitialised()) app::KernelLib::initFromApplication();
  }
  void SetUp() override { app::AppSupportRoot::setForTesting(app::AppSupportRoot::platformFolder()); }
  void TearDown() override {
    if (!mountPoint_.isEmpty()) ::umount2(mountPoint_.toLocal8Bit().constData(), MNT_DETACH);
    app::AppSupportRoot::setForTesting(std::nullopt);
  }

  static QString dataHome() { return qEnvironmentVariable("XDG_DATA_HOME"); }
  static QString homeRoot() { return dataHome() + QStringLiteral("/commit-kill"); }
  static QString cacheFolder() {
    return app::AppSupportRoot::platformFolder() + QStringLiteral("/photos_cache/library");
  }

  // A tmpfs volume of its own with its Trash folders blocked; false where the test may not mount.
  bool mountOtherDrive() {
    const QString folder = dataHome() + QStringLiteral("/other-drive");
    if (::geteuid() != 0 || !QDir().mkpath(folder)) return false;
    if (::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64m") != 0) return false;
    mountPoint_ = folder;
    writeBytes(folder + QStringLiteral("/.Trash"), "not a trash");
    writeBytes(folder + QStringLiteral("/.Trash-") + QString::number(::getuid()), "not a trash");
    return true;
  }

  // Two plain photos at home, two library photos with their cache copies, two on the other
  // drive (when there is one), in the order the commit takes them: one of each, twice.
  CaseWorld makeWorld(int index) {
    CaseWorld world;
    const QString home = homeRoot() + QStringLiteral("/%1").arg(index);
    world.library = dataHome() + QStringLiteral("/commit-kill-libraries/%1").arg(index);
    if (!mountPoint_.isEmpty()) world.drive = mountPoint_ + QStringLiteral("/%1").arg(index);
    QJsonArray assets;
    for (int i = 0; i < 2; ++i) {
      const quint32 seed = static_cast<quint32>(index * 10 + i * 3 + 1);
      const QString plain = home + QStringLiteral("/Pictures/p%1.jpg").arg(i);
      world.bytes.insert(plain, noiseJpeg(plain, seed));
      world.files.append(plain);
      world.commitOrder.append(plain);

      LibraryPhoto photo;
      photo.assetId = QStringLiteral("K%1/L%2").arg(index).arg(i);
      photo.original = world.library + QStringLiteral("/originals/IMG_%1.JPG").arg(i);
      photo.copy = cacheFolder() + u'/' + QString(photo.assetId).replace(u'/', u'_') + QStringLiteral(".jpg");
      world.bytes.insert(photo.original, noiseJpeg(photo.original, seed + 1));
      writeBytes(photo.copy, world.bytes.value(photo.original));
      world.libraryPhotos.push_back(photo);
      world.commitOrder.append(photo.copy);
      assets.append(
          QJsonObject{{"id", photo.assetId},
                      {"resources", QJsonArray{QJsonObject{{"type", 1},
                                                           {"file", QStringLiteral("originals/IMG_%1.JPG").arg(i)},
                                                           {"filename", QStringLiteral("IMG_%1.JPG").arg(i)},
                                                           {"local", true}}}}});

      if (world.drive.isEmpty()) continue;
      const QString away = world.drive + QStringLiteral("/d%1.jpg").arg(i);
      world.bytes.insert(away, noiseJpeg(away, seed + 2));
      world.files.append(away);
      world.commitOrder.append(away);
    }
    writeBytes(world.library + QStringLiteral("/library.json"),
               QJsonDocument(QJsonObject{{"authorization", "authorized"}, {"assets", assets}}).toJson());
    return world;
  }

  // Scans every case's photos at once and answers them by path, with their marks.
  QHash<QString, bridge::PhotoDto> scanAll() const {
    std::vector<bridge::ScanRootDto> roots{{homeRoot().toStdString(), false}, {cacheFolder().toStdString(), false}};
    if (!mountPoint_.isEmpty()) roots.push_back({mountPoint_.toStdString(), false});
    bridge::ScanOptionsDto options = app::AppSettings().toScanOptions();
    QHash<QString, bridge::PhotoDto> photos;
    bool ended = false;
    const std::unique_ptr<app::ScanEventStream> stream = app::scanLibrary(roots, options);
    stream->listen(
        [&](const bridge::ScanEventDto& event) {
          const auto* done = std::get_if<bridge::ScanDoneDto>(&event);
          if (done == nullptr) return;
          const auto take = [&](const std::vector<bridge::PhotoDto>& list) {
            for (const bridge::PhotoDto& photo : list) photos.insert(QString::fromStdString(photo.path), photo);
          };
          for (const bridge::GroupDto& group : done->summary.groups) take(group.photos);
          take(done->summary.screenshots);
          take(done->summary.unusable);
          take(done->summary.ungrouped);
        },
        [&](std::exception_ptr) { ended = true; });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (ended) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(120s, &loop, &QEventLoop::quit);
    if (!ended) loop.exec();
    EXPECT_TRUE(ended) << "the scan ended";
    return photos;
  }

  // Writes the case's scenario for the child: the library and the photos, all marked delete.
  QString writeScenario(int index, const CaseWorld& world, const QHash<QString, bridge::PhotoDto>& scanned,
                        bool consent) {
    QJsonArray photos;
    for (const QString& path : world.commitOrder) {
      const bridge::PhotoDto photo = scanned.value(path);
      EXPECT_NE(photo.id, 0) << "not scanned: " << path.toStdString();
      awaitTask(app::setDecision(photo.id, std::string("delete")));
      photos.append(
          QJsonObject{{"id", QString::number(photo.id)}, {"path", path}, {"size", QString::number(photo.fileSize)}});
    }
    const QString file = homeRoot() + QStringLiteral("/scenario-%1.json").arg(index);
    writeBytes(
        file,
        QJsonDocument(
            QJsonObject{{"library", world.library}, {"drive", world.drive}, {"consent", consent}, {"photos", photos}})
            .toJson());
    return file;
  }

  // Runs the case's child; true when it was killed. A child that commits to the end tells
  // how long its commit took.
  bool runChild(const QString& scenario, const KillCase& c) {
    const ChildTestRun run = runTestsInChild(QStringLiteral("CommitKillTest.CommitInAChild"),
                                             {{kScenarioVariable, scenario},
                                              {kPointVariable, c.point},
                                              {kPassesVariable, QString::number(c.passes)},
                                              {kAfterUsVariable, QString::number(c.afterUs)}});
    const bool killed = run.exitCode == -1;
    if (!killed) {
      EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
      EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
      const QRegularExpressionMatch took =
          QRegularExpression(QStringLiteral("commit took (\\d+) us")).match(run.output);
      if (took.hasMatch()) commitUs_ = took.captured(1).toLongLong();
    }
    return killed;
  }

  QString mountPoint_;
  qint64 commitUs_ = 100'000;  // until a commit ran to its end
};

// A move into the trash records the photo before it moves it, and a move to another drive
// deletes the original only after its copy: a kill in between leaves the photo in place with
// an entry whose copy is missing, partial or whole. The next maintenance removes each such
// entry, with the copy the move left in the trash folder.
void expectMaintenanceClearsMovesCutShort(app::AppServices& services) {
  std::vector<bridge::TrashEntryDto> cutShort;
  for (const bridge::TrashEntryDto& entry : awaitTask(app::listTrash())) {
    if (QFile::exists(QString::fromStdString(entry.originalPath))) cutShort.push_back(entry);
  }
  std::cout << "[ NOTE     ] " << cutShort.size() << " trash entries of moves cut short\n";
  awaitTask(services.trash().runMaintenance(app::AppSettings()));
  QSet<QString> left;
  for (const bridge::TrashEntryDto& entry : awaitTask(app::listTrash())) left.insert(QString::fromStdString(entry.id));
  for (const bridge::TrashEntryDto& entry : cutShort) {
    SCOPED_TRACE(entry.originalPath);
    EXPECT_FALSE(left.contains(QString::fromStdString(entry.id))) << "the entry of a move cut short stays";
    if (!entry.inSystemTrash) {
      EXPECT_FALSE(QFile::exists(QString::fromStdString(entry.trashedPath))) << "its copy stays";
    }
  }
}

// Where every photo of `world` is now; restores the trash entries of its photos.
void expectNothingLost(const CaseWorld& world, bool consent, const QHash<QString, bridge::PhotoDto>& rescanned,
                       app::AppServices& services) {
  QHash<QString, bridge::TrashEntryDto> trashed;
  for (const bridge::TrashEntryDto& entry : awaitTask(app::listTrash())) {
    trashed.insert(QString::fromStdString(entry.originalPath), entry);
  }
  QSet<QString> recorded;
  for (const app::TrashDriveRecord& record : app::TrashDriveStore::instance().load()) recorded.insert(record.entryId);

  int awayWithoutRecord = 0;
  for (const QString& path : world.files) {
    SCOPED_TRACE(path.toStdString());
    const QByteArray& bytes = world.bytes[path];
    if (QFile::exists(path)) {
      EXPECT_EQ(fileBytes(path), bytes) << "in place, whole";
      EXPECT_EQ(rescanned.value(path).userDecision, std::optional<std::string>("delete")) << "still marked";
      EXPECT_FALSE(trashed.contains(path)) << "in place, yet listed in the trash";
      continue;
    }
    const bool away = !world.drive.isEmpty() && path.startsWith(world.drive);
    if (!trashed.contains(path)) {
      EXPECT_TRUE(away && consent) << "gone without consent: neither in place nor in a trash";
      continue;
    }
    const bridge::TrashEntryDto entry = trashed.value(path);
    if (away && !recorded.contains(QString::fromStdString(entry.id))) ++awayWithoutRecord;
    const bridge::TrashEntryDto restoring = entry;
    awaitTask(services.trash().restore(QString::fromStdString(restoring.id)));
    EXPECT_EQ(fileBytes(path), bytes) << "restored from the trash, whole";
  }
  EXPECT_LE(awayWithoutRecord, 1) << "only the photo in flight may lack its drive record";

  platform::SimulatedPhotoLibrary library(world.library);
  for (const LibraryPhoto& photo : world.libraryPhotos) {
    SCOPED_TRACE(photo.assetId.toStdString());
    const QByteArray& bytes = world.bytes[photo.original];
    if (library.fetchAsset(photo.assetId)) {
      EXPECT_EQ(fileBytes(photo.original), bytes) << "in the library, whole";
      continue;
    }
    // Deleted: its file moves into "Recently Deleted" right after the asset left the
    // library's list (a kill between the two leaves it where it was).
    const QString inBin = world.library + u'/' + platform::SimulatedPhotoLibrary::kRecentlyDeletedFolder +
                          QStringLiteral("/originals/") + QFileInfo(photo.original).fileName();
    EXPECT_TRUE(fileBytes(inBin) == bytes || fileBytes(photo.original) == bytes)
        << "in the library's Recently Deleted, whole";
  }
}

TEST_F(CommitKillTest, ACommitKilledAtAnyStepLosesNoPhoto) {
  const bool otherDrive = mountOtherDrive();
  if (!otherDrive)
    std::cout << "[ NOTE     ] no tmpfs volume (not root or may not mount): no photos on another drive\n";
  const int photos = otherDrive ? 6 : 4;

  std::vector<KillCase> cases{{"to the end", {}, 0, -1}};
  for (const int passes : {0, 2, photos - 1}) cases.push_back({"mark stored", "commit.decision_stored", passes});
  for (const int passes : {0, 3, photos - 1}) cases.push_back({"photo moved", "commit.photo_moved", passes});
  if (otherDrive) {
    for (const int passes : {0, 1}) cases.push_back({"drive record saved", "commit.drive_record_saved", passes});
    cases.push_back({"other drive's photo deleted for good", "commit.photo_moved", 2, -1, true});
  }
  cases.push_back({"library deletion", "commit.library_deleted", 0});
  cases.push_back({"library copies removed", "commit.library_copies_removed", 0});
  // Moments within the time the first case's commit took, drawn once it is known.
  const std::size_t firstMoment = cases.size();
  for (int moment = 0; moment < 4; ++moment) cases.push_back({"at a random moment", {}, 0, 0});

  std::vector<CaseWorld> worlds;
  for (std::size_t index = 0; index < cases.size(); ++index) worlds.push_back(makeWorld(static_cast<int>(index)));
  const QHash<QString, bridge::PhotoDto> scanned = scanAll();

  int kills = 0;
  QRandomGenerator random = QRandomGenerator::securelySeeded();
  for (std::size_t index = 0; index < cases.size(); ++index) {
    KillCase& c = cases[index];
    if (index >= firstMoment) {
      c.afterUs = static_cast<int>(random.bounded(static_cast<quint32>(std::max<qint64>(commitUs_, 1))));
      c.name = "after " + std::to_string(c.afterUs) + " us";
    }
    SCOPED_TRACE(c.name);
    const QString scenario = writeScenario(static_cast<int>(index), worlds[index], scanned, c.consent);
    kills += runChild(scenario, c) ? 1 : 0;
  }
  EXPECT_GE(kills, static_cast<int>(cases.size()) - 5) << "the fault points were reached";

  const QHash<QString, bridge::PhotoDto> rescanned = scanAll();
  app::RealAppServices services;
  expectMaintenanceClearsMovesCutShort(services);
  for (std::size_t index = 0; index < cases.size(); ++index) {
    SCOPED_TRACE(cases[index].name);
    expectNothingLost(worlds[index], cases[index].consent, rescanned, services);
  }
}

// Run by the test above in a child process; skipped elsewhere.
TEST_F(CommitKillTest, CommitInAChild) {
  if (!isTestChild() || !qEnvironmentVariableIsSet(kScenarioVariable)) GTEST_SKIP() << "runs in a child test run";
  const QJsonObject scenario = QJsonDocument::fromJson(fileBytes(qEnvironmentVariable(kScenarioVariable))).object();
  auto channel = std::make_shared<host::PhotoLibraryChannel>(
      std::make_shared<platform::SimulatedPhotoLibrary>(scenario["library"].toString()));
  platform::MethodChannelRegistry::instance().setHandler(
      platform::channels::photo_library::kName,
      [channel](const platform::MethodCall& call, platform::MethodReply reply) {
        channel->handle(call, std::move(reply));
      });

  bridge::ScanSummaryDto summary;
  std::optional<app::PermanentDeleteConsent> consent;
  const QString drive = scenario["drive"].toString();
  if (scenario["consent"].toBool()) consent.emplace();
  for (const QJsonValue value : scenario["photos"].toArray()) {
    bridge::PhotoDto photo;
    photo.id = value["id"].toString().toLongLong();
    photo.path = value["path"].toString().toStdString();
    photo.fileSize = value["size"].toString().toLongLong();
    photo.userDecision = "delete";
    summary.ungrouped.push_back(photo);
    if (consent && !drive.isEmpty() && value["path"].toString().startsWith(drive)) consent->insert(photo.id);
  }

  KillTestServices services(drive);
  FakeReviewPrompts prompts;
  app::ReviewState state(summary, app::AppSettings(), app::ReviewScan(), app::ReviewServices::of(services), &prompts);
  app::CommitPipeline pipeline(state, services, std::make_shared<app::NotShownCommitDialogs>(), QDateTime());

  g_killPoint = qgetenv(kPointVariable);
  g_passesLeft = qEnvironmentVariableIntValue(kPassesVariable);
  if (!g_killPoint.isEmpty()) app::fault::setHookForTesting(killAtPoint);
  const int afterUs = qEnvironmentVariableIntValue(kAfterUsVariable);
  if (afterUs >= 0 && g_killPoint.isEmpty()) {
    std::thread([afterUs] {
      std::this_thread::sleep_for(std::chrono::microseconds(afterUs));
      ::raise(SIGKILL);
    }).detach();
  }
  QElapsedTimer took;
  took.start();
  const app::CommitResult result = awaitTask(pipeline.commit(state.pendingDeletePhotos(), consent));
  std::cout << "commit took " << took.nsecsElapsed() / 1000 << " us\n";
  EXPECT_EQ(result.committed, static_cast<qint64>(summary.ungrouped.size()));
}

}  // namespace
}  // namespace tovrin::testing
