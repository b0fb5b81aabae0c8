/*
 * Formats each event into a line on the calling thread, then passes it to the log's own thread,
 * where it is written, held or dropped. Until init finishes, lines collect in memory; init then
 * sets the files, settles the install id, writes the session header and flushes what was held. The
 * flags and the pending list are touched only on the log's thread, which is why they need no lock.
 * Clearing deletes the files and begins again under a new install id, while the session id stays.
 */
#include "services/diagnostics/diagnostics_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <optional>
#include <stdexcept>

#include "services/about/build_info.h"
#include "services/diagnostics/error_fields.h"
#include "services/diagnostics/log_line.h"
#include "services/settings/preferences.h"
#include "services/system/app_support_root.h"
#include "utils/os_version.h"
#include "utils/random_hex_id.h"
#include "utils/utc_timestamp.h"

namespace tovrin::app {

namespace {

const QString kInstallIdKey = QStringLiteral("diagnostics.installId");
const QString kPathSaltKey = QStringLiteral("diagnostics.pathSalt");
constexpr int kInstallIdLength = 12;
constexpr int kPathSaltLength = 32;
constexpr int kSessionIdLength = 8;

// Reads the install id, making and storing it, and the path salt, when they are absent.
QCoro::Task<QString> readOrMakeIdentifiers() {
  // Both keys are handled in one batch. The id is read back from the store, so one stored by an
  // earlier run wins over a new one.
  return Preferences::batch([](PreferencesStore& store) {
    if (!store.contains(kInstallIdKey)) store.setValue(kInstallIdKey, randomHexId(kInstallIdLength));
    if (!store.contains(kPathSaltKey)) store.setValue(kPathSaltKey, randomHexId(kPathSaltLength));
    return store.value(kInstallIdKey).toString();
  });
}

// Replaces both values whether or not they exist, unlike readOrMakeIdentifiers, which keeps what
// it finds.
QCoro::Task<> storeIdentifiers(QString installId, QString pathSalt) {
  return Preferences::batch([installId, pathSalt](PreferencesStore& store) {
    store.setValue(kInstallIdKey, installId);
    store.setValue(kPathSaltKey, pathSalt);
  });
}

}  // namespace

DiagnosticsLog& DiagnosticsLog::instance() {
  // The object is deliberately left undeleted, so code that runs during static destruction can
  // still log.
  static DiagnosticsLog* const log = new DiagnosticsLog;
  return *log;
}

DiagnosticsLog::DiagnosticsLog() : sessionId_(randomHexId(kSessionIdLength)) {
  // The first use may happen on another thread. home_ was just made on this one, and Qt lets an
  // object be moved only from the thread it lives in, so the move belongs here.
  if (const QCoreApplication* application = QCoreApplication::instance()) home_.moveToThread(application->thread());
}

void DiagnosticsLog::event(const QString& name, const LogFields& fields, const QString& level) {
  record(level, name, fields);
}

void DiagnosticsLog::warn(const QString& name, const LogFields& fields) {
  record(QStringLiteral("warn"), name, fields);
}

void DiagnosticsLog::error(const QString& name, const std::exception& error, const LogFields& fields,
                           const QString& level, const std::optional<QString>& stack) {
  record(level, name, errorFields(error, stack, fields));
}

void DiagnosticsLog::record(const QString& level, const QString& name, const LogFields& fields) {
  // Formatting happens before any hand-over, so the timestamp is that of the call rather than of
  // the write, and `fields` need not outlive the call.
  const QByteArray line =
      formatLogLine([] { return utcTimestamp(utcNow()); }, LogLineHead{level, sessionId_, name}, fields);
  if (line.isEmpty()) return;
  if (QThread::currentThread() == home_.thread()) {
    accept(line);
  } else {
    // The state below belongs to the log's thread; the line waits there for its turn.
    QMetaObject::invokeMethod(
        &home_, [this, line] { accept(line); }, Qt::QueuedConnection);
  }
}

void DiagnosticsLog::accept(const QByteArray& line) {
  if (disabled_) return;
  if (ready_) {
    files_->append(line);
  } else if (pending_.size() < kMaxPendingLines) {
    pending_.append(line);
  }
}

QCoro::Task<> DiagnosticsLog::init() {
  // opening_ is needed besides the other two flags: init suspends while the preferences are read,
  // and a second call arriving then would find both of them still false.
  if (ready_ || disabled_ || opening_) co_return;
  opening_ = true;
  try {
    const QString folder = AppSupportRoot::platformFolder() + QStringLiteral("/logs");
    if (!QDir().mkpath(folder)) throw std::runtime_error("the log folder cannot be made");
    const QFileInfo current(folder + QStringLiteral("/tovrin.log"));
    // The size starts at the length of the file already there, so what earlier sessions wrote
    // counts towards rotation.
    files_.emplace(current.filePath(), folder + QStringLiteral("/tovrin.1.log"), current.exists() ? current.size() : 0);
    // The error is kept until the log is open. Logged at once, it would queue behind the held
    // lines, or be dropped if 200 were waiting.
    std::optional<PreferencesError> unwritable;
    try {
      QCoro::Task<QString> reading = readOrMakeIdentifiers();
      installId_ = co_await reading;
    } catch (const PreferencesError& error) {
      // Preferences that cannot be written still leave a log: this session gets an install
      // id of its own, and the log says why.
      installId_ = randomHexId(kInstallIdLength);
      unwritable = error;
    }
    // Set before the header is written, because accept would otherwise append the header to the
    // held lines. Nothing suspends from here to the flush, so the file gets the header, then a
    // preferences error, then the held lines, with no other line in between.
    ready_ = true;
    writeSessionHeader();
    if (unwritable) error(QStringLiteral("preferences_unwritable"), *unwritable);
    flushPending();
  } catch (const std::exception&) {
    // From here accept drops every line, so the held ones have no further use.
    disabled_ = true;
    pending_.clear();
  }
  opening_ = false;
}

void DiagnosticsLog::writeSessionHeader() {
  // Goes through event like any other line and reads installId_, which must therefore be set
  // before this is called.
  event(QStringLiteral("session_start"), {{QStringLiteral("version"), BuildInfo::version()},
                                          {QStringLiteral("build"), BuildInfo::buildNumber()},
                                          {QStringLiteral("commit"), BuildInfo::commit()},
                                          {QStringLiteral("os"), QStringLiteral("linux")},
                                          {QStringLiteral("osVersion"), osVersion()},
                                          {QStringLiteral("locale"), QLocale::system().name()},
                                          {QStringLiteral("installId"), installId_},
                                          {QStringLiteral("cores"), QThread::idealThreadCount()}});
}

void DiagnosticsLog::flushPending() {
  // Takes the list out first, leaving pending_ empty, and appends directly because the lines are
  // already formatted.
  const QList<QByteArray> lines = std::exchange(pending_, {});
  for (const QByteArray& line : lines) files_->append(line);
}

QCoro::Task<bool> DiagnosticsLog::clear() {
  // files_ is empty before init, in which case only the identifiers are renewed.
  if (files_) {
    for (const QString& path : {files_->currentPath(), files_->rotatedPath()}) {
      if (QFile::exists(path) && !QFile::remove(path)) co_return false;
    }
    // The next append starts a new file, so the deleted bytes must no longer count towards
    // rotation.
    files_->setRunningSize(0);
  }
  const QString installId = randomHexId(kInstallIdLength);
  try {
    QCoro::Task<> storing = storeIdentifiers(installId, randomHexId(kPathSaltLength));
    co_await storing;
  } catch (const std::exception&) {
    // The new install id is kept in memory only.
  }
  // Assigned before the header is written, so that the new "session_start" carries the new id.
  installId_ = installId;
  if (ready_) writeSessionHeader();
  co_return true;
}

QStringList DiagnosticsLog::logFiles() const {
  QStringList existing;
  if (!files_) return existing;
  // Rotated before current gives the lines in the order they were logged.
  for (const QString& path : {files_->rotatedPath(), files_->currentPath()}) {
    if (QFileInfo::exists(path)) existing.append(path);
  }
  return existing;
}

std::optional<QString> DiagnosticsLog::directory() const {
  if (!files_) return std::nullopt;
  return QFileInfo(files_->currentPath()).absolutePath();
}

qint64 DiagnosticsLog::currentSizeBytes() const {
  qint64 total = 0;
  for (const QString& path : logFiles()) total += QFileInfo(path).size();
  return total;
}

}  // namespace tovrin::app
