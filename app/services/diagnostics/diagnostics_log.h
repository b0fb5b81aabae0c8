// The diagnostics log: the user interface's record of what happened, one JSON object per line
// (log_line.h) in "tovrin.log" in the folder "logs" of the application-support folder, with
// one older generation kept as "tovrin.1.log" (rotating_log_file.h).
//
// Every service and screen logs through `DiagnosticsLog::instance()`:
//
//   DiagnosticsLog::instance().event("scan_start", {{"roots", 2}});
//   DiagnosticsLog::instance().error("trash_purge", error, {}, "warn");
//
// Lines logged before `init` are held in memory, at most kMaxPendingLines of them (later ones
// are dropped), and written after the "session_start" header that `init` writes. When `init`
// fails, the log is disabled for the rest of the process: nothing is written or held.
//
// Logging never raises and never reports a failure: a line that cannot be written is lost.
//
// Threads: the log belongs to the application's thread (the UI thread; without a
// QCoreApplication, the thread that made it), and every member is called there, except that
// `event`, `warn` and `error` may be called from any thread: such a line is formatted at once
// and handed to the log's thread, which writes it when its event loop comes round.
#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

#include "services/diagnostics/log_fields.h"
#include "services/diagnostics/rotating_log_file.h"

namespace tovrin::app {

class DiagnosticsLog {
 public:
  static constexpr qsizetype kMaxPendingLines = 200;
  // The install id until `init` has read or made it.
  static inline const QString kUninitializedInstallId = QStringLiteral("uninitialized");

  // The process-wide log, made on first use (on the UI thread), never destroyed.
  static DiagnosticsLog& instance();

  // A log that is not open yet, with a session id of its own. The application uses
  // `instance()`; tests make their own, one per case.
  DiagnosticsLog();
  DiagnosticsLog(const DiagnosticsLog&) = delete;
  DiagnosticsLog& operator=(const DiagnosticsLog&) = delete;

  // Logs the event `name` at `level` with `fields` (cleaned; left out of the line when empty).
  void event(const QString& name, const LogFields& fields = {}, const QString& level = QStringLiteral("info"));
  // The same at level "warn".
  void warn(const QString& name, const LogFields& fields = {});
  // "errorType" (demangled dynamic type), "error" (what()), "stack" (only with a stack), then fields.
  void error(const QString& name, const std::exception& error, const LogFields& fields = {},
             const QString& level = QStringLiteral("error"), const std::optional<QString>& stack = std::nullopt);

  // Opens the log, once per log: makes the folder "logs" in the application-support folder,
  // starts the running size at the current file's length in bytes, reads the install id from
  // the preference "diagnostics.installId" (made and stored when absent, as is
  // "diagnostics.pathSalt"), writes "session_start" and then the held lines in their order.
  // Preferences that cannot be written give this session an install id of its own and the
  // error "preferences_unwritable" after "session_start". A later call, or one while the
  // first is still running, does nothing. Any other failure disables the log and drops the
  // held lines. Never throws.
  QCoro::Task<> init();

  // Deletes both log files, sets the running size to 0, makes and stores a new install id and
  // path salt (keeping the new install id even when storing fails), and, when the log is open,
  // writes a new "session_start" (new install id, same session id). A failing deletion ends
  // it there and answers false; otherwise true (also before `init`, with no files to delete).
  // Never throws.
  QCoro::Task<bool> clear();

  // The log files that exist: the rotated file first, then the current one; empty before
  // `init` set them, or when testing them fails.
  QStringList logFiles() const;
  // The folder of the log files; nullopt until `init` set them.
  std::optional<QString> directory() const;
  // The lengths in bytes of the current and the rotated file added up (a missing one counts 0).
  qint64 currentSizeBytes() const;

  // "uninitialized" until `init`; 12 lower-case hexadecimal digits afterwards.
  const QString& installId() const { return installId_; }
  // 8 lower-case hexadecimal digits, made with the log and never changed.
  const QString& sessionId() const { return sessionId_; }
  // True once `init` has opened the log; false again never.
  bool isReady() const { return ready_; }
  // True once `init` has failed; false again never.
  bool isDisabled() const { return disabled_; }

 private:
  void record(const QString& level, const QString& name, const LogFields& fields);
  void accept(const QByteArray& line);
  void writeSessionHeader();
  void flushPending();

  // Lives in the log's thread; lines logged on other threads are posted to it, and dropped
  // with it when the log goes first.
  QObject home_;
  std::optional<RotatingLogFile> files_;
  QString installId_ = kUninitializedInstallId;
  const QString sessionId_;
  bool opening_ = false;
  bool ready_ = false;
  bool disabled_ = false;
  QList<QByteArray> pending_;
};

}  // namespace tovrin::app
