// The short text a screen shows when an action failed, after logging the failure.
#pragma once

#include <QString>
#include <exception>

#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

// Logs the error "ui_error" with {"where": where} (no stack) to `log`, counts "uiError" in the
// usage statistics, and answers the current catalogue's `commonErrorNetwork` when the
// lower-cased text of `error` speaks of a timeout, a connection, the network, a socket or a
// host, else `commonErrorGeneric`. `where` names the action that failed, such as
// "diagnostics_save". Never throws. UI thread.
QString friendlyError(const QString& where, const std::exception& error,
                      DiagnosticsLog& log = DiagnosticsLog::instance());

}  // namespace tovrin::app
