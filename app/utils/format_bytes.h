// Byte counts as the screens show them, in units of 1024.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tovrin::app {

// "<n> B" below 1024 (negative counts included), then KB and MB with one decimal and GB with
// two, rounded to nearest: 1536 gives "1.5 KB", 1,048,575 "1024.0 KB". Always a point and no
// digit grouping, whatever the language. Thread-safe.
QString formatBytes(qint64 bytes);

}  // namespace tovrin::app
