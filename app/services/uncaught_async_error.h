// The one place where the errors of asynchronous work that nobody awaits end
// up (such as the failure reply of a scan call, whose own result is not
// returned to anyone). Start-up points the handler at the diagnostics log,
// which records each as "uncaught_async_error"; until then, and when the
// handler is cleared, the error is written to the Qt warning output.
// The user-interface thread only.
#pragma once

#include <exception>
#include <functional>

namespace tovrin::app {

using UncaughtAsyncErrorHandler = std::function<void(std::exception_ptr)>;

// Installs `handler` (empty: back to the warning output) and returns the one before.
UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler);

// Hands `error` to the installed handler.
void reportUncaughtAsyncError(std::exception_ptr error);

}  // namespace tovrin::app
