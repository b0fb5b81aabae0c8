// The bytes of the drive records file, trash_drives.json (trash_drive_store.h): reading them
// into records and writing records as them, without the file. Thread-safe.
#pragma once

#include <QByteArray>
#include <QList>

#include "services/trash/trash_drive_store.h"

namespace tovrin::app {

// The records in a drive records file's `bytes`, as `TrashDriveStore::load` reads them;
// throws RecordsFileError for bytes it counts as no records.
QList<TrashDriveRecord> parseTrashDriveRecords(const QByteArray& bytes);

// The bytes a save writes for `records`.
QByteArray trashDriveRecordsBytes(const QList<TrashDriveRecord>& records);

}  // namespace tovrin::app
