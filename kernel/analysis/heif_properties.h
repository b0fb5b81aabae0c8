// The metadata of a HEIC/HEIF file's primary image. HEIF files are read with
// the rules of a system image decoder's property dictionary rather than the
// plain EXIF rules of exif::populate_from_exif: the dates are tried in the
// same order, but texts are not trimmed, the camera fields count ISO by the
// ISOSpeedRatings tag, and a GPS reference negates only when it is exactly "S"
// (latitude) or "W" (longitude).
#pragma once

#include <cstdint>
#include <string_view>

#include "analysis/exif_fields.h"
#include "analysis/photo_metadata.h"

namespace tovrin::decode::heif_properties {

// The record for a HEIF primary image whose Exif item gave `fields` (nullptr
// when it has none): file-name number from `file_name`, `width` and `height`
// copied in unchanged, the other fields from the Exif, Tiff and GPS
// directories. Never fails.
PhotoMetadata metadata_from_exif(const exif::ExifFields* fields, uint32_t width, uint32_t height,
                                 std::string_view file_name);

}  // namespace tovrin::decode::heif_properties
