/*
 * Looks up fields and decodes their raw value bytes on demand. The bytes stay in the file's order
 * until then, so the numeric decoders consult each field's own big_endian flag. Every decoder
 * checks the stored type before touching the value, and a mismatch gives an absent or empty
 * result.
 */
#include "analysis/exif_fields.h"

namespace tovrin::exif {
namespace {

uint32_t read_u32(const uint8_t* p, bool big_endian) {
  return big_endian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                    : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

bool has_type(const Field& field, FieldType type) { return field.type == static_cast<uint16_t>(type); }

}  // namespace

// With duplicate tags the first one read wins. The pointer goes into the vector and dies when that
// reallocates.
const Field* ExifFields::find(Directory directory, uint16_t tag) const {
  for (const Field& field : fields) {
    if (field.directory == directory && field.tag == tag) return &field;
  }
  return nullptr;
}

std::optional<std::string_view> first_ascii(const Field& field) {
  if (!has_type(field, FieldType::Ascii) || field.value.empty()) return std::nullopt;
  std::string_view all(reinterpret_cast<const char*>(field.value.data()), field.value.size());
  // Without a NUL, find gives npos and the whole value is returned. The view borrows the field's
  // bytes.
  return all.substr(0, all.find('\0'));
}

std::optional<uint16_t> first_short(const Field& field) {
  if (!has_type(field, FieldType::Short) || field.value.size() < 2) return std::nullopt;
  const uint8_t* p = field.value.data();
  return field.big_endian ? uint16_t((p[0] << 8) | p[1]) : uint16_t((p[1] << 8) | p[0]);
}

std::vector<UnsignedRational> unsigned_rationals(const Field& field) {
  std::vector<UnsignedRational> out;
  if (!has_type(field, FieldType::Rational)) return out;
  // Whole pairs only: 20 bytes give two rationals and the last four are ignored. Zero denominators
  // pass through unchanged.
  const size_t n = field.value.size() / 8;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = field.value.data() + 8 * i;
    out.push_back({read_u32(p, field.big_endian), read_u32(p + 4, field.big_endian)});
  }
  return out;
}

}  // namespace tovrin::exif
