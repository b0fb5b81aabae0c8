/*
 * Checks that the pixel hash is BLAKE3 of an image's RGB bytes, whatever layout or file format the
 * pixels came in. Images built in memory cover the digest and the conversion from grey and RGBA,
 * with one digest fixed as text. The file tests go through hash_of_file, which decodes and then
 * hashes, so they depend on the decoder giving the same pixels for each format and orientation.
 */
#include "analysis/hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "analysis/decode.h"
#include "core/hex.h"
#include "support/image_files.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using testing::noise_image;

std::string digest_text(const Image& image) { return to_hex(hash::pixel_content_hash_from_image(image)); }

// The digest of a 256 x 256 RGB image is BLAKE3 of its bytes as they stand,
// checked against the b3sum tool when it is installed.
TEST(PixelHash, IsBlake3OfTheRgbRendering) {
  const Image image = noise_image(256, 256, PixelLayout::Rgb8);
  EXPECT_EQ(digest_text(image), testing::blake3_hex(image.pixels));

  testing::TempDir dir;
  std::ofstream(dir / "pixels", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
  // The quotes keep the path one shell word. popen starts a shell, so it succeeds even without the
  // tool; with the error message discarded, a missing b3sum shows only as an empty read.
  const std::string command = "b3sum --no-names '" + (dir / "pixels").string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  const bool read = fgets(line, sizeof(line), pipe) != nullptr;
  pclose(pipe);
  if (!read) GTEST_SKIP() << "b3sum not installed";
  // A 32-byte digest is 64 hex digits; the cut drops the newline that fgets keeps.
  EXPECT_EQ(std::string(line).substr(0, 64), digest_text(image));
}

TEST(PixelHash, DependsOnTheRgbPixelsOnly) {
  const Image grey = noise_image(300, 200, PixelLayout::Grey8);
  Image rgb = Image::blank(300, 200, PixelLayout::Rgb8);
  Image rgba_opaque = Image::blank(300, 200, PixelLayout::Rgba8);
  Image rgba_clear = rgba_opaque;
  for (size_t i = 0; i < grey.pixels.size(); ++i) {
    const uint8_t v = grey.pixels[i];
    for (int c = 0; c < 3; ++c) {
      rgb.pixels[3 * i + c] = v;
      rgba_opaque.pixels[4 * i + c] = v;
      rgba_clear.pixels[4 * i + c] = v;
    }
    rgba_opaque.pixels[4 * i + 3] = 255;
    // Alpha runs through 0 to 255 again and again, so blending against any background would alter
    // some pixels.
    rgba_clear.pixels[4 * i + 3] = uint8_t(i);
  }
  const std::string expected = digest_text(rgb);
  EXPECT_EQ(digest_text(grey), expected);
  EXPECT_EQ(digest_text(rgba_opaque), expected);
  EXPECT_EQ(digest_text(rgba_clear), expected);  // alpha is dropped, not blended

  Image changed = rgb;
  // Byte 12345 is 3 * 4115, the red value of pixel 4115; one flipped bit there must change the
  // digest.
  changed.pixels[12345] ^= 0x40;
  EXPECT_NE(digest_text(changed), expected);
  // Frozen: stored digests of earlier scans must stay comparable.
  EXPECT_EQ(digest_text(noise_image(640, 480, PixelLayout::Rgb8, 5)),
            "6e8b89224d306d9b71da82b536e26dd08fd54f1059daa73007e101813ae92d03");
}

// A file that fails to decode fails the test here, and the empty hash returned only lets the
// caller carry on.
PixelHash hash_of_file(const std::filesystem::path& path) {
  auto decoded = decode::decode_image(path);
  EXPECT_TRUE(decoded.ok()) << path;
  return decoded.ok() ? hash::pixel_content_hash_from_image(decoded->image) : PixelHash{};
}

// A quarter turn clockwise: what orientation 6 asks for.
Image turned_clockwise(const Image& in) {
  const int c = channel_count(in.layout);
  Image out = Image::blank(in.height, in.width, in.layout);
  for (uint32_t y = 0; y < in.height; ++y) {
    for (uint32_t x = 0; x < in.width; ++x) {
      const size_t from = (size_t(y) * in.width + x) * c;
      // Pixel (x, y) goes to row x, column height - 1 - y. In a 120 x 80 image the top left pixel
      // lands in column 79 of row 0, the top right corner of the 80 x 120 result.
      const size_t to = (size_t(x) * out.width + (in.height - 1 - y)) * c;
      std::copy_n(&in.pixels[from], c, &out.pixels[to]);
    }
  }
  return out;
}

TEST(PixelHash, SamePixelsInPngAndLosslessTiffHashAlike) {
  testing::TempDir dir;
  for (const Image& image : {testing::scene(120, 80, 0), noise_image(90, 70, PixelLayout::Grey8)}) {
    testing::write_png(dir / "photo.png", image);
    testing::write_tiff(dir / "photo.tif", image);
    EXPECT_EQ(hash_of_file(dir / "photo.png"), hash::pixel_content_hash_from_image(image));
    EXPECT_EQ(hash_of_file(dir / "photo.tif"), hash::pixel_content_hash_from_image(image));
  }
}

TEST(PixelHash, TurnedJpegHashesLikeItsUprightLosslessCopy) {
  testing::TempDir dir;
  const std::vector<uint8_t> jpeg = testing::encode_jpeg(testing::scene(120, 80, 0));
  testing::write_bytes(dir / "turned.jpg", testing::with_orientation(jpeg, 6));
  testing::write_bytes(dir / "as_stored.jpg", testing::with_orientation(jpeg, 1));
  auto as_stored = decode::decode_image(dir / "as_stored.jpg");
  ASSERT_TRUE(as_stored.ok());
  // The upright copy is made from the decoded JPEG, not from the original scene, because JPEG is
  // lossy and the scene's own pixels would hash differently.
  testing::write_png(dir / "upright.png", turned_clockwise(as_stored->image));
  EXPECT_EQ(hash_of_file(dir / "turned.jpg"), hash_of_file(dir / "upright.png"));
  EXPECT_NE(hash_of_file(dir / "turned.jpg"), hash_of_file(dir / "as_stored.jpg"));
  // A re-compressed copy is another file's pixels.
  testing::write_bytes(dir / "recompressed.jpg", testing::encode_jpeg(testing::decode_jpeg(jpeg), 60));
  EXPECT_NE(hash_of_file(dir / "recompressed.jpg"), hash_of_file(dir / "as_stored.jpg"));
}

}  // namespace
}  // namespace tovrin
