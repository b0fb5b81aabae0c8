// The review screen's commit hand-over: "Review & Commit" opens the commit screen over the
// review's commit pipeline (commit_visit.h), and "Clear" asks and sends every pending delete
// back to undecided. Made by the review screen through its commitFlow slot (start-up fills it
// with commitHandOverFor), owned by the screen and destroyed with it.
//
// The pipeline, the dialogs and the prompts are shared with the commit screen and its
// snackbar, so a commit, its undo and its finalize run on after the review closed. The
// tasks copy what they need before their first await and touch neither the hand-over nor the
// screen once the screen is gone. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <functional>
#include <memory>

#include "screens/commit/after_commit_prompts.h"
#include "screens/review/review_screen_slots.h"
#include "services/deletion/commit_dialogs.h"
#include "services/deletion/commit_pipeline.h"

namespace tovrin::app {

class CommitHandOver final : public ReviewCommitFlow {
 public:
  // Over `screen`'s state and services; the review-to-commit time starts now. `dialogs`: the
  // commit's dialogs, the real ones over `screen` when none is given.
  CommitHandOver(ReviewScreen& screen, std::shared_ptr<AfterCommitPrompts> prompts,
                 std::shared_ptr<CommitDialogs> dialogs = nullptr);
  // Hides the share banner a commit may have left standing over the review.
  ~CommitHandOver() override;

  QCoro::Task<> openCommitScreen() override;
  QCoro::Task<> clearAllPendingDeletes() override;

 private:
  QPointer<ReviewScreen> screen_;
  std::shared_ptr<CommitPipeline> pipeline_;
  std::shared_ptr<CommitDialogs> dialogs_;
  std::shared_ptr<AfterCommitPrompts> prompts_;
};

// The review screen's commitFlow slot: a CommitHandOver with `prompts` for every review.
std::function<std::unique_ptr<ReviewCommitFlow>(ReviewScreen&)> commitHandOverFor(
    std::shared_ptr<AfterCommitPrompts> prompts);

}  // namespace tovrin::app
