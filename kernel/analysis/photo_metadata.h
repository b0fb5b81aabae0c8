// PhotoMetadata: what the EXIF readers learn about one photo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tovrin {

struct PhotoMetadata {
  // Capture time in seconds since 1970-01-01, the camera's local time read as UTC.
  std::optional<int64_t> capture_time;
  std::optional<double> gps_lat;          // degrees, negative in the south
  std::optional<double> gps_lon;          // degrees, negative in the west
  std::optional<int64_t> filename_index;  // the number in the file name
  std::optional<std::string> make;
  std::optional<std::string> model;
  uint32_t width = 0;  // as the caller gave them
  uint32_t height = 0;
  // Aperture, exposure time, ISO speed or focal length is present.
  bool has_camera_exif = false;

  bool operator==(const PhotoMetadata&) const = default;
};

}  // namespace tovrin
