// Starting asynchronous work that nobody awaits: its error, if any, goes to the handler of
// uncaught asynchronous errors (services/uncaught_async_error.h) instead of being lost.
// UI thread only.
#pragma once

#include <qcoro/qcorotask.h>

namespace tovrin::app {

// Lets `task` run to its end on its own; an exception it ends with is reported once.
void runDetached(QCoro::Task<> task);

}  // namespace tovrin::app
