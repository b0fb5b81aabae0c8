// The undo of a commit: puts back what the commit moved into a trash, marking each entry it
// restored. Photos deleted through the Photos library (in its own Recently Deleted album) and
// photos deleted permanently are never undone.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "services/deletion/committed_delete.h"
#include "services/trash/android_library_trash_store.h"

namespace tovrin::app {

struct UndoSteps {
  // The media-store id of an Android-library entry (read from its photo's cache path), or
  // nullopt when there is none.
  std::function<std::optional<qint64>(const CommittedDelete&)> mediaStoreId;
  // Restores one trash entry by its id (the review passes TrashApi::restore); throws on failure.
  std::function<QCoro::Task<>(QString entryId)> restore;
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
//  2. In list order, each `tovrinTrash` or `systemTrash` entry neither restored nor finalized:
//     beforeRestore, restore, then marked restored; a failure of either prints "undo: <id> not
//     restored: <error>" to stderr and the undo goes on with the next entry.
// A second undo over the same entries restores nothing more. UI thread.
QCoro::Task<> undoCommittedDeletes(QList<CommittedDelete>& entries, UndoSteps steps,
                                   AndroidLibraryTrashStore& androidRecords = AndroidLibraryTrashStore::instance());

}  // namespace tovrin::app
