/*
 * Keeps a small JSON file that exists while a session runs, so that finding one at start reveals a
 * run that did not end cleanly. start reads and reports such a file first, then lets setPhase
 * replace it with this run's record. Later phase changes rewrite the file, and markCleanShutdown
 * removes it. The optional path and the started flag together decide whether anything is written;
 * the phase itself is remembered in either case.
 */
#include "services/diagnostics/session_breadcrumb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariantList>
#include <QVariantMap>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "services/diagnostics/diagnostics_log.h"
#include "services/system/app_support_root.h"
#include "utils/os_version.h"

namespace tovrin::app {

namespace {

using Json = nlohmann::ordered_json;

const QString kFileName = QStringLiteral("session.json");
const QString kDamagedSuffix = QStringLiteral(".damaged");

QString textOf(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// Converts recursively. JSON null ends in the default case as an invalid QVariant, which the log
// writes as null again. Nested objects become a QVariantMap and so lose their key order; only the
// top level of the record keeps it.
QVariant variantOf(const Json& json) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
      return QVariant::fromValue(json.get<qint64>());
    case Json::value_t::number_unsigned:
      return QVariant::fromValue(json.get<quint64>());
    case Json::value_t::number_float:
      return json.get<double>();
    case Json::value_t::string:
      return textOf(json.get<std::string>());
    case Json::value_t::array: {
      QVariantList items;
      for (const Json& item : json) items.append(variantOf(item));
      return items;
    }
    case Json::value_t::object: {
      QVariantMap map;
      for (const auto& item : json.items()) map.insert(textOf(item.key()), variantOf(item.value()));
      return map;
    }
    default:
      return {};
  }
}

// The file's JSON, or nullopt when it cannot be read or decoded (invalid UTF-8 included).
std::optional<Json> readJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // With exceptions off, a syntax error or an empty file yields a discarded value, which the next
  // line turns into nullopt.
  Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return std::nullopt;
  return json;
}

LogFields unreadableRecord() {
  return {{QStringLiteral("phase"), QStringLiteral("unknown")},
          {QStringLiteral("note"), QStringLiteral("breadcrumb unreadable")}};
}

}  // namespace

SessionBreadcrumb& SessionBreadcrumb::instance() {
  // Allocated and deliberately not deleted, so it can still be used while other static objects are
  // being destroyed at exit.
  static SessionBreadcrumb* const breadcrumb = new SessionBreadcrumb(DiagnosticsLog::instance());
  return *breadcrumb;
}

SessionBreadcrumb::SessionBreadcrumb(DiagnosticsLog& log) : log_(log), startedAt_(utcNow()) {}

QCoro::Task<> SessionBreadcrumb::start() {
  // The flag is set before any work, so a start that fails is not tried again either.
  if (std::exchange(startCalled_, true)) co_return;
  try {
    const QString folder = AppSupportRoot::platformFolder() + QStringLiteral("/logs");
    if (!QDir().mkpath(folder)) co_return;
    file_ = folder + QLatin1Char('/') + kFileName;
    // Must come before setPhase below, whose write replaces the file and with it the earlier run's
    // record.
    if (QFileInfo::exists(*file_)) readLeftOver(*file_);
    // Set before setPhase, which writes the file only when this is true.
    started_ = true;
    startedAt_ = utcNow();
    setPhase(SessionPhase::starting);
  } catch (const std::exception&) {
    started_ = false;
  }
}

void SessionBreadcrumb::readLeftOver(const QString& path) {
  const std::optional<Json> json = readJson(path);
  if (!json) {
    previous_ = unreadableRecord();
    // Keep what could not be read for a look later; the new record replaces the file.
    QFile::remove(path + kDamagedSuffix);
    // QFile::rename does not overwrite an existing file, so an older damaged copy has to be gone
    // by now.
    QFile::rename(path, path + kDamagedSuffix);
  } else if (json->is_object()) {
    LogFields record;
    for (const auto& item : json->items()) setField(record, textOf(item.key()), variantOf(item.value()));
    previous_ = std::move(record);
  }
  LogFields fields;
  for (const QString& key :
       {QStringLiteral("phase"), QStringLiteral("startedAt"), QStringLiteral("version"), QStringLiteral("lastEvent")}) {
    // The four keys are logged even when there is no record, with null for each value that is
    // absent.
    fields.append({key, previous_ ? fieldValue(*previous_, key) : QVariant()});
  }
  log_.warn(QStringLiteral("previous_session_unclean"), fields);
}

void SessionBreadcrumb::setPhase(SessionPhase phase, const std::optional<QString>& lastEvent) {
  // Stored even when the breadcrumb is not started, because markCleanShutdown logs it regardless.
  phase_ = phase;
  if (started_ && file_) writeRecord(lastEvent);
}

void SessionBreadcrumb::writeRecord(const std::optional<QString>& lastEvent) {
  Json record = Json::object();
  record["sessionId"] = utf8(log_.sessionId());
  record["installId"] = utf8(log_.installId());
  record["phase"] = utf8(sessionPhaseName(phase_));
  record["startedAt"] = utf8(utcTimestamp(startedAt_));
  record["updatedAt"] = utf8(utcTimestamp(utcNow()));
  record["os"] = "linux";
  record["osVersion"] = utf8(osVersion());
  if (lastEvent) record["lastEvent"] = utf8(*lastEvent);
  const std::string text = record.dump(-1, ' ', false, Json::error_handler_t::replace);

  QSaveFile file(*file_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(text.data(), static_cast<qint64>(text.size()));
  // Only the commit puts the new text in place. If the write before it failed, the commit fails
  // too and the earlier file stays as it was.
  file.commit();
}

void SessionBreadcrumb::markCleanShutdown() {
  // The cast drops fractions: 59.9 seconds are logged as 59.
  const auto uptime = std::chrono::duration_cast<std::chrono::seconds>(utcNow() - startedAt_);
  log_.event(QStringLiteral("session_end"), {{QStringLiteral("uptimeSeconds"), qint64(uptime.count())},
                                             {QStringLiteral("phase"), sessionPhaseName(phase_)}});
  // Done after the log call, so a crash before this point still leaves the file for the next start
  // to find.
  if (file_) QFile::remove(*file_);
}

}  // namespace tovrin::app
