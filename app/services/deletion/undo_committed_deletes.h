// The undo of a commit: puts back what the commit moved into a trash, marking each entry it
// restored. Photos deleted through the Photos library (in its own Recently Deleted album) and
// photos deleted permanently are never undone.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "services/deletion/committed_delete.h"
#include "services/trash/android_library_trash_store.h"

namespace tovrin::app {

struct UndoSteps {
  // The media-store id of an Android-library entry (read from its photo's cache path), or
  // nullopt when there is none.
  std::function<std::optional<qint64>(const CommittedDelete&)> mediaStoreId;
  // Restores one trash entry by its id (the review passes TrashApi::restore); throws on failure.
  std::function<QCoro::Task<>(QString entryId)> restore;
  // Restores trash entries as one batch (the review passes TrashApi::restoreAll): one result
  // per id, in order, null when the photo is back, else its failure; throws when the whole
  // batch fails.
  std::function<QCoro::Task<std::vector<std::exception_ptr>>(QStringList entryIds)> restoreAll;
  // Run before each restore of an application-trash or system-Trash entry; throws on failure.
  std::function<QCoro::Task<>()> beforeRestore;
};

// Undoes `entries` (which must outlive the task), in two steps:
//  1. Android-library entries not restored that have a media-store id (a later entry with the
//     same id replaces an earlier one): the Android host is asked to take them out of its
//     trash. When it answers true each is marked restored and, unless finalized, its
//     application-trash copy restored (a failure marks it finalized and prints "undo: copy of
//     <id> not restored: <error>" to stderr); then their records leave `androidRecords`. When
//     it answers false nothing changes. An error of the host is raised and ends the undo.
//  2. In list order, each `tovrinTrash` or `systemTrash` entry neither restored nor finalized,
//     in batches of kTrashBatchSize (trash_api.h): beforeRestore for each entry of the batch,
//     then one restoreAll of those it let through, then each entry it put back is marked
//     restored; a failure of either (also of the whole batch, for each of its entries) prints
//     "undo: <id> not restored: <error>" to stderr and the undo goes on with the next entry.
// A second undo over the same entries restores nothing more. UI thread.
QCoro::Task<> undoCommittedDeletes(QList<CommittedDelete>& entries, UndoSteps steps,
                                   AndroidLibraryTrashStore& androidRecords = AndroidLibraryTrashStore::instance());

}  // namespace tovrin::app
