// The small JSON records files of the user interface (the drive records, the Android trash
// records): the object {"version": 1, "entries": [...]}, read whole, replaced whole through a
// temporary file and a rename, so a reader sees the old or the new file, never part of one.
// Blocking file I/O: call off the UI thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tovrin::app {

class RecordsFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The element "entries" of a records file's bytes: an array, or an empty one when it is
// missing or null. Throws RecordsFileError for bytes that are no JSON object or whose
// "entries" is something else. "version" is not read.
nlohmann::ordered_json entriesOfRecordsFile(const QByteArray& bytes);

// `key` of the JSON object `entry`; null when it is missing.
const nlohmann::ordered_json& jsonField(const nlohmann::ordered_json& entry, const char* key);

// The compact UTF-8 bytes of {"version": 1, "entries": entries}.
QByteArray recordsFileBytes(nlohmann::ordered_json entries);

// The file's bytes; nullopt when it does not exist. Throws RecordsFileError when it exists
// but cannot be read.
std::optional<QByteArray> readRecordsFile(const QString& path);

// Creates the file's folder with its parents, writes `bytes` to "<path>.<microseconds since
// the epoch>.tmp" beside it, flushes, and renames that over `path`. Throws RecordsFileError
// naming the step that failed; the previous file is then intact.
void replaceRecordsFile(const QString& path, const QByteArray& bytes);

// Moves a file that could not be read as records aside ("<path>.damaged", moveAside) so that
// the next save never destroys it. Throws RecordsFileError when it cannot be moved.
void keepUnreadableAside(const QString& path);

// The records of the file at `path`, read by `parse` (bytes -> Records; throws
// RecordsFileError for content it cannot read): no file gives no records; a file that cannot
// be read or parsed gives nullopt, after the line "<name> unreadable, treating as empty:
// <error>" on stderr. Never throws otherwise.
template <typename Records, typename Parse>
std::optional<Records> readRecords(const QString& path, const char* name, Parse parse) {
  try {
    const std::optional<QByteArray> bytes = readRecordsFile(path);
    if (!bytes) return Records{};
    return parse(*bytes);
  } catch (const RecordsFileError& error) {
    std::fprintf(stderr, "%s unreadable, treating as empty: %s\n", name, error.what());
    return std::nullopt;
  }
}

// The records to change and save again: readRecords, with a file that cannot be read moved
// aside first and counted as no records. Throws RecordsFileError when it cannot be moved.
template <typename Records, typename Parse>
Records recordsForChange(const QString& path, const char* name, Parse parse) {
  std::optional<Records> records = readRecords<Records>(path, name, parse);
  if (records) return std::move(*records);
  keepUnreadableAside(path);
  return {};
}

}  // namespace tovrin::app
