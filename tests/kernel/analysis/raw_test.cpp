#include "analysis/raw.h"

#include <gtest/gtest.h>

#include <fstream>

#include "analysis/decode.h"
#include "analysis/image_codecs.h"
#include "analysis/orientation.h"
#include "decode_fixture.h"
#include "exif_fixture.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using namespace std::string_literals;
using exif::Directory;
using testing::ExifBuilder;
using testing::TempDir;
using Bytes = std::vector<uint8_t>;

// `jpeg` with an application segment of `marker` holding `payload` after SOI.
Bytes with_segment(const Bytes& jpeg, uint8_t marker, const Bytes& payload) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  const size_t length = payload.size() + 2;
  out.insert(out.end(), {0xFF, marker, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), payload.begin(), payload.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

Bytes thumbnail() { return testing::encode_jpeg(testing::flat_image(16, 16, PixelLayout::Rgb8, {200, 100, 50}), 80); }

// The pattern as the camera's large preview: its own EXIF says orientation 3,
// and a second JPEG rides inside one of its segments.
Bytes large_preview() {
  Bytes jpeg = testing::encode_jpeg(testing::pattern_image());
  jpeg = with_segment(jpeg, 0xE1, thumbnail());
  return testing::jpeg_with_exif(
      jpeg, ExifBuilder().orientation(3).ascii(Directory::Tiff, 0x010F, "PreviewMaker\0"s).build());
}

// The outer frame header's precision byte set to 9 (the last frame header:
// nested JPEGs come first): the stream's markers still walk, but no decoder
// accepts it.
Bytes corrupt_frame(Bytes jpeg) {
  for (size_t i = jpeg.size() - 5; i >= 2; --i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 4] = 9;
      break;
    }
  }
  return jpeg;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes padding(size_t n) { return Bytes(n, 0x5A); }

// A stream declaring a width x height grey frame, an application segment of
// `pad` bytes after its start making it longer, and `data` bytes of scan data
// (zeros). Without enough data for its blocks (a bit each) it is refused
// before decoding; with it, it decodes (to flat grey, the data being no
// picture).
Bytes declared_frame(uint16_t width, uint16_t height, bool progressive, size_t pad, size_t data = 0) {
  const Bytes jpeg = testing::encode_jpeg(testing::flat_image(8, 8, PixelLayout::Grey8, {128}));
  size_t sof = 0, sos = 0;
  for (size_t i = 2; i + 3 < jpeg.size() && sos == 0; ++i) {
    if (jpeg[i] != 0xFF) continue;
    if (jpeg[i + 1] == 0xC0) sof = i;
    if (jpeg[i + 1] == 0xDA) sos = i;
  }
  Bytes out(jpeg.begin(), jpeg.begin() + sos + 2 + ((jpeg[sos + 2] << 8) | jpeg[sos + 3]));
  out[sof + 1] = progressive ? 0xC2 : 0xC0;
  out[sof + 5] = uint8_t(height >> 8);
  out[sof + 6] = uint8_t(height);
  out[sof + 7] = uint8_t(width >> 8);
  out[sof + 8] = uint8_t(width);
  out.insert(out.end(), data, 0x00);
  out.insert(out.end(), {0xFF, 0xD9});
  return with_segment(out, 0xEF, padding(pad));
}

// A TIFF-based RAW: the camera's IFD0 first, then its previews.
Bytes tiff_raw(const Bytes& exif, std::initializer_list<Bytes> previews) {
  Bytes out = exif;
  for (const Bytes& p : previews) out = concat({out, padding(21), p});
  return concat({out, padding(7)});
}

TEST(RawPreviewSearch, SkipsNestedStreamsAndPrefersTheLongest) {
  const Bytes small = thumbnail(), large = large_preview();
  const Bytes file = tiff_raw(ExifBuilder().orientation(6).build(), {small, large});
  const auto streams = raw::find_jpeg_streams(file);
  ASSERT_EQ(streams.size(), 2u);  // the JPEG inside the large one's segment is not separate
  EXPECT_EQ(streams[0].size(), small.size());
  EXPECT_EQ(streams[1].size(), large.size());
  const auto preview = raw::find_preview_bytes(file);
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(preview->data(), streams[1].data());  // a view into the buffer, not a copy
  EXPECT_EQ(preview->size(), large.size());
}

