#include "analysis/hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/hex.h"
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
  const std::string command = "b3sum --no-names '" + (dir / "pixels").string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  const bool read = fgets(line, sizeof(line), pipe) != nullptr;
  pclose(pipe);
  if (!read) GTEST_SKIP() << "b3sum not installed";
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
    rgba_clear.pixels[4 * i + 3] = uint8_t(i);
  }
  const std::string expected = digest_text(rgb);
  EXPECT_EQ(digest_text(grey), expected);
  EXPECT_EQ(digest_text(rgba_opaque), expected);
  EXPECT_EQ(digest_text(rgba_clear), expected);  // alpha is dropped, not blended

  Image changed = rgb;
  changed.pixels[12345] ^= 0x40;
  EXPECT_NE(digest_text(changed), expected);
  // Frozen: stored digests of earlier scans must stay comparable.
  EXPECT_EQ(digest_text(noise_image(640, 480, PixelLayout::Rgb8, 5)), "6e8b89224d306d9b71da82b536e26dd08fd54f1059daa73007e101813ae92d03");
}

}  // namespace
}  // namespace tovrin
