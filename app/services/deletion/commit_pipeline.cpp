/*
 * Carries out a commit of pending deletions, and its undo. A commit first plans the photos on
 * other drives, drops those whose library copy cannot be had and has the photo library delete its
 * assets; then it moves the rest to the trash in batches or deletes them for good. These last
 * steps fill one shared Loop record, so a failure part-way still knows which photos are gone.
 * Photos leave the review as they are dealt with, also when its screen has closed meanwhile. Undo
 * restores the entries and brings their photos back, while finalize gives up the hold on copies
 * kept for it.
 */
#include "services/deletion/commit_pipeline.h"

#include <QElapsedTimer>
#include <stdexcept>
#include <utility>
#include <vector>

#include "services/deletion/off_drive_candidates.h"
#include "services/deletion/undo_committed_deletes.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/trash/trash_api.h"
#include "services/trash/trash_index_lock.h"
#include "utils/error_text.h"
#include "utils/fault_point.h"
#include "utils/ui_time_slice.h"

namespace tovrin::app {

namespace {

const QString kPlatform = QStringLiteral("linux");

constexpr std::size_t kCommitBatch = kTrashBatchSize;

DiagnosticsLog& log() { return DiagnosticsLog::instance(); }

// Logs `error` as `name` at `level`; an error of no std::exception type is logged by its text.
void logError(const QString& name, const std::exception_ptr& error, const LogFields& fields = {},
              const QString& level = QStringLiteral("error")) {
  // Rethrowing is the way to get at the type of an error held in an exception_ptr.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    log().error(name, known, fields, level);
  } catch (...) {
    log().error(name, std::runtime_error(errorText(error).toStdString()), fields, level);
  }
}

void warnAbout(const QString& name, const std::exception_ptr& error) {
  logError(name, error, {}, QStringLiteral("warn"));
}

qint64 countOf(const QList<CommittedDelete>& entries, DeleteKind kind) {
  return std::count_if(entries.cbegin(), entries.cend(),
                       [kind](const CommittedDelete& entry) { return entry.kind == kind; });
}

QString pathOf(const bridge::PhotoDto& photo) { return QString::fromStdString(photo.path); }

// Maps where a photo came from to the kind of deletion recorded for it. The system trash is not
// known from the origin; recordMove() sets that kind from the outcome of the move.
DeleteKind kindOfOrigin(PhotoOrigin origin) {
  switch (origin) {
    case PhotoOrigin::applePhotos:
      return DeleteKind::appleLibrary;
    case PhotoOrigin::androidLibrary:
      return DeleteKind::androidLibrary;
    case PhotoOrigin::androidFolder:
    case PhotoOrigin::file:
      break;
  }
  return DeleteKind::tovrinTrash;
}

}  // namespace

// The review's busy flag over a commit or an undo: set when the review is shown at the start,
// cleared once by end() (or when dropped) while it is still shown.
class CommitPipeline::BusyMark {
 public:
  // With no shown review at the start the pointer stays null, so end() never closes work that was
  // not begun.
  explicit BusyMark(const QPointer<CommitReview>& review) : review_(review && review->isShown() ? review : nullptr) {
    if (review_) review_->beginCommitWork();
  }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;
  ~BusyMark() { end(); }
  void end() {
    if (review_ && review_->isShown()) review_->endCommitWork();
    // Cleared so that a second end(), such as the destructor's after an explicit call, does
    // nothing.
    review_ = nullptr;
  }

 private:
  QPointer<CommitReview> review_;
};

// What the per-photo loop has made so far.
struct CommitPipeline::Loop {
  QList<CommittedDelete> entries;
  QList<bridge::PhotoDto> changed;         // left in place: changed since the scan
  QList<TrashDriveRecord> unsavedRecords;  // records whose own save failed, tried again at the end
};

// The set of committed photos is taken from the review at construction, because hide() and undo()
// still need it when the review is gone.
CommitPipeline::CommitPipeline(CommitReview& review, AppServices& services, std::shared_ptr<CommitDialogs> dialogs,
                               QDateTime openedAt)
    : review_(&review),
      committed_(review.committedPhotos()),
      services_(services),
      dialogs_(std::move(dialogs)),
      openedAt_(std::move(openedAt)) {}