TEST(RawPreviewSearch, CorruptLargestFallsBackToTheNext) {
  const Bytes small = thumbnail(), large = corrupt_frame(large_preview());
  const auto preview = raw::find_preview(tiff_raw(ExifBuilder().build(), {small, large}));
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(preview->bytes.size(), small.size());
  EXPECT_EQ(preview->image.width, 16u);
}

TEST(RawPreviewSearch, StreamBehindTheLargestInAShortRemainderIsNeverTried) {
  const Bytes large = corrupt_frame(large_preview()), small = thumbnail();
  const Bytes file = concat({padding(5), large, padding(3), small});
  ASSERT_LE(file.size() - 5 - large.size(), large.size());
  EXPECT_EQ(raw::find_jpeg_streams(file).size(), 1u);
  EXPECT_FALSE(raw::find_preview_bytes(file).has_value());
  // With the small one in front it is collected, and wins.
  EXPECT_EQ(raw::find_preview_bytes(concat({small, padding(3), large}))->size(), small.size());
}

TEST(RawPreviewSearch, NothingInTinyOrStreamlessBuffers) {
  for (const Bytes& bytes :
       {Bytes{}, Bytes{0xFF}, Bytes{0xFF, 0xD8}, Bytes{0xFF, 0xD8, 0xFF}, Bytes{0xFF, 0xD8, 0xFF, 0xD9}, padding(1000),
        Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x11, 0x22}}) {
    EXPECT_FALSE(raw::find_preview_bytes(bytes).has_value()) << bytes.size();
  }
}

// Start markers followed by long runs of fill bytes make every start walk most
// of the file; the search gives up after a bounded number of steps instead of
// taking time quadratic in the file's size.
TEST(RawPreviewSearch, StartMarkerFloodIsBounded) {
  Bytes flood;
  for (int block = 0; block < 64; ++block) {
    flood.insert(flood.end(), {0xFF, 0xD8});
    flood.insert(flood.end(), 131070, 0xFF);
  }
  const Bytes file = concat({flood, padding(64), thumbnail(), padding(64)});
  EXPECT_TRUE(raw::find_jpeg_streams(file).empty());
  EXPECT_EQ(raw::find_jpeg_streams(concat({padding(64), thumbnail(), padding(64)})).size(), 1u);
}

