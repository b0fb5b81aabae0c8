// The commit pipeline on fake services: which photo takes which route, what holds a commit,
// what a failure half-way leaves, the usage and log lines, and the undo. After every case the
// review's hidden set, its pending list and the index's marks must agree.
#include "services/deletion/commit_pipeline.h"

#include <gtest/gtest.h>

#include "app/screens/commit/commit_fixture.h"
#include "support/await_task.h"

namespace tovrin::testing {
namespace {

using app::CommittedDelete;
using app::DeleteKind;
using app::usage::UsageBucket;
using app::usage::UsageCounter;

// Opens a review over a few photos, commits what is pending and then reads what the fakes
// recorded: moves, library deletions, drive records, usage counts and log lines. The path of a
// photo decides its route in these tests: /library goes through the photo library, /home to the
// system trash, and /media to the application's own trash or, with consent, to permanent deletion.
// A committed photo is hidden, while one that was refused, failed or not reached stays pending.
// The undo tests take the entries of a commit and run the way back.
const bridge::PhotoDto kLibrary = photoAt(1, "/library/A1.jpg");
const bridge::PhotoDto kHome = photoAt(2, "/home/user/Pictures/b.jpg");
const bridge::PhotoDto kExternal = photoAt(3, "/media/ext/DCIM/c.jpg", 4000);

// Keeps the order of the entries, so one comparison covers the routes, their number and the order
// in which the photos were committed.
std::vector<DeleteKind> kindsOf(const QList<CommittedDelete>& entries) {
  std::vector<DeleteKind> kinds;
  for (const CommittedDelete& entry : entries) kinds.push_back(entry.kind);
  return kinds;
}

std::vector<std::int64_t> entryIds(const QList<CommittedDelete>& entries) {
  std::vector<std::int64_t> ids;
  for (const CommittedDelete& entry : entries) ids.push_back(entry.photo.id);
  return ids;
}

TEST_F(CommitPipelineTest, ThreeRoutesAtOnce) {
  // The log has to be set up before the commit, since the test reads back the lines written during
  // it.
  awaitTask(app::DiagnosticsLog::instance().init());
  const std::vector<bridge::PhotoDto> photos{kLibrary, kHome, kExternal};
  open(photos);
  const app::CommitResult result = commit();

  EXPECT_EQ(result.committed, 3);
  EXPECT_EQ(kindsOf(*result.entries),
            (std::vector<DeleteKind>{DeleteKind::appleLibrary, DeleteKind::systemTrash, DeleteKind::tovrinTrash}));
  EXPECT_TRUE(result.entries->at(0).finalized) << "the library entry is finalized by the bookkeeping";
  EXPECT_FALSE(result.entries->at(1).finalized);
  EXPECT_EQ(services.commitFake.libraryDeletions, (QList<QStringList>{{"A1"}})) << "one library call for all";
  // The number in the fake's entry ids is the photo's id, so entry-1 belongs to kLibrary. Its copy
  // was put into the trash first and is taken out again once the library has deleted the photo.
  EXPECT_EQ(services.trashFake.removed, (QStringList{"entry-1"})) << "the library copy leaves the trash again";
  EXPECT_EQ(indexMarks().count(1), 0u) << "the library photo's mark is cleared";
  ASSERT_EQ(services.commitFake.driveRecords.size(), 1);
  // A photo trashed on another drive leaves a record with its entry, the drive's mount point and
  // an identifier of the volume. The home photo, entry-2, needs none.
  EXPECT_EQ(services.commitFake.driveRecords.first(),
            (app::TrashDriveRecord{"entry-3", "/media/ext", QStringLiteral("uuid:/media/ext")}));
  EXPECT_TRUE(dialogs->noRoomPlans.empty()) << "the external photo fits at home";
  EXPECT_EQ(state->hiddenIds().size(), 3);
  EXPECT_TRUE(state->pendingDeletePhotos().empty());
  EXPECT_FALSE(state->busy());
  expectReviewAgreesWithIndex(photos);

  EXPECT_EQ(countOf(UsageCounter::commitCompleted), 1);
  EXPECT_EQ(services.diagnosticsFake.phases,
            (std::vector<app::SessionPhase>{app::SessionPhase::committing, app::SessionPhase::reviewing}));
  const auto complete = logLines("commit_complete");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_EQ(complete.front()["f"]["committed"], 3);
  EXPECT_EQ(complete.front()["f"]["permanent"], 0);
  const auto start = logLines("commit_start");
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start.back()["f"]["platform"], "linux");
  EXPECT_EQ(services.commitFake.headroomLogged.size(), 1);
}

// The plan does not fit at home and the user answers the three dialogs in turn.
TEST_F(CommitPipelineTest, AnOffDriveCommitIsHeldByACancelAtAnyDialog) {
  awaitTask(app::DiagnosticsLog::instance().init());
  const struct {
    const char* name;
    std::deque<bool> answers;
  } cases[] = {
      {"declined", {false}},
      // The dialog chain of the real dialogs answers once for all three; a no anywhere is a none.
      {"no answer", {}},
  };
  // The cases share one fixture, so the recorded dialog plans and log lines add up and are
  // compared with 2 after the loop. An empty answer list must count as a refusal, just as an
  // explicit false does.
  for (const auto& c : cases) {
    services.commitFake.freeBytes = 100;  // far from the 1 GiB reserve
    dialogs->consents = c.answers;
    const std::vector<bridge::PhotoDto> photos{kLibrary, kHome, kExternal};
    open(photos);
    // Taken after open(), so that only a mark written by the commit itself would change the
    // number.
    const std::size_t decisionsBefore = services.libraryFake.decisions.size();
    const app::CommitResult result = commit();
    EXPECT_EQ(result.committed, 0) << c.name;
    EXPECT_TRUE(result.entries->isEmpty()) << c.name;
    EXPECT_TRUE(services.commitFake.moved.isEmpty()) << c.name << ": nothing moved, not even what fits";
    EXPECT_TRUE(services.commitFake.libraryDeletions.isEmpty()) << c.name;
    EXPECT_TRUE(services.commitFake.copiesEnsured.isEmpty()) << c.name;
    EXPECT_EQ(services.libraryFake.decisions.size(), decisionsBefore) << c.name;
    EXPECT_TRUE(state->hiddenIds().isEmpty()) << c.name;
    EXPECT_EQ(state->pendingDeletePhotos().size(), 3u) << c.name;
    expectReviewAgreesWithIndex(photos);
  }
  EXPECT_EQ(dialogs->noRoomPlans.size(), 2u);
  EXPECT_EQ(dialogs->noRoomPlans.front().photos.size(), 1) << "only the off-drive photo is asked about";
  EXPECT_EQ(logLines("commit_held_no_room").size(), 2u);
  EXPECT_EQ(services.diagnosticsFake.phases.back(), app::SessionPhase::reviewing);
  // A commit the user held back is not a failure and must not be counted as one.
  EXPECT_EQ(countOf(UsageCounter::commitFailed), 0);
}

TEST_F(CommitPipelineTest, AConsentGivenForNoRoomDeletesTheOffDrivePhotosForGood) {
  services.commitFake.freeBytes = 100;
  // One yes covers all the off-drive photos, although they lie on two drives, /media/ext and
  // /media/usb. The home photo still goes to the system trash.
  dialogs->consents = {true};
  const std::vector<bridge::PhotoDto> photos{kHome, kExternal, photoAt(4, "/media/usb/d.jpg")};
  open(photos);
  const app::CommitResult result = commit();
  EXPECT_EQ(kindsOf(*result.entries),
            (std::vector<DeleteKind>{DeleteKind::systemTrash, DeleteKind::permanent, DeleteKind::permanent}));
  EXPECT_EQ(services.commitFake.permanentlyDeleted, (QList<qint64>{3, 4}));
  // Records describe entries lying in a trash on another drive, and permanent deletion leaves no
  // such entry.
  EXPECT_TRUE(services.commitFake.driveRecords.isEmpty());
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, ASkipCopyConsentDeletesForGoodWithoutRecordsEvenWhenTheyFit) {
  awaitTask(app::DiagnosticsLog::instance().init());
  const std::vector<bridge::PhotoDto> photos{kHome, kExternal};
  open(photos);
  // The consent comes with the call, so no dialog is needed even though there is room for a copy.
  // It names photos by id, here only the external one.
  const app::CommitResult result = commit(app::PermanentDeleteConsent{kExternal.id});
  ASSERT_EQ(result.entries->size(), 2);
  EXPECT_EQ(result.entries->at(1).kind, DeleteKind::permanent);
  EXPECT_TRUE(result.entries->at(1).entryId.isEmpty());
  // There is no trash entry to clean up or to restore later, so the entry is finished at once and
  // its entry id is empty.
  EXPECT_TRUE(result.entries->at(1).finalized);
  EXPECT_TRUE(services.commitFake.driveRecords.isEmpty());
  EXPECT_TRUE(dialogs->noRoomPlans.empty());
  const auto skipped = logLines("commit_skip_copy");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped.front()["f"]["offDrive"], 1);
  EXPECT_EQ(skipped.front()["f"]["bytes"], 4000);
  EXPECT_EQ(logLines("commit_complete").back()["f"]["permanent"], 1);
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, PermanentDeletionNeedsThePlanAndTheConsent) {
  // A consent that names a photo at home (not in the plan's mount points) moves it to the trash.
  const std::vector<bridge::PhotoDto> photos{kHome, kExternal};
  open(photos);
  // The external photo is off-drive but not named in the consent, so it too goes to a trash. Only
  // a photo that meets both conditions is deleted for good.
  const app::CommitResult result = commit(app::PermanentDeleteConsent{kHome.id});
  EXPECT_EQ(kindsOf(*result.entries), (std::vector<DeleteKind>{DeleteKind::systemTrash, DeleteKind::tovrinTrash}));
  EXPECT_TRUE(services.commitFake.permanentlyDeleted.isEmpty());
}

