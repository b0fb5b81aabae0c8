// The process's resident memory as Linux reports it in /proc/<pid>/status.
#pragma once

#include <QString>
#include <optional>

namespace tovrin::app {

struct ResidentMemory {
  qint64 currentBytes = 0;  // VmRSS
  qint64 peakBytes = 0;     // VmHWM, the high-water mark
};

// Reads VmRSS and VmHWM from `statusFile` (by default this process's). nullopt when the file
// cannot be read or lacks either line. Thread-safe.
std::optional<ResidentMemory> readResidentMemory(const QString& statusFile = QStringLiteral("/proc/self/status"));

}  // namespace tovrin::app
