// The application's one copy of the user's settings: read from the preferences store on the
// first load, answered from memory from then on, and written through the store on every save
// before it replaces the copy. Start-up hands it to every screen as their SettingsService,
// so a setting one screen saves reaches the next screen that loads it without reading the
// file again (the review regroups by the sensitivity the settings screen just saved).
//
// A load that fails leaves no copy (the next load reads the file again); a save that fails
// leaves the copy as it was. The file is this process's alone while it runs: changes other
// programs make to it are seen at the next start. The store runs its batches in call order,
// so a read that ends after a save began has seen what the save wrote. UI thread only.
#pragma once

#include <optional>

#include "services/settings/settings_service.h"

namespace tovrin::app {

class LiveSettings final : public SettingsService {
 public:
  QCoro::Task<AppSettings> load() override;
  QCoro::Task<> save(AppSettings settings) override;

 private:
  std::optional<AppSettings> current_;
};

}  // namespace tovrin::app
