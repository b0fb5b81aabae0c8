// The review page the summary's "Review Photos" opens: the roots, the summary, the current
// settings, the lower-priority roots, the source and the picked folder's name as the title's
// suffix. Until the review screen is built it is a placeholder page with a back arrow.
#pragma once

#include <QWidget>

#include "screens/scan_screen/scan_screen_slots.h"
#include "services/app_settings.h"
#include "shell/app_services.h"

namespace tovrin::app {

// A new page (the caller takes ownership) over `services`, which outlive it.
QWidget* makeReviewPage(AppServices& services, const ScanSummaryRequest& request, const AppSettings& settings);

}  // namespace tovrin::app
