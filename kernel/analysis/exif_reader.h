// The EXIF reader: the fields of a file's or a buffer's primary image, whatever
// the container (TIFF, JPEG, PNG, WebP, HEIF), recognised by content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "analysis/byte_source.h"
#include "analysis/exif_fields.h"
#include "analysis/heif_file.h"

namespace tovrin::exif {

// The fields of the file at `path`, read through an 8 KiB buffer (never loaded
// whole). Absent when the file cannot be opened, its container is unknown, it
// holds no EXIF or the EXIF cannot be read.
std::optional<ExifFields> read_exif(const std::filesystem::path& path);

// The same for a buffer.
std::optional<ExifFields> read_exif(std::span<const uint8_t> bytes);

// The fields of an opened HEIF file's primary image, from its Exif item.
std::optional<ExifFields> read_exif(const heif::PrimaryImage& image);

// The fields of a source whose container is TIFF, JPEG, PNG or WebP; HEIF and
// everything else give absent. The part of the reader that is ours alone,
// which the fuzz target exercises.
std::optional<ExifFields> read_exif_without_heif(const ByteSource& source);

}  // namespace tovrin::exif
