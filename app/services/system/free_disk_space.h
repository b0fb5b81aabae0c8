// The free space of the volume holding a path, as the POSIX output of `df` reports it.
#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/process_runner.h"

namespace tovrin::app {

class FreeDiskSpace {
 public:
  // Runs `df -Pk <path>` through `runner` (directly, no shell) and completes with the bytes
  // available to this user on the path's volume. Completes with nullopt when df cannot be
  // started, does not end within 3 s (it is then killed), ends other than with status 0, or
  // prints nothing `parseDfOutput` understands. A path beginning with "-" is passed as
  // "./<path>", so df never takes it for an option. UI thread; `runner` must outlive the task.
  static QCoro::Task<std::optional<qint64>> forPath(
      QString path, platform::ProcessRunner& runner = platform::ProcessRunner::system());

  // The smallest free space of the volumes holding `paths`: `forPath` of each path in turn,
  // each awaited before the next; paths that give nullopt are skipped. nullopt when no path
  // gave a value (an empty list included). Never fails. UI thread; `runner` must outlive it.
  static QCoro::Task<std::optional<qint64>> forPaths(
      QStringList paths, platform::ProcessRunner& runner = platform::ProcessRunner::system());

  // The available bytes of the first data line of `df -Pk` output: the header line, then
  // lines of source, size, used, available (1024-byte blocks), capacity and mount point.
  // Source and mount point may hold blanks, so the available count is found as the field
  // before the capacity ("NN%", or "-" for a volume of size 0), with the size and used
  // counts before it. nullopt for blank output, a header alone, a line without such
  // fields, or a count whose bytes do not fit 64 bits. Thread-safe.
  static std::optional<qint64> parseDfOutput(const QString& output);

  FreeDiskSpace() = delete;
};

}  // namespace tovrin::app