bool CommitPipeline::reviewShown() const { return review_ && review_->isShown(); }

std::vector<bridge::PhotoDto> CommitPipeline::pendingDeletePhotos() const {
  return review_ ? review_->pendingDeletePhotos() : std::vector<bridge::PhotoDto>();
}

const CommitCategories& CommitPipeline::categories() const {
  // Regrouping replaces the summary: the index follows it.
  if (review_ && indexedSummary_ != review_->sharedSummary()) {
    indexedSummary_ = review_->sharedSummary();
    categories_.emplace(*indexedSummary_, review_->burstsTabEnabled());
  }
  // An index built earlier stays in use after the review is gone. If there was none, an empty
  // summary stands in, and every photo then counts as category none and tab other.
  if (!categories_) categories_.emplace(bridge::ScanSummaryDto(), false);
  return *categories_;
}

QString CommitPipeline::categoryLabel(const bridge::PhotoDto& photo) const { return categories().labelOf(photo.id); }

// A shown review hides the photo itself; otherwise its id is noted in the set of committed photos.
void CommitPipeline::hide(qint64 photoId) {
  if (reviewShown()) {
    review_->hideCommitted(photoId);
  } else {
    committed_->add(photoId);
  }
}

// Commits the photos in their given order and answers with what was committed and what had changed
// since the scan. When the loop fails after some photos are gone, it throws a
// PartialCommitException carrying their entries; when none are, the original error is raised.
QCoro::Task<CommitResult> CommitPipeline::commit(std::vector<bridge::PhotoDto> photos,
                                                 std::optional<PermanentDeleteConsent> consent) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  // Counted before the list is moved from, since the logs at the end still report it.
  const qint64 targets = static_cast<qint64>(photos.size());
  log().event(QStringLiteral("commit_start"),
              {{QStringLiteral("targets"), targets}, {QStringLiteral("platform"), kPlatform}});
  services_.diagnostics().setPhase(SessionPhase::committing, QStringLiteral("commit_start"));
  CommitServices& commitServices = services_.commit();
  // The first photo's path stands in when there is no trash location, so the list must not be
  // empty here.
  if (!photos.empty()) {
    commitServices.logStorageHeadroom(commitServices.trashLocation().value_or(pathOf(photos.front())),
                                      QStringLiteral("commit"));
  }

  std::vector<bridge::PhotoDto> work = std::move(photos);  // a copy of thousands of photos stalled the start
  // The walks over every photo before the moves answer at once: they run in slices, so the UI
  // thread paints between them; the first starts in a turn of its own, after the start's logs.
  UiTimeSlice slice;
  QCoro::Task<> firstTurn = slice.nextSlice();
  co_await firstTurn;
  // Set by the confirm callback in planOffDrive(), which tells a consent given beforehand from one
  // asked for during planning.
  bool asked = false;
  QCoro::Task<OffDriveCommitPlan> planning = planOffDrive(work, consent, asked);
  const OffDriveCommitPlan plan = co_await planning;
  const qint64 offDriveBytes = plan.space.neededBytes();
  // The caller's consent was accepted without a question, which is what the skip-copy log records.
  if (consent && plan.consent && !asked) {
    log().event(QStringLiteral("commit_skip_copy"),
                {{QStringLiteral("offDrive"), plan.space.photos.size()}, {QStringLiteral("bytes"), offDriveBytes}});
  }
  // Nothing has been moved and no busy mark set at this point, so a held commit just returns an
  // empty result and leaves the photos pending.
  if (plan.cancelled) {
    log().event(QStringLiteral("commit_held_no_room"),
                {{QStringLiteral("offDrive"), plan.space.photos.size()},
                 {QStringLiteral("neededBytes"), offDriveBytes},
                 {QStringLiteral("freeBytes"), plan.space.freeBytes ? QVariant(*plan.space.freeBytes) : QVariant()}});
    services_.diagnostics().setPhase(SessionPhase::reviewing, QStringLiteral("commit_held"));
    co_return CommitResult();
  }

  // Must come before the library deletion: a photo whose copy cannot be ensured is dropped here,
  // so the library is never asked to delete it.
  QCoro::Task<std::vector<bridge::PhotoDto>> copying = dropUnavailableCopies(std::move(work), slice);
  work = co_await copying;
  QCoro::Task<QSet<qint64>> libraryDeleting = deleteFromPhotoLibrary(work, slice);
  const QSet<qint64> skipped = co_await libraryDeleting;

  // Set only after the planning, which may show dialogs, and the library's own deletion.
  BusyMark busy(review_);
  Loop loop;
  std::exception_ptr failure;
  try {
    // Photos go to the trash in batches (their marks and the trash's disk flushes shared). A
    // photo from another drive goes on its own, in its place in the order: deleted for good,
    // or moved and its drive record saved before the next photo moves.
    std::vector<bridge::PhotoDto> batch;
    for (const bridge::PhotoDto& photo : work) {
      if (skipped.contains(photo.id)) continue;
      // Having a mount point in the plan is what marks a photo as being on another drive.
      const bool alone = mountPointOf(photo, plan).has_value();
      if (!alone) batch.push_back(photo);
      // The collected batch goes first when a lone photo follows, which keeps the order. With A
      // and B at home, C on another drive and D at home, the moves are A with B, then C, then D
      // after the loop.
      if (!batch.empty() && (alone || batch.size() == kCommitBatch)) {
        // The exchange leaves an empty list behind, ready for the next batch.
        QCoro::Task<> trashing = commitBatch(std::exchange(batch, {}), plan, loop);
        co_await trashing;
      }
      if (alone) {
        QCoro::Task<> committing =
            deletesForGood(photo, plan) ? commitForGood(photo, plan, loop) : commitBatch({photo}, plan, loop);
        co_await committing;
      }
    }
    if (!batch.empty()) {
      QCoro::Task<> trashing = commitBatch(std::move(batch), plan, loop);
      co_await trashing;
    }
  } catch (...) {
    // Only stored here, because a coroutine may not await inside a catch block and the handling
    // below does.
    failure = std::current_exception();
  }
  // The photos moved before the failure stay committed, so their drive records and library copies
  // are still taken care of before the error is raised.
  if (failure) {
    services_.usage().count(usage::UsageCounter::commitFailed);
    QCoro::Task<> saving = saveDriveRecords(loop.unsavedRecords);
    co_await saving;
    logError(QStringLiteral("commit_failed"), failure,
             {{QStringLiteral("targets"), targets},
              {QStringLiteral("committedBeforeFailure"), loop.entries.size()},
              {QStringLiteral("elapsedMs"), stopwatch.elapsed()}});
    if (!loop.entries.isEmpty()) {
      QCoro::Task<> bookkeeping = afterLibraryCommit(loop.entries);
      co_await bookkeeping;
    }
  }
  // Ended here rather than by the destructor, so that the review is free again before the
  // remaining saves and statistics, or before the error is thrown.
  busy.end();
  services_.diagnostics().setPhase(SessionPhase::reviewing, QStringLiteral("commit_finished"));
  if (failure) {
    if (loop.entries.isEmpty()) std::rethrow_exception(failure);
    throw PartialCommitException(loop.entries, failure);
  }

  QCoro::Task<> saving = saveDriveRecords(loop.unsavedRecords);
  co_await saving;
  // Must run before the entries are copied into the result, because it marks library entries as
  // finalized in place.
  QCoro::Task<> bookkeeping = afterLibraryCommit(loop.entries);
  co_await bookkeeping;
  // The review's rebuild after the busy mark and the count's walk over every photo, each in
  // its own turn of the event loop.
  QCoro::Task<> turn = slice.nextSlice();
  co_await turn;
  countCommit(loop.entries);
  if (!loop.changed.isEmpty()) {
    log().event(QStringLiteral("commit_changed_skipped"), {{QStringLiteral("count"), loop.changed.size()}});
  }
  log().event(QStringLiteral("commit_complete"),
              {{QStringLiteral("targets"), targets},
               {QStringLiteral("committed"), loop.entries.size()},
               {QStringLiteral("permanent"), countOf(loop.entries, DeleteKind::permanent)},
               {QStringLiteral("elapsedMs"), stopwatch.elapsed()}});
  CommitResult result;
  // Counts entries, not targets: of 10 photos, with one copy unavailable and one changed since the
  // scan, 8 are reported as committed, and only the changed one is listed as such.
  result.committed = loop.entries.size();
  *result.entries = loop.entries;
  result.changedSinceScan = loop.changed;
  co_return result;
}

