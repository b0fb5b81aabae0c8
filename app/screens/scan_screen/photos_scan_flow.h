// The photo-library scan as the home screen runs it. The library cannot be scanned in place:
// its photos are exported into the application's cache folder, which is then scanned like a
// folder. On the way: the privacy page (once, right before the system is first asked), the
// access request, the listing under the busy view (no clock), the scope step when the library
// is large or has cloud-only photos (or a follow-up asks for it), the export with its own
// progress, clock and cancel, the reports on unreadable and skipped photos, and the scan.
//
//   ScanScreenSlots parts;
//   parts.photosFlow = photosScanFlow(services);
//
// A dated scan scans exactly the files its export wrote inside the dates; one that wrote none
// scans nothing (an empty scope would mean the whole export folder, photos of other dates
// included). The user's folder list is never touched: the scan runs over its own copy naming
// the export folder, so it is the same after any scan, failure or nested follow-up.
//
// Logged: "photo_permission", "scan_scope" and, through friendlyError, "ui_error" with
// "scan_listing" or "scan_rescan". A failing status or access request is not caught: it ends
// the request and reaches the caller (the shell's detached-task handler). Every step after an
// await checks that the screen still exists; once gone, the flow ends quietly. UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <functional>

#include "screens/scan_screen/scan_screen_slots.h"
#include "services/app_services.h"
#include "services/diagnostics/diagnostics_log.h"

namespace tovrin::app {

// The flow for ScanScreenSlots::photosFlow, over `services` and `log` (both outlive the screen).
std::function<QCoro::Task<>(ScanScreen& screen, PhotosScanOptions options)> photosScanFlow(
    AppServices& services, DiagnosticsLog& log = DiagnosticsLog::instance());

}  // namespace tovrin::app
