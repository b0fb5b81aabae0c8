// Opening the photo library in the desktop's file manager, where the user finds what a commit
// deleted: the Pictures folder (platform/pictures_folder.h), whose deleted photos wait in the
// file manager's Trash; for the simulated library of the tests
// (platform/simulated_photo_library.h), its "Recently Deleted" folder.
#pragma once

#include "platform/environment.h"
#include "services/system/desktop.h"

namespace tovrin::app {

// Opens the library's folder through `desktop` and answers whether it opened. With
// TOVRIN_PHOTO_LIBRARY set: its "Recently Deleted" folder, made first when the library has
// deleted nothing yet (false for the empty text or a folder that cannot be made). Else the
// Pictures folder, false when it does not exist. False too when the desktop fails or throws.
// UI thread; at most one mkdir.
bool openPhotosApp(Desktop& desktop, const platform::Environment& environment = platform::Environment::system());

}  // namespace tovrin::app
