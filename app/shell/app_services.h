// The services a screen works with, each behind a small interface (shell/services/), handed
// to every screen at construction. Start-up makes the real set (RealAppServices); tests and
// the screenshot renderer hand fakes (tests/support/fake_app_services.h).
//
// The set outlives every screen; the references it gives stay valid as long as it lives.
// UI thread only.
#pragma once

#include "shell/services/commit_services.h"
#include "shell/services/desktop.h"
#include "shell/services/diagnostics_service.h"
#include "shell/services/library_client.h"
#include "shell/services/notice_service.h"
#include "shell/services/photo_sources.h"
#include "shell/services/recommending.h"
#include "shell/services/settings_service.h"
#include "shell/services/system_probes.h"
#include "shell/services/trash_service.h"
#include "shell/services/ui_clock.h"
#include "shell/services/usage_statistics.h"

namespace tovrin::app {

class AppServices {
 public:
  virtual ~AppServices() = default;

  virtual SettingsService& settings() = 0;
  virtual LibraryClient& library() = 0;
  virtual TrashService& trash() = 0;
  virtual PhotoSources& photoSources() = 0;
  virtual SystemProbes& probes() = 0;
  virtual DiagnosticsService& diagnostics() = 0;
  virtual UsageStatistics& usage() = 0;
  virtual NoticeService& notices() = 0;
  virtual Recommending& recommending() = 0;
  virtual UiClock& clock() = 0;
  virtual Desktop& desktop() = 0;
  virtual CommitServices& commit() = 0;
};

}  // namespace tovrin::app