// Picks the photos that may lie on other drives and lets the commit services plan them, with a
// callback for the case that the user has to be asked.
QCoro::Task<OffDriveCommitPlan> CommitPipeline::planOffDrive(const std::vector<bridge::PhotoDto>& work,
                                                             std::optional<PermanentDeleteConsent> consent,
                                                             bool& asked) {
  CommitServices& commitServices = services_.commit();
  QCoro::Task<QList<bridge::PhotoDto>> choosing = offDriveCandidates(commitServices, work);
  QList<bridge::PhotoDto> candidates = co_await choosing;
  QPointer<CommitReview> review = review_;
  std::shared_ptr<CommitDialogs> dialogs = dialogs_;
  // The callback holds the review weakly and shares the dialogs, so it can tell that the screen
  // went away while the plan was being made. It refers to the caller's flag, which stays alive
  // because commit() awaits this plan.
  ConfirmOffDriveDelete confirm =
      [review, dialogs, &asked](OffDriveSpacePlan space) -> QCoro::Task<std::optional<PermanentDeleteConsent>> {
    // Set before the check, so planning that wanted an answer counts as having asked even when the
    // review has closed and no dialog shows.
    asked = true;
    if (!review || !review->isShown()) co_return std::nullopt;
    QCoro::Task<std::optional<PermanentDeleteConsent>> asking =
        dialogs->confirmPermanentDeleteOffDrive(std::move(space));
    const std::optional<PermanentDeleteConsent> answer = co_await asking;
    co_return answer;
  };
  QCoro::Task<OffDriveCommitPlan> preparing =
      commitServices.prepareOffDrive(candidates, std::move(confirm), std::move(consent));
  OffDriveCommitPlan plan = co_await preparing;
  co_return plan;
}

