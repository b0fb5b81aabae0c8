// The trash library of the application: the analysis library's trash calls through the
// bridge client (bridge_client/api.h), and the process-wide trash front over it.
#pragma once

#include "services/trash/trash_api.h"
#include "services/trash/trash_library.h"

namespace tovrin::app {

class BridgeTrashLibrary final : public TrashLibrary {
 public:
  QCoro::Task<std::vector<bridge::TrashEntryDto>> listTrash() override;
  QCoro::Task<> removeTrashEntries(std::vector<std::string> entryIds) override;
  QCoro::Task<bridge::TrashRestoreOutcome> restoreFromTrash(std::string entryId) override;
  QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoreEntriesFromTrash(
      std::vector<std::string> entryIds) override;
};

// The process's trash front: the bridge's trash, the drive records of the application-support
// folder and the process-wide trash lock. Made at first use, never destroyed. UI thread.
TrashApi& trashApi();

}  // namespace tovrin::app
