// Files that declare a large image but hold too few bytes for it, tiny or cut
// short, in every format the decoders read: each is refused by the check of
// the declared size against the bytes present, which runs before any pixel
// memory is allocated (so a refusal here never cost the declared image's
// memory).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/decode.h"
#include "analysis/heif_file.h"
#include "decode_fixture.h"
#include "heif_fixture.h"
#include "support/image_files.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using Bytes = std::vector<uint8_t>;

// Declared size of the large images: 12 MB of RGB pixels.
constexpr uint32_t kWide = 2000, kHigh = 2000;

void put_le(Bytes& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

Bytes first(Bytes bytes, size_t count) {
  bytes.resize(std::min(bytes.size(), count));
  return bytes;
}

Bytes without_last(Bytes bytes, size_t count) {
  bytes.resize(bytes.size() - std::min(bytes.size(), count));
  return bytes;
}

const Image& large_flat_image() {
  static const Image image = testing::flat_image(kWide, kHigh, PixelLayout::Rgb8, {90, 140, 200});
  return image;
}

// A BMP header declaring a 24-bit kWide x kHigh image, with `pixel_bytes` of data.
Bytes bmp_declaring_large(size_t pixel_bytes) {
  Bytes b = {'B', 'M'};
  put_le(b, 54 + pixel_bytes, 4);
  put_le(b, 0, 4);
  put_le(b, 54, 4);  // pixel data offset
  put_le(b, 40, 4);  // BITMAPINFOHEADER
  put_le(b, kWide, 4);
  put_le(b, kHigh, 4);
  put_le(b, 1, 2);   // planes
  put_le(b, 24, 2);  // bits per pixel
  put_le(b, 0, 4);   // uncompressed
  b.resize(54 + pixel_bytes, 0x7f);
  return b;
}

// A little-endian TIFF of one grey strip of kWide x kHigh, stored with
// `compression`, whose strip is declared `declared` bytes long and holds `present`.
Bytes tiff_declaring_large(uint16_t compression, uint32_t declared, size_t present) {
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  constexpr uint16_t kShort = 3, kLong = 4;
  constexpr uint32_t kEntries = 9, kDataOffset = 8 + 2 + kEntries * 12 + 4;
  const Entry entries[kEntries] = {
      {256, kLong, kWide},       {257, kLong, kHigh}, {258, kShort, 8},    {259, kShort, compression}, {262, kShort, 1},
      {273, kLong, kDataOffset}, {277, kShort, 1},    {278, kLong, kHigh}, {279, kLong, declared},
  };
  Bytes b = {'I', 'I', 42, 0};
  put_le(b, 8, 4);
  put_le(b, kEntries, 2);
  for (const Entry& e : entries) {
    put_le(b, e.tag, 2);
    put_le(b, e.type, 2);
    put_le(b, 1, 4);
    put_le(b, e.value, 4);
  }
  put_le(b, 0, 4);  // no next directory
  b.resize(b.size() + present, 0x78);
  return b;
}

// The first `count` bytes of a JPEG after the header of its first scan.
Bytes jpeg_cut_after_scan_header(size_t count) {
  const Bytes jpeg = testing::encode_jpeg(large_flat_image());
  for (size_t i = 2; i + 3 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
      const size_t header_end = i + 2 + (size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
      return first(jpeg, header_end + count);
    }
  }
  ADD_FAILURE() << "no scan in the encoded JPEG";
  return {};
}

// A stream that looks whole to a marker walk: the header, then at once the end of image.
Bytes jpeg_without_data() {
  Bytes b = jpeg_cut_after_scan_header(0);
  b.push_back(0xFF);
  b.push_back(0xD9);
  return b;
}

// A RAW file whose only embedded JPEG is a stream without data.
Bytes raw_with_empty_preview() {
  Bytes b(64, 0);
  const Bytes preview = jpeg_without_data();
  b.insert(b.end(), preview.begin(), preview.end());
  return b;
}

// An HEVC HEIF declaring and coding a kWide x kHigh picture, cut `cut` bytes
// before its end, inside the coded data; its last box, "mdat", is made to end
// with the file, so that only the image's own data reach past it.
Bytes heif_cut_short(size_t cut) {
  const testing::Bytes sps = testing::sps_unit({.width = kWide, .height = kHigh});
  Bytes file = without_last(testing::heif_file({.declared_width = kWide,
                                                .declared_height = kHigh,
                                                .configuration = {sps},
                                                .coded = {testing::slice_unit(4000)}}),
                            cut);
  const char* kMdat = "mdat";
  const auto type = std::search(file.begin(), file.end(), kMdat, kMdat + 4);
  const size_t box = size_t(type - file.begin()) - 4;
  const size_t size = file.size() - box;
  for (int i = 0; i < 4; ++i) file[box + i] = uint8_t(size >> (24 - 8 * i));
  return file;
}

struct TruncatedCase {
  const char* name;
  const char* file_name;
  Bytes bytes;
  const char* refusal;  // a part of the expected message
};

TEST(DecodeTruncation, FilesTooSmallForTheirDeclaredImageAreRefused) {
  const std::vector<TruncatedCase> cases = {
      {"BMP of 30 bytes", "a.bmp", first(bmp_declaring_large(0), 30), "BMP data is truncated"},
      {"BMP header alone", "a.bmp", bmp_declaring_large(0), "BMP data is truncated"},
      {"BMP cut in its rows", "a.bmp", bmp_declaring_large(6000), "BMP data is truncated"},
      {"PNG cut after its header", "a.png", first(testing::encode_png(large_flat_image()), 60),
       "PNG data is truncated"},
      {"JPEG cut after the scan header", "a.jpg", jpeg_cut_after_scan_header(16), "JPEG data is truncated"},
      {"JPEG with no data before its end", "a.jpg", jpeg_without_data(), "JPEG data is truncated"},
      {"TIFF strip past the end", "a.tif", tiff_declaring_large(1, kWide * kHigh, 100), "TIFF data is truncated"},
      {"TIFF strip too short", "a.tif", tiff_declaring_large(1, 100, 100), "TIFF data is truncated"},
      {"TIFF deflate strip too short", "a.tif", tiff_declaring_large(8, 100, 100), "TIFF data is truncated"},
      {"WebP cut in its chunk", "a.webp", without_last(testing::encode_webp(large_flat_image()), 4),
       "WebP data is truncated"},
      {"RAW preview without data", "a.nef", raw_with_empty_preview(), "no usable embedded preview found in RAW file"},
  };
  testing::TempDir dir;
  for (const TruncatedCase& c : cases) {
    const auto decoded = decode::decode_image(testing::saved(dir, c.file_name, c.bytes));
    ASSERT_FALSE(decoded.ok()) << c.name;
    EXPECT_NE(decoded.error().display().find(c.refusal), std::string::npos)
        << c.name << ": " << decoded.error().display();
  }
}

// libheif checks the item locations against the file when it opens one, before
// any decoding.
TEST(DecodeTruncation, HeifCutShortIsRefusedWhenOpened) {
  if (!heif::has_hevc_decoder()) GTEST_SKIP() << "libheif has no HEVC decoder here";
  testing::TempDir dir;
  const auto decoded = decode::decode_image(testing::saved(dir, "a.heic", heif_cut_short(100)));
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().display().find("libheif could not open"), std::string::npos) << decoded.error().display();
}

// The checks refuse only what cannot be: whole files at the edge of what a
// coding can pack still decode.
TEST(DecodeTruncation, WholeFilesOfAFlatLargeImageDecode) {
  const Image& image = large_flat_image();
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"a.bmp", testing::encode_bmp(image)},
      {"a.png", testing::encode_png(image)},
      {"a.jpg", testing::encode_jpeg(image)},
      {"a.webp", testing::encode_webp(image)},
  };
  testing::TempDir dir;
  for (const auto& [name, bytes] : files) {
    const auto decoded = decode::decode_image(testing::saved(dir, name, bytes));
    ASSERT_TRUE(decoded.ok()) << name << ": " << decoded.error().display();
    EXPECT_EQ(decoded->image.width, kWide) << name;
  }
  const auto tiff = dir / "a.tif";
  testing::write_tiff_as(tiff, image, {.compression = COMPRESSION_ADOBE_DEFLATE});
  EXPECT_TRUE(decode::decode_image(tiff).ok());
}

}  // namespace
}  // namespace tovrin