// Asks for the library copy of each photo in turn and returns the list without those that have
// none. The remaining photos keep their order.
QCoro::Task<std::vector<bridge::PhotoDto>> CommitPipeline::dropUnavailableCopies(std::vector<bridge::PhotoDto> work,
                                                                                 UiTimeSlice& slice) {
  QSet<qint64> unavailable;
  for (const bridge::PhotoDto& photo : work) {
    // Gives the event loop a turn whenever the current slice is used up, so a long list does not
    // freeze the window.
    if (slice.over()) {
      QCoro::Task<> turn = slice.nextSlice();
      co_await turn;
    }
    QCoro::Task<bool> ensuring = services_.commit().ensureLibraryCopy(photo);
    if (!co_await ensuring) unavailable.insert(photo.id);
  }
  if (unavailable.isEmpty()) co_return work;
  log().event(QStringLiteral("commit_copy_unavailable"), {{QStringLiteral("count"), unavailable.size()}});
  std::erase_if(work, [&](const bridge::PhotoDto& photo) { return unavailable.contains(photo.id); });
  co_return work;
}

// Asks the photo library once for all its assets in the work list and returns the ids the commit
// must leave out. The set is empty after a successful deletion, because those photos still go
// through the trash loop with the others.
QCoro::Task<QSet<qint64>> CommitPipeline::deleteFromPhotoLibrary(const std::vector<bridge::PhotoDto>& work,
                                                                 UiTimeSlice& slice) {
  CommitServices& commitServices = services_.commit();
  QSet<qint64> libraryPhotos;
  QStringList assetIds;
  for (const bridge::PhotoDto& photo : work) {
    if (slice.over()) {
      QCoro::Task<> turn = slice.nextSlice();
      co_await turn;
    }
    if (commitServices.originOf(pathOf(photo)) != PhotoOrigin::applePhotos) continue;
    libraryPhotos.insert(photo.id);
    if (const std::optional<QString> assetId = commitServices.libraryAssetIdOf(pathOf(photo)))
      assetIds.append(*assetId);
  }
  // Without any asset id there is nothing to ask the library, and no photo is skipped.
  if (assetIds.isEmpty()) co_return QSet<qint64>();
  QCoro::Task<bool> deleting = commitServices.deleteLibraryAssets(assetIds);
  const bool deleted = co_await deleting;
  // The one request covers all assets, so a refusal skips every library photo, including any
  // without an asset id. Photos of other origins go on.
  if (!deleted) co_return libraryPhotos;
  fault::reach("commit.library_deleted");
  co_return QSet<qint64>();
}

