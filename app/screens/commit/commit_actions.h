// What the commit screen asks of the review behind it: the heading of a queued photo, sending
// one back to undecided, the commit itself, and the undo and finalisation of a committed
// batch. The review's visit of the screen (commit_visit.h) implements it over its pipeline;
// tests script it. Shared, because a batch's snackbar runs its undo and finalize after the
// screen may have closed. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "services/deletion/commit_pipeline.h"

namespace tovrin::app {

class CommitActions {
 public:
  virtual ~CommitActions() = default;
  virtual QString categoryLabel(const bridge::PhotoDto& photo) const = 0;
  // Throws when the cleared mark cannot be stored.
  virtual QCoro::Task<> remove(bridge::PhotoDto photo) = 0;
  // May throw PartialCommitException or any other error (see CommitPipeline::commit).
  virtual QCoro::Task<CommitResult> commit(std::vector<bridge::PhotoDto> photos,
                                           std::optional<PermanentDeleteConsent> skipCopy) = 0;
  virtual QCoro::Task<> undo(CommittedBatch entries) = 0;
  virtual QCoro::Task<> finalize(CommittedBatch entries) = 0;
};

}  // namespace tovrin::app
