// The space plan of photos on other drives, with a fake `df` (and `findmnt`) first on PATH:
// which photos count as off the trash's volume, what the probes cost, when the copies fit,
// the drives' names, and the commit's decision with and without the user's consent.
#include "services/deletion/off_drive_space.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "services/deletion/off_drive_commit.h"
#include "services/trash/drive_check.h"
#include "support/await_task.h"
#include "support/byte_units.h"
#include "support/fake_program_on_path.h"
#include "support/fixed_environment.h"

namespace tovrin::app {
namespace {

using testing::awaitTask;
using testing::FakeProgramOnPath;
using testing::FixedEnvironment;

using testing::kMiB;
// In bytes, while df and FakeDrives count in KiB; hence the division by 1024 where a case sets the
// free space.
constexpr qint64 kGiB = 1024 * kMiB;

// The percentage column is the anchor: the mount point is what follows it up to the end of the
// line, so blanks inside a drive's name survive and trailing ones are cut. A line without a
// percentage gives no answer instead of a guessed column.
TEST(ParseDfMountPointTest, TakesTheMountPointOfTheFirstDataLine) {
  const QString header = QStringLiteral("Filesystem 1024-blocks Used Available Capacity Mounted on\n");
  const struct {
    const char* name;
    QString output;
    std::optional<QString> expected;
  } cases[] = {
      {"the root", header + "/dev/sda1 100 50 50 50% /\n", QStringLiteral("/")},
      {"blanks in the mount point stay", header + "/dev/sdb1 100 50 50 50% /media/anna/Photo Drive  \n",
       QStringLiteral("/media/anna/Photo Drive")},
      {"blank lines before the data line", "\n  \n" + header + "\n\t\n/dev/sdb1 1 1 0 100% /mnt/x\n",
       QStringLiteral("/mnt/x")},
      {"a network share as source", header + "//srv/share 100 1 99 1% /mnt/share\n", QStringLiteral("/mnt/share")},
      {"no percentage column", header + "/dev/sdb1 100 50 50 - /mnt/x\n", std::nullopt},
      {"a header alone", header, std::nullopt},
      {"nothing", QString(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDfMountPoint(c.output), c.expected) << c.name;
}

// The name is the last part of a path split at forward slashes, with a closing slash ignored. A
// root that has no such part, such as "/", "E:" or a share written with backslashes, is shown
// whole, so the name never comes out empty here.
TEST(VolumeDisplayNameTest, NamesTheDriveByItsMountPoint) {
  const struct {
    QString root;
    QString expected;
  } cases[] = {
      {"/", "/"},
      {"/media/anna/Photos", "Photos"},
      {"/media/anna/Photo Drive/", "Photo Drive"},
      {"//srv/share", "share"},
      {"\\\\srv\\share", "\\\\srv\\share"},
      {"E:", "E:"},
  };
  for (const auto& c : cases) EXPECT_EQ(volumeDisplayName(c.root), c.expected) << c.root.toStdString();
}

// XDG_DATA_HOME counts only as an absolute path; otherwise the folder is built from HOME, where an
// empty value is treated like a missing one. No usable variable means no location, which callers
// must handle.
TEST(TrashLocationTest, IsTheLibrarysDataFolder) {
  const struct {
    const char* name;
    QMap<QString, QString> variables;
    std::optional<QString> expected;
  } cases[] = {
      {"XDG_DATA_HOME", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/anna"}}, QStringLiteral("/data/tovrin")},
      {"a relative XDG_DATA_HOME is ignored",
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/anna"}},
       QStringLiteral("/home/anna/.local/share/tovrin")},
      {"HOME alone", {{"HOME", "/home/anna"}}, QStringLiteral("/home/anna/.local/share/tovrin")},
      {"an empty HOME", {{"HOME", ""}}, std::nullopt},
      {"neither", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(trashLocationForPlatform(FixedEnvironment(c.variables)), c.expected) << c.name;
}

// A df that logs each call ("<option> <path>") and answers: paths below /media/<drive> are on
// that drive, paths below /broken make it fail, everything else is on "/"; the free space
// ("-Pk") comes from the file "free" (KiB).
class FakeDrives {
 public:
  // Both scripts log their call before they answer, so the tests can count probes. For
  // "/media/Photo Drive/2023" the cut keeps the first three slash-separated fields, the first
  // being empty, and yields "/media/Photo Drive". The free space is read from its file on each
  // run, so setFreeKib works after the script is installed.
  FakeDrives() {
    df_.install("echo \"$1 $2\" >> '" + QFile::encodeName(df_.file("log")) +
                "'\n"
                "case \"$2\" in\n"
                "  /broken/*) exit 1 ;;\n"
                "  /media/*) mount=$(printf '%s' \"$2\" | cut -d/ -f1-3) ;;\n"
                "  *) mount=/ ;;\n"
                "esac\n"
                "echo 'Filesystem 1024-blocks Used Available Capacity Mounted on'\n"
                "echo \"/dev/sdx 9999999 1 $(cat '" +
                QFile::encodeName(df_.file("free")) + "') 1% $mount\"\n");
    // The fifth argument is logged because the tests expect the mount point there. The answer is
    // the same for each drive, so tests can tell drives apart only by the logged mount points, not
    // by identity.
    findmnt_.install("echo \"$5\" >> '" + QFile::encodeName(findmnt_.file("log")) + "'\necho 1A2B\n");
    // The file must exist before the first df run, since the script reads it for each answer.
    setFreeKib(0);
    // With the folder in place the trash is probed at its own path; a test that wants the fallback
    // to a parent removes it again.
    QDir().mkpath(dataHome_.filePath(QStringLiteral("tovrin")));
  }

  void setFreeKib(qint64 kib) const { write(df_.file("free"), QByteArray::number(kib)); }
  QStringList dfCalls() const { return lines(df_.file("log")); }
  QStringList identified() const { return lines(findmnt_.file("log")); }
  QString trashFolder() const { return dataHome_.filePath(QStringLiteral("tovrin")); }
  const platform::Environment& environment() const { return environment_; }

 private:
  // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
  // the test that called it.
  static void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QStringList lines(const QString& path) {
    QFile file(path);
    // A program that was never run has left no log, so a file that cannot be opened reads as no
    // calls.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  FakeProgramOnPath df_{QStringLiteral("df")};
  FakeProgramOnPath findmnt_{QStringLiteral("findmnt")};
  // Must be declared before environment_, whose initializer reads this folder's path.
  QTemporaryDir dataHome_;
  FixedEnvironment environment_{{{QStringLiteral("XDG_DATA_HOME"), dataHome_.path()}}};
};

bridge::PhotoDto photo(qint64 id, const char* path, qint64 size = 100 * kMiB) {
  bridge::PhotoDto dto;
  dto.id = id;
  dto.path = path;
  dto.fileSize = size;
  return dto;
}

QList<qint64> idsOf(const QList<bridge::PhotoDto>& photos) {
  QList<qint64> ids;
  for (const bridge::PhotoDto& p : photos) ids.append(p.id);
  return ids;
}

// Ten photos of 100 MiB on the drive "Photo Drive".
QList<bridge::PhotoDto> tenOnAnExternalDrive() {
  QList<bridge::PhotoDto> photos;
  // All ten share one folder, so the plan needs a single probe for them, which is why the cases
  // expect three df calls and not twelve.
  for (int i = 1; i <= 10; ++i) photos.append(photo(i, "/media/Photo Drive/2023/a.jpg"));
  return photos;
}

// The photos take 1000 MiB, yet 1.9 GiB free (1992294 KiB) is too little and 2 GiB (2097152 KiB)
// is enough, so the plan wants clearly more room than the bare file sizes. Drive names come once
// each in order of first appearance: usb, card, usb gives "usb, card". That case costs five calls:
// the trash, the folders /media/usb/x, /media/card and /media/usb, and the free space.
TEST(PlanOffDriveSpaceTest, CountsThePhotosOffTheTrashVolume) {
  const struct {
    const char* name;
    QList<bridge::PhotoDto> photos;
    qint64 freeKib;
    QList<qint64> offDrive;
    bool fits;
    QString driveNames;
    int dfCalls;  // the trash folder, each distinct photo folder, and the free space
  } cases[] = {
      {"all on the trash's volume", {photo(1, "/home/anna/a.jpg"), photo(2, "/srv/b.jpg")}, 0, {}, true, "", 3},
      {"10 x 100 MiB against 2 GiB free", tenOnAnExternalDrive(), 2 * kGiB / 1024, idsOf(tenOnAnExternalDrive()), true,
       "Photo Drive", 3},
      {"10 x 100 MiB against 1.9 GiB free", tenOnAnExternalDrive(), 19 * kGiB / 10 / 1024,
       idsOf(tenOnAnExternalDrive()), false, "Photo Drive", 3},
      {"three photos on two drives",
       {photo(1, "/media/usb/x/a.jpg"), photo(2, "/media/card/b.jpg"), photo(3, "/media/usb/c.jpg")},
       0,
       {1, 2, 3},
       false,
       "usb, card",
       5},
      {"an unprobed folder counts as the trash's volume",
       {photo(1, "/broken/a.jpg"), photo(2, "/broken/b.jpg")},
       0,
       {},
       true,
       "",
       2},
  };
  for (const auto& c : cases) {
    // New for each case, because the log only grows and the call counts must start from zero.
    FakeDrives drives;
    drives.setFreeKib(c.freeKib);
    const OffDriveSpacePlan plan = awaitTask(planOffDriveSpace(c.photos, drives.environment()));
    EXPECT_EQ(idsOf(plan.photos), c.offDrive) << c.name;
    EXPECT_EQ(plan.fits(), c.fits) << c.name;
    EXPECT_EQ(plan.driveNames(), c.driveNames) << c.name;
    EXPECT_EQ(drives.dfCalls().size(), c.dfCalls) << c.name << ": " << drives.dfCalls().join(" | ").toStdString();
    // The photos' volumes are compared with the trash's, so that one has to be known first.
    // value(0) gives an empty string when nothing ran, which fails the check without reading past
    // the end.
    EXPECT_EQ(drives.dfCalls().value(0), "-P " + drives.trashFolder()) << c.name << ": the trash is probed first";
    // The blank after -Pk keeps the plain -P probes out of the filter. Comparing with exactly one
    // also catches a second measurement of the same volume.
    const bool measured = drives.dfCalls().filter(QStringLiteral("-Pk ")).size() == 1;
    EXPECT_EQ(measured, !c.offDrive.isEmpty()) << c.name << ": free space asked only for off-drive photos";
  }
}

TEST(PlanOffDriveSpaceTest, WithoutADataFolderThePlanIsEmptyAndNothingRuns) {
  // Without HOME, a relative XDG_DATA_HOME leaves as little to go on as no variables at all.
  const QMap<QString, QString> environments[] = {{}, {{"XDG_DATA_HOME", "relative"}}};
  for (const QMap<QString, QString>& variables : environments) {
    FakeDrives drives;
    // The plan gets its own environment here; drives only supplies the fake df whose log must stay
    // empty.
    const OffDriveSpacePlan plan =
        awaitTask(planOffDriveSpace({photo(1, "/media/usb/a.jpg")}, FixedEnvironment(variables)));
    EXPECT_TRUE(plan.isEmpty()) << variables.size();
    EXPECT_TRUE(plan.fits()) << variables.size();
    EXPECT_TRUE(drives.dfCalls().isEmpty()) << variables.size();
  }
}

// A folder that does not exist yet cannot be asked for its volume, so its nearest existing parent
// stands in, and the same parent is used again for the free space. Both questions must concern one
// folder, or the fit would be judged on another volume than the comparison.
TEST(PlanOffDriveSpaceTest, ATrashNotMadeYetIsMeasuredAtItsNearestFolder) {
  FakeDrives drives;
  QDir(drives.trashFolder()).removeRecursively();
  const OffDriveSpacePlan plan = awaitTask(planOffDriveSpace({photo(1, "/media/usb/a.jpg")}, drives.environment()));
  EXPECT_EQ(idsOf(plan.photos), QList<qint64>{1});
  const QString parent = QFileInfo(drives.trashFolder()).path();
  EXPECT_EQ(drives.dfCalls(), (QStringList{"-P " + parent, "-P /media/usb", "-Pk " + parent}));
}

// What prepareOffDriveCommit decided, and how often it asked the user.
struct Decision {
  OffDriveCommitPlan plan;
  int confirmations = 0;
};

// Runs the preparation to its end with a scripted user: given is the consent brought along, answer
// is what the question returns, and no answer stands for a user who stops.
Decision prepare(const FakeDrives& drives, const QList<bridge::PhotoDto>& photos,
                 std::optional<PermanentDeleteConsent> given, std::optional<PermanentDeleteConsent> answer) {
  Decision decision;
  // The coroutine counts through a reference to decision, which stays valid because awaitTask
  // returns only after the whole preparation has finished.
  ConfirmOffDriveDelete confirm = [&decision,
                                   answer](OffDriveSpacePlan) -> QCoro::Task<std::optional<PermanentDeleteConsent>> {
    ++decision.confirmations;
    co_return answer;
  };
  decision.plan = awaitTask(prepareOffDriveCommit(photos, confirm, std::move(given), drives.environment()));
  return decision;
}

// The order of the checks matters. A consent that covers each off-drive photo wins at once, even
// with room to copy. Failing that, a plan that fits goes ahead without a question and drops the
// partial consent. Only when there is no room is the user asked, and the answer becomes the
// consent or cancels the commit. Drives are identified only on the way that copies.
TEST(PrepareOffDriveCommitTest, FollowsTheConsentTheFitAndTheUsersAnswer) {
  const PermanentDeleteConsent all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Lacks photo 10, so it must count as no consent for the batch and not as a consent for nine of
  // the ten.
  const PermanentDeleteConsent missingOne{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const struct {
    const char* name;
    qint64 freeKib;
    std::optional<PermanentDeleteConsent> given;
    std::optional<PermanentDeleteConsent> answer;
    bool cancelled;
    std::optional<PermanentDeleteConsent> consent;
    int confirmations;
    QStringList identified;
  } cases[] = {
      {"full consent up front", 0, all, std::nullopt, false, all, 0, {}},
      {"fits: each drive identified once",
       2 * kGiB / 1024,
       std::nullopt,
       std::nullopt,
       false,
       std::nullopt,
       0,
       {"/media/Photo Drive"}},
      {"a consent missing one photo, fits",
       2 * kGiB / 1024,
       missingOne,
       std::nullopt,
       false,
       std::nullopt,
       0,
       {"/media/Photo Drive"}},
      {"a consent missing one photo, no room: asked", 0, missingOne, all, false, all, 1, {}},
      {"no room, the user stops", 0, std::nullopt, std::nullopt, true, std::nullopt, 1, {}},
  };
  for (const auto& c : cases) {
    FakeDrives drives;
    drives.setFreeKib(c.freeKib);
    const Decision decision = prepare(drives, tenOnAnExternalDrive(), c.given, c.answer);
    EXPECT_EQ(decision.plan.cancelled, c.cancelled) << c.name;
    EXPECT_EQ(decision.plan.consent, c.consent) << c.name;
    EXPECT_EQ(decision.confirmations, c.confirmations) << c.name;
    EXPECT_EQ(drives.identified(), c.identified) << c.name;
    EXPECT_EQ(decision.plan.identities.size(), c.identified.size()) << c.name;
    // The off-drive photos stay in the plan whatever was decided, also after a cancel.
    EXPECT_EQ(decision.plan.space.photos.size(), 10) << c.name;
  }
}

TEST(PrepareOffDriveCommitTest, NothingOffTheTrashVolumeAsksNothing) {
  FakeDrives drives;
  // The consent names photo 1, but the photo is on the trash's volume and can simply be moved, so
  // the consent must not reach the commit and turn the move into a permanent delete.
  const Decision decision = prepare(drives, {photo(1, "/home/anna/a.jpg")}, PermanentDeleteConsent{1}, std::nullopt);
  EXPECT_FALSE(decision.plan.cancelled);
  EXPECT_TRUE(decision.plan.space.isEmpty());
  EXPECT_EQ(decision.plan.consent, std::nullopt) << "a consent for photos at home is not applied";
  EXPECT_EQ(decision.confirmations, 0);
  EXPECT_TRUE(drives.identified().isEmpty());
}

TEST(PrepareOffDriveCommitTest, ThreePhotosOnTwoDrivesIdentifyEachDriveOnce) {
  FakeDrives drives;
  // Ample room for three photos of 100 MiB, so the copying way is taken, the one that identifies
  // drives.
  drives.setFreeKib(100 * kGiB / 1024);
  const Decision decision =
      prepare(drives, {photo(1, "/media/usb/x/a.jpg"), photo(2, "/media/card/b.jpg"), photo(3, "/media/usb/c.jpg")},
              std::nullopt, std::nullopt);
  // Photos 1 and 3 lie in different folders of one drive; lookups go by mount point, in order of
  // first appearance.
  EXPECT_EQ(drives.identified(), (QStringList{"/media/usb", "/media/card"}));
  EXPECT_EQ(decision.plan.identities.value("/media/card"), QStringLiteral("uuid:1A2B"));
}

}  // namespace
}  // namespace tovrin::app