// FF D8 FF D9 is a complete (undecodable) stream of four bytes: a file packed
// with them yields a bounded list, whose entries each cost a decode attempt.
TEST(RawPreviewSearch, TinyStreamFloodIsBounded) {
  Bytes flood;
  for (int i = 0; i < 100'000; ++i) flood.insert(flood.end(), {0xFF, 0xD8, 0xFF, 0xD9});
  EXPECT_EQ(raw::find_jpeg_streams(flood).size(), 4096u);
  EXPECT_FALSE(raw::find_preview_bytes(flood).has_value());
  // A preview among the first streams is still found.
  const Bytes file = concat({Bytes(flood.begin(), flood.begin() + 400), thumbnail(), flood});
  EXPECT_EQ(raw::find_preview_bytes(file)->size(), thumbnail().size());
}

// A few hundred bytes can declare a frame of half a gigabyte: the pixels that
// all attempts declare are budgeted, so a file of such streams cannot keep the
// search decoding for minutes.
TEST(RawPreviewSearch, AttemptsShareAPixelBudget) {
  const Bytes bomb = declared_frame(23170, 23170, true, 40000);  // just under one image's limit
  const Bytes medium = declared_frame(4000, 4000, false, 1500, 4000 / 8 * 4000 / 8 / 8);
  const Bytes small = thumbnail();
  ASSERT_GT(medium.size(), small.size());
  ASSERT_GT(bomb.size(), medium.size());  // the bombs are tried first
  EXPECT_FALSE(raw::find_preview(bomb).has_value());
  EXPECT_EQ(raw::find_preview(medium)->image.width, 4000u);  // a preview on its own
  // Two failed attempts leave less than the medium stream declares; it is
  // passed over, and the small one, which still fits, is taken.
  const Bytes file = concat({small, medium, bomb, bomb, padding(bomb.size() + 1)});
  ASSERT_EQ(raw::find_jpeg_streams(file).size(), 4u);
  const auto preview = raw::find_preview_bytes(file);
  ASSERT_TRUE(preview.has_value());
  EXPECT_EQ(preview->size(), small.size());
}

TEST(RawRoad, RawOrientationWinsOverThePreviews) {
  TempDir dir;
  const Bytes file = tiff_raw(ExifBuilder()
                                  .orientation(6)
                                  .ascii(Directory::Tiff, 0x010F, "CameraMaker\0"s)
                                  .ascii(Directory::Exif, 0x9003, "2023:05:17 14:03:22\0"s)
                                  .build(),
                              {thumbnail(), large_preview()});
  for (const char* name : {"IMG_0001.CR2", "img_0001.cr2"}) {
    SCOPED_TRACE(name);
    auto decoded = decode::decode_image(testing::saved(dir, name, file));
    ASSERT_TRUE(decoded.ok()) << decoded.error().display();
    const Image expected = decode::apply_orientation(testing::pattern_image(), 6);
    EXPECT_EQ(decoded->image.width, expected.width);
    EXPECT_TRUE(testing::same_blocks(testing::block_colours(decoded->image), testing::block_colours(expected), 12));
    ASSERT_TRUE(decoded->metadata.has_value());
    EXPECT_EQ(decoded->metadata->make, "CameraMaker");
    EXPECT_EQ(decoded->metadata->capture_time, 1'684'332'202);
    EXPECT_EQ(decoded->metadata->width, 48u);  // the preview as stored
    EXPECT_EQ(decoded->metadata->height, 32u);
    EXPECT_EQ(decoded->metadata->filename_index, 2);  // the extension's digit is the last run
  }
}

TEST(RawRoad, UnknownContainerIsShownAsStoredWithThePreviewsMetadata) {
  TempDir dir;
  Bytes file = concat({Bytes{'I', 'I', 'R', 'O', 8, 0, 0, 0}, padding(30), large_preview(), padding(4)});
  auto decoded = decode::decode_image(testing::saved(dir, "P1.ORF", file));
  ASSERT_TRUE(decoded.ok()) << decoded.error().display();
  EXPECT_TRUE(testing::same_blocks(testing::block_colours(decoded->image),
                                   testing::block_colours(testing::pattern_image()), 12));
  EXPECT_EQ(decoded->metadata->make, "PreviewMaker");
}

TEST(RawRoad, EmbeddedTiffBlobsAreTheLastResort) {
  TempDir dir;
  const Bytes blob = ExifBuilder(true).ascii(Directory::Tiff, 0x0110, "Blob Model\0"s).build();
  const Bytes plain_preview = testing::encode_jpeg(testing::pattern_image());
  const Bytes file = concat({Bytes{0, 0, 0, 24, 'f', 't', 'y', 'p', 'c', 'r', 'x', ' '}, padding(12), blob, padding(9),
                             plain_preview, padding(3)});
  auto decoded = decode::decode_image(testing::saved(dir, "IMG_2.CR3", file));
  ASSERT_TRUE(decoded.ok()) << decoded.error().display();
  EXPECT_EQ(decoded->metadata->model, "Blob Model");
  EXPECT_EQ(decoded->metadata->filename_index, 3);
}

TEST(RawRoad, FailuresAreValues) {
  TempDir dir;
  for (size_t size : {0, 1, 2}) {
    auto decoded = decode::decode_image(testing::saved(dir, "tiny.dng", Bytes(size, 0xFF)));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().message, "no usable embedded preview found in RAW file");
  }
  auto streamless = decode::decode_image(testing::saved(dir, "x.arw", padding(5000)));
  ASSERT_FALSE(streamless.ok());
  EXPECT_EQ(streamless.error().message, "no usable embedded preview found in RAW file");
}

TEST(RawRoad, ReencodesThePreviewTurned) {
  TempDir dir;
  const auto path = testing::saved(dir, "r.pef", tiff_raw(ExifBuilder().orientation(8).build(), {large_preview()}));
  auto jpeg = decode::decode_and_reencode_jpeg(path, 92);
  ASSERT_TRUE(jpeg.ok());
  auto back = codecs::decode_jpeg(*jpeg);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->width, 32u);
  EXPECT_EQ(back->height, 48u);
}

}  // namespace
}  // namespace tovrin
