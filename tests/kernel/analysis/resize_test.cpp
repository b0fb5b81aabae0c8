#include "analysis/resize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/test_images.h"

namespace tovrin {
namespace {

using testing::blake3_hex;
using testing::flat_image;
using testing::noise_image;

// The triangle resize written the plain way: a whole float intermediate image,
// weights recomputed for every line, one sample at a time. The optimised
// resizer must agree with it bit for bit.
struct LineWeights {
  int64_t left = 0;
  std::vector<float> w;
};

LineWeights reference_line(uint32_t source, uint32_t target, uint32_t out) {
  const float ratio = float(source) / float(target);
  const float sratio = ratio < 1.0f ? 1.0f : ratio;
  const float support = sratio;
  const float input = (float(out) + 0.5f) * ratio;
  LineWeights line;
  line.left = std::clamp(int64_t(std::floor(input - support)), int64_t(0), int64_t(source) - 1);
  const int64_t right = std::clamp(int64_t(std::ceil(input + support)), line.left + 1, int64_t(source));
  const float centre = input - 0.5f;
  float sum = 0.0f;
  for (int64_t i = line.left; i < right; ++i) {
    const float x = std::fabs((float(i) - centre) / sratio);
    line.w.push_back(x < 1.0f ? 1.0f - x : 0.0f);
    sum += line.w.back();
  }
  for (float& w : line.w) w /= sum;
  return line;
}

float read_sample(const Image& image, size_t i) {
  switch (bytes_per_channel(image.layout)) {
    case 1:
      return float(image.pixels[i]);
    case 2: {
      uint16_t v;
      std::memcpy(&v, &image.pixels[2 * i], 2);
      return float(v);
    }
    default: {
      float v;
      std::memcpy(&v, &image.pixels[4 * i], 4);
      return v;
    }
  }
}

void write_sample(Image& image, size_t i, float value) {
  switch (bytes_per_channel(image.layout)) {
    case 1:
      image.pixels[i] = uint8_t(std::round(std::clamp(value, 0.0f, 255.0f)));
      break;
    case 2: {
      const uint16_t v = uint16_t(std::round(std::clamp(value, 0.0f, 65535.0f)));
      std::memcpy(&image.pixels[2 * i], &v, 2);
      break;
    }
    default: {
      const float v = std::clamp(value, 0.0f, 1.0f);
      std::memcpy(&image.pixels[4 * i], &v, 4);
      break;
    }
  }
}

Image reference_triangle(const Image& in, uint32_t width, uint32_t height) {
  const int c = channel_count(in.layout);
  std::vector<float> tmp(size_t(in.width) * height * c);
  for (uint32_t y = 0; y < height; ++y) {
    const LineWeights line = reference_line(in.height, height, y);
    for (uint32_t x = 0; x < in.width; ++x) {
      for (int ch = 0; ch < c; ++ch) {
        float t = 0.0f;
        for (size_t i = 0; i < line.w.size(); ++i) {
          t += read_sample(in, ((line.left + i) * in.width + x) * c + ch) * line.w[i];
        }
        tmp[(size_t(y) * in.width + x) * c + ch] = t;
      }
    }
  }
  Image out = Image::blank(width, height, in.layout);
  for (uint32_t x = 0; x < width; ++x) {
    const LineWeights line = reference_line(in.width, width, x);
    for (uint32_t y = 0; y < height; ++y) {
      for (int ch = 0; ch < c; ++ch) {
        float t = 0.0f;
        for (size_t i = 0; i < line.w.size(); ++i) {
          t += tmp[(size_t(y) * in.width + line.left + i) * c + ch] * line.w[i];
        }
        write_sample(out, (size_t(y) * width + x) * c + ch, t);
      }
    }
  }
  return out;
}

// Runs `check` once with every vector path of this processor.
template <typename Check>
void for_each_vector_path(Check check) {
  for (resize::VectorPath path : resize::supported_vector_paths()) {
    SCOPED_TRACE(::testing::Message() << "vector path " << int(path));
    resize::use_vector_path(path);
    check();
  }
  resize::use_vector_path(resize::supported_vector_paths().back());
}

TEST(TriangleResize, MatchesThePlainFilterBitForBit) {
  struct Case {
    uint32_t w, h, to_w, to_h;
    PixelLayout layout;
  };
  const Case cases[] = {
      {640, 480, 224, 224, PixelLayout::Rgb8},   // shrink, aspect not kept
      {3000, 41, 256, 256, PixelLayout::Rgba8},  // shrink one way, grow the other
      {13, 7, 128, 128, PixelLayout::Grey8},     // grow both ways
      {513, 300, 512, 299, PixelLayout::GreyAlpha8},
      {1, 1, 224, 224, PixelLayout::Rgb8},
      {300, 200, 1, 1, PixelLayout::Rgb8},
      {97, 61, 40, 33, PixelLayout::Rgb16},
      {64, 80, 30, 100, PixelLayout::Rgba16},
      {50, 40, 23, 17, PixelLayout::Rgb32F},
      {33, 21, 64, 9, PixelLayout::Grey16},
      // Rows longer than one stretch of the vertical pass.
      {2600, 30, 300, 20, PixelLayout::Rgb8},
      // Output rows of every channel count whose samples are no whole number
      // of vectors, with an odd number of columns: the horizontal pass's tails.
      {301, 203, 37, 45, PixelLayout::Grey8},
      {350, 260, 29, 16, PixelLayout::GreyAlpha8},
      {411, 97, 131, 24, PixelLayout::Rgb8},
      {260, 90, 27, 17, PixelLayout::Rgba8},
      {200, 150, 45, 31, PixelLayout::GreyAlpha16},
      {120, 90, 19, 40, PixelLayout::Rgba32F},
      // Columns whose taps span more source columns than the horizontal pass
      // takes at once.
      {2000, 64, 3, 16, PixelLayout::Rgb8},
      {5000, 40, 11, 8, PixelLayout::Grey8},
  };
  for (const Case& c : cases) {
    const Image in = noise_image(c.w, c.h, c.layout);
    const Image expected = reference_triangle(in, c.to_w, c.to_h);
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " -> " << c.to_w << "x" << c.to_h);
    for_each_vector_path([&] {
      const Image out = resize::triangle(in, c.to_w, c.to_h);
      EXPECT_EQ(out.width, c.to_w);
      EXPECT_EQ(out.height, c.to_h);
      EXPECT_EQ(out.layout, c.layout);
      EXPECT_TRUE(out.pixels == expected.pixels);
    });
  }
}

// Stored pixel hashes and embeddings depend on these exact bytes: a change here
// makes every earlier scan's digests incomparable with new ones.
TEST(TriangleResize, GoldenOutputsStayFixed) {
  struct Case {
    uint32_t w, h, to_w, to_h;
    PixelLayout layout;
    const char* digest;
  };
  const Case cases[] = {
      {1200, 900, 256, 256, PixelLayout::Rgb8, "66b2620b734e6fa4a94c8e2477930d3ae2826e38a12e95e744bab1e0f710ccf2"},
      {900, 1200, 224, 224, PixelLayout::Rgba8, "3cc9885b97fd7e6af6678d0493c0d4e8bbfb906dee5fcbf2639f60fd3559aafd"},
      {700, 500, 512, 365, PixelLayout::Grey8, "8152f18280cc04a6a17c544b520942313306a07eb16918f91dc58dfac4dec678"},
      {20, 30, 128, 128, PixelLayout::Rgb8, "7214071b8d4d817a7369d75292ad9a73649c7e968692e6fa469537a313f77a33"},
      {400, 300, 256, 256, PixelLayout::Rgb16, "a143be961c62aff1c8780971f2eb2a27f74072df708c0c54153d53f09b1dffdd"},
  };
  for (const Case& c : cases) {
    const Image in = noise_image(c.w, c.h, c.layout, 7);
    for_each_vector_path([&] {
      const Image out = resize::triangle(in, c.to_w, c.to_h);
      EXPECT_EQ(blake3_hex(out.pixels), c.digest) << c.w << "x" << c.h << " -> " << c.to_w << "x" << c.to_h;
    });
  }
}

// Rows fed to a row resize in runs of the given lengths, repeated to the end;
// a run of 1 goes through add_row.
Image resize_fed_in_runs(const Image& in, uint32_t to_width, uint32_t to_height, const std::vector<uint32_t>& runs) {
  const auto rows = resize::triangle_rows(in.width, in.height, in.layout, to_width, to_height);
  const size_t stride = in.row_bytes();
  for (uint32_t y = 0, i = 0; y < in.height; ++i) {
    const uint32_t count = std::min(runs[i % runs.size()], in.height - y);
    if (count == 1) {
      rows->add_row(in.pixels.data() + y * stride);
    } else {
      rows->add_rows(in.pixels.data() + y * stride, stride, count);
    }
    y += count;
  }
  return rows->finish();
}

TEST(TriangleResize, RowsFedInAnyRunsGiveTheWholeImageResult) {
  struct Case {
    uint32_t w, h, to_w, to_h;
    PixelLayout layout;
  };
  const Case cases[] = {
      {700, 530, 224, 224, PixelLayout::Rgb8},   // shrink: sums taken over blocks of rows
      {1003, 97, 256, 256, PixelLayout::Grey8},  // grow the rows, shrink the columns
      {81, 64, 40, 64, PixelLayout::Rgb8},       // same height
      {90, 70, 33, 20, PixelLayout::Rgb16},     {45, 38, 17, 9, PixelLayout::Rgb32F},
  };
  const std::vector<std::vector<uint32_t>> feeds = {{1}, {7}, {resize::ROWS_PER_BLOCK}, {3, 29, 16, 1, 40}};
  for (const Case& c : cases) {
    const Image in = noise_image(c.w, c.h, c.layout, 5);
    const Image expected = reference_triangle(in, c.to_w, c.to_h);
    for (const auto& runs : feeds) {
      SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " -> " << c.to_w << "x" << c.to_h << ", runs of "
                                        << runs.front() << " first");
      for_each_vector_path(
          [&] { EXPECT_TRUE(resize_fed_in_runs(in, c.to_w, c.to_h, runs).pixels == expected.pixels); });
    }
  }
}

