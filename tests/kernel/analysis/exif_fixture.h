// Builds small EXIF blocks (TIFF structures) and wraps them in the containers
// our reader knows, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analysis/exif_fields.h"

namespace tovrin::testing {

// Entries are kept in call order and laid out only by build(), which neither sorts them by tag nor
// drops duplicates, so a test decides the exact order a reader meets. Values are encoded as they
// are added, which is why the byte order is fixed in the constructor.
class ExifBuilder {
 public:
  explicit ExifBuilder(bool big_endian = false) : big_endian_(big_endian) {}

  // ASCII value exactly as given (include the NULs you want).
  ExifBuilder& ascii(exif::Directory dir, uint16_t tag, const std::string& bytes) {
    // The count is the byte length, NULs included. An empty string gives an entry with count 0 and
    // four zero bytes in its value field.
    return add(dir, tag, 2, uint32_t(bytes.size()), std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  ExifBuilder& shorts(exif::Directory dir, uint16_t tag, const std::vector<uint16_t>& values) {
    std::vector<uint8_t> v;
    for (uint16_t x : values) put(v, x, 2);
    return add(dir, tag, 3, uint32_t(values.size()), v);
  }
  ExifBuilder& longs(exif::Directory dir, uint16_t tag, const std::vector<uint32_t>& values) {
    std::vector<uint8_t> v;
    for (uint32_t x : values) put(v, x, 4);
    return add(dir, tag, 4, uint32_t(values.size()), v);
  }
  ExifBuilder& rationals(exif::Directory dir, uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& values) {
    std::vector<uint8_t> v;
    // Each pair is written numerator first. The count is in pairs, not numbers, and a zero
    // denominator goes through as given.
    for (auto [n, d] : values) {
      put(v, n, 4);
      put(v, d, 4);
    }
    return add(dir, tag, 5, uint32_t(values.size()), v);
  }
  ExifBuilder& orientation(uint16_t value) { return shorts(exif::Directory::Tiff, 0x0112, {value}); }

  // The TIFF structure: header, IFD0, Exif IFD, GPS IFD, then the long values.
  std::vector<uint8_t> build() const {
    std::vector<Entry> dirs[3];
    // The index relies on Directory numbering Tiff, Exif and Gps as 0, 1 and 2.
    for (const Entry& e : entries_) dirs[int(e.dir)].push_back(e);
    const bool has_exif = !dirs[1].empty(), has_gps = !dirs[2].empty();
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte next offset: 18 bytes for one
    // entry, 30 for two.
    const auto ifd_size = [](size_t n) { return 2 + 12 * n + 4; };
    // The pointer entries must be counted before they exist, since they lengthen IFD0 and move all
    // that follows. With one Tiff and one Exif entry, n0 is 2, the Exif IFD starts at 8 + 30 = 38
    // and the data at 38 + 18 = 56.
    const size_t n0 = dirs[0].size() + has_exif + has_gps;
    const uint32_t ifd0 = 8;
    const uint32_t exif_at = ifd0 + uint32_t(ifd_size(n0));
    const uint32_t gps_at = exif_at + (has_exif ? uint32_t(ifd_size(dirs[1].size())) : 0);
    uint32_t data_at = gps_at + (has_gps ? uint32_t(ifd_size(dirs[2].size())) : 0);
    if (has_exif) dirs[0].push_back(pointer(0x8769, exif_at));
    if (has_gps) dirs[0].push_back(pointer(0x8825, gps_at));

    std::vector<uint8_t> out, data;
    out.push_back(big_endian_ ? 'M' : 'I');
    out.push_back(big_endian_ ? 'M' : 'I');
    put(out, 42, 2);
    put(out, ifd0, 4);
    for (int d = 0; d < 3; ++d) {
      // IFD0 is written even when empty. An empty Exif or GPS directory was given no room in the
      // offsets above, so writing it would shift the data away from data_at.
      if (d > 0 && dirs[d].empty()) continue;
      put(out, uint32_t(dirs[d].size()), 2);
      for (const Entry& e : dirs[d]) {
        put(out, e.tag, 2);
        put(out, e.type, 2);
        put(out, e.count, 4);
        // Values of up to four bytes sit in the entry itself, left-aligned in both byte orders: a
        // big-endian short 6 becomes 00 06 00 00.
        if (e.value.size() <= 4) {
          std::vector<uint8_t> inline_value = e.value;
          inline_value.resize(4, 0);
          out.insert(out.end(), inline_value.begin(), inline_value.end());
        } else {
          put(out, data_at + uint32_t(data.size()), 4);
          data.insert(data.end(), e.value.begin(), e.value.end());
          // Padding keeps the next value on an even offset; data_at is itself even.
          if (data.size() % 2) data.push_back(0);
        }
      }
      put(out, 0, 4);  // no next IFD
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }

 private:
  struct Entry {
    exif::Directory dir;
    uint16_t tag, type;
    uint32_t count;
    std::vector<uint8_t> value;
  };
  ExifBuilder& add(exif::Directory dir, uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> value) {
    entries_.push_back({dir, tag, type, count, std::move(value)});
    return *this;
  }
  Entry pointer(uint16_t tag, uint32_t offset) const {
    std::vector<uint8_t> v;
    put(v, offset, 4);
    return {exif::Directory::Tiff, tag, 4, 1, v};
  }
  void put(std::vector<uint8_t>& out, uint32_t value, int bytes) const {
    for (int i = 0; i < bytes; ++i) {
      // For 0x0112 in two bytes, big-endian shifts by 8 then 0 and gives 01 12; little-endian
      // gives 12 01.
      const int shift = big_endian_ ? 8 * (bytes - 1 - i) : 8 * i;
      out.push_back(uint8_t(value >> shift));
    }
  }

  bool big_endian_;
  std::vector<Entry> entries_;
};

// A JPEG stream with `tiff` inserted as an APP1 "Exif" segment after SOI.
inline std::vector<uint8_t> jpeg_with_exif(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff) {
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  // The segment length counts its own two bytes but not the marker, and must fit 16 bits, so
  // `tiff` may have at most 65,527 bytes.
  const size_t length = 2 + 6 + tiff.size();
  out.insert(out.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), {'E', 'x', 'i', 'f', 0, 0});
  out.insert(out.end(), tiff.begin(), tiff.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

inline void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}
inline void put_le32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// A PNG file with `tiff` as an eXIf chunk right after IHDR (CRC left zero:
// the EXIF reader does not check it).
inline std::vector<uint8_t> png_with_exif(const std::vector<uint8_t>& png, const std::vector<uint8_t>& tiff) {
  // Signature, chunk length and type, IHDR data and CRC: 33 bytes, which `png` must at least have.
  const size_t after_ihdr = 8 + 8 + 13 + 4;
  std::vector<uint8_t> out(png.begin(), png.begin() + after_ihdr);
  put_be32(out, uint32_t(tiff.size()));
  out.insert(out.end(), {'e', 'X', 'I', 'f'});
  out.insert(out.end(), tiff.begin(), tiff.end());
  put_be32(out, 0);
  out.insert(out.end(), png.begin() + after_ihdr, png.end());
  return out;
}

// A simple-format WebP file (RIFF, WEBP, one image chunk) extended with an
// EXIF chunk after the image chunk, RIFF size fixed up.
inline std::vector<uint8_t> webp_with_exif(const std::vector<uint8_t>& webp, const std::vector<uint8_t>& tiff) {
  std::vector<uint8_t> out = webp;
  out.insert(out.end(), {'E', 'X', 'I', 'F'});
  put_le32(out, uint32_t(tiff.size()));
  out.insert(out.end(), tiff.begin(), tiff.end());
  // The chunk size above stays unpadded, but the pad byte counts in the RIFF size, so it must be
  // added before that is computed.
  if (tiff.size() % 2) out.push_back(0);
  const uint32_t riff = uint32_t(out.size() - 8);
  std::vector<uint8_t> size;
  put_le32(size, riff);
  std::copy(size.begin(), size.end(), out.begin() + 4);
  return out;
}

}  // namespace tovrin::testing
