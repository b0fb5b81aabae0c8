/*
 * Holds one handler and one fallback for the process; a reported error goes to the handler if one
 * is set, otherwise to the fallback, and with neither the report does nothing.
 */
#include "utils/uncaught_async_error.h"

#include <utility>

namespace tovrin::app {
namespace {

// Built on first use, so code running during static initialisation can install a handler in any
// order.
UncaughtAsyncErrorHandler& installedHandler() {
  static UncaughtAsyncErrorHandler handler;
  return handler;
}

using Fallback = void (*)(std::exception_ptr);

Fallback& installedFallback() {
  static Fallback fallback = nullptr;
  return fallback;
}

}  // namespace

UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler) {
  return std::exchange(installedHandler(), std::move(handler));
}

void setUncaughtAsyncErrorFallback(Fallback fallback) { installedFallback() = fallback; }

void reportUncaughtAsyncError(std::exception_ptr error) {
  if (error == nullptr) return;
  if (installedHandler()) {
    installedHandler()(error);
  } else if (installedFallback() != nullptr) {
    installedFallback()(error);
  }
}

}  // namespace tovrin::app