std::optional<QString> CommitPipeline::mountPointOf(const bridge::PhotoDto& photo, const OffDriveCommitPlan& plan) {
  if (!plan.space.mountPoints.contains(photo.id)) return std::nullopt;
  return plan.space.mountPoints.value(photo.id);
}

// Needs all three: the photo is on another drive, there is a consent, and the consent names this
// photo. An off-drive photo that fails the last two is moved to the trash with a drive record
// instead.
bool CommitPipeline::deletesForGood(const bridge::PhotoDto& photo, const OffDriveCommitPlan& plan) {
  return mountPointOf(photo, plan) && plan.consent && plan.consent->contains(photo.id);
}

// Call only when deletesForGood() holds, since the plan's consent is read unchecked. If the
// deletion throws, no entry is made and the photo stays visible.
QCoro::Task<> CommitPipeline::commitForGood(const bridge::PhotoDto& photo, const OffDriveCommitPlan& plan, Loop& loop) {
  QCoro::Task<> deleting = services_.commit().permanentlyDeletePhoto(photo, *plan.consent);
  co_await deleting;
  fault::reach("commit.photo_moved");
  // The entry id is empty because no trash entry exists for a photo deleted for good.
  loop.entries.append(CommittedDelete{QString(), photo, DeleteKind::permanent, true, false});
  hide(photo.id);
}

// Every photo the batch moved is committed, also after one that failed; the first failure is
// raised once they all are.
QCoro::Task<> CommitPipeline::commitBatch(std::vector<bridge::PhotoDto> batch, const OffDriveCommitPlan& plan,
                                          Loop& loop) {
  CommitServices& commitServices = services_.commit();
  // The lock covers the move and the noting of held ids together, so no other holder of the lock
  // finds an Android library entry in the trash before its id is held. The batch is captured by
  // reference and lives in this frame until the await ends.
  QCoro::Task<std::vector<TrashedPhotoOutcome>> moving = trashIndexLock().run(
      [&commitServices, &batch](const TrashIndexLock::Holder&) -> QCoro::Task<std::vector<TrashedPhotoOutcome>> {
        QCoro::Task<std::vector<TrashedPhotoOutcome>> trashing = commitServices.deletePhotosAndTrash(batch);
        std::vector<TrashedPhotoOutcome> outcomes = co_await trashing;
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
          if (outcomes[index].trashed &&
              kindOfOrigin(commitServices.originOf(pathOf(batch[index]))) == DeleteKind::androidLibrary) {
            heldLibraryCopyIds().insert(outcomes[index].trashed->entryId);
          }
        }
        co_return outcomes;
      });
  const std::vector<TrashedPhotoOutcome> outcomes = co_await moving;
  std::exception_ptr failure;
  for (std::size_t index = 0; index < outcomes.size(); ++index) {
    if (!outcomes[index].trashed) {
      // Later failures of the same batch are dropped; the loop goes on so that the photos which
      // did move are recorded.
      if (!failure) failure = outcomes[index].failure;
      continue;
    }
    QCoro::Task<> recording = recordMove(batch[index], *outcomes[index].trashed, plan, loop);
    co_await recording;
  }
  if (failure) std::rethrow_exception(failure);
}

