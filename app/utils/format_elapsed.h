// The elapsed time of a running scan as the scan screens show it.
#pragma once

#include <QString>
#include <chrono>

namespace tovrin::app {

// "m:ss" under one hour (0:07, 12:05), "h:mm:ss" from one hour on (1:02:03). Each unit is
// cut toward zero, so 59.9 s is "0:59". A negative duration is shown as 0:00. Thread-safe.
QString formatElapsed(std::chrono::milliseconds elapsed);

}  // namespace tovrin::app
