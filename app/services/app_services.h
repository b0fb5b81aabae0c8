// The services a screen works with, each behind a small interface of its domain folder, handed
// to every screen at construction. Start-up makes the real set (RealAppServices); tests and
// the screenshot renderer hand fakes (tests/support/fakes/fake_app_services.h).
//
// The set outlives every screen; the references it gives stay valid as long as it lives. An
// awaited chain that goes on after its screen is gone cannot rely on that: it checks
// ServicesAlive after each co_await before it touches a service. UI thread only.
#pragma once

#include <memory>

#include "services/analysis/library_client.h"
#include "services/deletion/commit_services.h"
#include "services/diagnostics/diagnostics_service.h"
#include "services/notifications/notice_service.h"
#include "services/photos/photo_sources.h"
#include "services/recommending/recommending.h"
#include "services/settings/settings_service.h"
#include "services/system/desktop.h"
#include "services/system/system_probes.h"
#include "services/system/ui_clock.h"
#include "services/trash/trash_service.h"
#include "services/usage/usage_statistics.h"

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

  // Expires when this set is destroyed (see ServicesAlive).
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

 private:
  std::shared_ptr<const void> lifetime_ = std::make_shared<const int>(0);
};

// The check a chain that may outlive its screen makes after every co_await:
//
//   const ServicesAlive alive(services);
//   co_await asking;
//   if (!alive) co_return;
//   services.settings()...
//
// Copyable, cheap; holds no ownership.
class ServicesAlive {
 public:
  explicit ServicesAlive(const AppServices& services) : lifetime_(services.lifetime()) {}
  explicit operator bool() const { return !lifetime_.expired(); }

 private:
  std::weak_ptr<const void> lifetime_;
};

}  // namespace tovrin::app
