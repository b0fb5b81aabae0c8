// Byte counts as the diagnostics log writes them: whole MiB.
#pragma once

#include <QtGlobal>

namespace tovrin::app {

// `bytes` / 1,048,576 rounded to the nearest whole number, halves away from zero (1.5 MiB is
// 2, -1.5 MiB is -2). Exact for every 64-bit count. Thread-safe.
qint64 bytesToMb(qint64 bytes);

}  // namespace tovrin::app
