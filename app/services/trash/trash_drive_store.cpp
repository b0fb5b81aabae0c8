/*
 * Reads and writes the drive records as JSON, and changes the stored file by loading it, editing
 * the list and saving it. Reading goes from bytes through one strict check per entry into a list
 * with unique entry ids. A change waits for the store's lock and then does its blocking file work
 * on a worker, which gets copies of the path and the arguments, while a plain load takes no lock.
 */
#include "services/trash/trash_drive_store.h"

#include "services/trash/trash_drive_records.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QtGlobal>
#include <string>
#include <utility>

#include "services/system/app_support_root.h"
#include "utils/records_file.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

using Json = nlohmann::ordered_json;

const QString kFileName = QStringLiteral("trash_drives.json");

// The value must already be known to be a string, since get throws the JSON library's own error
// for another type.
QString textOf(const Json& json) { return QString::fromStdString(json.get<std::string>()); }

// One malformed entry rejects the whole file, because the throw passes through parse uncaught. An
// identity of null ends as no identity.
TrashDriveRecord recordOf(const Json& entry) {
  if (!entry.is_object()) throw RecordsFileError("an entry is no object");
  const Json& entryId = jsonField(entry, "entryId");
  const Json& root = jsonField(entry, "root");
  const Json& identity = jsonField(entry, "identity");
  if (!entryId.is_string()) throw RecordsFileError("an entry has no text \"entryId\"");
  if (!root.is_string()) throw RecordsFileError("an entry has no text \"root\"");
  if (!identity.is_string() && !identity.is_null()) throw RecordsFileError("an entry's \"identity\" is no text");
  return {textOf(entryId), textOf(root),
          identity.is_string() ? std::optional<QString>(textOf(identity)) : std::nullopt};
}

// Puts `record` under its entry id: in place when the id has a record, else at the end.
void put(QList<TrashDriveRecord>& records, QHash<QString, qsizetype>& places, TrashDriveRecord record) {
  // For ids A, B, A the third record overwrites index 0, so the list stays A, B.
  const auto place = places.constFind(record.entryId);
  if (place != places.constEnd()) {
    records[*place] = std::move(record);
    return;
  }
  // The size before the append is the new record's index, and the id must be read before the
  // record is moved away.
  places.insert(record.entryId, records.size());
  records.append(std::move(record));
}

// The indexes hold only while records are replaced or appended; removing one would shift those
// after it.
QHash<QString, qsizetype> placesOf(const QList<TrashDriveRecord>& records) {
  QHash<QString, qsizetype> places;
  places.reserve(records.size());
  for (qsizetype i = 0; i < records.size(); ++i) places.insert(records[i].entryId, i);
  return places;
}

// The records of an existing file; throws RecordsFileError.
QList<TrashDriveRecord> parse(const QByteArray& bytes) {
  QList<TrashDriveRecord> records;
  QHash<QString, qsizetype> places;
  for (const Json& entry : entriesOfRecordsFile(bytes)) put(records, places, recordOf(entry));
  return records;
}

constexpr char kConsoleName[] = "trash_drives.json";

QByteArray jsonOf(const QList<TrashDriveRecord>& records) {
  Json entries = Json::array();
  for (const TrashDriveRecord& record : records) {
    Json entry = Json::object();
    // The ordered JSON type keeps insertion order, so these assignments fix the order of the keys
    // in the file.
    entry["entryId"] = record.entryId.toStdString();
    entry["root"] = record.root.toStdString();
    entry["identity"] = record.identity ? Json(record.identity->toStdString()) : Json(nullptr);
    entries.push_back(std::move(entry));
  }
  return recordsFileBytes(std::move(entries));
}

}  // namespace

QList<TrashDriveRecord> parseTrashDriveRecords(const QByteArray& bytes) { return parse(bytes); }

QByteArray trashDriveRecordsBytes(const QList<TrashDriveRecord>& records) { return jsonOf(records); }

TrashDriveStore::TrashDriveStore(QString file) : file_(std::move(file)) {}

TrashDriveStore& TrashDriveStore::instance() {
  // The folder is looked up once, on the first call; a later change of the root does not move this
  // store.
  static TrashDriveStore* const store =
      new TrashDriveStore(QDir(AppSupportRoot::path().value_or(AppSupportRoot::platformFolder())).filePath(kFileName));
  return *store;
}

QList<TrashDriveRecord> TrashDriveStore::load() const {
  return readRecords<QList<TrashDriveRecord>>(file_, kConsoleName, parse).value_or(QList<TrashDriveRecord>{});
}

QCoro::Task<> TrashDriveStore::add(QList<TrashDriveRecord> records) {
  // Returns before queueing, so an empty list never waits for the lock.
  if (records.isEmpty()) co_return;
  QCoro::Task<> adding = lock_.run([this, records = std::move(records)](const TrashIndexLock::Holder&) {
    return onWorker([path = file_, records] {
      // Loaded inside the action, so it includes what earlier queued changes saved; a list read
      // before the wait could undo them.
      QList<TrashDriveRecord> stored = recordsForChange<QList<TrashDriveRecord>>(path, kConsoleName, parse);
      QHash<QString, qsizetype> places = placesOf(stored);
      for (const TrashDriveRecord& record : records) put(stored, places, record);
      replaceRecordsFile(path, jsonOf(stored));
    });
  });
  co_await adding;
}

QCoro::Task<> TrashDriveStore::remove(QStringList entryIds) {
  QCoro::Task<> removing = lock_.run([this, entryIds = std::move(entryIds)](const TrashIndexLock::Holder&) {
    return onWorker([path = file_, entryIds] {
      QList<TrashDriveRecord> stored =
          readRecords<QList<TrashDriveRecord>>(path, kConsoleName, parse).value_or(QList<TrashDriveRecord>{});
      const QSet<QString> dropped(entryIds.begin(), entryIds.end());
      const qsizetype before = stored.size();
      stored.removeIf([&](const TrashDriveRecord& record) { return dropped.contains(record.entryId); });
      // Removal only shrinks the list, so an equal size means nothing was dropped. An unreadable
      // file gives an empty list here and is therefore not rewritten.
      if (stored.size() != before) replaceRecordsFile(path, jsonOf(stored));
    });
  });
  co_await removing;
}

}  // namespace tovrin::app
