// Where a photo comes from, told by its path: a copy in the Photos-library export cache, or
// a plain file of the user's folders. The Android origins belong to the Android builds'
// own caches; no path of this system has them.
#pragma once

#include <QString>

namespace tovrin::app {

enum class PhotoOrigin { applePhotos, androidLibrary, androidFolder, file };

// `applePhotos` for a path of the Photos-library export cache, else `file`. Thread-safe.
PhotoOrigin photoOriginOf(const QString& path);

}  // namespace tovrin::app
