// Saves the review's own settings (sort mode and direction, similar-photo sensitivity)
// without undoing what others saved meanwhile: each save loads the current settings (the
// application's live copy), changes only the given keys and writes them back, one save at
// a time in call order. (The review's copy of the settings is the one the scan started with;
// saving it whole would drop the recent folders and last roots saved when the scan ended.)
//
// Held by shared pointer: a save runs to its end after the review is gone. The settings
// service must outlive it. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <memory>

#include "services/settings/settings_service.h"
#include "services/trash/trash_index_lock.h"

namespace tovrin::app {

class ReviewSettingsWriter {
 public:
  explicit ReviewSettingsWriter(SettingsService& settings) : settings_(settings) {}

  // Loads, applies `changes`, saves when they change anything; after every earlier save has
  // ended. Errors of loading or saving reach the awaiter; the next save still runs.
  QCoro::Task<> save(AppSettingsChanges changes);

 private:
  SettingsService& settings_;
  // The asynchronous first-come lock of the trash front, here for this writer alone.
  TrashIndexLock turns_;
};

}  // namespace tovrin::app
