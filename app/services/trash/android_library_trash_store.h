// The records of photos moved to the Android media library's own trash: what the trash screen
// needs to show and restore them. The commit's bookkeeping adds records; the undo and the
// trash screen remove them. No photo of this platform comes from an Android library, so the
// store stays empty here; it is kept so the shared code behaves the same everywhere.
//
// The records live in "android_library_trash.json" in the application-support folder, as
// compact UTF-8 JSON: {"version":1,"entries":[record, ...]} in store order. Every change is
// one action of the store's own lock (load, change, save); a save replaces the file through a
// temporary file and a rename, and a file that cannot be read is moved aside first.
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "services/trash/trash_index_lock.h"
#include "utils/records_file.h"

namespace tovrin::app {

struct AndroidTrashRecord {
  qint64 mediaStoreId = 0;        // the photo's id in the media store
  qint64 photoId = 0;             // its id in the index
  QString fileName;               // the name to show
  std::optional<QString> folder;  // the relative folder to show
  qint64 trashedAtUnix = 0;
  std::optional<qint64> expiresAtUnix;  // when the library's trash removes it
  std::optional<QString> thumbnailPath;
  std::optional<QString> volume;       // the storage volume it lies on
  std::optional<QString> volumeLabel;  // that volume's display label

  // True when the record names a volume and `mountedVolumes` is known and lacks it.
  bool isOffline(const std::optional<QSet<QString>>& mountedVolumes) const;

  bool operator==(const AndroidTrashRecord&) const = default;
};

// A save that failed: the previous file is intact (a temporary file may remain).
using AndroidLibraryTrashStoreError = RecordsFileError;

class AndroidLibraryTrashStore {
 public:
  // A store over the records file at `file`. Tests make their own; the application uses
  // `instance()`.
  explicit AndroidLibraryTrashStore(QString file);
  AndroidLibraryTrashStore(const AndroidLibraryTrashStore&) = delete;
  AndroidLibraryTrashStore& operator=(const AndroidLibraryTrashStore&) = delete;

  // The process's store in the application-support folder (AppSupportRoot, else the
  // platform's folder). Made at first use, never destroyed.
  static AndroidLibraryTrashStore& instance();

  const QString& file() const { return file_; }

  // The records in file order. A missing file is no records. A file that is no JSON object,
  // whose "entries" is neither an array nor absent/null, or one of whose elements is no
  // object with the keys' types (integers "mediaStoreId", "photoId", "trashedAtUnix"; text
  // "fileName"; "expiresAtUnix" an integer, the other keys texts, each null or missing)
  // counts as no records at all, with the line "android_library_trash.json unreadable,
  // treating as empty: <error>" on stderr. Never throws. Blocking file read; thread-safe.
  QList<AndroidTrashRecord> load() const;

  // Drops the stored records with the new records' media-store ids and appends the new ones
  // in order, then saves. An empty list leaves the file untouched. Throws
  // AndroidLibraryTrashStoreError when the file cannot be written. UI thread.
  QCoro::Task<> add(QList<AndroidTrashRecord> records);

  // Drops the records of `mediaStoreIds` and saves only when that dropped any. Throws
  // AndroidLibraryTrashStoreError when the file cannot be written. UI thread.
  QCoro::Task<> remove(QSet<qint64> mediaStoreIds);

 private:
  QString file_;
  TrashIndexLock lock_;
};

}  // namespace tovrin::app
