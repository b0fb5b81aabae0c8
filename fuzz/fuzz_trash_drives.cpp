// Feeds arbitrary bytes to the reader of trash_drives.json, the drive records. A file it
// cannot read may only be refused with RecordsFileError (anything else thrown escapes and
// is a finding); what it reads must save to a file that reads back to the same records.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "services/trash/trash_drive_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin::app;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QList<TrashDriveRecord> records;
  try {
    records = parseTrashDriveRecords(bytes);
  } catch (const RecordsFileError&) {
    return 0;
  }
  if (parseTrashDriveRecords(trashDriveRecordsBytes(records)) != records) __builtin_trap();
  return 0;
}
