/*
 * Tells a photo's origin from its path alone, leaving the export-cache test to ApplePhotoLibrary.
 */
#include "services/photos/photo_origin.h"

#include "services/photos/apple_photo_library.h"

namespace tovrin::app {

PhotoOrigin photoOriginOf(const QString& path) {
  return ApplePhotoLibrary::isPhotoLibraryCachePath(path) ? PhotoOrigin::applePhotos : PhotoOrigin::file;
}

}  // namespace tovrin::app
