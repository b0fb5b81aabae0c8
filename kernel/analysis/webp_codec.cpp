// WebP decoding through libwebp; an animation gives its first frame.
#include <webp/decode.h>
#include <webp/demux.h>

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
  if (features.has_animation) return decode_first_frame(bytes);
  return decode_still(bytes, features);
}

}  // namespace tovrin::codecs
