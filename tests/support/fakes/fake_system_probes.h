// Disk space answered from `freeBytes`; the storage lines asked for are recorded.
#pragma once

#include <QStringList>

#include "shell/services/system_probes.h"

namespace tovrin::testing {

class FakeSystemProbes final : public app::SystemProbes {
 public:
  QCoro::Task<std::optional<qint64>> freeDiskSpace(QString) override { co_return freeBytes; }
  void logStorageHeadroom(QString path, QString phase) override { headroomLogged.append(phase + QLatin1Char(':') + path); }

  std::optional<qint64> freeBytes = qint64{500} * 1024 * 1024 * 1024;
  QStringList headroomLogged;  // "phase:path"
};

}  // namespace tovrin::testing