TEST_F(CommitPipelineTest, RefusalsAndUnavailableCopiesStayPending) {
  awaitTask(app::DiagnosticsLog::instance().init());
  const bridge::PhotoDto secondLibrary = photoAt(5, "/library/A5.jpg");
  const bridge::PhotoDto noAsset = photoAt(6, "/library/noid.jpg");
  {
    const std::vector<bridge::PhotoDto> photos{kLibrary, kHome, secondLibrary, noAsset};
    services.commitFake.libraryDeclines = true;
    open(photos);
    const app::CommitResult result = commit();
    // Photos 1 and 5 go to the library in one call, which is declined, so both stay pending. Photo
    // 6 has no library id and is not part of that call. Only photo 2 is committed.
    EXPECT_EQ(result.committed, 1) << "only the plain file";
    EXPECT_EQ(entryIds(*result.entries), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(services.commitFake.libraryDeletions, (QList<QStringList>{{"A1", "A5"}}));
    EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{1, 5, 6}));
    expectReviewAgreesWithIndex(photos);
  }
  {
    services.commitFake.libraryDeclines = false;
    services.commitFake.copyUnavailable = {kLibrary.id};
    const std::vector<bridge::PhotoDto> photos{kLibrary, kHome};
    // Forgets the call of the first round, so that the empty list below speaks of the second round
    // alone.
    services.commitFake.libraryDeletions.clear();
    open(photos);
    const app::CommitResult result = commit();
    EXPECT_EQ(entryIds(*result.entries), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(services.commitFake.libraryDeletions.isEmpty()) << "no library photo is left to delete";
    EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{1}));
    const auto unavailable = logLines("commit_copy_unavailable");
    ASSERT_FALSE(unavailable.empty());
    EXPECT_EQ(unavailable.back()["f"]["count"], 1);
    expectReviewAgreesWithIndex(photos);
  }
}

