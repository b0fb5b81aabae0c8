// The diagnostics the screens use: the short text for a failed action, the log's size and
// clearing, the report saved or staged for sharing, and the session's phase and the record of
// an unclean previous run. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <exception>
#include <optional>

#include "services/diagnostics/log_fields.h"
#include "services/diagnostics/session_phase.h"

namespace tovrin::app {

class DiagnosticsService {
 public:
  virtual ~DiagnosticsService() = default;
  // Logs `error` as "ui_error" {"where"} and answers the text to show for it. Never throws.
  virtual QString friendlyError(const QString& where, const std::exception& error) = 0;
  // Bytes of the log files; 0 on any failure.
  virtual qint64 logSizeBytes() const = 0;
  // Deletes the log files and starts afresh; false when a file could not be deleted. Never
  // throws.
  virtual QCoro::Task<bool> clearLog() = 0;
  // The report's proposed file name ("tovrin-diagnostics-YYYYMMDD-HHMM.txt", local time).
  virtual QString suggestedReportName() const = 0;
  // Writes the report to `path` and answers it; file-system failures reach the caller.
  virtual QCoro::Task<QString> saveReport(QString path) = 0;
  // Writes the report into the share staging folder and answers its path.
  virtual QCoro::Task<QString> stageReportForSharing() = 0;
  virtual QCoro::Task<> clearStagedReport() = 0;
  // The session's current phase, kept in the breadcrumb with the last event.
  virtual void setPhase(SessionPhase phase, std::optional<QString> lastEvent = std::nullopt) = 0;
  // The record the previous run left when it did not end cleanly; none otherwise, and after
  // forgetPreviousRun.
  virtual std::optional<LogFields> previousUncleanRun() const = 0;
  virtual void forgetPreviousRun() = 0;
};

}  // namespace tovrin::app
