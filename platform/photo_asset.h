// An asset of the photo library and its resources, as the simulated library
// (simulated_photo_library.h) describes them. Plain values, copied freely between threads.
#pragma once

#include <QList>
#include <QString>
#include <cmath>
#include <optional>

namespace tovrin::platform {

// The resource types the host tells apart; any other number is a resource of another kind.
inline constexpr int kPhotoResourceType = 1;          // the unedited photo
inline constexpr int kFullSizePhotoResourceType = 5;  // the edited photo at full size

// The dates an asset may carry: Unix seconds within this distance of 1970, so that whole
// seconds and milliseconds of them fit 64 bits (about 285,000 years either way).
inline constexpr double kUnixSecondsRange = 9.0e12;

// Whether `seconds` is a date an asset may carry: finite and within kUnixSecondsRange.
inline bool isUnixSeconds(double seconds) { return std::isfinite(seconds) && std::fabs(seconds) <= kUnixSecondsRange; }

// `seconds` cut toward zero; nothing when it is absent or no date an asset may carry.
inline std::optional<qint64> wholeUnixSeconds(std::optional<double> seconds) {
  if (!seconds || !isUnixSeconds(*seconds)) return std::nullopt;
  return static_cast<qint64>(*seconds);
}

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
  std::optional<double> created;  // Unix seconds, fractions allowed (see isUnixSeconds)
  std::optional<double> modified;
  QList<PhotoResource> resources;  // in the library's order
};

}  // namespace tovrin::platform
