// An asset of the photo library and its resources, as the simulated library
// (simulated_photo_library.h) describes them. Plain values, copied freely between threads.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tovrin::platform {

// The resource types the host tells apart; any other number is a resource of another kind.
inline constexpr int kPhotoResourceType = 1;          // the unedited photo
inline constexpr int kFullSizePhotoResourceType = 5;  // the edited photo at full size

// One stored form of an asset's image.
struct PhotoResource {
  int type = 0;
  QString file;                          // absolute path of the resource's data; may be missing on disk
  QString uti;                           // uniform type identifier, such as "public.jpeg"; may be empty
  QString filename;                      // the name it was imported with; may be empty
  std::optional<qint64> reportedSize;    // the byte count the library reports, if any
  std::optional<bool> locallyAvailable;  // false: only in the cloud; nothing: not told
};

struct PhotoAsset {
  QString id;                     // never empty, never contains "_"; may contain "/"
  std::optional<double> created;  // Unix seconds, fractions allowed
  std::optional<double> modified;
  QList<PhotoResource> resources;  // in the library's order
};

}  // namespace tovrin::platform
