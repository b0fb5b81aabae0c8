/*
 * Passes each trash call on to the bridge client's free function of the same name, awaits it and
 * hands back its result unchanged. The `app::` qualifier is needed: inside a member, the bare name
 * would find the member itself and recurse.
 */
#include "services/trash/bridge_trash_library.h"

#include "bridge_client/api.h"

namespace tovrin::app {

QCoro::Task<std::vector<bridge::TrashEntryDto>> BridgeTrashLibrary::listTrash() {
  QCoro::Task<std::vector<bridge::TrashEntryDto>> listing = app::listTrash();
  std::vector<bridge::TrashEntryDto> entries = co_await listing;
  co_return entries;
}

QCoro::Task<> BridgeTrashLibrary::removeTrashEntries(std::vector<std::string> entryIds) {
  QCoro::Task<> removing = app::removeTrashEntries(entryIds);
  co_await removing;
}

QCoro::Task<bridge::TrashRestoreOutcome> BridgeTrashLibrary::restoreFromTrash(std::string entryId) {
  QCoro::Task<bridge::TrashRestoreOutcome> restoring = app::restoreFromTrash(entryId);
  const bridge::TrashRestoreOutcome outcome = co_await restoring;
  co_return outcome;
}

QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> BridgeTrashLibrary::restoreEntriesFromTrash(
    std::vector<std::string> entryIds) {
  QCoro::Task<std::vector<bridge::TrashRestoreEntryOutcomeDto>> restoring = app::restoreEntriesFromTrash(entryIds);
  std::vector<bridge::TrashRestoreEntryOutcomeDto> outcomes = co_await restoring;
  co_return outcomes;
}

TrashApi& trashApi() {
  // Neither object is ever deleted, so the returned reference stays valid even during static
  // destruction. `library` must come first because the front is built over it.
  static BridgeTrashLibrary* const library = new BridgeTrashLibrary;
  static TrashApi* const front = new TrashApi(*library, TrashDriveStore::instance());
  return *front;
}

}  // namespace tovrin::app
