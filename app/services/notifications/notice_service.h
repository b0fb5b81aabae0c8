// The desktop notices the screens ask for. No call fails towards the caller: failures are
// logged. UI thread only.
#pragma once

#include <qcoro/qcorotask.h>
#include <optional>

#include "services/settings/settings_enumerations.h"

namespace tovrin::app {

class NoticeService {
 public:
  virtual ~NoticeService() = default;
  // After a completed scan of `photoCount` photos, a notice while the application is in the
  // background.
  virtual QCoro::Task<> scanFinished(qint64 photoCount) = 0;
  // Whether notices may be shown: asks, or reads the answer without asking (none when it
  // cannot be told).
  virtual QCoro::Task<bool> requestPermission() = 0;
  virtual QCoro::Task<std::optional<bool>> permissionGranted() = 0;
  // Replaces the pending tidy-up reminder by one of `cadence` (off: none).
  virtual QCoro::Task<> scheduleTidyReminder(TidyReminderCadence cadence) = 0;
};

}  // namespace tovrin::app
