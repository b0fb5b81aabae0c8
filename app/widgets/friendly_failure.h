// The friendly text of any failure, for code that caught it with `catch (...)`: a standard
// exception goes to DiagnosticsService::friendlyError as it is, anything else as an error
// that names no cause. Logs "ui_error" {where} as friendlyError does. UI thread.
#pragma once

#include <QString>
#include <exception>

#include "services/diagnostics/diagnostics_service.h"

namespace tovrin::app {

QString friendlyText(DiagnosticsService& diagnostics, const QString& where, std::exception_ptr failure);

}  // namespace tovrin::app
