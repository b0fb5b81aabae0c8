// The seam for the current time: services take a Clock, tests hand them one they set.
#pragma once

#include <QDateTime>

namespace tovrin::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current time, in UTC. Thread-safe.
  virtual QDateTime now() const = 0;

  // The process's clock, the system's time; lives as long as the process.
  static const Clock& system();
};

}  // namespace tovrin::platform