// Turns one outcome of a move into a committed entry, saves its drive record if it came from
// another drive, and hides the photo.
QCoro::Task<> CommitPipeline::recordMove(const bridge::PhotoDto& photo, const TrashedPhoto& trashed,
                                         const OffDriveCommitPlan& plan, Loop& loop) {
  if (trashed.changedSinceScan) {
    loop.changed.append(photo);  // not moved: it stays a pending deletion
    co_return;
  }
  fault::reach("commit.photo_moved");
  const DeleteKind kind = kindOfOrigin(services_.commit().originOf(pathOf(photo)));
  // The system trash takes precedence over the kind derived from the photo's origin.
  loop.entries.append(
      CommittedDelete{trashed.entryId, photo, trashed.systemTrash ? DeleteKind::systemTrash : kind, false, false});
  if (const std::optional<QString> mountPoint = mountPointOf(photo, plan)) {
    const TrashDriveRecord record{trashed.entryId, *mountPoint, plan.identities.value(*mountPoint, std::nullopt)};
    // Saved at once: a photo off its drive must never sit in the trash without the record
    // that lets its restore check the drive, even when the process dies before the end.
    std::exception_ptr saveFailure;
    try {
      QCoro::Task<> saving = services_.commit().addDriveRecords({record});
      co_await saving;
      fault::reach("commit.drive_record_saved");
    } catch (...) {
      saveFailure = std::current_exception();
    }
    // The photo has already moved, so a failed save does not undo the commit: it is logged as a
    // warning, and the record is kept for commit() to try once more.
    if (saveFailure) {
      warnAbout(QStringLiteral("trash_drive_records"), saveFailure);
      loop.unsavedRecords.append(record);
    }
  }
  hide(photo.id);
}

// Tries the leftover records in a single save. A failure is only logged, because this also runs
// while commit() holds an earlier error that must not be replaced.
QCoro::Task<> CommitPipeline::saveDriveRecords(QList<TrashDriveRecord> records) {
  if (records.isEmpty()) co_return;
  std::exception_ptr failure;
  try {
    QCoro::Task<> saving = services_.commit().addDriveRecords(std::move(records));
    co_await saving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) warnAbout(QStringLiteral("trash_drive_records"), failure);
}

