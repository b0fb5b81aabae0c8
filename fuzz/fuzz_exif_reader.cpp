// Feeds arbitrary bytes to the EXIF reader as a container and as a buffer
// searched for embedded TIFF headers, and through the metadata rules.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "analysis/exif.h"
#include "analysis/exif_reader.h"
#include "analysis/tiff_ifd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tovrin;
  const std::span<const uint8_t> bytes(data, size);
  const exif::SpanSource source(bytes);
  if (const auto fields = exif::read_exif_without_heif(source)) {
    PhotoMetadata record;
    exif::populate_from_exif(record, *fields);
    (void)exif::orientation_of(*fields);
  }
  if (const auto fields = exif::read_tiff_fields(source, 0, size)) {
    (void)exif::orientation_of(*fields);
  }
  (void)exif::extract_metadata_from_embedded_tiff_blobs(bytes, 1, 1, "IMG_0001.CR2");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)exif::parse_exif_datetime(text);
  (void)exif::extract_filename_index(text);
  return 0;
}