TEST(TriangleResize, KeepsFlatColoursAndHandlesDegenerateSizes) {
  const Image grey = flat_image(300, 200, PixelLayout::Rgb8, {90, 140, 200});
  EXPECT_TRUE(resize::triangle(grey, 57, 311).pixels == flat_image(57, 311, PixelLayout::Rgb8, {90, 140, 200}).pixels);

  const Image same = noise_image(31, 17, PixelLayout::Rgba8);
  EXPECT_TRUE(resize::triangle(same, 31, 17).pixels == same.pixels);

  const Image empty = resize::triangle(Image{}, 4, 3);
  EXPECT_EQ(empty.width, 4u);
  EXPECT_EQ(empty.pixels.size(), 4u * 3 * 3);
  EXPECT_TRUE(resize::triangle(same, 0, 5).pixels.empty());
}

TEST(BoxThumbnail, AveragesBlocksThatPartitionTheSource) {
  // 5 -> 2 columns: blocks [0, 3) and [3, 5); averages rounded half up.
  Image row = Image::blank(5, 1, PixelLayout::Grey8);
  row.pixels = {10, 20, 30, 40, 51};
  EXPECT_EQ(resize::box_thumbnail(row, 2, 1).pixels, (std::vector<uint8_t>{20, 46}));

  // 4x4 -> 2x2 RGB: each target pixel is the mean of one 2x2 block.
  Image square = Image::blank(4, 4, PixelLayout::Rgb8);
  for (size_t i = 0; i < square.pixels.size(); ++i) square.pixels[i] = uint8_t(i);
  const Image small = resize::box_thumbnail(square, 2, 2);
  // Block (0,0): pixels 0, 1, 4, 5 -> red samples 0, 3, 12, 15 -> 7.5 -> 8.
  EXPECT_EQ(small.pixels[0], 8);
  EXPECT_EQ(small.pixels[3 * 3], 8 + 6 + 24);  // block (1,1): red 30, 33, 42, 45

  // Every source pixel counts towards exactly one target pixel: light one
  // pixel of a 1000-pixel column at a time and find it in one block only.
  Image column = Image::blank(1, 1000, PixelLayout::Grey8);
  for (size_t lit = 0; lit < 1000; ++lit) {
    std::fill(column.pixels.begin(), column.pixels.end(), 0);
    column.pixels[lit] = 255;
    const Image thin = resize::box_thumbnail(column, 1, 320);
    ASSERT_EQ(thin.pixels.size(), 320u);
    EXPECT_EQ(std::count(thin.pixels.begin(), thin.pixels.end(), 0), 319) << "pixel " << lit;
  }
}

