#include "startup/permission_settings.h"

namespace tovrin::app {

QCoro::Task<bool> openPhotoPermissionSettings() { co_return false; }

}  // namespace tovrin::app