// A file that changed since the scan is left in place by the library: the commit goes on with
// the others, and the changed photo stays a pending deletion, reported in the result.
TEST_F(CommitPipelineTest, APhotoChangedSinceTheScanIsLeftPendingAndReported) {
  awaitTask(app::DiagnosticsLog::instance().init());
  const bridge::PhotoDto changed = photoAt(7, "/home/user/Pictures/edited.jpg");
  services.commitFake.changedSinceScan = {changed.id};
  const std::vector<bridge::PhotoDto> photos{kHome, changed, kExternal};
  open(photos);
  const app::CommitResult result = commit();

  // Of photos 2, 7 and 3, the changed one is skipped and the one after it is still moved. A
  // changed file therefore does not end the commit, unlike a failed move.
  EXPECT_EQ(result.committed, 2);
  EXPECT_EQ(entryIds(*result.entries), (std::vector<std::int64_t>{2, 3}));
  ASSERT_EQ(result.changedSinceScan.size(), 1);
  EXPECT_EQ(result.changedSinceScan.first().id, changed.id);
  // The skipped photo keeps its place in the queue, so the user can look at it again.
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{7}));
  EXPECT_FALSE(state->hiddenIds().contains(changed.id));
  EXPECT_EQ(services.commitFake.driveRecords.size(), 1) << "only the moved external photo has one";
  const auto skipped = logLines("commit_changed_skipped");
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped.front()["f"]["count"], 1);
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, AFailureOnTheThirdOfFiveLeavesTwoCommittedAndTheRestPending) {
  awaitTask(app::DiagnosticsLog::instance().init());
  const std::vector<bridge::PhotoDto> photos{kHome, kExternal, photoAt(7, "/home/user/e.jpg"),
                                             photoAt(8, "/media/ext/f.jpg"), photoAt(9, "/home/user/g.jpg")};
  open(photos);
  // Counts photos in commit order, 2, 3, 7, 8, 9, so the move of photo 7 fails. Photos 8 and 9 are
  // never reached and stay pending together with it.
  services.commitFake.failMoveAt = 3;
  try {
    commit();
    // Reached only when commit() returns normally. Without it the test would pass although nothing
    // was thrown, because the checks in the catch block would be skipped.
    ADD_FAILURE() << "the commit must fail";
  } catch (const app::PartialCommitException& error) {
    // The text gives the number of photos already committed and then the message of the original
    // error. The exception also carries the entries, so the caller can still offer an undo for
    // them.
    EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Commit failed after 2 photos: disk went away"));
    EXPECT_EQ(entryIds(error.committed()), (std::vector<std::int64_t>{2, 3}));
  }
  EXPECT_EQ(state->hiddenIds(), (QSet<std::int64_t>{2, 3}));
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{7, 8, 9}));
  EXPECT_EQ(services.commitFake.driveRecords.size(), 1) << "the committed off-drive photo keeps its record";
  EXPECT_EQ(countOf(UsageCounter::commitFailed), 1);
  EXPECT_EQ(countOf(UsageCounter::commitCompleted), 0);
  EXPECT_TRUE(services.usageFake.ranges.empty()) << "no usage buckets for a failed commit";
  EXPECT_FALSE(state->busy());
  const auto failed = logLines("commit_failed");
  ASSERT_FALSE(failed.empty());
  EXPECT_EQ(failed.back()["f"]["committedBeforeFailure"], 2);
  EXPECT_EQ(failed.back()["lvl"], "error");
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, PhotosGoInBatchesAndOnesFromAnotherDriveAlone) {
  std::vector<bridge::PhotoDto> photos;
  for (std::int64_t id = 10; id < 80; ++id) photos.push_back(photoAt(id, "/home/user/" + std::to_string(id) + ".jpg"));
  photos.insert(photos.begin() + 2, kExternal);
  open(photos);
  const app::CommitResult result = commit();
  EXPECT_EQ(result.committed, 71);
  // Ids 10 to 79 make 70 home photos, and the external one is inserted at position 2. The batches
  // are then the 2 before it, the external photo alone, and the remaining 68 split into 64 and 4,
  // which makes 71 in all.
  EXPECT_EQ(services.commitFake.batchSizes, (QList<int>{2, 1, 64, 4}));
  EXPECT_EQ(services.commitFake.driveRecords.size(), 1);
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, AFailureInsideABatchCommitsEveryPhotoTheBatchMoved) {
  awaitTask(app::DiagnosticsLog::instance().init());
  const std::vector<bridge::PhotoDto> photos{kHome, photoAt(7, "/home/user/e.jpg"), photoAt(9, "/home/user/g.jpg")};
  open(photos);
  services.commitFake.failMoveAt = 2;
  // The batch holds photos 2, 7 and 9, and the second move fails. Since the batch carries on,
  // photo 9 is moved although it comes after the failure, and it has to be counted as committed.
  // Taking just the photos before the failed one would leave 9 pending with its file gone.
  services.commitFake.batchGoesOnAfterAFailure = true;
  try {
    commit();
    ADD_FAILURE() << "the commit must fail";
  } catch (const app::PartialCommitException& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Commit failed after 2 photos: disk went away"));
    EXPECT_EQ(entryIds(error.committed()), (std::vector<std::int64_t>{2, 9}));
  }
  EXPECT_EQ(services.commitFake.batchSizes, (QList<int>{3}));
  EXPECT_EQ(state->hiddenIds(), (QSet<std::int64_t>{2, 9}));
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{7}));
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, AFailureOnTheFirstPhotoIsRaisedUnchanged) {
  const std::vector<bridge::PhotoDto> photos{kHome, kLibrary};
  open(photos);
  services.commitFake.failMoveAt = 1;
  // Nothing was committed before the failure, so there is no partial result to report. The failure
  // is still counted once in the usage.
  EXPECT_THROW(commit(), std::runtime_error);
  EXPECT_TRUE(state->hiddenIds().isEmpty());
  EXPECT_EQ(countOf(UsageCounter::commitFailed), 1);
  // The library photo was deleted from the library before the loop; not reached, it stays
  // pending with its mark.
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{2, 1}));
  expectReviewAgreesWithIndex(photos);
}

