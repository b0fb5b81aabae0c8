// The vocabulary the trash front and the commit share: where a committed photo went, the
// record of one committed photo, the library copies kept in the application trash for now,
// and the photos the user agreed to delete permanently.
#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

#include "bridge/records.h"
#include "services/photos/original_file_name.h"

namespace tovrin::app {

enum class DeleteKind {
  appleLibrary,    // deleted through the Photos library (in its Recently Deleted album)
  androidLibrary,  // moved to the Android library's trash
  tovrinTrash,     // moved into the application trash
  systemTrash,     // moved into the system Trash of the photo's volume
  permanent,       // deleted without any trash
};

// One committed photo. The commit builds it; the undo and the commit's finalisation change
// its flags.
struct CommittedDelete {
  QString entryId;  // trash entry; empty for a permanent delete
  bridge::PhotoDto photo;
  DeleteKind kind = DeleteKind::tovrinTrash;
  bool finalized = false;  // the trash copy is gone or must not be touched any more
  bool restored = false;   // undone
};

// The photo ids the user agreed to delete permanently rather than copy into the trash.
using PermanentDeleteConsent = QSet<qint64>;

// The process-wide set of trash entry ids whose library copies stay in the application
// trash until their commit is finalised; the trash sweep spares them. Only in memory, so
// empty at every start. UI thread.
QSet<QString>& heldLibraryCopyIds();

// How a photo at `path` leaves by its origin: a Photos-library copy through the library,
// an Android-library copy into that library's trash, anything else into the application
// trash. `systemTrash` and `permanent` never come from a path. Thread-safe.
DeleteKind deleteKindFor(const QString& path);

// The name a row shows for a committed or trashed photo: a plain file's own name; for a
// library photo, `fallback` when the name lookup only found the cache copy's own file name
// (the last component of `path`, which means nothing to the user), else the library's name.
// Thread-safe.
QString shownFileName(const OriginalFileName& name, const QString& path, const QString& fallback);

}  // namespace tovrin::app
