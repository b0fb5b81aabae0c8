// The analysis library's side of the application trash, as the trash front uses it: its
// manifest's listing, the removal of entries (with their stored files) and the restore of one
// entry or of a batch. The library keeps no lock of its own; callers serialise through the trash lock.
// Tests fake it; the application's implementation calls the library's API.
#pragma once

#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

#include "bridge/records.h"

namespace tovrin::app {

class TrashLibrary {
 public:
  virtual ~TrashLibrary() = default;

  // Every manifest entry in manifest order. Throws the library's errors.
  virtual QCoro::Task<std::vector<bridge::TrashEntryDto>> listTrash() = 0;
  // Removes the entries and deletes their stored copies. Throws the library's errors.
  virtual QCoro::Task<> removeTrashEntries(std::vector<std::string> entryIds) = 0;
  // Puts the entry's photo back where it was. Throws the library's errors.
  virtual QCoro::Task<bridge::TrashRestoreOutcome> restoreFromTrash(std::string entryId) = 0;
  // restoreFromTrash for each id as one batch: one outcome per id, in order, each how its
  // restore ended or the text of the failure that kept it in the trash. Throws the library's
  // errors of the whole batch.
  virtual QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoreEntriesFromTrash(
      std::vector<std::string> entryIds) = 0;
};

}  // namespace tovrin::app
