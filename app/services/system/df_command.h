// Running `df` with the POSIX output format, for the free-space and mount-point probes.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/process_runner.h"

namespace tovrin::app {

// Runs `df <options...> <path>` through `runner` (directly, no shell; killed after 3 s) and
// completes with its standard output as text. nullopt when df cannot be started, does not
// end in time or ends other than with status 0. A path beginning with "-" is passed as
// "./<path>", so df never takes it for an option. UI thread; `runner` must outlive the task.
QCoro::Task<std::optional<QString>> runDf(QStringList options, QString path, platform::ProcessRunner& runner);

}  // namespace tovrin::app