// The box average written the plain way: every target sample sums its block
// of source samples, then rounds the mean half up.
Image reference_box(const Image& in, uint32_t width, uint32_t height) {
  const int c = channel_count(in.layout);
  auto bound = [](uint64_t o, uint64_t source, uint64_t target) { return (o * source + target - 1) / target; };
  Image out = Image::blank(width, height, in.layout);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      for (int ch = 0; ch < c; ++ch) {
        uint64_t sum = 0, n = 0;
        for (uint64_t sy = bound(y, in.height, height); sy < bound(y + 1, in.height, height); ++sy) {
          for (uint64_t sx = bound(x, in.width, width); sx < bound(x + 1, in.width, width); ++sx, ++n) {
            sum += uint64_t(read_sample(in, (sy * in.width + sx) * c + ch));
          }
        }
        write_sample(out, (size_t(y) * width + x) * c + ch, float((sum + n / 2) / n));
      }
    }
  }
  return out;
}

TEST(BoxThumbnail, RowsFedInAnyRunsGiveThePlainAverages) {
  struct Case {
    uint32_t w, h, to_w, to_h;
    PixelLayout layout;
  };
  const Case cases[] = {
      {700, 530, 320, 242, PixelLayout::Rgb8},   // blocks of 2 or 3 rows
      {333, 4000, 27, 240, PixelLayout::Rgba8},  // blocks of 16 or 17 rows, across the runs
      {130, 5000, 3, 9, PixelLayout::Grey8},     // blocks of more rows than are summed at once
      {97, 61, 40, 33, PixelLayout::GreyAlpha8}, {90, 70, 33, 20, PixelLayout::Rgb16},
  };
  const std::vector<std::vector<uint32_t>> feeds = {{1}, {resize::ROWS_PER_BLOCK}, {3, 29, 16, 1, 600}};
  for (const Case& c : cases) {
    const Image in = noise_image(c.w, c.h, c.layout, 7);
    const Image expected = reference_box(in, c.to_w, c.to_h);
    for (const auto& runs : feeds) {
      SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " -> " << c.to_w << "x" << c.to_h << ", runs of "
                                        << runs.front() << " first");
      for_each_vector_path([&] {
        const auto rows = resize::box_thumbnail_rows(in.width, in.height, in.layout, c.to_w, c.to_h);
        const size_t stride = in.row_bytes();
        for (uint32_t y = 0, i = 0; y < in.height; ++i) {
          const uint32_t count = std::min(runs[i % runs.size()], in.height - y);
          rows->add_rows(in.pixels.data() + y * stride, stride, count);
          y += count;
        }
        EXPECT_TRUE(rows->finish().pixels == expected.pixels);
      });
    }
  }
  // Blocks of hundreds of white rows: their sums must not wrap.
  const Image white = flat_image(70, 3000, PixelLayout::Grey8, {255});
  for_each_vector_path([&] {
    EXPECT_TRUE(resize::box_thumbnail(white, 2, 5).pixels == flat_image(2, 5, PixelLayout::Grey8, {255}).pixels);
  });
}

TEST(BoxThumbnail, KeepsFlatColoursAndInterpolatesWhenGrowing) {
  const Image flat = flat_image(4000, 3000, PixelLayout::Rgba8, {1, 2, 3, 4});
  EXPECT_TRUE(resize::box_thumbnail(flat, 320, 240).pixels ==
              flat_image(320, 240, PixelLayout::Rgba8, {1, 2, 3, 4}).pixels);

  const Image small = noise_image(100, 50, PixelLayout::Rgb8);
  EXPECT_TRUE(resize::box_thumbnail(small, 320, 160).pixels == resize::triangle(small, 320, 160).pixels);

  const Image golden = resize::box_thumbnail(noise_image(1003, 777, PixelLayout::Rgb8, 3), 320, 248);
  EXPECT_EQ(blake3_hex(golden.pixels), "8e806e57aa838f31fa03fc32a65089168fafce54dd782bfe97abf00bd7d8b0d5");
}

}  // namespace
}  // namespace tovrin
