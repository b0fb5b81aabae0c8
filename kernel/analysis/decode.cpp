/*
 * Routes a path to one of three decoding roads by its extension alone. Row delivery prefers a road
 * that streams and otherwise decodes the whole image, then feeds its rows to the sink.
 */
#include "analysis/decode.h"

#include "analysis/decode_roads.h"
#include "analysis/frame_storage.h"

namespace tovrin::decode {

Result<DecodedImage, DecodeError> decode_image(const std::filesystem::path& path) {
  if (is_heic_extension(path)) return decode_heif_file(path);
  if (is_raw_extension(path)) return decode_raw_file(path);
  return decode_library_file(path);
}

Result<std::optional<PhotoMetadata>, DecodeError> decode_image_rows(const std::filesystem::path& path,
                                                                    ImageRowSink& sink) {
  if (is_heic_extension(path)) {
    auto metadata = stream_heif_file(path, sink);
    if (!metadata) return Err{std::move(metadata).error()};
    return std::optional<PhotoMetadata>(std::move(metadata).value());
  }
  if (!is_raw_extension(path)) {
    // An empty optional means the road declined before touching the sink, as for WebP or a TIFF
    // that needs turning, so the whole decode below can still begin it.
    if (auto streamed = stream_library_file(path, sink)) {
      if (!*streamed) return Err{std::move(*streamed).error()};
      return std::optional<PhotoMetadata>(std::move(*streamed).value());
    }
  }
  auto decoded = decode_image(path);
  if (!decoded) return Err{std::move(decoded).error()};
  feed_rows(decoded->image, sink);
  frame_storage::release(std::move(decoded->image.pixels));
  return std::move(decoded->metadata);
}

}  // namespace tovrin::decode
