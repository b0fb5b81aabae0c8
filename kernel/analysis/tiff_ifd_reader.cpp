#include "analysis/tiff_ifd_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tovrin::exif {
namespace {

constexpr uint16_t kExifPointerTag = 0x8769;
constexpr uint16_t kGpsPointerTag = 0x8825;
// A single value larger than this is noted as present but not kept.
constexpr uint64_t kMaxValueBytes = 65536;
// All kept values of one read together; beyond it values are dropped too.
constexpr uint64_t kMaxTotalValueBytes = 1 << 20;
constexpr size_t kEntryBytes = 12;
// Entries read from one directory. Real directories hold a few hundred at
// most; the 65,535 a count can claim would make every one of the many TIFF
// headers a RAW file may be searched for cost a large parse.
constexpr uint32_t kMaxEntriesPerDirectory = 1024;

// Bytes per value of a TIFF type, 0 for unknown types.
uint64_t unit_size(uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
      return 1;
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
    case 13:
      return 4;
    case 5:
    case 10:
    case 12:
      return 8;
    default:
      return 0;
  }
}

class Reader {
 public:
  Reader(const ByteSource& source, uint64_t start, uint64_t length, bool big_endian)
      : source_(source), start_(start), length_(length), big_endian_(big_endian) {}

  // Reads the directory at `offset` into `out`. False when its entry count
  // cannot be read.
  bool read_directory(uint64_t offset, Directory directory, ExifFields& out) {
    std::array<uint8_t, 2> count_bytes;
    if (!read(offset, count_bytes)) return false;
    const uint32_t count = std::min<uint32_t>(u16(count_bytes.data()), kMaxEntriesPerDirectory);
    std::array<uint8_t, kEntryBytes> entry;
    for (uint32_t i = 0; i < count; ++i) {
      // A directory cut short by the end of the range keeps the entries before.
      if (!read(offset + 2 + uint64_t(i) * kEntryBytes, entry)) break;
      read_entry(entry.data(), directory, out);
    }
    return true;
  }

  uint16_t u16(const uint8_t* p) const {
    return big_endian_ ? uint16_t((p[0] << 8) | p[1]) : uint16_t((p[1] << 8) | p[0]);
  }
  uint32_t u32(const uint8_t* p) const {
    return big_endian_ ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                       : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }

  bool read(uint64_t offset, std::span<uint8_t> out) const {
    if (offset > length_ || out.size() > length_ - offset) return false;
    return source_.read(start_ + offset, out);
  }

 private:
  void read_entry(const uint8_t* entry, Directory directory, ExifFields& out) {
    Field field;
    field.tag = u16(entry);
    field.type = u16(entry + 2);
    field.count = u32(entry + 4);
    field.directory = directory;
    field.big_endian = big_endian_;
    const uint64_t bytes = unit_size(field.type) * field.count;
    if (bytes > 0 && bytes <= kMaxValueBytes && kept_ + bytes <= kMaxTotalValueBytes) {
      field.value.resize(bytes);
      if (bytes <= 4) {
        std::memcpy(field.value.data(), entry + 8, bytes);
      } else if (!read(u32(entry + 8), field.value)) {
        return;  // the value lies outside the structure: skip the entry
      }
      kept_ += bytes;
    }
    out.fields.push_back(std::move(field));
  }

  const ByteSource& source_;
  uint64_t start_;
  uint64_t length_;
  bool big_endian_;
  uint64_t kept_ = 0;
};

// The directory offset a pointer field of IFD0 holds, if it holds one.
std::optional<uint32_t> pointer_value(const ExifFields& fields, uint16_t tag, const Reader& reader) {
  const Field* field = fields.find(Directory::Tiff, tag);
  if (field == nullptr || field->value.size() < 4) return std::nullopt;
  if (field->type != uint16_t(FieldType::Long) && field->type != uint16_t(FieldType::Ifd)) {
    return std::nullopt;
  }
  return reader.u32(field->value.data());
}

}  // namespace

bool is_tiff_header(const uint8_t* p) {
  return (p[0] == 'I' && p[1] == 'I' && p[2] == 0x2A && p[3] == 0x00) ||
         (p[0] == 'M' && p[1] == 'M' && p[2] == 0x00 && p[3] == 0x2A);
}

std::optional<ExifFields> read_tiff_fields(const ByteSource& source, uint64_t start, uint64_t length) {
  std::array<uint8_t, 8> header;
  if (length < header.size() || !source.read(start, header) || !is_tiff_header(header.data())) {
    return std::nullopt;
  }
  Reader reader(source, start, length, header[0] == 'M');
  ExifFields fields;
  if (!reader.read_directory(reader.u32(header.data() + 4), Directory::Tiff, fields)) {
    return std::nullopt;
  }
  // Sub-directories are read once each, so pointer loops cannot recur.
  if (auto exif = pointer_value(fields, kExifPointerTag, reader)) {
    reader.read_directory(*exif, Directory::Exif, fields);
  }
  if (auto gps = pointer_value(fields, kGpsPointerTag, reader)) {
    reader.read_directory(*gps, Directory::Gps, fields);
  }
  return fields;
}

}  // namespace tovrin::exif