TEST_F(CommitPipelineTest, EachDriveRecordIsSavedRightAfterItsMoveAndAFailedSaveIsTriedAgain) {
  const std::vector<bridge::PhotoDto> photos{kExternal, photoAt(8, "/media/ext/f.jpg")};
  open(photos);
  commit();
  // Both photos lie on the same drive and still cause two saves. A commit that breaks off between
  // them thus keeps the record of the first.
  EXPECT_EQ(services.commitFake.driveRecordSaves.size(), 2) << "one save per trashed off-drive photo";

  services.commitFake.driveRecordSaves.clear();
  // The file has already been moved by the time its record is saved, so a failing save must not
  // turn the move into a failed commit.
  services.commitFake.driveRecordsFail = true;
  open({photoAt(10, "/media/ext/h.jpg")});
  const app::CommitResult result = commit();
  EXPECT_EQ(result.committed, 1) << "a record that cannot be saved does not fail the commit";
}

TEST_F(CommitPipelineTest, UsageOfACommitByTab) {
  bridge::ScanSummaryDto summary;
  const bridge::PhotoDto a = photoAt(1, "/home/user/a.jpg", 100), b = photoAt(2, "/home/user/b.jpg", 200),
                         c = photoAt(3, "/home/user/c.jpg", 300), d = photoAt(4, "/home/user/d.jpg", 400);
  // Puts each of the four committed photos into a different category: a in an exact group, b in a
  // similar one, c among the screenshots and d ungrouped. The partners 11 and 12 are not opened
  // for the commit, so they do not count.
  summary.groups = {exactGroup(1, {a, photoAt(11, "/home/user/x.jpg")}),
                    similarGroup(2, {b, photoAt(12, "/home/user/y.jpg")})};
  summary.screenshots = {c};
  summary.ungrouped = {d};
  open({a, b, c, d}, summary);
  commit();
  using Range = std::pair<UsageBucket, int64_t>;
  // Leaves out the last range, which is checked separately below. The freed size is 100 + 200 +
  // 300 + 400 = 1000.
  const std::vector<Range> ranges(services.usageFake.ranges.begin(), services.usageFake.ranges.end() - 1);
  EXPECT_EQ(ranges, (std::vector<Range>{{UsageBucket::deletedPerCommit, 4},
                                        {UsageBucket::deletedExact, 1},
                                        {UsageBucket::deletedSimilar, 1},
                                        {UsageBucket::deletedScreenshots, 1},
                                        {UsageBucket::deletedOther, 1},
                                        {UsageBucket::freedSize, 1000}}));
  EXPECT_EQ(services.usageFake.ranges.back(), (Range{UsageBucket::reviewToCommit, 60000}));
}

