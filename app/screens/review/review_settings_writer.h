// Saves the review's own settings (sort mode and direction, similar-photo sensitivity)
// without undoing what others saved meanwhile: each save loads the stored settings afresh,
// changes only the given keys and writes them back, one save at a time in call order. (The
// review's copy of the settings is the one the scan started with; saving it whole would drop
// the recent folders and last roots saved when the scan ended.)
//
// Held by shared pointer: a save runs to its end after the review is gone. UI thread only.
#pragma once

#include <memory>
#include <qcoro/qcorotask.h>

#include "screens/review/review_services.h"
#include "services/trash_index_lock.h"

namespace tovrin::app {

class ReviewSettingsWriter {
 public:
  explicit ReviewSettingsWriter(std::shared_ptr<ReviewServices> services) : services_(std::move(services)) {}

  // Loads, applies `changes`, saves; after every earlier save has ended. Errors of loading or
  // saving reach the awaiter; the next save still runs.
  QCoro::Task<> save(AppSettingsChanges changes);

 private:
  std::shared_ptr<ReviewServices> services_;
  // The asynchronous first-come lock of the trash front, here for this writer alone.
  TrashIndexLock turns_;
};

}  // namespace tovrin::app
