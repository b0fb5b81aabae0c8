// The RAW road: RAW files are never developed; the largest embedded JPEG
// preview that decodes stands for them.
#include "analysis/decode_limits.h"
#include "analysis/decode_roads.h"
#include "analysis/exif.h"
#include "analysis/file_bytes.h"
#include "analysis/orientation.h"
#include "analysis/raw.h"

namespace tovrin::decode {
namespace {

bool knows_nothing(const PhotoMetadata& m) { return !m.capture_time && !m.make && !m.model; }

// The file's own EXIF first; then the preview's; then any TIFF blob in the
// file. Each later reader is asked only when the one before found no capture
// time, maker or model, and its record replaces the earlier one whole.
PhotoMetadata raw_metadata(std::span<const uint8_t> file, std::span<const uint8_t> preview, const Image& image,
                           const std::string& file_name) {
  PhotoMetadata m = exif::extract_metadata_from_bytes(file, image.width, image.height, file_name);
  if (knows_nothing(m)) {
    m = exif::extract_metadata_from_bytes(preview, image.width, image.height, file_name);
  }
  if (knows_nothing(m)) {
    m = exif::extract_metadata_from_embedded_tiff_blobs(file, image.width, image.height, file_name);
  }
  return m;
}

}  // namespace

Result<DecodedImage, DecodeError> decode_raw_file(const std::filesystem::path& path) {
  auto file = file_bytes::read_whole(path, decode_limits::kMaxWholeFileBytes);
  if (!file) return Err{DecodeError::other(std::move(file).error())};
  const std::span<const uint8_t> bytes = *file;
  auto preview = raw::find_preview(bytes);
  if (!preview) return Err{DecodeError::other("no usable embedded preview found in RAW file")};
  // The RAW file's orientation, not the preview's: cameras store previews
  // as shot, and some write the preview's own tag as 1 regardless.
  const uint16_t orientation = exif::read_orientation_from_bytes(bytes);
  PhotoMetadata metadata = raw_metadata(bytes, preview->bytes, preview->image, exif::file_name_text(path));
  return DecodedImage{apply_orientation(std::move(preview->image), orientation), std::move(metadata)};
}

}  // namespace tovrin::decode
