// Opening the photo library's own view of what a commit deleted through it. The library of
// this platform is a folder (platform/simulated_photo_library.h) whose deleted assets wait in
// its "Recently Deleted" folder; that folder is opened in the desktop's file manager.
#pragma once

#include "platform/environment.h"
#include "services/system/desktop.h"

namespace tovrin::app {

// Opens the library's "Recently Deleted" folder through `desktop` (made first when the library
// has deleted nothing yet) and answers whether it opened: false without a library
// (TOVRIN_PHOTO_LIBRARY unset or empty), when the folder cannot be made, or when the desktop
// fails or throws. UI thread; the folder is made synchronously (one mkdir at most).
bool openPhotosApp(Desktop& desktop, const platform::Environment& environment = platform::Environment::system());

}  // namespace tovrin::app
