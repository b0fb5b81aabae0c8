// The two hooks that catch what nothing else catches, installed first at start-up and kept
// for the life of the process:
//
// - Qt's message handler: a critical or fatal message is logged as the error event
//   "framework_error" with "library" (the message's category), "context" (the function that
//   wrote it, or null when Qt does not know it) and "silent" (false: Qt reports no silent
//   messages); then the message goes on to the handler installed before (Qt's own printing),
//   and the usage counter "frameworkError" is counted. After a fatal message Qt itself ends
//   the process. Debug, info and warning messages go straight on to the handler before.
// - The handler of errors that no asynchronous work awaited (uncaught_async_error.h): logged
//   as the error event "uncaught_async_error", counted as "uncaughtAsyncError", and taken as
//   handled.
#pragma once

namespace tovrin::app {

class DiagnosticsLog;

// Installs both hooks, logging to `log` (which must live as long as the process). A later
// call logs to its `log` and passes messages on to the handler installed just before it
// (unless that is this hook itself).
void installErrorHandlers(DiagnosticsLog& log);

}  // namespace tovrin::app
