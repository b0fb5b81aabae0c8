// The HEIC/HEIF road through libheif. libheif applies the file's own rotation
// and mirroring (irot/imir) while decoding, so no EXIF orientation is applied
// on top: doing so would turn an image twice.
#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <vector>

#include "analysis/decode_limits.h"
#include "analysis/decode_roads.h"
#include "analysis/exif.h"
#include "analysis/exif_reader.h"
#include "analysis/frame_storage.h"
#include "analysis/heif_coded_size.h"
#include "analysis/heif_file.h"
#include "analysis/heif_properties.h"
#include "core/utf8.h"

namespace tovrin::decode {
namespace {

struct ImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
using HeifImage = std::unique_ptr<heif_image, ImageRelease>;

DecodeError other(std::string message) { return DecodeError::other(std::move(message)); }

PhotoMetadata metadata_of(const heif::PrimaryImage& primary, uint32_t width, uint32_t height,
                          const std::string& file_name) {
  const auto fields = exif::read_exif(primary);
  return heif_properties::metadata_from_exif(fields ? &*fields : nullptr, width, height, file_name);
}

// The interleaved plane of a decoded image: its rows, `stride` bytes apart.
struct Plane {
  const uint8_t* pixels = nullptr;
  size_t stride = 0;
  uint32_t width = 0;
  uint32_t height = 0;

  // Row y as the road gives it: the four bytes of each pixel, alpha 255.
  void copy_row(uint32_t y, uint8_t* out) const {
    std::memcpy(out, pixels + size_t(y) * stride, size_t(width) * 4);
    for (uint32_t x = 0; x < width; ++x) out[4 * x + 3] = 255;
  }
};

Result<Plane, DecodeError> plane_of(const heif_image* decoded) {
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(decoded, heif_channel_interleaved);
  const int height = heif_image_get_height(decoded, heif_channel_interleaved);
  if (plane == nullptr || width <= 0 || height <= 0 || stride < 4 * width) {
    return Err{other("libheif returned a pixel buffer of the wrong size")};
  }
  return Plane{plane, size_t(stride), uint32_t(width), uint32_t(height)};
}

// The decoded plane as one Rgba8 image, every alpha byte 255.
Image copy_pixels(const Plane& plane) {
  Image image{plane.width, plane.height, PixelLayout::Rgba8, {}};
  image.pixels = frame_storage::take(image.row_bytes() * image.height);
  for (uint32_t y = 0; y < image.height; ++y) plane.copy_row(y, image.pixels.data() + y * image.row_bytes());
  return image;
}

// The decoder allocates its pictures at the size the stream codes, and a
// grid or overlay is assembled on a canvas of the size its own data give, not
// at the declared size checked above: a file may declare a small image and
// make either huge. So they are bounded too, before any decoding.
std::optional<DecodeError> check_coded_size(const std::filesystem::path& path) {
  const std::unique_ptr<exif::FileSource> file = exif::FileSource::open(path);
  if (!file) return other("could not read " + utf8_lossy(path.native()));
  auto coded = heif::largest_decoded_picture(*file);
  if (!coded) return other(std::move(coded).error());
  if (!*coded) return std::nullopt;
  auto too_big = decode_limits::check_image_size((*coded)->width, (*coded)->height, 4);
  if (too_big) return other(std::move(*too_big));
  return std::nullopt;
}

// The primary image decoded by libheif, and its metadata.
struct DecodedPrimary {
  HeifImage image;
  PhotoMetadata metadata;
};

Result<DecodedPrimary, DecodeError> decode_primary(const std::filesystem::path& path) {
  if (!heif::has_hevc_decoder()) return Err{DecodeError::heic_codec_missing()};
  const std::string file_name = exif::file_name_text(path);
  auto primary = heif::open_primary(path);
  if (!primary) {
    return Err{other("libheif could not open " + utf8_lossy(path.native()) + ": " + primary.error())};
  }
  const heif_image_handle* handle = primary->handle.get();
  // The metadata keeps the size as stored, before rotation.
  const int stored_width = heif_image_handle_get_ispe_width(handle);
  const int stored_height = heif_image_handle_get_ispe_height(handle);
  if (stored_width <= 0 || stored_height <= 0) {
    return Err{other("libheif returned a zero-sized image")};
  }
  if (auto too_big = decode_limits::check_image_size(uint32_t(stored_width), uint32_t(stored_height), 4)) {
    return Err{other(*too_big)};
  }
  if (auto refused = check_coded_size(path)) return Err{std::move(*refused)};
  PhotoMetadata metadata = metadata_of(*primary, uint32_t(stored_width), uint32_t(stored_height), file_name);

  heif_image* raw_decoded = nullptr;
  const heif_error error =
      heif_decode_image(handle, &raw_decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
  HeifImage decoded(raw_decoded);
  if (error.code != heif_error_Ok) {
    return Err{other(std::string("libheif could not decode the primary image: ") + error.message)};
  }
  return DecodedPrimary{std::move(decoded), std::move(metadata)};
}

}  // namespace

Result<DecodedImage, DecodeError> decode_heif_file(const std::filesystem::path& path) {
  auto primary = decode_primary(path);
  if (!primary) return Err{std::move(primary).error()};
  auto plane = plane_of(primary->image.get());
  if (!plane) return Err{std::move(plane).error()};
  return DecodedImage{copy_pixels(*plane), std::move(primary->metadata)};
}

Result<PhotoMetadata, DecodeError> stream_heif_file(const std::filesystem::path& path, ImageRowSink& sink) {
  auto primary = decode_primary(path);
  if (!primary) return Err{std::move(primary).error()};
  auto plane = plane_of(primary->image.get());
  if (!plane) return Err{std::move(plane).error()};
  sink.begin(plane->width, plane->height, PixelLayout::Rgba8);
  std::vector<uint8_t> row(size_t(plane->width) * 4);
  for (uint32_t y = 0; y < plane->height; ++y) {
    plane->copy_row(y, row.data());
    sink.add_row(row.data());
  }
  return std::move(primary->metadata);
}

}  // namespace tovrin::decode
