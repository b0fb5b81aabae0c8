// The EXIF fields of one image as our TIFF/IFD reader found them: each field by
// tag and directory, with its type and its value bytes. Only the primary
// image's directories are kept (the TIFF directory IFD0, its Exif and its GPS
// directory); the thumbnail's are never read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tovrin::exif {

enum class Directory : uint8_t { Tiff, Exif, Gps };

// TIFF field types as stored; other numbers are kept as read and have no value.
enum class FieldType : uint16_t {
  Byte = 1,
  Ascii = 2,
  Short = 3,
  Long = 4,
  Rational = 5,
  SByte = 6,
  Undefined = 7,
  SShort = 8,
  SLong = 9,
  SRational = 10,
  Float = 11,
  Double = 12,
  Ifd = 13,
};

struct Field {
  uint16_t tag = 0;
  Directory directory = Directory::Tiff;
  uint16_t type = 0;   // a FieldType value, or an unknown type number
  uint32_t count = 0;  // number of values as stored
  // The value's bytes in the file's byte order; empty when the type is unknown
  // or the value was too large to keep (the field still counts as present).
  std::vector<uint8_t> value;
  bool big_endian = false;
};

struct UnsignedRational {
  uint32_t numerator = 0;
  uint32_t denominator = 0;
  double to_double() const { return double(numerator) / double(denominator); }
};

// Every field found, in the order read (TIFF directory first).
struct ExifFields {
  std::vector<Field> fields;

  // The first field with this tag in this directory, or nullptr.
  const Field* find(Directory directory, uint16_t tag) const;
};

// The first string of an ASCII field. The value is split at every NUL and a
// last, empty piece is dropped: "" holds no string, "\0" one empty string,
// "Canon\0\0" the strings "Canon" and "". Absent for other types and when the
// value holds no string.
std::optional<std::string_view> first_ascii(const Field& field);

// The first value of a SHORT (unsigned 16-bit) field; absent for any other type.
std::optional<uint16_t> first_short(const Field& field);

// The values of a RATIONAL (unsigned) field; empty for any other type.
std::vector<UnsignedRational> unsigned_rationals(const Field& field);

}  // namespace tovrin::exif
