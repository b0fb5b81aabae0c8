#include "analysis/exif_container.h"

#include <array>
#include <cstring>
#include <string_view>

#include "analysis/tiff_ifd_reader.h"

namespace tovrin::exif {
namespace {

using Kind = ExifLocation::Kind;

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::string_view kExifPrefix{"Exif\0\0", 6};

bool starts_with(const uint8_t* p, std::string_view text) { return std::memcmp(p, text.data(), text.size()) == 0; }

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint32_t le32(const uint8_t* p) {
  return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// A TIFF block in [offset, offset + length), after an optional "Exif\0\0"
// prefix that some writers put in front of PNG and WebP blocks too.
ExifLocation tiff_block(const ByteSource& source, uint64_t offset, uint64_t length) {
  std::array<uint8_t, 6> head;
  if (length >= head.size() && source.read(offset, head) && starts_with(head.data(), kExifPrefix)) {
    offset += head.size();
    length -= head.size();
  }
  return {Kind::Tiff, offset, length};
}

// JPEG: the segments before the first scan, each skipped by its length.
ExifLocation locate_in_jpeg(const ByteSource& source) {
  uint64_t pos = 2;
  std::array<uint8_t, 4> marker;
  while (source.read(pos, std::span(marker).first(2))) {
    if (marker[0] != 0xFF) break;
    const uint8_t code = marker[1];
    if (code == 0xFF) {
      pos += 1;
      continue;
    }  // fill byte
    if (code == 0x01 || code == 0xD8 || (code >= 0xD0 && code <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (code == 0xD9 || code == 0xDA) break;  // end of image or start of scan
    if (!source.read(pos, marker)) break;
    const uint32_t length = (uint32_t(marker[2]) << 8) | marker[3];
    if (length < 2) break;
    std::array<uint8_t, 6> head;
    if (code == 0xE1 && length >= 2 + head.size() && source.read(pos + 4, head) &&
        starts_with(head.data(), kExifPrefix)) {
      return {Kind::Tiff, pos + 4 + head.size(), length - 2 - head.size()};
    }
    pos += 2 + length;
  }
  return {};
}

// PNG: chunks of length, type, data and CRC until IEND.
ExifLocation locate_in_png(const ByteSource& source) {
  uint64_t pos = kPngSignature.size();
  std::array<uint8_t, 8> chunk;
  while (source.read(pos, chunk)) {
    const uint64_t length = be32(chunk.data());
    const uint64_t data = pos + 8;
    if (starts_with(chunk.data() + 4, "eXIf")) {
      if (data + length > source.size()) break;
      return tiff_block(source, data, length);
    }
    if (starts_with(chunk.data() + 4, "IEND")) break;
    pos = data + length + 4;
  }
  return {};
}

// WebP: RIFF chunks of four-character code, little-endian size and data
// padded to an even length.
ExifLocation locate_in_webp(const ByteSource& source) {
  uint64_t pos = 12;
  std::array<uint8_t, 8> chunk;
  while (source.read(pos, chunk)) {
    const uint64_t length = le32(chunk.data() + 4);
    const uint64_t data = pos + 8;
    if (starts_with(chunk.data(), "EXIF")) {
      if (data + length > source.size()) break;
      return tiff_block(source, data, length);
    }
    pos = data + length + (length & 1);
  }
  return {};
}

// ISO base media files whose "ftyp" box names a HEIF brand.
bool is_heif(const ByteSource& source) {
  std::array<uint8_t, 8> box;
  if (!source.read(0, box) || !starts_with(box.data() + 4, "ftyp")) return false;
  const uint32_t box_size = be32(box.data());
  if (box_size < 16 || box_size > 4096) return false;
  std::array<uint8_t, 4096> brands;
  const auto all = std::span(brands).first(box_size - 8);
  if (!source.read(8, all)) return false;
  static constexpr std::string_view kBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                                 "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
  // The major brand, then the compatible brands (the minor version is skipped).
  for (size_t at = 0; at + 4 <= all.size(); at += at == 0 ? 8 : 4) {
    for (std::string_view brand : kBrands) {
      if (starts_with(all.data() + at, brand)) return true;
    }
  }
  return false;
}

}  // namespace

ExifLocation locate_exif(const ByteSource& source) {
  std::array<uint8_t, 12> head{};
  const size_t have = static_cast<size_t>(std::min<uint64_t>(source.size(), head.size()));
  if (!source.read(0, std::span(head).first(have))) return {};
  if (have >= 4 && is_tiff_header(head.data())) return {Kind::Tiff, 0, source.size()};
  if (have >= 3 && head[0] == 0xFF && head[1] == 0xD8) return locate_in_jpeg(source);
  if (have >= 8 && std::memcmp(head.data(), kPngSignature.data(), 8) == 0) {
    return locate_in_png(source);
  }
  if (have >= 12 && starts_with(head.data(), "RIFF") && starts_with(head.data() + 8, "WEBP")) {
    return locate_in_webp(source);
  }
  if (is_heif(source)) return {Kind::Heif, 0, 0};
  return {};
}

}  // namespace tovrin::exif
