// One visit of the commit screen from the review: pushes CommitReviewScreen with the review's
// pending deletions and, once it closed, shows at most one of the space-freed explanation (for
// the kinds this visit committed), the share prompt or the tidy-reminder offer (for the
// photos it committed and did not undo). A commit that failed part-way adds nothing to the
// visit. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <functional>
#include <memory>

#include "screens/commit/after_commit_prompts.h"
#include "screens/commit/commit_actions.h"
#include "services/app_services.h"
#include "services/deletion/commit_dialogs.h"
#include "services/deletion/commit_pipeline.h"

namespace tovrin::app {

// The screen's actions over the pipeline, gathering what the visit committed.
class CommitVisit final : public CommitActions {
 public:
  explicit CommitVisit(std::shared_ptr<CommitPipeline> pipeline) : pipeline_(std::move(pipeline)) {}

  QString categoryLabel(const bridge::PhotoDto& photo) const override { return pipeline_->categoryLabel(photo); }
  QCoro::Task<> remove(bridge::PhotoDto photo) override { return pipeline_->clearPendingDelete(std::move(photo)); }
  QCoro::Task<CommitResult> commit(std::vector<bridge::PhotoDto> photos,
                                   std::optional<PermanentDeleteConsent> skipCopy) override;
  QCoro::Task<> undo(CommittedBatch entries) override { return pipeline_->undo(std::move(entries)); }
  QCoro::Task<> finalize(CommittedBatch entries) override { return pipeline_->finalize(std::move(entries)); }

  // The kinds committed, in the order first produced.
  const QList<DeleteKind>& kinds() const { return kinds_; }
  // The committed entries not undone.
  QList<CommittedDelete> keptEntries() const;

 private:
  std::shared_ptr<CommitPipeline> pipeline_;
  QList<DeleteKind> kinds_;
  QList<CommittedBatch> batches_;
};

struct CommitVisitServices {
  AppServices& services;
  std::shared_ptr<CommitPipeline> pipeline;
  std::shared_ptr<CommitDialogs> dialogs;
  std::shared_ptr<AfterCommitPrompts> prompts;
};

// Runs one visit over `reviewPage` (a page of a navigator). Nothing without pending deletions.
// `cadenceChosen` receives the tidy-reminder cadence the offer returned while the review is
// still shown.
QCoro::Task<> openCommitScreen(QWidget* reviewPage, CommitVisitServices visit,
                               std::function<void(TidyReminderCadence)> cadenceChosen);

}  // namespace tovrin::app
