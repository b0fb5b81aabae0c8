// What a commit needs of the review it commits from (commit_pipeline.h): the queue of pending
// deletions and the summary they came from, and the hooks through which committed and undone
// photos leave and come back. The review screen's state implements it; the pipeline holds it
// weakly, as a QObject, since an undo may run after the review closed. UI thread only.
#pragma once

#include <QObject>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "bridge/records.h"
#include "services/deletion/committed_photos.h"

namespace tovrin::app {

class CommitReview : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Whether the review is still open; the hooks below change nothing once it closed.
  virtual bool isShown() const = 0;
  // The pending deletions, in the order they were first marked.
  virtual std::vector<bridge::PhotoDto> pendingDeletePhotos() const = 0;
  // The scan summary the review shows, and whether it has a bursts tab (the categories of the
  // commit's headings depend on both).
  virtual const std::shared_ptr<const bridge::ScanSummaryDto>& sharedSummary() const = 0;
  virtual bool burstsTabEnabled() const = 0;

  // The photos of the summary committed so far, shared with the other reviews of it; the
  // commit changes it itself once the review closed.
  virtual const std::shared_ptr<CommittedPhotos>& committedPhotos() const = 0;
  // A committed photo leaves every list and loses its mark.
  virtual void hideCommitted(std::int64_t photoId) = 0;
  // An undone commit brings the photo back as a pending deletion (at the end of the order).
  virtual void unhideAsPendingDelete(std::int64_t photoId) = 0;
  // An undone photo whose mark could not be stored again comes back undecided.
  virtual void unhideUndecided(std::int64_t photoId) = 0;
  // A pending deletion sent back to undecided once its cleared mark is stored.
  virtual void forgetDecision(std::int64_t photoId) = 0;
  // Busy while a commit or its undo runs; nested calls pair up.
  virtual void beginCommitWork() = 0;
  virtual void endCommitWork() = 0;
  // Shows an error of the commit's work as the review shows its own.
  virtual void showCommitError(const std::exception& error) = 0;
};

}  // namespace tovrin::app
