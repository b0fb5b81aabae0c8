/*
 * Holds one process-wide handler and passes each reported error to it, or to the Qt warning output
 * while the handler is empty.
 */
#include "services/uncaught_async_error.h"

#include <QDebug>
#include <utility>

namespace tovrin::app {
namespace {

// Built empty on first use, so it is ready even for calls made during static initialisation.
UncaughtAsyncErrorHandler& installedHandler() {
  static UncaughtAsyncErrorHandler handler;
  return handler;
}

void warn(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    qWarning("uncaught_async_error: %s", caught.what());
  } catch (...) {
    qWarning("uncaught_async_error: an error of an unknown type");
  }
}

}  // namespace

UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

void reportUncaughtAsyncError(std::exception_ptr error) {
  // A null pointer holds no error, and rethrowing it in warn would be undefined.
  if (error == nullptr) return;
  if (installedHandler()) {
    installedHandler()(error);
  } else {
    warn(error);
  }
}

}  // namespace tovrin::app
