// A photo's metadata from its EXIF fields, the EXIF orientation, EXIF dates and
// the number in a file name. None of these functions fails: an unreadable
// file, a missing or broken EXIF block, a field of an unexpected type or a date
// that does not parse gives absent fields, orientation 1 or the default record.
// All are stateless and safe to call from many threads; each call opens and
// closes its own file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/exif_fields.h"
#include "analysis/photo_metadata.h"

namespace tovrin::exif {

// The path's file name as UTF-8, invalid sequences replaced by U+FFFD; empty
// when the path has none.
std::string file_name_text(const std::filesystem::path& path);

// The record every reader starts from: the file name's number, the given size,
// every other field absent, has_camera_exif false.
PhotoMetadata default_metadata(std::string_view file_name, uint32_t width, uint32_t height);

// The metadata of the file at `path`; `width` and `height` are copied in. A
// HEIC/HEIF path (by extension) is read through libheif with the HEIF rules
// (decode/heif_properties.h); any other is read by content, through an 8 KiB
// buffer, with populate_from_exif.
PhotoMetadata extract_metadata(const std::filesystem::path& path, uint32_t width, uint32_t height);

// The metadata of EXIF found in a buffer read as a container (a whole RAW file,
// or a JPEG preview). `file_name` is UTF-8.
PhotoMetadata extract_metadata_from_bytes(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                          std::string_view file_name);

// The metadata of EXIF fields already read (none: the default record), as
// extract_metadata makes it for a file that is not HEIC/HEIF.
PhotoMetadata metadata_from_fields(const std::optional<ExifFields>& fields, uint32_t width, uint32_t height,
                                   std::string_view file_name);

// Largest number of TIFF header positions that extract_metadata_from_embedded_tiff_blobs
// parses; later positions are ignored so that a crafted file cannot keep it busy.
inline constexpr size_t kMaxEmbeddedTiffCandidates = 256;

// The metadata merged from every TIFF header ("II" 2A 00 or "MM" 00 2A) found
// anywhere in the buffer, in file order: capture time, GPS, make and model
// each from the first blob that has them; has_camera_exif when any blob has
// camera fields. File-name number, width and height are those given.
PhotoMetadata extract_metadata_from_embedded_tiff_blobs(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                                        std::string_view file_name);

// Fills `record` from `fields`: capture time (DateTimeOriginal, else DateTime),
// make and model (trimmed), has_camera_exif, GPS latitude and longitude (south
// and west negative). Fields not found leave the record as it was.
void populate_from_exif(PhotoMetadata& record, const ExifFields& fields);

// The EXIF orientation 1..8 of the file (read by content through an 8 KiB
// buffer) or of the buffer; 1 when there is none, it is not a 16-bit number,
// or it is out of range.
uint16_t read_orientation(const std::filesystem::path& path);
uint16_t read_orientation_from_bytes(std::span<const uint8_t> bytes);
// The same rule applied to fields already read.
uint16_t orientation_of(const ExifFields& fields);

// Seconds since 1970-01-01 of an EXIF date "YYYY:MM:DD HH:MM:SS" read by byte
// position after trimming whitespace (separators are not looked at, anything
// from byte 19 on is ignored, no range test). Absent when the text is shorter
// than 19 bytes or a field is not a number.
std::optional<int64_t> parse_exif_datetime(std::string_view text);

// Days since 1970-01-01 of a proleptic Gregorian date, by the standard
// days-from-civil formula (floor division for the era); values out of range
// are computed by the same formula.
int64_t days_from_civil(int32_t year, uint32_t month, uint32_t day);

// The last run of ASCII digits in `file_name` (extension included) as a
// number; absent when there is none or it exceeds the 64-bit signed range.
std::optional<int64_t> extract_filename_index(std::string_view file_name);

}  // namespace tovrin::exif