TEST_F(CommitPipelineTest, CategoriesOfQueuedPhotos) {
  bridge::ScanSummaryDto summary;
  const bridge::PhotoDto a = photoAt(1, "/a.jpg"), b = photoAt(2, "/b.jpg"), c = photoAt(3, "/c.jpg"),
                         d = photoAt(4, "/d.jpg"), e = photoAt(5, "/e.jpg");
  // The similar group stands first on purpose: photo a is in both groups, and its label must not
  // depend on which one is found first. Photo b is in a group and among the screenshots, and there
  // the group wins.
  summary.groups = {similarGroup(2, {a, b}), exactGroup(1, {a, e})};
  summary.screenshots = {c, b};
  summary.unusable = {d};
  open({a, b, c, d, e}, summary);
  EXPECT_EQ(pipeline->categoryLabel(a), "Exact duplicates / everything else")
      << "an exact group wins over a similar one";
  EXPECT_EQ(pipeline->categoryLabel(b), "Similar group");
  EXPECT_EQ(pipeline->categoryLabel(c), "Screenshots");
  EXPECT_EQ(pipeline->categoryLabel(d), "Low quality");
  // A photo found in no list of the summary gets the same label as an exact duplicate.
  EXPECT_EQ(pipeline->categoryLabel(photoAt(99, "/z.jpg")), "Exact duplicates / everything else");
}

