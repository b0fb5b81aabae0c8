// The trash front and its maintenance over a library the test fakes (its manifest in
// memory, the calls it got) and drive records in a temporary folder: restore outcomes with
// the drive record forgotten or kept, removal failures, restoring into a folder, the drive
// check, the expiry boundary, the system Trash, the sweep of library copies and the summary.
#include "services/trash/trash_api.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>
#include <stdexcept>

#include "bridge_client/kernel_errors.h"
#include "services/deletion/committed_delete.h"
#include "services/system/app_support_root.h"
#include "services/trash/trash_maintenance.h"
#include "support/await_task.h"
#include "support/fake_trash_library.h"
#include "support/manual_clock.h"

namespace tovrin::app {
namespace {

using bridge::TrashEntryDto;
using bridge::TrashRestoreOutcome;
using testing::awaitTask;
using testing::FakeTrashLibrary;

// Seconds since 1970. The fixture's clock starts at this value, so entry ages are exact and do not
// depend on the machine's time.
constexpr qint64 kNow = 1'700'000'000;
// 2,592,000 seconds.
constexpr qint64 kThirtyDays = 30 * 86'400;

class TrashApiTest : public ::testing::Test {
 protected:
  // Points the application's support folder into the temporary one. The drive records and the
  // library copies' original paths below use the same support folder.
  TrashApiTest() { AppSupportRoot::setForTesting(folder_.filePath(QStringLiteral("support"))); }
  // The support root and the set of held ids outlive the fixture, so both are reset here. An id
  // left in the set would shield a copy in a later test from the sweep.
  ~TrashApiTest() override {
    AppSupportRoot::setForTesting(std::nullopt);
    heldLibraryCopyIds().clear();
  }

