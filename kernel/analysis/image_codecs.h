// The per-format decoders behind decode::decode_image's library road and the
// RAW preview search, and the JPEG encoder. Each decoder allocates at most
// decode_limits::kMaxDecodedBytes for the pixels and reports every failure,
// including truncated or corrupt data, as DecodeError::Other with the
// library's message. All are stateless and thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "analysis/decode_error.h"
#include "analysis/image.h"
#include "core/result.h"

namespace tovrin::codecs {

// Grey8 or Rgb8 (CMYK is converted to Rgb8).
Result<Image, DecodeError> decode_jpeg(std::span<const uint8_t> bytes);
// decode_jpeg handing each row to `sink` as it is decoded instead of holding
// the frame: the same rows and the same failures, except that a failure may
// come after some rows were handed over.
Status<DecodeError> decode_jpeg_rows(std::span<const uint8_t> bytes, ImageRowSink& sink);
// Bytes of pixels a JPEG stream's header declares (width x height x the
// components it decodes to), read without decoding; nothing when the header
// cannot be read, in which case decode_jpeg fails too.
std::optional<uint64_t> jpeg_decoded_bytes(std::span<const uint8_t> bytes);
// Grey8, GreyAlpha8, Rgb8, Rgba8 or their 16-bit forms (native-endian);
// palettes are expanded, transparency chunks become alpha.
Result<Image, DecodeError> decode_png(std::span<const uint8_t> bytes);
// decode_png handing each row to `sink` as it is decoded (an interlaced file
// is decoded whole first): the same rows and failures, a failure possibly
// after some rows were handed over.
Status<DecodeError> decode_png_rows(std::span<const uint8_t> bytes, ImageRowSink& sink);
// Rgb8, or Rgba8 when the image has alpha. An animation gives its first frame.
Result<Image, DecodeError> decode_webp(std::span<const uint8_t> bytes);
// Rgb8, or Rgba8 when the file has alpha.
Result<Image, DecodeError> decode_bmp(std::span<const uint8_t> bytes);
// Rgba8, rows in stored order (the TIFF orientation tag is left to the caller).
Result<Image, DecodeError> decode_tiff(const std::filesystem::path& path);
// decode_tiff handing the rows to `sink`: 8-bit RGB files in strips a
// scanline at a time as they are decoded, others decoded whole first. The
// same rows and failures; a failure may come after some rows were handed
// over, and the sink may be begun again (the rows start over).
Status<DecodeError> decode_tiff_rows(const std::filesystem::path& path, ImageRowSink& sink);

// Decodes a JPEG, PNG, WebP or BMP buffer, recognised by its first bytes.
Result<Image, DecodeError> decode_by_content(std::span<const uint8_t> bytes);

// A baseline JPEG of a Grey8 or Rgb8 image: quality 1..100 (clamped) on the
// standard tables, every component sampled 1 x 1, standard Huffman tables.
Result<std::vector<uint8_t>, DecodeError> encode_jpeg(const Image& image, int quality);

}  // namespace tovrin::codecs