// Removes the trash copies of Apple library photos in one call, then marks their entries finalized
// and clears their stored marks. It works on the caller's list, and a failure ends in a warning,
// since the photos themselves are already committed.
QCoro::Task<> CommitPipeline::afterLibraryCommit(QList<CommittedDelete>& entries) {
  QStringList libraryEntryIds;
  for (const CommittedDelete& entry : entries) {
    if (entry.kind == DeleteKind::appleLibrary) libraryEntryIds.append(entry.entryId);
  }
  if (libraryEntryIds.isEmpty()) co_return;
  std::exception_ptr failure;
  try {
    QCoro::Task<> removing = services_.trash().remove(libraryEntryIds);
    co_await removing;
    fault::reach("commit.library_copies_removed");
    for (CommittedDelete& entry : entries) {
      if (entry.kind != DeleteKind::appleLibrary) continue;
      // Set before the mark is cleared: the copy is gone by now, whether or not the mark can be
      // cleared.
      entry.finalized = true;
      QCoro::Task<> clearing = services_.library().setDecision(entry.photo.id, std::nullopt);
      co_await clearing;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) warnAbout(QStringLiteral("commit_library_copies"), failure);
}

// Counts a commit with at least one entry. Two similar photos of sizes 3 and 5 and a screenshot of
// size 1 give 3 deleted, 2 under similar, 1 under screenshots, and 9 freed.
void CommitPipeline::countCommit(const QList<CommittedDelete>& entries) {
  if (entries.isEmpty()) return;
  UsageStatistics& usage = services_.usage();
  usage.count(usage::UsageCounter::commitCompleted);
  usage.range(usage::UsageBucket::deletedPerCommit, entries.size());
  // Keeps the tabs in the order they were first met, which the hash does not.
  QList<usage::UsageTab> tabsMet;
  QHash<usage::UsageTab, qint64> tally;
  qint64 freed = 0;
  for (const CommittedDelete& entry : entries) {
    const usage::UsageTab tab = categories().usageTabOf(entry.photo.id);
    if (!tally.contains(tab)) tabsMet.append(tab);
    ++tally[tab];
    freed += entry.photo.fileSize;
  }
  for (const usage::UsageTab tab : tabsMet) usage.range(usage::deletedBucket(tab), tally.value(tab));
  usage.range(usage::UsageBucket::freedSize, freed);
  // The time from opening to commit is counted only when an opening time was given.
  if (openedAt_.isValid()) {
    usage.duration(usage::UsageBucket::reviewToCommit,
                   std::chrono::milliseconds(openedAt_.msecsTo(services_.clock().now())));
  }
}

// Restores a batch through the trash service, then stores the marks of the restored photos again
// and returns them to the review, or to the set of committed photos when no review is shown.
QCoro::Task<> CommitPipeline::undo(CommittedBatch entries) {
  BusyMark busy(review_);
  // Remembers what an earlier undo had restored, so that those photos are not marked and shown a
  // second time.
  QList<bool> restoredBefore;
  for (const CommittedDelete& entry : *entries) restoredBefore.append(entry.restored);

  UndoSteps steps;
  steps.mediaStoreId = [](const CommittedDelete&) -> std::optional<qint64> { return std::nullopt; };
  TrashService& trash = services_.trash();
  steps.restore = [&trash](QString entryId) { return trash.restore(std::move(entryId)); };
  steps.restoreAll = [&trash](QStringList entryIds) { return trash.restoreAll(std::move(entryIds)); };
  steps.beforeRestore = []() -> QCoro::Task<> { co_return; };
  std::exception_ptr firstError;
  try {
    QCoro::Task<> undoing = undoCommittedDeletes(*entries, std::move(steps));
    co_await undoing;
  } catch (...) {
    firstError = std::current_exception();
  }
  const bool undoFailed = firstError != nullptr;
  // Every photo that came back is put back in the review, also past one whose mark cannot be
  // stored: that one comes back undecided (its trash restore cleared the stored mark).
  for (qsizetype i = 0; !undoFailed && i < entries->size(); ++i) {
    const CommittedDelete entry = entries->at(i);
    if (!entry.restored || restoredBefore.value(i)) continue;
    std::exception_ptr markFailure;
    try {
      // A photo still awaiting finalization gets its "delete" mark back and is pending again; for
      // a finalized one the mark is cleared.
      QCoro::Task<> marking = services_.library().setDecision(
          entry.photo.id, entry.finalized ? std::nullopt : std::optional<std::string>("delete"));
      co_await marking;
    } catch (...) {
      markFailure = std::current_exception();
    }
    if (entry.finalized) continue;
    if (!reviewShown()) {
      committed_->bringBack(entry.photo.id, !markFailure);  // for the next review of the summary
    } else if (markFailure) {
      review_->unhideUndecided(entry.photo.id);
    } else {
      review_->unhideAsPendingDelete(entry.photo.id);
    }
    // The first error is the one shown, and the loop carries on with the remaining photos.
    if (markFailure && !firstError) firstError = markFailure;
  }
  if (firstError) showError(firstError);
  busy.end();
}

// The review takes a std::exception, so an error of another type is wrapped together with its
// text.
void CommitPipeline::showError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& known) {
    if (review_) review_->showCommitError(known);  // logged only once the review closed
  } catch (...) {
    if (review_) review_->showCommitError(std::runtime_error(errorText(error).toStdString()));
  }
}

// Releases the ids that commitBatch() held for Android library copies. Removing an id that was
// never held does nothing, so the whole batch can be passed.
QCoro::Task<> CommitPipeline::finalize(CommittedBatch entries) {
  for (const CommittedDelete& entry : *entries) heldLibraryCopyIds().remove(entry.entryId);
  co_return;
}

// The stored mark is cleared first; if that throws, the review keeps its decision and both still
// agree.
QCoro::Task<> CommitPipeline::clearPendingDelete(bridge::PhotoDto photo) {
  QCoro::Task<> clearing = services_.library().setDecision(photo.id, std::nullopt);
  co_await clearing;
  if (reviewShown()) review_->forgetDecision(photo.id);
}

// Clears the marks one after another and stops at the first failure, which is shown; photos
// cleared before it stay cleared.
QCoro::Task<> CommitPipeline::clearPendingDeletes(std::vector<bridge::PhotoDto> photos) {
  BusyMark busy(review_);
  std::exception_ptr failure;
  try {
    for (const bridge::PhotoDto& photo : photos) {
      QCoro::Task<> clearing = services_.library().setDecision(photo.id, std::nullopt);
      co_await clearing;
      // Once the review has closed, the remaining photos keep their marks, and the busy mark is
      // dropped by its destructor.
      if (!reviewShown()) co_return;
      review_->forgetDecision(photo.id);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) showError(failure);
  busy.end();
}

}  // namespace tovrin::app
