#include "analysis/heif_properties.h"

#include <optional>
#include <string>

#include "analysis/exif.h"
#include "core/utf8.h"

namespace tovrin::decode::heif_properties {
namespace {

using exif::Directory;
using exif::ExifFields;

// The text a field holds: its first ASCII string as UTF-8, or nothing.
std::optional<std::string> text_of(const ExifFields& fields, Directory directory, uint16_t tag) {
  const exif::Field* field = fields.find(directory, tag);
  if (field == nullptr) return std::nullopt;
  const auto raw = exif::first_ascii(*field);
  if (!raw) return std::nullopt;
  return utf8_lossy(*raw);
}

// Degrees from the degrees, minutes and seconds of a GPS coordinate field.
std::optional<double> degrees_of(const ExifFields& fields, uint16_t tag) {
  const exif::Field* field = fields.find(Directory::Gps, tag);
  if (field == nullptr) return std::nullopt;
  const auto dms = exif::unsigned_rationals(*field);
  if (dms.size() < 3) return std::nullopt;
  return (dms[0].to_double() + dms[1].to_double() / 60.0) + dms[2].to_double() / 3600.0;
}

std::optional<double> signed_coordinate(const ExifFields& fields, uint16_t value_tag, uint16_t ref_tag,
                                        std::string_view negative_ref) {
  auto degrees = degrees_of(fields, value_tag);
  if (degrees && text_of(fields, Directory::Gps, ref_tag) == negative_ref) *degrees = -*degrees;
  return degrees;
}

}  // namespace

PhotoMetadata metadata_from_exif(const ExifFields* fields, uint32_t width, uint32_t height,
                                 std::string_view file_name) {
  PhotoMetadata record = exif::default_metadata(file_name, width, height);
  if (fields == nullptr) return record;
  // The original date when there is one as text; the other is not tried when
  // that text does not parse.
  auto date = text_of(*fields, Directory::Exif, 0x9003);
  if (!date) date = text_of(*fields, Directory::Tiff, 0x0132);
  if (date) record.capture_time = exif::parse_exif_datetime(*date);
  record.make = text_of(*fields, Directory::Tiff, 0x010F);
  record.model = text_of(*fields, Directory::Tiff, 0x0110);
  // FNumber, ExposureTime, ISOSpeedRatings, FocalLength.
  for (uint16_t tag : {0x829D, 0x829A, 0x8827, 0x920A}) {
    if (fields->find(Directory::Exif, tag) != nullptr) record.has_camera_exif = true;
  }
  record.gps_lat = signed_coordinate(*fields, 0x0002, 0x0001, "S");
  record.gps_lon = signed_coordinate(*fields, 0x0004, 0x0003, "W");
  return record;
}

}  // namespace tovrin::decode::heif_properties
