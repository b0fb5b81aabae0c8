/*
 * Filters reported keys through a set kept as long as the log, so a key repeated within one call
 * or in a later one adds no second warning.
 */
#include "services/settings/rejected_settings_log.h"

#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

RejectedSettingsLog& RejectedSettingsLog::instance() {
  static RejectedSettingsLog* const log = new RejectedSettingsLog(DiagnosticsLog::instance());
  return *log;
}

void RejectedSettingsLog::report(const QStringList& keys) {
  for (const QString& key : keys) {
    if (reported_.contains(key)) continue;
    reported_.insert(key);
    log_.warn(QStringLiteral("setting_rejected"), {{QStringLiteral("key"), key}});
  }
}

}  // namespace tovrin::app
