// Opening the system settings' page of photo access. This platform has no such page (the
// photo library is a folder the user names), so there is nothing to open.
#pragma once

#include <qcoro/qcorotask.h>

namespace tovrin::app {

// Answers false: no settings page was opened. UI thread.
QCoro::Task<bool> openPhotoPermissionSettings();

}  // namespace tovrin::app
