// The "system_storage" line logged before a scan and before a commit: free space on the
// volume at hand, the process's memory and the power state, so a failure that follows can be
// read against them.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "platform/process_runner.h"
#include "services/diagnostics/diagnostics_log.h"
#include "services/diagnostics/system_profile.h"

namespace tovrin::app {

// Where the probes read and the line goes; the process's own by default. Tests point them
// elsewhere.
struct StorageHeadroomProbes {
  DiagnosticsLog* log = &DiagnosticsLog::instance();
  platform::ProcessRunner* runner = &platform::ProcessRunner::system();  // runs df
  SystemProfile* profile = &SystemProfile::instance();                   // the power map
  QString processStatus = QStringLiteral("/proc/self/status");           // VmRSS, VmHWM
};

// Logs "system_storage" with "phase", "freeMb" (the free space of `path`'s volume in whole
// MiB, null when df gave none), "rssMb" and "peakRssMb" (resident memory now and at its
// peak, whole MiB), then the entries of the power map. Any failure on the way ends it
// silently, without a line; it never throws. UI thread; what the probes point at must
// outlive the task.
QCoro::Task<> logStorageHeadroom(QString path, QString phase, StorageHeadroomProbes probes = {});

}  // namespace tovrin::app
