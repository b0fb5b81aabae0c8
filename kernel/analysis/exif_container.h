// Finding the EXIF block inside an image file, by content: a TIFF structure
// (TIFF files and the TIFF-based RAW formats), a JPEG's APP1 "Exif" segment, a
// PNG's eXIf chunk or a WebP's EXIF chunk. HEIF files are recognised here but
// their Exif item is read through libheif (heif_exif.h).
#pragma once

#include <cstdint>

#include "analysis/byte_source.h"

namespace tovrin::exif {

struct ExifLocation {
  enum class Kind : uint8_t { None, Tiff, Heif };
  Kind kind = Kind::None;
  // Kind::Tiff: where the TIFF structure lies in the source.
  uint64_t offset = 0;
  uint64_t length = 0;
};

// Where the source's EXIF TIFF structure is. Kind::None when the container is
// not one of those above or holds no EXIF block; Kind::Heif for an ISO base
// media file with a HEIF brand. Reads only the container's headers.
ExifLocation locate_exif(const ByteSource& source);

}  // namespace tovrin::exif
