/*
 * Keeps one process-wide handler for errors that nobody awaits. A reported error goes to that
 * handler or, while it is empty, to the diagnostics log.
 */
#include "services/diagnostics/uncaught_async_error.h"

#include <stdexcept>
#include <utility>

#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {
namespace {

UncaughtAsyncErrorHandler& installedHandler() {
  // Built on first use, so a call made during another file's static initialisation still finds it
  // constructed.
  static UncaughtAsyncErrorHandler handler;
  return handler;
}

void logToDiagnostics(std::exception_ptr error) {
  try {
    // An exception_ptr is sorted by type by throwing it again; it must not be null, which
    // reportUncaughtAsyncError has checked.
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    DiagnosticsLog::instance().error(QStringLiteral("uncaught_async_error"), caught);
  } catch (...) {
    DiagnosticsLog::instance().error(QStringLiteral("uncaught_async_error"),
                                     std::runtime_error("an error of an unknown type"));
  }
}

}  // namespace

UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

void reportUncaughtAsyncError(std::exception_ptr error) {
  if (error == nullptr) return;
  if (installedHandler()) {
    installedHandler()(error);
  } else {
    logToDiagnostics(error);
  }
}

}  // namespace tovrin::app
