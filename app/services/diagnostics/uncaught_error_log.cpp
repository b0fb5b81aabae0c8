// Errors of unawaited work (utils/uncaught_async_error.h) that no handler takes are logged
// as the error "uncaught_async_error". Installed when libApp.so is loaded, so that every
// process using the library logs them, with or without start-up.
#include <stdexcept>

#include "services/diagnostics/diagnostics_log.h"
#include "utils/uncaught_async_error.h"

namespace tovrin::app {
namespace {

void logToDiagnostics(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    DiagnosticsLog::instance().error(QStringLiteral("uncaught_async_error"), caught);
  } catch (...) {
    DiagnosticsLog::instance().error(QStringLiteral("uncaught_async_error"),
                                     std::runtime_error("an error of an unknown type"));
  }
}

const bool kInstalled = (setUncaughtAsyncErrorFallback(&logToDiagnostics), true);

}  // namespace
}  // namespace tovrin::app
