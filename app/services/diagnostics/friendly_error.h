// The short text a screen shows when an action failed, after logging the failure.
#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

// The text of an error the library declared for the user, as it wrote it: a scan or a restore
// stopped by the user's storage ("No space left on device (os error 28)", "Read-only file
// system (os error 30)", "Permission denied (os error 13)"), a photo that cannot be moved.
// Nothing for any other error. Any thread.
std::optional<QString> declaredErrorText(const std::exception& error);

// Logs the error "ui_error" with {"where": where} (no stack) to `log`, counts "uiError" in the
// usage statistics, and answers the library's text of a declared error (declaredErrorText),
// else the current catalogue's `commonErrorNetwork` when the
// lower-cased text of `error` speaks of a timeout, a connection, the network, a socket or a
// host, else `commonErrorGeneric`. `where` names the action that failed, such as
// "diagnostics_save". Never throws. UI thread.
QString friendlyError(const QString& where, const std::exception& error,
                      DiagnosticsLog& log = DiagnosticsLog::instance());

}  // namespace tovrin::app
