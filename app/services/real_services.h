// The real implementation of each service interface, over the process's services in the
// domain folders of services/ and the library client (bridge_client/). RealAppServices
// (shell/) gathers them; each is made here on its own so that a test can take one real
// service beside fakes.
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

std::unique_ptr<SettingsService> makeRealSettingsService();
std::unique_ptr<LibraryClient> makeRealLibraryClient();
std::unique_ptr<TrashService> makeRealTrashService();
// The trash service over `trash` (outlives the service) instead of the process's front.
std::unique_ptr<TrashService> makeTrashService(TrashApi& trash);
std::unique_ptr<PhotoSources> makeRealPhotoSources();
std::unique_ptr<SystemProbes> makeRealSystemProbes();
std::unique_ptr<DiagnosticsService> makeRealDiagnosticsService();
std::unique_ptr<UsageStatistics> makeRealUsageStatistics();
std::unique_ptr<NoticeService> makeRealNoticeService();
std::unique_ptr<Recommending> makeRealRecommending();
std::unique_ptr<UiClock> makeRealUiClock();
std::unique_ptr<Desktop> makeRealDesktop();
std::unique_ptr<CommitServices> makeRealCommitServices();

}  // namespace tovrin::app
