// Facts about the machine the screens ask for: free disk space, and the storage and memory
// line written to the diagnostics log at the phases of a clean-up.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovrin::app {

class SystemProbes {
 public:
  virtual ~SystemProbes() = default;
  // Free bytes on the volume of `path`; none when it cannot be told.
  virtual QCoro::Task<std::optional<qint64>> freeDiskSpace(QString path) = 0;
  // The smallest free space over the volumes of `paths`, asked one after another; none when
  // no volume told.
  virtual QCoro::Task<std::optional<qint64>> smallestFreeDiskSpace(QStringList paths) = 0;
  // Logs "system_storage" for `path` at `phase`, in the background; never fails.
  virtual void logStorageHeadroom(QString path, QString phase) = 0;
};

}  // namespace tovrin::app
