// The user interface's front to the application trash. Every operation that lists or
// changes the trash index runs as one action of the trash lock, so a listing, a commit's
// trash moves, a restore, a removal and the maintenance never interleave. An operation
// called from inside a running action passes that action's holder and runs at once.
//
// Drive records of entries that leave the trash are forgotten through the drive-record
// store, whose lock is taken while the trash lock is held (never the reverse). UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <vector>

#include "bridge/records.h"
#include "platform/process_runner.h"
#include "services/trash/drive_check.h"
#include "services/trash/trash_drive_store.h"
#include "services/trash/trash_index_lock.h"
#include "services/trash/trash_library.h"

namespace tovrin::app {

// The entry is no longer in the trash (its stored file is gone).
class TrashEntryGone : public std::runtime_error {
 public:
  TrashEntryGone() : std::runtime_error("the trash entry is gone") {}
};

// The drive the entry's photo came from is not connected.
class TrashDriveNotConnected : public std::runtime_error {
 public:
  TrashDriveNotConnected() : std::runtime_error("the drive of the trash entry is not connected") {}
};

// Whether an entry can be restored in place, and the name of the drive it came from
// (empty when there is nothing to tell).
struct RestoreDriveCheck {
  DriveCheck check = DriveCheck::ok;
  QString drive;

  bool operator==(const RestoreDriveCheck&) const = default;
};

using Holder = TrashIndexLock::Holder;

// Entries restored together in one call of the library (and photos trashed together by a
// commit): enough to share the disk flushes, few enough that the review follows closely.
inline constexpr std::size_t kTrashBatchSize = 64;

class TrashApi {
 public:
  // All references must outlive the front and its tasks.
  TrashApi(TrashLibrary& library, TrashDriveStore& drives, TrashIndexLock& lock = trashIndexLock(),
           platform::ProcessRunner& runner = platform::ProcessRunner::system());

  // Every manifest entry, in manifest order. Throws the library's errors.
  QCoro::Task<std::vector<bridge::TrashEntryDto>> list(const Holder* held = nullptr);

  // Removes the entries (and their stored files), then forgets their drive records; a
  // failure to forget is written to stderr and not raised. A failed removal is raised and
  // leaves the drive records as they were.
  QCoro::Task<> remove(QStringList entryIds, const Holder* held = nullptr);

  // Restores the entry in place. driveNotConnected: throws TrashDriveNotConnected and keeps
  // the drive record. Otherwise the record is forgotten (failure only written to stderr);
  // gone then throws TrashEntryGone. Other library errors are raised, nothing forgotten.
  QCoro::Task<> restore(QString entryId, const Holder* held = nullptr);

  // restore for each of `entryIds` as one batch of the library (the photos moved back, then
  // one manifest write), in one action of the lock: one result per id, in order, null when
  // the photo is back, else what restore raises for it (TrashEntryGone,
  // TrashDriveNotConnected, or KernelLibDeclaredError with the library's text); one entry's
  // failure leaves the others going. The drive records of the restored and gone entries are
  // forgotten in one go (failure only written to stderr). A failure of the whole batch is
  // raised, nothing forgotten.
  QCoro::Task<std::vector<std::exception_ptr>> restoreAll(QStringList entryIds, const Holder* held = nullptr);

  // Copies the entry's stored file into `folder` under its original name (next free name
  // when taken), verified; only then removes the entry. Answers the copy's path. A failed
  // copy is raised and the entry stays.
  QCoro::Task<QString> restoreToFolder(bridge::TrashEntryDto entry, QString folder, const Holder* held = nullptr);

  // The drive check of the entry's drive record, taking no lock; (ok, "") without a record.
  // Never throws: a failure is written to stderr and answers (ok, "").
  QCoro::Task<RestoreDriveCheck> checkRestoreDrive(bridge::TrashEntryDto entry);

  TrashIndexLock& lock() { return lock_; }
  TrashLibrary& library() { return library_; }

 private:
  QCoro::Task<> forgetDrives(QStringList entryIds);

  TrashLibrary& library_;
  TrashDriveStore& drives_;
  TrashIndexLock& lock_;
  platform::ProcessRunner& runner_;
};

}  // namespace tovrin::app
