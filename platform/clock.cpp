/*
 * Serves the system's UTC time through one stateless clock shared by all callers.
 */
#include "platform/clock.h"

namespace tovrin::platform {

namespace {

class SystemClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

}  // namespace

const Clock& Clock::system() {
  // Built once, on the first call, even when threads race.
  static const SystemClock clock;
  return clock;
}

}  // namespace tovrin::platform
