// The three roads of decode::decode_image, one file each. Internal to decode.
#pragma once

#include <filesystem>

#include "analysis/decode.h"

namespace tovrin::decode {

// HEIC/HEIF through libheif: Rgba8 with alpha 255, libheif's own rotation and
// mirroring applied, metadata from the primary image's Exif item.
Result<DecodedImage, DecodeError> decode_heif_file(const std::filesystem::path& path);
// decode_heif_file handing the rows to `sink` straight from libheif's
// picture, without a copy of the frame; returns the metadata.
Result<PhotoMetadata, DecodeError> stream_heif_file(const std::filesystem::path& path, ImageRowSink& sink);

// RAW: the largest embedded JPEG preview that decodes, the RAW file's own
// EXIF orientation, metadata from the file, else the preview, else the TIFF
// blobs embedded anywhere in the file.
Result<DecodedImage, DecodeError> decode_raw_file(const std::filesystem::path& path);

// Every other file: the decoder chosen by the extension, the file's EXIF
// orientation, no metadata.
Result<DecodedImage, DecodeError> decode_library_file(const std::filesystem::path& path);

// The library road for a JPEG, PNG or TIFF file, handing the oriented rows
// to `sink` and returning the metadata of the file's EXIF, read once for the
// orientation and the metadata, with the size of the oriented image; nothing
// for other files, and for a TIFF file that needs turning. A file whose
// orientation leaves it as it is streams its rows from the decoder (TIFF:
// 8-bit RGB in strips, JPEG and PNG: every file but interlaced PNG).
std::optional<Result<PhotoMetadata, DecodeError>> stream_library_file(const std::filesystem::path& path,
                                                                      ImageRowSink& sink);

}  // namespace tovrin::decode
