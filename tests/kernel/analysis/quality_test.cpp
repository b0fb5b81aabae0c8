#include "analysis/quality.h"

#include <gtest/gtest.h>

#include "analysis/luma.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using testing::flat_image;

TEST(Quality, WorkingSizeIsCutInFloats) {
  struct Case {
    uint32_t w, h;
    quality::Size expected;
  };
  const Case cases[] = {
      {512, 300, {512, 300}},  // at most 512: unchanged
      {513, 300, {512, 299}},  // 300 * 512 / 513 = 299.4
      {564, 200, {511, 181}},  // 564 * (512 / 564) falls just below 512 in floats
      {300, 513, {299, 512}}, {4032, 3024, {512, 384}}, {1, 10000, {1, 512}},  // never below 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quality::working_size(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

TEST(Quality, LaplacianVarianceRepeatsTheEdges) {
  // A lone bright centre: L = -40 there, +10 at its four neighbours (their
  // outside neighbours repeat the edge), 0 at the corners; mean 0.
  Image dot = Image::blank(3, 3, PixelLayout::Grey8);
  dot.pixels[4] = 10;
  const QualityScore score = quality::score_quality_from_image(dot, 60.0f);
  EXPECT_FLOAT_EQ(score.sharpness, 2000.0f / 9.0f);
  EXPECT_FALSE(score.is_blurry);
  EXPECT_TRUE(quality::score_quality_from_image(dot, 223.0f).is_blurry);

  // Too thin for a Laplacian: sharpness 0, blurry for any positive threshold.
  const QualityScore thin = quality::score_quality_from_image(testing::noise_image(2, 1000, PixelLayout::Rgb8), 0.001f);
  EXPECT_EQ(thin.sharpness, 0.0f);
  EXPECT_TRUE(thin.is_blurry);
}

// Stored sharpness values of earlier scans are reused as they are, so a new
// scan must reach the same bits: working size, triangle resize, grey and both
// sums in one 32-bit float each. (Accumulated in doubles the same image gives
// about 4515.37; the float sums drift to 4516.31.)
TEST(Quality, SharpnessOfAWorkingImageStaysFixed) {
  const Image photo = testing::noise_image(700, 500, PixelLayout::Rgb8, 3);
  EXPECT_EQ(quality::score_quality_from_image(photo, 60.0f).sharpness, 0x1.1a44f2p+12f);
}

// The variance as the stored values were made: every Laplacian value held,
// each sum run in one float in row order.
float sharpness_in_floats(const Image& grey) {
  const uint32_t w = grey.width, h = grey.height;
  std::vector<float> values;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      auto at = [&](uint32_t cx, uint32_t cy) { return int(grey.pixels[size_t(cy) * w + cx]); };
      const int around = at(x, y == 0 ? 0 : y - 1) + at(x, y + 1 == h ? y : y + 1) + at(x == 0 ? 0 : x - 1, y) +
                         at(x + 1 == w ? x : x + 1, y);
      values.push_back(float(around - 4 * at(x, y)));
    }
  }
  float sum = 0.0f;
  for (const float v : values) sum += v;
  const float mean = sum / float(values.size());
  float squares = 0.0f;
  for (const float v : values) squares += (v - mean) * (v - mean);
  return squares / float(values.size());
}

