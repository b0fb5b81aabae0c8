/*
 * Fills each service slot from its factory, in the order in which the header declares the members;
 * should a factory throw, the services already made are destroyed again and no object results.
 */
#include "shell/real_app_services.h"

#include "services/real_services.h"

namespace tovrin::app {

RealAppServices::RealAppServices()
    : settings_(makeRealSettingsService()),
      library_(makeRealLibraryClient()),
      trash_(makeRealTrashService()),
      photoSources_(makeRealPhotoSources()),
      probes_(makeRealSystemProbes()),
      diagnostics_(makeRealDiagnosticsService()),
      usage_(makeRealUsageStatistics()),
      notices_(makeRealNoticeService()),
      recommending_(makeRealRecommending()),
      clock_(makeRealUiClock()),
      desktop_(makeRealDesktop()),
      commit_(makeRealCommitServices()) {}

RealAppServices::~RealAppServices() = default;

}  // namespace tovrin::app
