// The user's settings as the screens reach them: loaded and saved whole (AppSettings). The
// application's implementation is its live copy (live_settings.h).
#pragma once

#include <qcoro/qcorotask.h>

#include "services/settings/app_settings.h"

namespace tovrin::app {

class SettingsService {
 public:
  virtual ~SettingsService() = default;
  // Every setting, missing ones at their defaults. Errors of the store reach the caller.
  virtual QCoro::Task<AppSettings> load() = 0;
  // Writes every field. Errors of the store reach the caller.
  virtual QCoro::Task<> save(AppSettings settings) = 0;
};

}  // namespace tovrin::app
