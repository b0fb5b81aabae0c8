// WebP decoding through libwebp; an animation gives its first frame.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/decode_limits.h"
#include "analysis/frame_storage.h"
#include "analysis/image_codecs.h"

namespace tovrin::codecs {
namespace {

std::string status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return "WebP decoder ran out of memory";
    case VP8_STATUS_INVALID_PARAM:
      return "WebP decoder was given an invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR:
      return "WebP bitstream error";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "WebP feature not supported";
    case VP8_STATUS_SUSPENDED:
      return "WebP decoding suspended";
    case VP8_STATUS_USER_ABORT:
      return "WebP decoding aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "WebP data is truncated";
    default:
      return "WebP decoding failed";
  }
}

uint32_t le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The bytes a RIFF container's declared sizes take: the RIFF size, and every
// chunk's header and payload (padded to even) inside it. Each of the walked
// chunks must end where the file still has bytes; nothing is read past the
// bytes present. Nothing for a bare VP8 or VP8L stream without a container.
std::optional<uint64_t> riff_bytes_needed(std::span<const uint8_t> b) {
  constexpr size_t kRiffHeader = 12, kChunkHeader = 8;
  if (b.size() < kRiffHeader || std::memcmp(b.data(), "RIFF", 4) != 0) return std::nullopt;
  const uint64_t riff_end = uint64_t(le32(b, 4)) + 8;
  uint64_t at = kRiffHeader;
  while (at + kChunkHeader <= std::min<uint64_t>(riff_end, b.size())) {
    const uint64_t size = le32(b, size_t(at) + 4);
    at += kChunkHeader + size + (size & 1);
    if (at > b.size()) return at;
  }
  return std::max(riff_end, at);
}

// Refuses a file whose container declares more bytes than it holds.
std::optional<DecodeError> check_data_present(std::span<const uint8_t> bytes) {
  const std::optional<uint64_t> needed = riff_bytes_needed(bytes);
  if (!needed) return std::nullopt;
  auto truncated = decode_limits::check_data_present("WebP", *needed, bytes.size());
  if (!truncated) return std::nullopt;
  return DecodeError::other(std::move(*truncated));
}

// Decodes one still WebP bitstream into caller-sized RGB or RGBA pixels.
Result<Image, DecodeError> decode_still(std::span<const uint8_t> bytes, const WebPBitstreamFeatures& features) {
  Image image;
  image.width = static_cast<uint32_t>(features.width);
  image.height = static_cast<uint32_t>(features.height);
  image.layout = features.has_alpha ? PixelLayout::Rgba8 : PixelLayout::Rgb8;
  if (auto too_big = decode_limits::check_image_size(image.width, image.height, bytes_per_pixel(image.layout))) {
    return Err{DecodeError::other(*too_big)};
  }
  image.pixels = frame_storage::take(image.row_bytes() * image.height);
  const auto decode = features.has_alpha ? WebPDecodeRGBAInto : WebPDecodeRGBInto;
  if (decode(bytes.data(), bytes.size(), image.pixels.data(), image.pixels.size(),
             static_cast<int>(image.row_bytes())) == nullptr) {
    return Err{DecodeError::other("WebP bitstream error")};
  }
  return image;
}

// The first frame's bitstream of an animated WebP.
Result<Image, DecodeError> decode_first_frame(std::span<const uint8_t> bytes) {
  const WebPData data{bytes.data(), bytes.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux == nullptr) return Err{DecodeError::other("WebP container is invalid")};
  WebPIterator frame;
  Result<Image, DecodeError> result = Err{DecodeError::other("WebP animation has no frame")};
  if (WebPDemuxGetFrame(demux, 1, &frame)) {
    const std::span<const uint8_t> frame_bytes(frame.fragment.bytes, frame.fragment.size);
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(frame_bytes.data(), frame_bytes.size(), &features);
    result = status == VP8_STATUS_OK ? decode_still(frame_bytes, features)
                                     : Result<Image, DecodeError>(Err{DecodeError::other(status_text(status))});
    WebPDemuxReleaseIterator(&frame);
  }
  WebPDemuxDelete(demux);
  return result;
}

}  // namespace

Result<Image, DecodeError> decode_webp(std::span<const uint8_t> bytes) {
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) return Err{DecodeError::other(status_text(status))};
  if (auto truncated = check_data_present(bytes)) return Err{std::move(*truncated)};
  if (features.has_animation) return decode_first_frame(bytes);
  return decode_still(bytes, features);
}

}  // namespace tovrin::codecs
