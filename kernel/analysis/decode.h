// Turning a photo file into pixels. Three roads, chosen by the file's extension:
// HEIC/HEIF files go through libheif, camera RAW files give their largest
// embedded JPEG preview, and every other file goes through the decoder of its
// format (JPEG, PNG, TIFF, WebP, BMP). Every road applies the orientation the
// file records. Failures are DecodeError values.
//
// All functions are stateless and safe to call from many threads at once; each
// call opens and closes its own file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/decode_error.h"
#include "analysis/image.h"
#include "analysis/photo_metadata.h"
#include "core/result.h"

namespace tovrin::decode {

struct DecodedImage {
  Image image;  // orientation applied
  // Present on the HEIC/HEIF and RAW roads, which read it on the way; absent
  // otherwise (the caller then reads it with exif::extract_metadata). Its width
  // and height are those of the image as stored, before the orientation.
  std::optional<PhotoMetadata> metadata;
};

// Decodes the file at `path` at full size with its orientation applied.
// The HEIC/HEIF road yields Rgba8 with every alpha 255; the others yield the
// layout their format decodes to. Fails with DecodeError::HeicCodecMissing for
// a HEIC/HEIF file when libheif has no HEVC decoder, else with Other carrying
// the decoder's or the system's message.
Result<DecodedImage, DecodeError> decode_image(const std::filesystem::path& path);

// decode_image handing the oriented image to `sink` row by row, and returning
// the metadata it would carry; a JPEG, PNG or TIFF file that streams returns
// the metadata exif::extract_metadata reads with the oriented image's size,
// from the EXIF read once for both. A JPEG, PNG or 8-bit RGB TIFF whose
// orientation leaves it as it is goes to the sink as it is decoded, without
// its frame ever being held; other files are decoded whole first. The same
// rows and failures as decode_image, except that a failure may come after
// some rows were handed over, and that the sink may be begun again.
Result<std::optional<PhotoMetadata>, DecodeError> decode_image_rows(const std::filesystem::path& path,
                                                                    ImageRowSink& sink);

// The text after the last dot of the path's file name with ASCII upper case
// folded to lower case; absent when the name has no dot, when its only dot is
// its first character, or when that text is not valid UTF-8.
std::optional<std::string> lower_extension(const std::filesystem::path& path);

// True when the path's extension, folded to lower case, is "heic" or "heif".
bool is_heic_extension(const std::filesystem::path& path);

// True when the path's extension, folded to lower case, is one of the RAW
// extensions: nef, cr2, arw, dng, rw2, orf, pef, raf, cr3.
bool is_raw_extension(const std::filesystem::path& path);

// The file decoded as by decode_image, brought to 8-bit grey or 8-bit RGB
// (alpha dropped, not blended) and encoded as a baseline JPEG: `quality`
// clamped to 1..100, the standard quantisation tables scaled by the IJG rule,
// no chroma subsampling, the standard Huffman tables. Returns the JPEG file's
// bytes, or decode_image's error, or Other with the encoder's message.
Result<std::vector<uint8_t>, DecodeError> decode_and_reencode_jpeg(const std::filesystem::path& path, uint8_t quality);

}  // namespace tovrin::decode
