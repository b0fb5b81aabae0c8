/*
 * Undoes the deletes of a commit by writing the results into the caller's entries. Android-library
 * entries go first, with one untrash request for all of them; then the entries in the application
 * or system trash are restored in batches. Helpers hold pointers into the caller's list, so it
 * must not be resized or destroyed until the task ends. A trash entry that fails is reported on
 * stderr and stays unrestored, while the others go on.
 */
#include "services/deletion/undo_committed_deletes.h"

#include <QHash>
#include <QSet>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "services/photos/android_media_store.h"
#include "services/trash/trash_api.h"
#include "utils/error_text.h"

namespace tovrin::app {

namespace {

void writeConsoleLine(const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); }

// The Android-library entries to undo, by media-store id in order of first appearance; a later
// entry with the same id takes the earlier one's place.
struct AndroidUndo {
  // The ids have a list of their own because QHash keeps no order.
  QList<qint64> ids;
  QHash<qint64, CommittedDelete*> entries;
};

AndroidUndo androidEntriesOf(QList<CommittedDelete>& entries, const UndoSteps& steps) {
  AndroidUndo undo;
  for (CommittedDelete& entry : entries) {
    if (entry.kind != DeleteKind::androidLibrary || entry.restored) continue;
    const std::optional<qint64> id = steps.mediaStoreId(entry);
    if (!id) continue;
    // Only the first sight of an id adds it to the list, while the insert below always replaces
    // the pointer. Ids 7, 9, 7 give the list 7, 9, with 7 pointing at the third entry.
    if (!undo.entries.contains(*id)) undo.ids.append(*id);
    undo.entries.insert(*id, &entry);
  }
  return undo;
}

// Marks the entries restored and restores their application-trash copies; a copy that cannot
// be restored marks its entry finalized.
QCoro::Task<> restoreAndroidCopies(const AndroidUndo& undo, const UndoSteps& steps) {
  for (const qint64 id : undo.ids) {
    CommittedDelete& entry = *undo.entries.value(id);
    // Set before the copy is tried, because the untrash request has already succeeded by now. A
    // copy that fails below therefore does not take this mark back.
    entry.restored = true;
    // A finalized entry has its copy left alone; only the restored mark applies to it.
    if (entry.finalized) continue;
    std::exception_ptr failure;
    try {
      QCoro::Task<> restoring = steps.restore(entry.entryId);
      co_await restoring;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      entry.finalized = true;
      writeConsoleLine(QStringLiteral("undo: copy of ") + entry.entryId + QStringLiteral(" not restored: ") +
                       errorText(failure));
    }
  }
}

QCoro::Task<> undoAndroidEntries(QList<CommittedDelete>& entries, const UndoSteps& steps,
                                 AndroidLibraryTrashStore& androidRecords) {
  const AndroidUndo undo = androidEntriesOf(entries, steps);
  if (undo.ids.isEmpty()) co_return;
  QCoro::Task<bool> asking = AndroidMediaStore::requestUntrash(undo.ids);
  const bool untrashed = co_await asking;
  // Without the user's agreement no entry is marked and the records stay, so a later undo can ask
  // again.
  if (!untrashed) co_return;
  std::exception_ptr failure;
  try {
    QCoro::Task<> restoring = restoreAndroidCopies(undo, steps);
    co_await restoring;
  } catch (...) {
    failure = std::current_exception();
  }
  // The records are removed even if restoring the copies threw, since the media items are already
  // out of the trash. The error is held until afterwards because C++ does not allow co_await
  // inside a catch block.
  QCoro::Task<> forgetting = androidRecords.remove(QSet<qint64>(undo.ids.cbegin(), undo.ids.cend()));
  co_await forgetting;
  if (failure) std::rethrow_exception(failure);
}

bool isTrashEntry(const CommittedDelete& entry) {
  return entry.kind == DeleteKind::tovrinTrash || entry.kind == DeleteKind::systemTrash;
}

void writeNotRestored(const CommittedDelete& entry, const std::exception_ptr& failure) {
  writeConsoleLine(QStringLiteral("undo: ") + entry.entryId + QStringLiteral(" not restored: ") + errorText(failure));
}

// The entries of `batch` that beforeRestore lets through, in order.
QCoro::Task<QList<CommittedDelete*>> preparedEntries(const QList<CommittedDelete*>& batch, const UndoSteps& steps) {
  QList<CommittedDelete*> prepared;
  for (CommittedDelete* entry : batch) {
    std::exception_ptr failure;
    try {
      // Runs once for each entry, not once per batch. A throw drops just that entry, which is
      // reported and kept out of the restoreAll call.
      QCoro::Task<> preparing = steps.beforeRestore();
      co_await preparing;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      writeNotRestored(*entry, failure);
    } else {
      prepared.append(entry);
    }
  }
  co_return prepared;
}

// Restores `batch` with one restoreAll and marks each entry that came back.
QCoro::Task<> restoreBatch(QList<CommittedDelete*> batch, const UndoSteps& steps) {
  QCoro::Task<QList<CommittedDelete*>> preparing = preparedEntries(batch, steps);
  const QList<CommittedDelete*> prepared = co_await preparing;
  if (prepared.isEmpty()) co_return;
  QStringList ids;
  for (const CommittedDelete* entry : prepared) ids.append(entry->entryId);
  std::vector<std::exception_ptr> failures;
  std::exception_ptr wholeBatch;
  try {
    QCoro::Task<std::vector<std::exception_ptr>> restoring = steps.restoreAll(ids);
    failures = co_await restoring;
  } catch (...) {
    wholeBatch = std::current_exception();
  }
  for (qsizetype index = 0; index < prepared.size(); ++index) {
    const auto place = static_cast<std::size_t>(index);
    // Answers are matched to entries by position, and a null pointer means success. An error of
    // the whole call counts for every entry. If three ids get only two answers, the third entry is
    // reported as unanswered and is not taken for restored.
    std::exception_ptr failure = wholeBatch;
    if (!failure && place >= failures.size()) {
      failure = std::make_exception_ptr(std::runtime_error("no answer for this entry"));
    } else if (!failure) {
      failure = failures[place];
    }
    if (failure) {
      writeNotRestored(*prepared[index], failure);
    } else {
      prepared[index]->restored = true;
    }
  }
}

}  // namespace

QCoro::Task<> undoCommittedDeletes(QList<CommittedDelete>& entries, UndoSteps steps,
                                   AndroidLibraryTrashStore& androidRecords) {
  QCoro::Task<> android = undoAndroidEntries(entries, steps, androidRecords);
  co_await android;
  QList<CommittedDelete*> batch;
  for (CommittedDelete& entry : entries) {
    // Skipping restored entries lets a repeated undo try only those that are still in a trash.
    if (!isTrashEntry(entry) || entry.restored || entry.finalized) continue;
    batch.append(&entry);
    // Batches are sent as soon as they are full. If the limit were 2, five entries would go out as
    // 2, 2 and 1, the last through the code after the loop.
    if (static_cast<std::size_t>(batch.size()) < kTrashBatchSize) continue;
    // std::exchange leaves `batch` as a fresh empty list, ready to be filled by the next rounds.
    QCoro::Task<> restoring = restoreBatch(std::exchange(batch, {}), steps);
    co_await restoring;
  }
  if (batch.isEmpty()) co_return;
  QCoro::Task<> restoring = restoreBatch(std::move(batch), steps);
  co_await restoring;
}

}  // namespace tovrin::app