// ---- undo ----

TEST_F(CommitPipelineTest, UndoBringsTrashEntriesBackAsPendingAndLeavesLibraryAndPermanentAlone) {
  const std::vector<bridge::PhotoDto> photos{kLibrary, kHome, kExternal};
  open(photos);
  // The consent makes the external photo a permanent deletion, so the commit yields one entry of
  // each kind: library, system trash and permanent. Only the second has something to restore.
  const app::CommitResult result = commit(app::PermanentDeleteConsent{kExternal.id});
  ASSERT_EQ(result.entries->size(), 3);
  awaitTask(pipeline->undo(result.entries));
  EXPECT_EQ(services.trashFake.restored, (QStringList{"entry-2"}));
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{2}));
  // Photos 1 and 3 stay hidden because their files do not come back.
  EXPECT_EQ(state->hiddenIds(), (QSet<std::int64_t>{1, 3}));
  EXPECT_EQ(indexMarks().at(2), "delete");
  // The undo marks the very entries it was handed, which the result still refers to. That flag
  // shows on a second undo that the entry has been dealt with.
  EXPECT_TRUE(result.entries->at(1).restored);
  EXPECT_FALSE(result.entries->at(0).restored);
  EXPECT_FALSE(state->busy());

  // A second undo restores nothing more.
  awaitTask(pipeline->undo(result.entries));
  EXPECT_EQ(services.trashFake.restored, (QStringList{"entry-2"}));
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{2}));
}

TEST_F(CommitPipelineTest, UndoGoesOnPastAPhotoWhoseMarkCannotBeStored) {
  const std::vector<bridge::PhotoDto> photos{kHome, photoAt(7, "/home/user/e.jpg"), photoAt(9, "/home/user/g.jpg")};
  open(photos);
  const app::CommitResult result = commit();
  // The next store (photo 2's mark) fails once.
  services.libraryFake.failWith = std::make_exception_ptr(std::runtime_error("index locked"));
  awaitTask(pipeline->undo(result.entries));
  // All three files are restored although the first mark could not be stored. Getting the files
  // back matters more than the marks, so a failed mark costs only that photo's place in the queue.
  EXPECT_EQ(services.trashFake.restored.size(), 3);
  EXPECT_TRUE(state->hiddenIds().isEmpty()) << "every photo back on disk is shown again";
  EXPECT_FALSE(state->decisions().contains(2)) << "the photo whose mark failed is undecided";
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{7, 9}));
  ASSERT_EQ(prompts.messages.size(), 1u) << "one error shown";
  EXPECT_FALSE(state->busy());
}

TEST_F(CommitPipelineTest, UndoAfterTheReviewClosedStillRestores) {
  open({kHome});
  const app::CommitResult result = commit();
  // Taken before the review closes, because this shared set outlives it and is what a later review
  // goes by.
  const std::shared_ptr<app::CommittedPhotos> committed = state->committedPhotos();
  EXPECT_EQ(committed->ids(), (QSet<std::int64_t>{2}));
  state->close();
  awaitTask(pipeline->undo(result.entries));
  EXPECT_EQ(services.trashFake.restored, (QStringList{"entry-2"}));
  // With the review closed there is no pending list to update, so the deletion mark is written to
  // the index alone.
  EXPECT_EQ(indexMarks().at(2), "delete");
  EXPECT_TRUE(committed->ids().isEmpty()) << "the summary's next review shows the photo again";
  // Even with the review's state destroyed, finalizing the entries has to run through, so the
  // pipeline cannot rely on that state being there.
  state.reset();
  awaitTask(pipeline->finalize(result.entries));
}

TEST_F(CommitPipelineTest, ClearingAQueuedPhotoStoresFirstAndKeepsItPendingOnAFailure) {
  open({kHome, kExternal});
  awaitTask(pipeline->clearPendingDelete(kHome));
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(indexMarks().count(2), 0u);
  services.libraryFake.failWith = std::make_exception_ptr(std::runtime_error("index locked"));
  // The index is written before the queue changes. When the write throws, photo 3 is still
  // pending, and the queue and the stored mark go on agreeing. The other order would drop it from
  // the queue while its mark remained.
  EXPECT_THROW(awaitTask(pipeline->clearPendingDelete(kExternal)), std::runtime_error);
  EXPECT_EQ(idsOf(state->pendingDeletePhotos()), (std::vector<std::int64_t>{3}));
}

}  // namespace
}  // namespace tovrin::testing
