#include "services/deletion/undo_committed_deletes.h"

#include <QHash>
#include <QSet>
#include <cstdio>
#include <exception>

#include "services/photos/android_media_store.h"
#include "utils/error_text.h"

namespace tovrin::app {

namespace {

void writeConsoleLine(const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); }

// The Android-library entries to undo, by media-store id in order of first appearance; a later
// entry with the same id takes the earlier one's place.
struct AndroidUndo {
  QList<qint64> ids;
  QHash<qint64, CommittedDelete*> entries;
};

AndroidUndo androidEntriesOf(QList<CommittedDelete>& entries, const UndoSteps& steps) {
  AndroidUndo undo;
  for (CommittedDelete& entry : entries) {
    if (entry.kind != DeleteKind::androidLibrary || entry.restored) continue;
    const std::optional<qint64> id = steps.mediaStoreId(entry);
    if (!id) continue;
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
    entry.restored = true;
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
  if (!untrashed) co_return;
  std::exception_ptr failure;
  try {
    QCoro::Task<> restoring = restoreAndroidCopies(undo, steps);
    co_await restoring;
  } catch (...) {
    failure = std::current_exception();
  }
  QCoro::Task<> forgetting = androidRecords.remove(QSet<qint64>(undo.ids.cbegin(), undo.ids.cend()));
  co_await forgetting;
  if (failure) std::rethrow_exception(failure);
}

bool isTrashEntry(const CommittedDelete& entry) {
  return entry.kind == DeleteKind::tovrinTrash || entry.kind == DeleteKind::systemTrash;
}

}  // namespace

QCoro::Task<> undoCommittedDeletes(QList<CommittedDelete>& entries, UndoSteps steps,
                                   AndroidLibraryTrashStore& androidRecords) {
  QCoro::Task<> android = undoAndroidEntries(entries, steps, androidRecords);
  co_await android;
  for (CommittedDelete& entry : entries) {
    if (!isTrashEntry(entry) || entry.restored || entry.finalized) continue;
    std::exception_ptr failure;
    try {
      QCoro::Task<> preparing = steps.beforeRestore();
      co_await preparing;
      QCoro::Task<> restoring = steps.restore(entry.entryId);
      co_await restoring;
      entry.restored = true;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      writeConsoleLine(QStringLiteral("undo: ") + entry.entryId + QStringLiteral(" not restored: ") +
                       errorText(failure));
    }
  }
}

}  // namespace tovrin::app
