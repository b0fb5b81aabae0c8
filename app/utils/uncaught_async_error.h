// The one place where the errors of asynchronous work that nobody awaits end
// up (such as the failure reply of a scan call, whose own result is not
// returned to anyone). By default each goes to the fallback the diagnostics
// log installs when the library is loaded (it logs the error
// "uncaught_async_error"); tests install a handler of their own.
// The user-interface thread only.
#pragma once

#include <exception>
#include <functional>

namespace tovrin::app {

using UncaughtAsyncErrorHandler = std::function<void(std::exception_ptr)>;

// Installs `handler` (empty: back to the fallback) and returns the one before.
UncaughtAsyncErrorHandler setUncaughtAsyncErrorHandler(UncaughtAsyncErrorHandler handler);

// Makes `fallback` the receiver of errors while no handler is installed. The diagnostics log
// installs itself here, so that this floor need not know it.
void setUncaughtAsyncErrorFallback(void (*fallback)(std::exception_ptr));

// Hands `error` to the installed handler, else to the fallback.
void reportUncaughtAsyncError(std::exception_ptr error);

}  // namespace tovrin::app
