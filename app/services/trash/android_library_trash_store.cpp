/*
 * Keeps the records of trashed items as JSON entries in one file. Reading goes through parse and
 * recordOf; a change takes lock_ and then, on a worker, reads the whole list, edits it and writes
 * it back with save. The lock has to span both the read and the write, or two overlapping changes
 * could lose each other's records. load() reads on the calling thread and does not take the lock.
 */
#include "services/trash/android_library_trash_store.h"

#include <QDir>
#include <string>
#include <utility>

#include "services/system/app_support_root.h"
#include "utils/records_file.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

using Json = nlohmann::ordered_json;

const QString kFileName = QStringLiteral("android_library_trash.json");

[[noreturn]] void badKey(const char* key) {
  throw RecordsFileError(std::string("an entry's \"") + key + "\" is missing or of the wrong type");
}

qint64 requiredInteger(const Json& entry, const char* key) {
  const Json& value = jsonField(entry, key);
  // Only JSON integers pass: 12 is accepted, while 12.0 and "12" are errors.
  if (!value.is_number_integer()) badKey(key);
  return value.get<qint64>();
}

QString requiredText(const Json& entry, const char* key) {
  const Json& value = jsonField(entry, key);
  if (!value.is_string()) badKey(key);
  return QString::fromStdString(value.get<std::string>());
}

std::optional<qint64> optionalInteger(const Json& entry, const char* key) {
  const Json& value = jsonField(entry, key);
  // Null is the stored form of "no value"; a value of another type is still an error and is not
  // read as absent.
  if (value.is_null()) return std::nullopt;
  if (!value.is_number_integer()) badKey(key);
  return value.get<qint64>();
}

std::optional<QString> optionalText(const Json& entry, const char* key) {
  const Json& value = jsonField(entry, key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) badKey(key);
  return QString::fromStdString(value.get<std::string>());
}

AndroidTrashRecord recordOf(const Json& entry) {
  if (!entry.is_object()) throw RecordsFileError("an entry is no object");
  // The values are matched to the record's fields by position. Swapping two of the same type, such
  // as the first two integers, would still compile and mix up the data.
  return {requiredInteger(entry, "mediaStoreId"),  requiredInteger(entry, "photoId"),
          requiredText(entry, "fileName"),         optionalText(entry, "folder"),
          requiredInteger(entry, "trashedAtUnix"), optionalInteger(entry, "expiresAtUnix"),
          optionalText(entry, "thumbnailPath"),    optionalText(entry, "volume"),
          optionalText(entry, "volumeLabel")};
}

QList<AndroidTrashRecord> parse(const QByteArray& bytes) {
  QList<AndroidTrashRecord> records;
  // One bad entry fails the whole file: the exception leaves the loop and no partial list is
  // returned.
  for (const Json& entry : entriesOfRecordsFile(bytes)) records.append(recordOf(entry));
  return records;
}

constexpr char kConsoleName[] = "android_library_trash.json";

Json textOrNull(const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(nullptr); }

Json jsonOf(const AndroidTrashRecord& record) {
  // The keys must stay the same as those recordOf reads. An ordered object keeps them in the order
  // of insertion, and absent values are written as null, not left out.
  Json entry = Json::object();
  entry["mediaStoreId"] = record.mediaStoreId;
  entry["photoId"] = record.photoId;
  entry["fileName"] = record.fileName.toStdString();
  entry["folder"] = textOrNull(record.folder);
  entry["trashedAtUnix"] = record.trashedAtUnix;
  entry["expiresAtUnix"] = record.expiresAtUnix ? Json(*record.expiresAtUnix) : Json(nullptr);
  entry["thumbnailPath"] = textOrNull(record.thumbnailPath);
  entry["volume"] = textOrNull(record.volume);
  entry["volumeLabel"] = textOrNull(record.volumeLabel);
  return entry;
}

void save(const QString& path, const QList<AndroidTrashRecord>& records) {
  Json entries = Json::array();
  for (const AndroidTrashRecord& record : records) entries.push_back(jsonOf(record));
  replaceRecordsFile(path, recordsFileBytes(std::move(entries)));
}

}  // namespace

bool AndroidTrashRecord::isOffline(const std::optional<QSet<QString>>& mountedVolumes) const {
  // A record without a volume, or an unknown set of mounted volumes, never counts as offline. An
  // empty set is different: it makes each record that names a volume offline.
  if (!volume || !mountedVolumes) return false;
  return !mountedVolumes->contains(*volume);
}

AndroidLibraryTrashStore::AndroidLibraryTrashStore(QString file) : file_(std::move(file)) {}

AndroidLibraryTrashStore& AndroidLibraryTrashStore::instance() {
  // The path is settled on the first call and later changes of the support root are not picked up.
  // The store is never deleted, so it stays usable while the process shuts down.
  static AndroidLibraryTrashStore* const store = new AndroidLibraryTrashStore(
      QDir(AppSupportRoot::path().value_or(AppSupportRoot::platformFolder())).filePath(kFileName));
  return *store;
}

QList<AndroidTrashRecord> AndroidLibraryTrashStore::load() const {
  // When readRecords yields nothing, the caller gets an empty list and cannot tell the two apart.
  return readRecords<QList<AndroidTrashRecord>>(file_, kConsoleName, parse).value_or(QList<AndroidTrashRecord>{});
}

QCoro::Task<> AndroidLibraryTrashStore::add(QList<AndroidTrashRecord> records) {
  if (records.isEmpty()) co_return;
  QCoro::Task<> adding = lock_.run([this, records = std::move(records)](const TrashIndexLock::Holder&) {
    // The path and the records are copied into the worker's function, so the worker thread does
    // not touch the store itself.
    return onWorker([path = file_, records] {
      QSet<qint64> replaced;
      for (const AndroidTrashRecord& record : records) replaced.insert(record.mediaStoreId);
      QList<AndroidTrashRecord> stored = recordsForChange<QList<AndroidTrashRecord>>(path, kConsoleName, parse);
      // Old records of the same id go first, so adding replaces them and puts the new ones at the
      // end: ids 1, 2, 3 with 2 added again become 1, 3, 2.
      stored.removeIf([&](const AndroidTrashRecord& record) { return replaced.contains(record.mediaStoreId); });
      stored.append(records);
      save(path, stored);
    });
  });
  co_await adding;
}

QCoro::Task<> AndroidLibraryTrashStore::remove(QSet<qint64> mediaStoreIds) {
  if (mediaStoreIds.isEmpty()) co_return;
  QCoro::Task<> removing = lock_.run([this, mediaStoreIds = std::move(mediaStoreIds)](const TrashIndexLock::Holder&) {
    return onWorker([path = file_, mediaStoreIds] {
      QList<AndroidTrashRecord> stored =
          readRecords<QList<AndroidTrashRecord>>(path, kConsoleName, parse).value_or(QList<AndroidTrashRecord>{});
      const qsizetype before = stored.size();
      stored.removeIf([&](const AndroidTrashRecord& record) { return mediaStoreIds.contains(record.mediaStoreId); });
      // Ids that are not stored cause no write. This also means that a file from which readRecords
      // got nothing is not overwritten with an empty list here.
      if (stored.size() != before) save(path, stored);
    });
  });
  co_await removing;
}

}  // namespace tovrin::app
