// The application's services the review state works with (services/): the analysis
// library's marks and regrouping, the stored settings, usage counting, friendly errors and
// the clock of the slider's debounce wait. A bundle of references taken from the screen's
// AppServices, which outlive every screen: the state's tasks copy it, so a store that
// completes after the screen closed still reaches them (its error is logged and counted).
#pragma once

#include "services/app_services.h"

namespace tovrin::app {

struct ReviewServices {
  LibraryClient& library;
  SettingsService& settings;
  UsageStatistics& usage;
  DiagnosticsService& diagnostics;
  UiClock& clock;

  static ReviewServices of(AppServices& services) {
    return {services.library(), services.settings(), services.usage(), services.diagnostics(), services.clock()};
  }
};

}  // namespace tovrin::app
