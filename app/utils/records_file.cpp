/*
 * Reads, builds and replaces small JSON records files. Loading goes from readRecordsFile to
 * entriesOfRecordsFile, saving from recordsFileBytes to replaceRecordsFile, and a step that cannot
 * read, parse or replace throws RecordsFileError, which the header's templates rely on. Nothing
 * here takes a lock, so callers must keep read, change and save rounds on one file from
 * overlapping.
 */
#include "utils/records_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "utils/move_aside.h"

namespace tovrin::app {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& reason) {
  throw RecordsFileError((what + QStringLiteral(" ") + path + QStringLiteral(": ") + reason).toStdString());
}

QString temporaryNameFor(const QString& path) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The microsecond stamp makes a clash between two saves unlikely; staying in the target's folder
  // keeps the later rename within one directory.
  return path + QStringLiteral(".%1.tmp").arg(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace

nlohmann::ordered_json entriesOfRecordsFile(const QByteArray& bytes) {
  using Json = nlohmann::ordered_json;
  // With exceptions off, bad input yields a discarded value, which is then reported as a
  // RecordsFileError, the one type readRecords catches.
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) throw RecordsFileError("no JSON text");
  if (!json.is_object()) throw RecordsFileError("no JSON object");
  const Json& entries = jsonField(json, "entries");
  if (entries.is_null()) return Json::array();
  if (!entries.is_array()) throw RecordsFileError("\"entries\" is no array");
  return entries;
}

const nlohmann::ordered_json& jsonField(const nlohmann::ordered_json& entry, const char* key) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const nlohmann::ordered_json absent;
  const auto found = entry.find(key);
  return found == entry.end() ? absent : *found;
}

QByteArray recordsFileBytes(nlohmann::ordered_json entries) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  // ordered_json keeps insertion order, so "version" is written ahead of "entries".
  document["version"] = 1;
  document["entries"] = std::move(entries);
  return QByteArray::fromStdString(document.dump());
}

std::optional<QByteArray> readRecordsFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) return std::nullopt;
  if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read"), path, file.errorString());
  QByteArray bytes = file.readAll();
  // readAll has no failure result of its own; error() tells a broken read from a file that is
  // merely short.
  if (file.error() != QFileDevice::NoError) fail(QStringLiteral("cannot read"), path, file.errorString());
  return bytes;
}

void replaceRecordsFile(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail(QStringLiteral("cannot create the folder of"), path, {});
  const QString temporary = temporaryNameFor(path);
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fail(QStringLiteral("cannot write"), temporary, file.errorString());
  // Flushed here so that an error in handing over buffered bytes shows while the old file is still
  // in place.
  if (file.write(bytes) != bytes.size() || !file.flush())
    fail(QStringLiteral("cannot write"), temporary, file.errorString());
  file.close();
  // QFile::rename refuses an existing target, whereas the POSIX rename replaces it in one step.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
    fail(QStringLiteral("cannot replace"), path, QString::fromLocal8Bit(std::strerror(errno)));
}

void keepUnreadableAside(const QString& path) {
  if (!moveAside(path)) fail(QStringLiteral("cannot move aside the unreadable"), path, {});
}

}  // namespace tovrin::app
