// The one place where the errors of asynchronous work that nobody awaits end
// up (such as the failure reply of a scan call, whose own result is not
// returned to anyone). By default each is logged to the diagnostics log as the
// error "uncaught_async_error"; tests install a handler of their own.
// The user-interface thread only.
#pragma once

#include <exception>
#include <functional>

namespace tovrin::app {

using UncaughtAsyncErrorHandler = std::function<void(std::exception_ptr)>;

// Installs `handler` (empty: back to the diagnostics log) and returns the one before.
UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler);

// Hands `error` to the installed handler.
void reportUncaughtAsyncError(std::exception_ptr error);

}  // namespace tovrin::app
