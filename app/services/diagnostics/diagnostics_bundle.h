// The diagnostics report as a file: made from the log, the breadcrumb and the build's facts,
// saved where the user chose, or staged for the share dialog (one staged report at a time).
//
//   const QString path = co_await DiagnosticsBundle::saveTo(chosenPath);
//
// Everything runs on the UI thread: the log files are read there, between two of the log's
// synchronous appends, so a line is in the report whole or not at all. The report is near
// 2 MiB at most (the log's rotation bounds it).
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "platform/clock.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/diagnostics/session_breadcrumb.h"

namespace tovrin::app {

// What a report is made from; the process's own by default. Tests point them elsewhere.
// What they point at must outlive the tasks they are given to.
struct DiagnosticsSources {
  DiagnosticsLog* log = &DiagnosticsLog::instance();
  SessionBreadcrumb* breadcrumb = &SessionBreadcrumb::instance();
  const platform::Clock* clock = &platform::Clock::system();
};

class DiagnosticsBundle {
 public:
  // The report (services/diagnostics/diagnostics_report.h) as of the clock's now: the build, the
  // platform, the log's identifiers, the previous session's record when it ended uncleanly,
  // and each log file as it stands. Never throws.
  static QCoro::Task<QString> build(DiagnosticsSources sources = {});

  // "tovrin-diagnostics-YYYYMMDD-HHMM.txt" for the clock's now in local time.
  static QString suggestedFileName(const platform::Clock& clock = platform::Clock::system());

  // Builds the report, creates the missing folders above `path` and writes it there as
  // UTF-8, replacing any file, all or nothing (QSaveFile). Logs "diagnostics_saved" {bytes:
  // the report's length in characters (code points)} once written, and completes with `path`. Throws
  // std::runtime_error naming the path when a folder or the file cannot be made; nothing
  // is logged then.
  static QCoro::Task<QString> saveTo(QString path, DiagnosticsSources sources = {});

  // Removes the staged report, then saves a new one into the staging folder under
  // `suggestedFileName()` and completes with its path. Throws like `saveTo`.
  static QCoro::Task<QString> stageForSharing(DiagnosticsSources sources = {});

  // Deletes the staging folder of `log` with everything in it. Never throws; a failure is
  // ignored.
  static QCoro::Task<> clearStaged(const DiagnosticsLog& log = DiagnosticsLog::instance());

  // The staging folder: "share" in the log's folder, or in the platform's
  // application-support folder when the log never opened.
  static QString stagingDirectory(const DiagnosticsLog& log = DiagnosticsLog::instance());

  DiagnosticsBundle() = delete;
};

}  // namespace tovrin::app
