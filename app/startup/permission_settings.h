// The "Open Settings" of photo access. This platform has no settings page for it: the photo
// library is the user's Pictures folder, whose access is its file permissions. So the folder
// holding it is opened in the file manager, where its properties can be changed.
#pragma once

#include "platform/environment.h"
#include "services/system/desktop.h"

namespace tovrin::app {

// Opens the folder holding the Pictures folder (platform/pictures_folder.h) through `desktop`
// and answers whether it opened: false when there is none or the desktop fails or throws. UI
// thread.
bool openPhotoPermissionSettings(Desktop& desktop,
                                 const platform::Environment& environment = platform::Environment::system());

}  // namespace tovrin::app
