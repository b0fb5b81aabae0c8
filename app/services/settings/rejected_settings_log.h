// Tells the diagnostics log which settings the preferences file held values for that were not
// taken (app_settings.h: another type, out of range, a list too long), each key once per log:
// the settings are read at start-up and again by several services, and one line per setting
// says all there is to say. The values themselves are not logged (a list holds folder paths).
//
// UI thread only.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace tovrin::app {

class DiagnosticsLog;

class RejectedSettingsLog {
 public:
  // The process-wide one, logging to DiagnosticsLog::instance(); made on first use.
  static RejectedSettingsLog& instance();

  // Logs to `log` (borrowed; it outlives this).
  explicit RejectedSettingsLog(DiagnosticsLog& log) : log_(log) {}
  RejectedSettingsLog(const RejectedSettingsLog&) = delete;
  RejectedSettingsLog& operator=(const RejectedSettingsLog&) = delete;

  // Logs "setting_rejected" {"key"} at warn for each of `keys` not logged before.
  void report(const QStringList& keys);

 private:
  DiagnosticsLog& log_;
  QSet<QString> reported_;
};

}  // namespace tovrin::app