  // Describes an entry without creating its file. The trashed path is the bare id inside the
  // temporary folder, while the original path carries the .jpg name. Tests that need bytes call
  // writeTrashed.
  TrashEntryDto plain(const std::string& id, qint64 trashedAt, bool inSystemTrash = false) const {
    return {id,
            "/home/anna/Pictures/" + id + ".jpg",
            folder_.filePath(QString::fromStdString(id)).toStdString(),
            trashedAt,
            std::nullopt,
            inSystemTrash};
  }
  // Differs from a plain entry in its original path, which lies in the support folder's
  // photos_cache/library: copyA becomes copyA_0.jpg there. The trashed path is formed as for any
  // other entry.
  TrashEntryDto libraryCopy(const std::string& id) const {
    return {id,
            folder_.filePath(QStringLiteral("support/photos_cache/library/%1_0.jpg").arg(QString::fromStdString(id)))
                .toStdString(),
            folder_.filePath(QString::fromStdString(id)).toStdString(),
            kNow,
            std::nullopt,
            false};
  }
  AppSettings settingsWithDays(qint64 days) const {
    AppSettings settings;
    settings.autoEmptyTrashDays = days;
    return settings;
  }
  // Keeps the order of the fake's manifest, so the expectations check order as well as membership.
  QStringList idsLeft() const {
    QStringList ids;
    for (const TrashEntryDto& entry : library_.entries) ids << QString::fromStdString(entry.id);
    return ids;
  }
  // The parent of the trashed path must exist, which holds for entries made by the helpers above.
  void writeTrashed(const TrashEntryDto& entry, const QByteArray& bytes) const {
    QFile file(QString::fromStdString(entry.trashedPath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Runs one pass at the clock's current time and returns the number of entries it removed,
  // counting expired ones and swept copies alike.
  qint64 maintain(qint64 days) { return awaitTask(runTrashMaintenance(trash_, settingsWithDays(days), clock_)); }

  // Declared first because the store's path below is built from it. Members are destroyed in
  // reverse order, so the folder also outlives them.
  QTemporaryDir folder_;
  FakeTrashLibrary library_;
  TrashDriveStore drives_{folder_.filePath(QStringLiteral("support/trash_drives.json"))};
  TrashIndexLock lock_;
  // Has to follow the library, the store and the lock, since members are initialised in the order
  // of their declaration.
  TrashApi trash_{library_, drives_, lock_};
  testing::ManualClock clock_{QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC)};
};

const TrashDriveRecord kRecord{QStringLiteral("e1"), QStringLiteral("/media/anna/Passport"),
                               QStringLiteral("uuid:1A2B")};

TEST_F(TrashApiTest, RestoreOutcomesForgetOrKeepTheDriveRecord) {
  const struct {
    const char* name;
    TrashRestoreOutcome outcome;
    bool throwsGone;
    bool throwsNotConnected;
    bool recordKept;
  } cases[] = {
      {"restored", TrashRestoreOutcome::restored, false, false, false},
      {"gone", TrashRestoreOutcome::gone, true, false, false},
      {"drive not connected", TrashRestoreOutcome::driveNotConnected, false, true, true},
  };
  for (const auto& c : cases) {
    // Added again in each round because the first two outcomes drop it. In a store that still had
    // it, the add would replace the record, so the count is never more than one.
    awaitTask(drives_.add({kRecord}));
    library_.restoreOutcome = c.outcome;
    bool gone = false;
    bool notConnected = false;
    try {
      awaitTask(trash_.restore(QStringLiteral("e1")));
    } catch (const TrashEntryGone&) {
      gone = true;
    } catch (const TrashDriveNotConnected&) {
      notConnected = true;
    }
    EXPECT_EQ(gone, c.throwsGone) << c.name;
    EXPECT_EQ(notConnected, c.throwsNotConnected) << c.name;
    // The record goes once the entry has left the trash, whether it was restored or found gone.
    // With the drive not connected the entry is still waiting, and a later attempt needs the
    // record to check the drive.
    EXPECT_EQ(drives_.load().size() == 1, c.recordKept) << c.name;
  }
}

// Each entry of a batch ends as its own restore would; the drive records of the entries that
// left the trash go in one go, the others' stay.
TEST_F(TrashApiTest, ABatchRestoreAnswersEachEntryAndForgetsTheRecordsOfThoseThatLeft) {
  const auto record = [](const char* id) {
    return TrashDriveRecord{QString::fromLatin1(id), QStringLiteral("/media/anna/Passport"), std::nullopt};
  };
  awaitTask(drives_.add({record("back"), record("gone"), record("away"), record("failed")}));
  // Sets results by entry id. The id back appears in neither map and is the one that restores
  // without an error.
  library_.restoreOutcomes = {{"gone", TrashRestoreOutcome::gone}, {"away", TrashRestoreOutcome::driveNotConnected}};
  library_.restoreErrors = {{"failed", "a file is already at the original location"}};

  // The result has one place per requested id, in the same order, with a null pointer for success.
  // A failed entry therefore does not stop the ones after it.
  const std::vector<std::exception_ptr> failures = awaitTask(trash_.restoreAll(
      {QStringLiteral("back"), QStringLiteral("gone"), QStringLiteral("away"), QStringLiteral("failed")}));
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_EQ(failures[0], nullptr);
  // Turns a stored exception into a short text by rethrowing it. It must not be given a null
  // pointer, which is why the first result is compared directly above.
  const auto raises = [](const std::exception_ptr& failure) -> std::string {
    try {
      std::rethrow_exception(failure);
    } catch (const TrashEntryGone&) {
      return "gone";
    } catch (const TrashDriveNotConnected&) {
      return "not connected";
    } catch (const KernelLibDeclaredError& error) {
      return std::string("declared: ") + error.what();
    } catch (...) {
    }
    return "other";
  };
  EXPECT_EQ(raises(failures[1]), "gone");
  EXPECT_EQ(raises(failures[2]), "not connected");
  EXPECT_EQ(raises(failures[3]), "declared: a file is already at the original location");
  EXPECT_EQ(library_.calls, QStringList{QStringLiteral("restore all back,gone,away,failed")}) << "one library call";
  QStringList kept;
  for (const TrashDriveRecord& left : drives_.load()) kept << left.entryId;
  // Being gone counts as having left the trash, so that record is dropped with the restored one. A
  // declared error leaves the entry where it was, and its record with it.
  EXPECT_EQ(kept, (QStringList{QStringLiteral("away"), QStringLiteral("failed")}));
}

TEST_F(TrashApiTest, FailedRemovalIsRaisedAndKeepsTheDriveRecords) {
  library_.entries = {plain("e1", kNow)};
  awaitTask(drives_.add({kRecord}));
  // The library refuses while the record exists. Had the record been dropped before the library
  // was asked, the check below would find the store empty.
  library_.failRemoval = true;
  EXPECT_THROW(awaitTask(trash_.remove({QStringLiteral("e1")})), std::runtime_error);
  EXPECT_EQ(drives_.load(), QList<TrashDriveRecord>{kRecord});

  library_.failRemoval = false;
  // The same call with a willing library drops the record, so the failure alone had kept it.
  awaitTask(trash_.remove({QStringLiteral("e1")}));
  EXPECT_EQ(drives_.load(), QList<TrashDriveRecord>{});
}

TEST_F(TrashApiTest, RestoreToFolderRemovesTheEntryOnlyAfterAVerifiedCopy) {
  const TrashEntryDto entry = plain("e1", kNow);
  library_.entries = {entry};
  writeTrashed(entry, "photo");
  const QString target = folder_.filePath(QStringLiteral("Restored"));
  QDir().mkpath(target);
  // The temporary QFile closes at the end of the statement and leaves an empty e1.jpg behind.
  QFile(target + QStringLiteral("/e1.jpg")).open(QIODevice::WriteOnly);  // the name is taken

  // The wanted name is the last part of the original path, /home/anna/Pictures/e1.jpg, since the
  // trashed file is called just e1. With that name taken, the copy becomes e1 (2).jpg.
  EXPECT_EQ(awaitTask(trash_.restoreToFolder(entry, target)), target + QStringLiteral("/e1 (2).jpg"));
  EXPECT_EQ(library_.calls, QStringList{QStringLiteral("remove e1")});
  EXPECT_EQ(idsLeft(), QStringList());

  // A copy that cannot be made leaves the entry in the trash.
  const TrashEntryDto lost = plain("e2", kNow);
  // No file was written for this entry, so the copy fails on its source and the removal step must
  // not be reached.
  library_.entries = {lost};
  EXPECT_ANY_THROW(awaitTask(trash_.restoreToFolder(lost, target)));
  EXPECT_EQ(idsLeft(), QStringList{QStringLiteral("e2")});
}

TEST_F(TrashApiTest, DriveCheckAnswersOkWithoutARecordAndNamesTheDriveWithOne) {
  const TrashEntryDto entry = plain("e1", kNow);
  // Without a record there is no drive to verify, so the answer is ok with an empty name.
  EXPECT_EQ(awaitTask(trash_.checkRestoreDrive(entry)), (RestoreDriveCheck{DriveCheck::ok, QString()}));
  awaitTask(
      drives_.add({{QStringLiteral("e1"), folder_.filePath(QStringLiteral("Passport")), QStringLiteral("uuid:1A2B")}}));
  // The recorded root was never created, hence missing. The name given is the last part of that
  // root.
  EXPECT_EQ(awaitTask(trash_.checkRestoreDrive(entry)),
            (RestoreDriveCheck{DriveCheck::missing, QStringLiteral("Passport")}));
}

TEST_F(TrashApiTest, MaintenanceExpiresListedEntriesStrictlyBeforeTheCutoff) {
  library_.entries = {
      plain("exactly30days", kNow - kThirtyDays),
      plain("oneSecondMore", kNow - kThirtyDays - 1),
      plain("oldInSystemTrash", kNow - 10 * kThirtyDays, /*inSystemTrash=*/true),
      plain("recent", kNow - 5),
  };
  // The cutoff is 1,700,000,000 - 2,592,000 = 1,697,408,000. An entry trashed at that second
  // stays, and one trashed at 1,697,407,999 goes. The entry in the system Trash is 300 days old
  // and still stays, as age does not count there.
  EXPECT_EQ(maintain(30), 1);
  EXPECT_EQ(idsLeft(), (QStringList{QStringLiteral("exactly30days"), QStringLiteral("oldInSystemTrash"),
                                    QStringLiteral("recent")}));
  EXPECT_EQ(library_.calls, (QStringList{QStringLiteral("list"), QStringLiteral("remove oneSecondMore")}));

  // A cutoff inside a second: now at .999 still compares whole seconds.
  clock_.set(QDateTime::fromMSecsSinceEpoch((kNow + 1) * 1000 - 1, Qt::UTC));
  // The cutoff falls at 1,697,408,000.999 and is rounded down to 1,697,408,000, which equals the
  // entry's time. Rounded up, it would expire exactly30days.
  EXPECT_EQ(maintain(30), 0);
}

// Day counts whose span in milliseconds does not fit 64 bits reach back before any trash time.
TEST_F(TrashApiTest, MaintenanceNeverExpiresEntriesForDaysBeyondTheClock) {
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  const struct {
    const char* name;
    // A day is 86,400,000 ms, so the largest count that fits is 106,751,991,167. The product for
    // 213,492,408,260 days would wrap round to about minus 10^15 ms, put the cutoff in the future
    // and expire both entries.
    qint64 days;
    // The smallest 64-bit value stands for a cutoff before every possible time. No trash time is
    // less than it, so nothing expires.
    qint64 cutoff;
    QStringList left;
  } cases[] = {
      {"30 days", 30, kNow - kThirtyDays, {"recent"}},
      {"days past any clock", 213'492'408'260, std::numeric_limits<qint64>::min(), {"old", "recent"}},
      {"the largest count of days", kMax, std::numeric_limits<qint64>::min(), {"old", "recent"}},
      {"the last day count that fits", kMax / 86'400'000, kNow - kMax / 86'400'000 * 86'400, {"old", "recent"}},
      {"a thousand years", 365'250, kNow - qint64(365'250) * 86'400, {"old", "recent"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled again for each case because the 30-day one removes an entry. The ages are 300 days
    // and 5 seconds, so only the first can fall before a 30-day cutoff.
    library_.entries = {plain("old", kNow - 10 * kThirtyDays), plain("recent", kNow - 5)};
    EXPECT_EQ(trashExpiryCutoff(clock_.now(), c.days), c.cutoff);
    maintain(c.days);
    EXPECT_EQ(idsLeft(), c.left);
  }
  // A time before 1970 still rounds down to the whole second.
  EXPECT_EQ(trashExpiryCutoff(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC), 0), -1);
}

TEST_F(TrashApiTest, MaintenanceSweepsUnheldLibraryCopiesEvenWhenNothingExpires) {
  // Each entry tests another rule: one is old but listed, one copy is free and one copy is held.
  library_.entries = {plain("old", kNow - 10 * kThirtyDays), libraryCopy("copyA"), libraryCopy("copyB")};
  heldLibraryCopyIds().insert(QStringLiteral("copyB"));
  // Zero days expire nothing, so the old entry stays despite its 300 days. The one removal counted
  // is copyA, as the held copyB is passed over.
  EXPECT_EQ(maintain(0), 1);
  EXPECT_EQ(idsLeft(), (QStringList{QStringLiteral("old"), QStringLiteral("copyB")}));

  // Once its id is released, the next pass takes the copy. Being held only postpones the sweep.
  heldLibraryCopyIds().remove(QStringLiteral("copyB"));
  EXPECT_EQ(maintain(0), 1);
  EXPECT_EQ(idsLeft(), QStringList{QStringLiteral("old")});

  // Only listed entries: the sweep calls nothing.
  library_.calls.clear();
  EXPECT_EQ(maintain(0), 0);
  EXPECT_EQ(library_.calls, QStringList{QStringLiteral("list")});
}

TEST_F(TrashApiTest, FailedListingFailsTheMaintenanceAndFreesTheLock) {
  library_.entries = {plain("old", kNow - 10 * kThirtyDays)};
  library_.failListing = true;
  // The error has to reach the caller. A return of 0 would look like a pass that found nothing to
  // remove.
  EXPECT_THROW(maintain(30), std::runtime_error);
  library_.failListing = false;
  // A second pass can only finish if the first gave the lock back while its exception was passing
  // through.
  EXPECT_EQ(maintain(30), 1);
  EXPECT_FALSE(lock_.busy());
}

TEST_F(TrashApiTest, SummaryCountsListedEntriesOutsideTheSystemTrash) {
  const TrashEntryDto kept = plain("kept", kNow);
  const TrashEntryDto vanished = plain("vanished", kNow);
  library_.entries = {kept, vanished, plain("inSystemTrash", kNow, true), libraryCopy("copy")};
  writeTrashed(kept, QByteArray(1234, 'k'));
  // Index 2 is the entry in the system Trash. Its 99 bytes are really on disk, so counting it by
  // mistake would give a total of 1,333.
  writeTrashed(library_.entries[2], QByteArray(99, 's'));
  // The vanished entry has no file but still counts, adding zero bytes: kept and vanished make 2,
  // and 1,234 comes from kept alone. The library copy is left out of the count.
  EXPECT_EQ(awaitTask(loadTrashSummary(library_)), (TrashSummary{2, 1234}));
}

}  // namespace
}  // namespace tovrin::app
