// The session breadcrumb: "session.json" in the folder "logs" of the application-support
// folder, rewritten whenever the phase changes and deleted at a clean shutdown. A file still
// there at the next start means that run did not end cleanly; `start` reports it in the log
// ("previous_session_unclean") and keeps its record as `previous`.
//
// The file is one JSON object, every value text, keys in this order: "sessionId",
// "installId" (both from the diagnostics log), "phase", "startedAt", "updatedAt", "os"
// ("linux"), "osVersion", and "lastEvent" when one was given.
//
// Nothing here raises or reports a file error: a breadcrumb that cannot be started stays
// silent for the rest of the process. Not thread-safe: used on the UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

#include "services/diagnostics/log_fields.h"
#include "services/diagnostics/session_phase.h"
#include "utils/utc_timestamp.h"

namespace tovrin::app {

class DiagnosticsLog;

class SessionBreadcrumb {
 public:
  // The process-wide breadcrumb, writing to DiagnosticsLog::instance(); never destroyed.
  static SessionBreadcrumb& instance();

  // A breadcrumb that is not started, logging to `log` (borrowed; it must outlive this). The
  // application uses `instance()`; tests make their own.
  explicit SessionBreadcrumb(DiagnosticsLog& log);
  SessionBreadcrumb(const SessionBreadcrumb&) = delete;
  SessionBreadcrumb& operator=(const SessionBreadcrumb&) = delete;

  // Makes the folder "logs" and reads a left-over "session.json": a JSON object becomes
  // `previous`; text that cannot be read or decoded makes `previous` {"phase": "unknown",
  // "note": "breadcrumb unreadable"} (the file is first moved aside to
  // "session.json.damaged"); any other JSON value leaves `previous` absent. In all three cases
  // it logs the warning "previous_session_unclean" with "phase", "startedAt", "version" and
  // "lastEvent" of the record (null where absent). Then it starts the breadcrumb, takes the
  // start time again and writes the phase `starting`. On any other failure it stays not
  // started. Runs once: a later call does nothing (it would take this run's own file for a
  // left-over). Completes at once; never throws.
  QCoro::Task<> start();

  // Records the phase; once started, rewrites "session.json" atomically (a temporary file
  // renamed over it), with `lastEvent` when given. Write errors are ignored.
  void setPhase(SessionPhase phase, const std::optional<QString>& lastEvent = std::nullopt);

  // Logs "session_end" with "uptimeSeconds" (whole seconds since the start time) and "phase",
  // then deletes "session.json" when it is known. The breadcrumb stays started, so a later
  // `setPhase` (after the application comes back) writes the file again.
  void markCleanShutdown();

  // The record of the previous run when it did not end cleanly (in the file's key order).
  const std::optional<LogFields>& previous() const { return previous_; }
  // Drops that record, once the user was told about it.
  void forgetPrevious() { previous_.reset(); }
  SessionPhase phase() const { return phase_; }
  bool isStarted() const { return started_; }
  // The breadcrumb file; nullopt until `start` has made its folder.
  const std::optional<QString>& file() const { return file_; }

 private:
  void readLeftOver(const QString& path);
  void writeRecord(const std::optional<QString>& lastEvent);

  DiagnosticsLog& log_;
  std::optional<QString> file_;
  bool startCalled_ = false;
  bool started_ = false;
  SessionPhase phase_ = SessionPhase::starting;
  UtcTime startedAt_;
  std::optional<LogFields> previous_;
};

}  // namespace tovrin::app
