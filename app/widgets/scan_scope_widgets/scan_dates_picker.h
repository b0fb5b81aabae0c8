// The dates dialog of the home screen: "Which photos?" with the date options, at most 380
// wide. Picking an option answers it; "Pick a year" closes the dialog and opens the year list
// (without counts), whose year is answered as a year scope. A dismissal, a year list left
// without a year, or `context` gone meanwhile answer none.
//
// Options by objectName: "dates.last30Days", "dates.thisYear", "dates.lastYear",
// "dates.pickYear", "dates.everything". UI thread.
#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>
#include <optional>

#include "services/photos/scan_dates.h"

namespace tovrin::app {

QCoro::Task<std::optional<ScanDates>> showScanDatesPicker(QWidget* context, ScanDates current);

}  // namespace tovrin::app
