// Disk space answered from `freeBytes` (the smallest over several paths too, after `hold`
// lets it through); the paths asked about and the storage lines are recorded.
#pragma once

#include <QStringList>

#include "services/system/system_probes.h"
#include "support/fakes/answer_hold.h"

namespace tovrin::testing {

class FakeSystemProbes final : public app::SystemProbes {
 public:
  QCoro::Task<std::optional<qint64>> freeDiskSpace(QString) override { co_return freeBytes; }
  QCoro::Task<std::optional<qint64>> smallestFreeDiskSpace(QStringList paths) override {
    askedPaths.append(paths);
    co_await hold.passage();
    const std::optional<qint64> smallest = freeBytes;
    co_return smallest;
  }
  void logStorageHeadroom(QString path, QString phase) override {
    headroomLogged.append(phase + QLatin1Char(':') + path);
  }

  std::optional<qint64> freeBytes = qint64{500} * 1024 * 1024 * 1024;
  QStringList headroomLogged;     // "phase:path"
  QList<QStringList> askedPaths;  // of smallestFreeDiskSpace
  AnswerHold hold;
};

}  // namespace tovrin::testing
