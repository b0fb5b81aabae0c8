/*
 * Keeps one record per trash entry (entry id, root and an optional identity) in a JSON file. Both
 * changes follow the same path: inside lock_.run, a worker reads the whole file into a list, edits
 * the list and writes all of it back through a temporary file and a rename. load only reads,
 * without the lock, and relies on that rename to find either the old or the new file whole. An
 * unreadable file counts as empty for load and remove, while add moves it aside before writing a
 * new one.
 */
#include "services/trash_drive_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "services/app_support_root.h"
#include "utils/move_aside.h"
#include "utils/worker_task.h"

namespace tovrin::app {

namespace {

using Json = nlohmann::ordered_json;

const QString kFileName = QStringLiteral("trash_drives.json");

// Internal signal that the file exists but yields no records. read catches it and turns it into
// nullopt, so it does not leave this file, unlike the TrashDriveStoreError that fail throws.
class UnreadableFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Call it only after is_string(): on any other type get throws the JSON library's own exception,
// which read does not catch.
QString textOf(const Json& json) { return QString::fromStdString(json.get<std::string>()); }

// A missing key gives a shared null, so absent and explicit null look the same to callers. The
// static keeps the returned reference valid after the call.
const Json& field(const Json& entry, const char* key) {
  static const Json absent;
  const auto found = entry.find(key);
  return found == entry.end() ? absent : *found;
}

// Strict on purpose of the two required texts: one bad entry makes the whole file unreadable
// instead of being skipped. A missing or null "identity" becomes nullopt.
TrashDriveRecord recordOf(const Json& entry) {
  if (!entry.is_object()) throw UnreadableFile("an entry is no object");
  const Json& entryId = field(entry, "entryId");
  const Json& root = field(entry, "root");
  const Json& identity = field(entry, "identity");
  if (!entryId.is_string()) throw UnreadableFile("an entry has no text \"entryId\"");
  if (!root.is_string()) throw UnreadableFile("an entry has no text \"root\"");
  if (!identity.is_string() && !identity.is_null()) throw UnreadableFile("an entry's \"identity\" is no text");
  return {textOf(entryId), textOf(root), identity.is_string() ? std::optional<QString>(textOf(identity)) : std::nullopt};
}

// Puts `record` under its entry id: in place when the id has a record, else at the end.
void put(QList<TrashDriveRecord>& records, QHash<QString, qsizetype>& places, TrashDriveRecord record) {
  // `places` maps each id to its index in `records`, and the two must stay in step. With ids a and
  // b at 0 and 1, putting b again overwrites index 1, while c is appended at 2.
  const auto place = places.constFind(record.entryId);
  if (place != places.constEnd()) {
    records[*place] = std::move(record);
    return;
  }
  // Must come before the append: size() is still the new record's index, and the record has not
  // been moved from yet.
  places.insert(record.entryId, records.size());
  records.append(std::move(record));
}

// Rebuilds the index for a list that parse returned without it. Ids there are already unique,
// because parse goes through put.
QHash<QString, qsizetype> placesOf(const QList<TrashDriveRecord>& records) {
  QHash<QString, qsizetype> places;
  places.reserve(records.size());
  for (qsizetype i = 0; i < records.size(); ++i) places.insert(records[i].entryId, i);
  return places;
}

// The records of an existing file; throws UnreadableFile.
QList<TrashDriveRecord> parse(const QByteArray& bytes) {
  // With exceptions off, malformed text comes back as a discarded value, which is turned into
  // UnreadableFile below.
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw UnreadableFile("no JSON text");
  if (!json.is_object()) throw UnreadableFile("no JSON object");
  const Json& entries = field(json, "entries");
  // An object without "entries" is a valid, empty store, not an unreadable one.
  if (entries.is_null()) return {};
  if (!entries.is_array()) throw UnreadableFile("\"entries\" is no array");
  QList<TrashDriveRecord> records;
  QHash<QString, qsizetype> places;
  for (const Json& entry : entries) put(records, places, recordOf(entry));
  return records;
}

// The file's records; nullopt when the file exists but cannot be read as records (then the
// console line is written).
std::optional<QList<TrashDriveRecord>> read(const QString& path) {
  QFile file(path);
  // A missing file is an empty list, not nullopt; recordsForChange moves a file aside only on
  // nullopt.
  if (!file.exists()) return QList<TrashDriveRecord>{};
  try {
    if (!file.open(QIODevice::ReadOnly)) throw UnreadableFile(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so a partial read has to be caught here before its bytes
    // are parsed.
    if (file.error() != QFileDevice::NoError) throw UnreadableFile(file.errorString().toStdString());
    return parse(bytes);
  } catch (const UnreadableFile& error) {
    std::fprintf(stderr, "trash_drives.json unreadable, treating as empty: %s\n", error.what());
    return std::nullopt;
  }
}

// One record gives {"version":1,"entries":[{"entryId":"a","root":"/r","identity":null}]}. Keys
// keep this order because Json is the ordered variant.
QByteArray jsonOf(const QList<TrashDriveRecord>& records) {
  Json entries = Json::array();
  for (const TrashDriveRecord& record : records) {
    Json entry = Json::object();
    entry["entryId"] = record.entryId.toStdString();
    entry["root"] = record.root.toStdString();
    entry["identity"] = record.identity ? Json(record.identity->toStdString()) : Json(nullptr);
    entries.push_back(std::move(entry));
  }
  Json document = Json::object();
  document["version"] = 1;
  document["entries"] = std::move(entries);
  return QByteArray::fromStdString(document.dump());
}

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
  throw TrashDriveStoreError((what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason).toStdString());
}

// Writes the records to "<path>.<µs>.tmp" and renames that over `path`.
void save(const QString& path, const QList<TrashDriveRecord>& records) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail(QStringLiteral("cannot create the folder of"), path, {});
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The temporary file sits beside the target, so the rename stays within one folder and replaces
  // the old file in a single step.
  const QString temporary =
      path + QStringLiteral(".%1.tmp").arg(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) fail(QStringLiteral("cannot write"), temporary, file.errorString());
  const QByteArray bytes = jsonOf(records);
  // The flush brings out errors of buffered writes now, while the old file is still in place; a
  // full disk therefore ends in fail and not in a truncated store.
  if (file.write(bytes) != bytes.size() || !file.flush()) fail(QStringLiteral("cannot write"), temporary, file.errorString());
  file.close();
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
    fail(QStringLiteral("cannot replace"), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The records for a change: an unreadable file is moved aside first, so the save that
// follows never destroys what it could not read.
QList<TrashDriveRecord> recordsForChange(const QString& path) {
  std::optional<QList<TrashDriveRecord>> records = read(path);
  if (records) return *records;
  if (!moveAside(path)) fail(QStringLiteral("cannot move aside the unreadable"), path, {});
  return {};
}

}  // namespace

TrashDriveStore::TrashDriveStore(QString file) : file_(std::move(file)) {}

TrashDriveStore& TrashDriveStore::instance() {
  // Allocated once and never deleted, so no static destructor can pull the store away from work
  // still running at exit.
  static TrashDriveStore* const store =
      new TrashDriveStore(QDir(AppSupportRoot::path().value_or(AppSupportRoot::platformFolder())).filePath(kFileName));
  return *store;
}

QList<TrashDriveRecord> TrashDriveStore::load() const { return read(file_).value_or(QList<TrashDriveRecord>{}); }

QCoro::Task<> TrashDriveStore::add(QList<TrashDriveRecord> records) {
  // Returns before taking the lock, so an empty batch neither creates the file nor moves an
  // unreadable one aside.
  if (records.isEmpty()) co_return;
  QCoro::Task<> adding = lock_.run([this, records = std::move(records)](const TrashIndexLock::Holder&) {
    // The path and records are copied into the worker's function, which therefore does not touch
    // this object from the other thread.
    return onWorker([path = file_, records] {
      QList<TrashDriveRecord> stored = recordsForChange(path);
      QHash<QString, qsizetype> places = placesOf(stored);
      for (const TrashDriveRecord& record : records) put(stored, places, record);
      save(path, stored);
    });
  });
  co_await adding;
}

QCoro::Task<> TrashDriveStore::remove(QStringList entryIds) {
  QCoro::Task<> removing = lock_.run([this, entryIds = std::move(entryIds)](const TrashIndexLock::Holder&) {
    return onWorker([path = file_, entryIds] {
      // An unreadable file reads as empty here, so nothing matches, the sizes agree and the file
      // is left as it is.
      QList<TrashDriveRecord> stored = read(path).value_or(QList<TrashDriveRecord>{});
      const QSet<QString> dropped(entryIds.begin(), entryIds.end());
      const qsizetype before = stored.size();
      stored.removeIf([&](const TrashDriveRecord& record) { return dropped.contains(record.entryId); });
      // Unknown ids cause no write, and a missing file is not created.
      if (stored.size() != before) save(path, stored);
    });
  });
  co_await removing;
}

}  // namespace tovrin::app