// Grey values whose Laplacian is +-1020 inside: large values whose partial
// sums stay small.
Image checkerboard(uint32_t side) {
  Image image = Image::blank(side, side, PixelLayout::Grey8);
  for (uint32_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = ((i / side + i % side) % 2) != 0 ? 255 : 0;
  return image;
}

// Three rows, black above white: the first row's Laplacian is 255 all along,
// so that on a row this wide its partial sums pass 2^24, where the float sum
// rounds.
Image black_over_white(uint32_t width) {
  Image image = flat_image(width, 3, PixelLayout::Grey8, {255});
  std::fill_n(image.pixels.begin(), width, uint8_t(0));
  return image;
}

// The sum may be taken from integers when no partial sum can be rounded;
// whether it can or not, every image keeps the bits of the in-order floats.
TEST(Quality, SharpnessKeepsTheBitsOfInOrderFloatSums) {
  Image bright_edge = flat_image(512, 384, PixelLayout::Grey8, {0});
  std::fill_n(bright_edge.pixels.begin(), 512 * 100, uint8_t(250));
  const Image cases[] = {
      testing::noise_image(512, 384, PixelLayout::Grey8, 5),  // a working image of a grainy photo
      testing::noise_image(512, 512, PixelLayout::Grey8, 9),  // the largest working image
      testing::noise_image(37, 3, PixelLayout::Grey8, 2),     // the smallest height measured
      checkerboard(129),                                      // the largest values
      bright_edge,                                            // one long edge: a mean far from 0
      flat_image(300, 200, PixelLayout::Grey8, {77}),         // no edges at all
      black_over_white(60000),                                // partial sums within 2^24
      black_over_white(70000),                                // partial sums past it
  };
  for (const Image& grey : cases) {
    EXPECT_EQ(quality::score_quality_of_working(grey, 60.0f).sharpness, sharpness_in_floats(grey))
        << grey.width << "x" << grey.height;
  }
}

TEST(Quality, ExposureAndFlatnessOfUniformImages) {
  struct Case {
    uint8_t grey;
    bool badly_exposed;
  };
  for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}, Case{128, false}, Case{245, false},
                       Case{246, true}, Case{255, true}}) {
    const QualityScore score =
        quality::score_quality_from_image(flat_image(40, 30, PixelLayout::Rgb8, {c.grey, c.grey, c.grey}), 60.0f);
    EXPECT_EQ(score.sharpness, 0.0f);
    EXPECT_EQ(score.entropy, 0.0f);
    EXPECT_TRUE(score.is_flat);
    EXPECT_TRUE(score.is_blurry);
    EXPECT_EQ(score.is_badly_exposed, c.badly_exposed) << int(c.grey);
  }
}

TEST(Quality, SharesAreStrictlyAboveSixTenths) {
  // 60 of 100 pixels black: exactly 0.6, not above it. 61: badly exposed.
  for (const auto& [dark, expected] : {std::pair{60, false}, std::pair{61, true}}) {
    Image image = flat_image(10, 10, PixelLayout::Grey8, {128});
    std::fill_n(image.pixels.begin(), dark, uint8_t(0));
    const QualityScore score = quality::score_quality_from_image(image, 60.0f);
    EXPECT_FLOAT_EQ(score.dark_fraction, dark / 100.0f);
    EXPECT_EQ(score.is_badly_exposed, expected) << dark;
  }
  Image bright = flat_image(10, 10, PixelLayout::Grey8, {250});
  std::fill_n(bright.pixels.begin(), 30, uint8_t(20));
  EXPECT_FLOAT_EQ(quality::score_quality_from_image(bright, 60.0f).bright_fraction, 0.7f);
  EXPECT_TRUE(quality::score_quality_from_image(bright, 60.0f).is_badly_exposed);
}

TEST(Quality, EntropyCountsBitsOfTheHistogram) {
  struct Case {
    int levels;  // equally frequent grey values
    float entropy;
    bool flat;
  };
  for (const Case c : {Case{2, 1.0f, true}, Case{8, 3.0f, false}, Case{16, 4.0f, false}}) {
    Image image = Image::blank(64, 4, PixelLayout::Grey8);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(16 * (i % c.levels));
    const QualityScore score = quality::score_quality_from_image(image, 60.0f);
    EXPECT_FLOAT_EQ(score.entropy, c.entropy) << c.levels;
    EXPECT_EQ(score.is_flat, c.flat) << c.levels;
  }
}

TEST(Quality, GreyUsesRec709WeightsCutTowardZero) {
  Image rgb = Image::blank(4, 1, PixelLayout::Rgb8);
  rgb.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 100, 50};
  // 0.2126 * 255 = 54.2; 0.7152 * 255 = 182.4; 0.0722 * 255 = 18.4;
  // 0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50 = 117.6.
  EXPECT_EQ(to_luma8(rgb).pixels, (std::vector<uint8_t>{54, 182, 18, 117}));
  const Image grey = testing::noise_image(9, 7, PixelLayout::Grey8);
  EXPECT_EQ(to_luma8(grey).pixels, grey.pixels);
}

}  // namespace
}  // namespace tovrin
