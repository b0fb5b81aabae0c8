/*
 * Runs one visit of the commit screen and the follow-up after it. CommitVisit forwards the
 * screen's requests to the pipeline and keeps each batch that was committed; once the screen has
 * closed, openCommitScreen reads those batches to choose what to show. The review page can go away
 * during any wait, so it is checked again before further use.
 */
#include "screens/commit/commit_visit.h"

#include "screens/commit/commit_review_screen.h"
#include "shell/mounted_guard.h"
#include "shell/navigator.h"

namespace tovrin::app {

QCoro::Task<CommitResult> CommitVisit::commit(std::vector<bridge::PhotoDto> photos,
                                              std::optional<PermanentDeleteConsent> skipCopy) {
  QCoro::Task<CommitResult> committing = pipeline_->commit(std::move(photos), std::move(skipCopy));
  CommitResult result = co_await committing;
  // Reached only when the pipeline did not throw, so a failed commit leaves kinds and batches as
  // they were.
  for (const CommittedDelete& entry : *result.entries) {
    if (!kinds_.contains(entry.kind)) kinds_.append(entry.kind);
  }
  // Keeps the shared batch, not a copy of its entries, so a later undo shows up in keptEntries.
  batches_.append(result.entries);
  co_return result;
}

QList<CommittedDelete> CommitVisit::keptEntries() const {
  QList<CommittedDelete> kept;
  for (const CommittedBatch& batch : batches_) {
    for (const CommittedDelete& entry : *batch) {
      if (!entry.restored) kept.append(entry);
    }
  }
  return kept;
}

QCoro::Task<> openCommitScreen(QWidget* reviewPage, CommitVisitServices visit,
                               std::function<void(TidyReminderCadence)> cadenceChosen) {
  std::vector<bridge::PhotoDto> pending = visit.pipeline->pendingDeletePhotos();
  Navigator* navigator = Navigator::of(reviewPage);
  if (pending.empty() || navigator == nullptr) co_return;
  const MountedGuard mounted(reviewPage);
  auto actions = std::make_shared<CommitVisit>(visit.pipeline);
  QCoro::Task<std::optional<bool>> visiting = navigator->push<bool>(
      new CommitReviewScreen(visit.services, std::move(pending), actions, visit.dialogs, visit.prompts));
  // The page's answer is ignored; what happened is read from the actions object, which is shared
  // with the screen.
  co_await visiting;

  bool explained = false;
  // Kinds stay listed after an undo, so the explanation can appear even when no entry is kept.
  if (!actions->kinds().isEmpty() && mounted) {
    QCoro::Task<bool> explaining = visit.dialogs->showSpaceFreedDialogOnce(actions->kinds());
    explained = co_await explaining;
  }
  const QList<CommittedDelete> kept = actions->keptEntries();
  if (explained || kept.isEmpty() || !mounted) co_return;
  qint64 bytes = 0;
  // Undone photos are not counted: with kept files of 3 MB and 5 MB, the prompts get 8 MB and a
  // count of 2.
  for (const CommittedDelete& entry : kept) bytes += entry.photo.fileSize;
  const qint64 count = kept.size();
  QCoro::Task<bool> sharing = visit.prompts->maybeShowSharePrompt(reviewPage, bytes, count);
  // A true answer from the share prompt ends the visit before the reminder is offered.
  if (co_await sharing || !mounted) co_return;
  QCoro::Task<std::optional<TidyReminderCadence>> offering =
      visit.prompts->maybeOfferTidyReminder(reviewPage, bytes, count);
  const std::optional<TidyReminderCadence> cadence = co_await offering;
  if (cadence && mounted) cadenceChosen(*cadence);
}

}  // namespace tovrin::app
