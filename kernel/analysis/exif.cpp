// PhotoMetadata from EXIF fields, and the readers that find those fields.
#include "analysis/exif.h"

#include <cstring>
#include <vector>

#include "analysis/decode.h"
#include "analysis/exif_reader.h"
#include "analysis/heif_properties.h"
#include "analysis/text_trim.h"
#include "analysis/tiff_ifd_reader.h"
#include "core/path_parts.h"
#include "core/utf8.h"

namespace tovrin::exif {
namespace {

namespace tag {
constexpr uint16_t kDateTimeOriginal = 0x9003;
constexpr uint16_t kDateTime = 0x0132;
constexpr uint16_t kMake = 0x010F;
constexpr uint16_t kModel = 0x0110;
constexpr uint16_t kFNumber = 0x829D;
constexpr uint16_t kExposureTime = 0x829A;
constexpr uint16_t kIsoSpeed = 0x8833;
constexpr uint16_t kFocalLength = 0x920A;
constexpr uint16_t kGpsLatitudeRef = 0x0001;
constexpr uint16_t kGpsLatitude = 0x0002;
constexpr uint16_t kGpsLongitudeRef = 0x0003;
constexpr uint16_t kGpsLongitude = 0x0004;
constexpr uint16_t kOrientation = 0x0112;
}  // namespace tag

void populate_capture_time(PhotoMetadata& record, const ExifFields& fields) {
  const Field* field = fields.find(Directory::Exif, tag::kDateTimeOriginal);
  // DateTime stands in only when DateTimeOriginal is missing, not when it is bad.
  if (field == nullptr) field = fields.find(Directory::Tiff, tag::kDateTime);
  if (field == nullptr) return;
  const auto text = first_ascii(*field);
  if (!text || !is_valid_utf8(*text)) return;
  record.capture_time = parse_exif_datetime(*text);
}

// The field's first string, lossy UTF-8, trimmed of NULs and then of
// whitespace; an empty result stays present. Absent when there is no string.
std::optional<std::string> trimmed_text(const Field& field) {
  const auto raw = first_ascii(field);
  if (!raw) return std::nullopt;
  const std::string lossy = utf8_lossy(*raw);
  std::string_view view = lossy;
  while (!view.empty() && view.front() == '\0') view.remove_prefix(1);
  while (!view.empty() && view.back() == '\0') view.remove_suffix(1);
  return std::string(text::trim_whitespace(view));
}

void populate_text(std::optional<std::string>& target, const ExifFields& fields, uint16_t tag) {
  if (const Field* field = fields.find(Directory::Tiff, tag)) target = trimmed_text(*field);
}

// A GPS coordinate in degrees, negated for an "S" or "W" reference (upper
// case, first byte of the reference's first string).
void populate_coordinate(std::optional<double>& target, const ExifFields& fields, uint16_t value_tag,
                         uint16_t ref_tag) {
  const Field* value = fields.find(Directory::Gps, value_tag);
  if (value == nullptr) return;
  const std::vector<UnsignedRational> dms = unsigned_rationals(*value);
  if (dms.size() < 3) {
    target.reset();
    return;
  }
  double degrees = (dms[0].to_double() + dms[1].to_double() / 60.0) + dms[2].to_double() / 3600.0;
  if (const Field* ref = fields.find(Directory::Gps, ref_tag)) {
    const auto text = first_ascii(*ref);
    if (text && !text->empty() && (text->front() == 'S' || text->front() == 'W')) {
      degrees = -degrees;
    }
  }
  target = degrees;
}

// The positions of the TIFF headers in `bytes`, ascending, at most `limit` of
// them. Both headers hold the byte 2A ("MM" 00 2A, "II" 2A 00), so the search
// jumps from one 2A byte to the next instead of testing every position.
std::vector<size_t> tiff_header_positions(std::span<const uint8_t> bytes, size_t limit) {
  std::vector<size_t> positions;
  const uint8_t* data = bytes.data();
  const size_t n = bytes.size();
  for (size_t from = 2; positions.size() < limit && from < n;) {
    const void* hit = std::memchr(data + from, 0x2A, n - from);
    if (hit == nullptr) break;
    const size_t q = size_t(static_cast<const uint8_t*>(hit) - data);
    // A big-endian header starts three bytes before its 2A, a little-endian
    // one two bytes before: in that order the positions stay ascending.
    if (q >= 3 && is_tiff_header(data + q - 3)) positions.push_back(q - 3);
    if (q + 2 <= n && positions.size() < limit && is_tiff_header(data + q - 2)) {
      positions.push_back(q - 2);
    }
    from = q + 1;
  }
  return positions;
}

// Merges a blob's record into the result: each field from the first blob that has it.
void merge_first_wins(PhotoMetadata& into, const PhotoMetadata& blob) {
  if (!into.capture_time) into.capture_time = blob.capture_time;
  if (!into.gps_lat) into.gps_lat = blob.gps_lat;
  if (!into.gps_lon) into.gps_lon = blob.gps_lon;
  if (!into.make) into.make = blob.make;
  if (!into.model) into.model = blob.model;
  into.has_camera_exif = into.has_camera_exif || blob.has_camera_exif;
}

}  // namespace

std::string file_name_text(const std::filesystem::path& path) {
  return utf8_lossy(file_name_of(path).value_or(std::string()));
}

PhotoMetadata default_metadata(std::string_view file_name, uint32_t width, uint32_t height) {
  PhotoMetadata record;
  record.filename_index = extract_filename_index(file_name);
  record.width = width;
  record.height = height;
  return record;
}

void populate_from_exif(PhotoMetadata& record, const ExifFields& fields) {
  populate_capture_time(record, fields);
  populate_text(record.make, fields, tag::kMake);
  populate_text(record.model, fields, tag::kModel);
  record.has_camera_exif = fields.find(Directory::Exif, tag::kFNumber) != nullptr ||
                           fields.find(Directory::Exif, tag::kExposureTime) != nullptr ||
                           fields.find(Directory::Exif, tag::kIsoSpeed) != nullptr ||
                           fields.find(Directory::Exif, tag::kFocalLength) != nullptr;
  populate_coordinate(record.gps_lat, fields, tag::kGpsLatitude, tag::kGpsLatitudeRef);
  populate_coordinate(record.gps_lon, fields, tag::kGpsLongitude, tag::kGpsLongitudeRef);
}

PhotoMetadata extract_metadata(const std::filesystem::path& path, uint32_t width, uint32_t height) {
  const std::string file_name = file_name_text(path);
  if (decode::is_heic_extension(path)) {
    const auto opened = heif::open_primary(path);
    if (!opened) return default_metadata(file_name, width, height);
    const auto fields = read_exif(*opened);
    return decode::heif_properties::metadata_from_exif(fields ? &*fields : nullptr, width, height, file_name);
  }
  return metadata_from_fields(read_exif(path), width, height, file_name);
}

PhotoMetadata extract_metadata_from_bytes(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                          std::string_view file_name) {
  return metadata_from_fields(read_exif(bytes), width, height, file_name);
}

PhotoMetadata metadata_from_fields(const std::optional<ExifFields>& fields, uint32_t width, uint32_t height,
                                   std::string_view file_name) {
  PhotoMetadata record = default_metadata(file_name, width, height);
  if (fields) populate_from_exif(record, *fields);
  return record;
}

PhotoMetadata extract_metadata_from_embedded_tiff_blobs(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                                        std::string_view file_name) {
  PhotoMetadata merged = default_metadata(file_name, width, height);
  if (bytes.size() <= 3) return merged;
  const SpanSource source(bytes);
  for (const size_t p : tiff_header_positions(bytes, kMaxEmbeddedTiffCandidates)) {
    const auto fields = read_tiff_fields(source, p, bytes.size() - p);
    if (!fields) continue;
    PhotoMetadata blob;
    populate_from_exif(blob, *fields);
    merge_first_wins(merged, blob);
  }
  return merged;
}

uint16_t orientation_of(const ExifFields& fields) {
  const Field* field = fields.find(Directory::Tiff, tag::kOrientation);
  if (field == nullptr) return 1;
  const auto value = first_short(*field);
  return value && *value >= 1 && *value <= 8 ? *value : 1;
}

uint16_t read_orientation(const std::filesystem::path& path) {
  const auto fields = read_exif(path);
  return fields ? orientation_of(*fields) : 1;
}

uint16_t read_orientation_from_bytes(std::span<const uint8_t> bytes) {
  const auto fields = read_exif(bytes);
  return fields ? orientation_of(*fields) : 1;
}

}  // namespace tovrin::exif
