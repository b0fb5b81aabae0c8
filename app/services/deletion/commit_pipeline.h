// The commit of a review's pending deletions, photo by photo, and its undo and finalisation.
// It works on the review's state through its commit hooks: a committed photo is hidden and
// loses its mark at once, an undone one comes back as a pending deletion. Once the review has
// closed, it keeps the review's set of committed photos (committed_photos.h) up to date
// itself, for the next review of the same summary.
//
// A commit runs in this order: log and breadcrumb; the storage line; the plan of the photos
// on other drives (which may ask for consent to delete them permanently, or hold the whole
// commit); the library copies of photo-library photos; one photo-library deletion for all of
// them; then each photo in turn: a permanent delete when the plan's consent holds it, else a
// trash move as one action of trashIndexLock() (a plain file that changed since the scan is
// left in place and stays pending), the drive record of an off-drive photo saved right after
// its move; then the library copies' trash entries are dropped again and the
// usage is counted. Nothing is moved before the loop; a failure in the loop leaves every photo
// either committed (hidden, its entry and records kept) or in place and still pending.
//
// Ownership: shared by the review screen and the commit screen's snackbar (an undo or a
// finalize may run after both closed); it holds the state weakly and the services (which
// outlive every screen) by reference. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "services/app_services.h"
#include "services/deletion/commit_categories.h"
#include "services/deletion/commit_dialogs.h"
#include "services/deletion/commit_review.h"
#include "services/deletion/committed_delete.h"
#include "services/deletion/photo_deletion.h"

namespace tovrin::app {

class UiTimeSlice;

// The entries of one commit, shared by its snackbar's undo and finalize, which change their
// flags, and the commit screen's visit, which reads them.
using CommittedBatch = std::shared_ptr<QList<CommittedDelete>>;

struct CommitResult {
  qint64 committed = 0;
  CommittedBatch entries = std::make_shared<QList<CommittedDelete>>();  // in commit order
  // Photos left in place because their file changed since the scan; still pending deletions.
  QList<bridge::PhotoDto> changedSinceScan;
};

class CommitPipeline {
 public:
  // `openedAt`: when the review opened (the review-to-commit duration starts there).
  CommitPipeline(CommitReview& review, AppServices& services, std::shared_ptr<CommitDialogs> dialogs,
                 QDateTime openedAt);

  // The review's pending deletions, in the order they were first marked.
  std::vector<bridge::PhotoDto> pendingDeletePhotos() const;
  // The commit screen's heading for a queued photo.
  QString categoryLabel(const bridge::PhotoDto& photo) const;

  // Commits `photos`. A held commit (the user declined a permanent delete, or the review went
  // away before the question) answers 0 entries without touching anything. An error before
  // any photo was committed is raised unchanged; one after is raised as PartialCommitException
  // with the committed entries.
  QCoro::Task<CommitResult> commit(std::vector<bridge::PhotoDto> photos, std::optional<PermanentDeleteConsent> consent);
  // Puts the batch's trash entries back; each restored photo becomes a pending deletion again
  // (undecided when its mark cannot be stored, with one error shown). Never throws.
  QCoro::Task<> undo(CommittedBatch entries);
  // The batch can no longer be undone: its library copies are no longer held. Never throws.
  QCoro::Task<> finalize(CommittedBatch entries);
  // Sends one queued photo back to undecided: stores the cleared mark, then drops it from the
  // review. The store's error is raised and the photo stays pending.
  QCoro::Task<> clearPendingDelete(bridge::PhotoDto photo);
  // Sends `photos` back to undecided in order, the review busy meanwhile, each dropped from
  // the review once its cleared mark is stored. The first error is shown by the review and
  // ends it (those cleared before stay cleared); it stops once the review is gone. Never throws.
  QCoro::Task<> clearPendingDeletes(std::vector<bridge::PhotoDto> photos);

 private:
  class BusyMark;
  struct Loop;
  QCoro::Task<OffDriveCommitPlan> planOffDrive(const std::vector<bridge::PhotoDto>& work,
                                               std::optional<PermanentDeleteConsent> consent, bool& asked);
  QCoro::Task<std::vector<bridge::PhotoDto>> dropUnavailableCopies(std::vector<bridge::PhotoDto> work,
                                                                   UiTimeSlice& slice);
  QCoro::Task<QSet<qint64>> deleteFromPhotoLibrary(const std::vector<bridge::PhotoDto>& work, UiTimeSlice& slice);
  static std::optional<QString> mountPointOf(const bridge::PhotoDto& photo, const OffDriveCommitPlan& plan);
  static bool deletesForGood(const bridge::PhotoDto& photo, const OffDriveCommitPlan& plan);
  QCoro::Task<> commitForGood(const bridge::PhotoDto& photo, const OffDriveCommitPlan& plan, Loop& loop);
  QCoro::Task<> commitBatch(std::vector<bridge::PhotoDto> batch, const OffDriveCommitPlan& plan, Loop& loop);
  QCoro::Task<> recordMove(const bridge::PhotoDto& photo, const TrashedPhoto& trashed, const OffDriveCommitPlan& plan,
                           Loop& loop);
  QCoro::Task<> saveDriveRecords(QList<TrashDriveRecord> records);
  QCoro::Task<> afterLibraryCommit(QList<CommittedDelete>& entries);
  void countCommit(const QList<CommittedDelete>& entries);
  void hide(qint64 photoId);
  void showError(const std::exception_ptr& error);
  bool reviewShown() const;
  const CommitCategories& categories() const;

  QPointer<CommitReview> review_;
  std::shared_ptr<CommittedPhotos> committed_;  // the review's; kept up to date also after it closed
  AppServices& services_;
  std::shared_ptr<CommitDialogs> dialogs_;
  QDateTime openedAt_;
  mutable std::shared_ptr<const bridge::ScanSummaryDto> indexedSummary_;
  mutable std::optional<CommitCategories> categories_;
};

}  // namespace tovrin::app
