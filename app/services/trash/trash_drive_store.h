// The drive records: for each application-trash entry whose photo came from another drive
// (an external or network volume), the mount point it came from and that volume's identity,
// so a later restore can tell whether the same drive is connected again.
//
// The records live in "trash_drives.json" in the application-support folder, as compact
// UTF-8 JSON: {"version":1,"entries":[{"entryId":..,"root":..,"identity":..|null},..]}.
// Every change is one action of the store's own lock (load, change, save), so two changes
// never interleave; a save writes "<file>.<microseconds>.tmp" and renames it over the file,
// so a reader sees the old or the new file whole. A file that cannot be read counts as no
// records, and is moved aside ("<file>.damaged") before the next save replaces it.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "services/trash/trash_index_lock.h"
#include "utils/records_file.h"

namespace tovrin::app {

struct TrashDriveRecord {
  QString entryId;                  // the application-trash entry
  QString root;                     // mount point of the volume the photo was on
  std::optional<QString> identity;  // "uuid:" + the volume's UUID; none when it was unknown

  bool operator==(const TrashDriveRecord&) const = default;
};

// A save that failed: the previous file is intact (a temporary file may remain).
using TrashDriveStoreError = RecordsFileError;

class TrashDriveStore {
 public:
  // A store over the records file at `file`. Tests make their own; the application uses
  // `instance()`.
  explicit TrashDriveStore(QString file);
  TrashDriveStore(const TrashDriveStore&) = delete;
  TrashDriveStore& operator=(const TrashDriveStore&) = delete;

  // The process's store: "trash_drives.json" in the application-support folder
  // (AppSupportRoot, else the platform's folder). Made at first use, never destroyed.
  static TrashDriveStore& instance();

  const QString& file() const { return file_; }

  // The records in file order, one per entry id: a repeated id keeps its first place and
  // takes the later values. A missing file is no records; a file that is no JSON object,
  // whose "entries" is neither an array nor absent/null, or that holds one element that is
  // not an object with a text "entryId" and "root" and a text, null or missing "identity",
  // counts as no records at all, with the line "trash_drives.json unreadable, treating as
  // empty: <error>" on stderr. Never throws. Blocking file read; thread-safe.
  QList<TrashDriveRecord> load() const;

  // Puts each record under its entry id (in place when the id has a record) and saves the
  // file. An empty list leaves the file untouched. The file work runs on a worker; throws
  // TrashDriveStoreError when the file cannot be written. UI thread.
  QCoro::Task<> add(QList<TrashDriveRecord> records);

  // Drops the records of `entryIds` and saves the file when that dropped any; otherwise the
  // file is untouched. Throws TrashDriveStoreError when the file cannot be written. UI
  // thread.
  QCoro::Task<> remove(QStringList entryIds);

  // The lock every change runs under; the trash lock may be held while it is taken.
  TrashIndexLock& lock() { return lock_; }

 private:
  QString file_;
  TrashIndexLock lock_;
};

}  // namespace tovrin::app
