// HEIF files are bounded by the pictures their decoding allocates, not only by
// the size they declare: the sequence parameter set reader, the search of a
// file for its parameter sets and canvases, and the refusal before decoding.
#include "analysis/heif_coded_size.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <cstring>

#include "analysis/av1_sequence.h"
#include "analysis/decode.h"
#include "analysis/decode_limits.h"
#include "analysis/heif_file.h"
#include "decode_fixture.h"
#include "heif_fixture.h"
#include "support/temp_dir.h"

// In the sanitizer build, any allocation above 64 MiB ends this program: the
// refusals below must come before the decoder allocates a picture.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=64"; }

namespace tovrin {
namespace {

using testing::Bytes;
using testing::HeifParts;
using testing::sps_unit;
using testing::SpsFields;

// Separates a refusal from a file with no size: an error fails the test here, even though the
// caller then sees the same nullopt as for a file where nothing was found.
std::optional<PictureSize> largest_in(const Bytes& file) {
  const exif::SpanSource source(file);
  auto largest = heif::largest_decoded_picture(source);
  EXPECT_TRUE(largest.ok());
  return largest.ok() ? *largest : std::nullopt;
}

TEST(HevcSps, ReadsTheCodedPictureSize) {
  struct Case {
    const char* what;
    SpsFields fields;
  };
  // The profile and level fields come before the picture size in the bit stream, so a wrong length
  // for any sub-layer shifts the size that is read. The separate-planes flag is present only for
  // chroma format 3 and also precedes the size. With the compatibility flags at zero, the encoded
  // unit contains runs of zero bytes, into which HEVC inserts a 3 that must be removed before
  // parsing.
  const Case cases[] = {
      {"small", {.width = 64, .height = 48}},
      {"huge", {.width = 20000, .height = 20000}},
      {"largest coded value", {.width = 0xFFFFFFFE, .height = 1}},
      {"three sub-layers with profiles and levels", {.width = 4032, .height = 3024, .max_sub_layers_minus1 = 2}},
      {"seven sub-layers", {.width = 1920, .height = 1080, .max_sub_layers_minus1 = 6}},
      {"4:4:4 with the separate-planes flag", {.width = 640, .height = 480, .chroma_format = 3}},
      {"zero bytes with emulation prevention", {.width = 8, .height = 8, .compatibility_flags = 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hevc::sps_picture_size(sps_unit(c.fields)), (PictureSize{c.fields.width, c.fields.height})) << c.what;
  }
}

TEST(HevcSps, NothingForOtherUnitsAndCutOffSets) {
  const Bytes sps = sps_unit({.width = 4032, .height = 3024});
  EXPECT_EQ(hevc::sps_picture_size(testing::slice_unit()), std::nullopt);
  // Two header bytes, one byte of identifiers and at least twelve of profile and level come first,
  // so 16 bytes leave at most one for the size, too few for 4032 x 3024. The cut to two bytes
  // below leaves only the header.
  EXPECT_EQ(hevc::sps_picture_size(Bytes(sps.begin(), sps.begin() + 16)), std::nullopt);
  EXPECT_EQ(hevc::sps_picture_size(Bytes(sps.begin(), sps.begin() + 2)), std::nullopt);
  EXPECT_EQ(hevc::sps_picture_size(Bytes{}), std::nullopt);
  // A width of zero counts as no size, not as an empty picture.
  EXPECT_EQ(hevc::sps_picture_size(sps_unit({.width = 0, .height = 3024})), std::nullopt);
}

TEST(Av1Sequence, ReadsTheLargestMaximumFrameSize) {
  using testing::av1_sequence_header;
  using testing::Av1Fields;
  // Joins the units into one stream, as they would lie in a file.
  const auto run = [](std::initializer_list<Bytes> obus) {
    Bytes all;
    for (const Bytes& obu : obus) all.insert(all.end(), obu.begin(), obu.end());
    return av1::max_frame_size(all);
  };
  EXPECT_EQ(run({av1_sequence_header({.width = 640, .height = 480})}), (PictureSize{640, 480}));
  // AV1 codes each dimension minus one in at most 16 bits, so 65536 is the largest width there is.
  EXPECT_EQ(run({av1_sequence_header(
                {.width = 65536, .height = 300, .reduced_still_picture = false, .operating_points = 3})}),
            (PictureSize{65536, 300}));
  // The 300-byte padding needs a two-byte length, which must be stepped over correctly to reach
  // the headers. The last header has no length field and so extends to the end of the data, which
  // is why it has to come last.
  EXPECT_EQ(run({testing::av1_padding(300), av1_sequence_header({.width = 64, .height = 64}),
                 av1_sequence_header({.width = 20000, .height = 20000, .size_field = false})}),
            (PictureSize{20000, 20000}));
  EXPECT_EQ(run({testing::av1_padding(300)}), std::nullopt);
  const Bytes header = av1_sequence_header({});
  EXPECT_EQ(av1::max_frame_size(Bytes(header.begin(), header.begin() + 4)), std::nullopt);
}

TEST(HeifCodedSize, FindsTheLargestParameterSetInTheConfigurationAndTheCodedData) {
  struct Case {
    const char* what;
    HeifParts parts;
    std::optional<PictureSize> largest;
  };
  const Bytes small = sps_unit({.width = 64, .height = 64});
  // Wider than the huge set but only 60,000 pixels against its 400,000,000, so largest means area
  // and not the longest side.
  const Bytes wide = sps_unit({.width = 30000, .height = 2});
  const Bytes huge = sps_unit({.width = 20000, .height = 20000});
  const Bytes av1_huge = testing::av1_sequence_header({.width = 20000, .height = 20000});
  // The size has to be found wherever it can hide: in the configuration, among the coded units, in
  // another item, or as the canvas of a derived image. For a 32 x 32 grid of 64 x 64 tiles the
  // answer is 64 x 64, because a tile is decoded whole before it is cropped.
  const Case cases[] = {
      {"configuration", {.configuration = {small}, .coded = {testing::slice_unit()}}, PictureSize{64, 64}},
      {"largest of the configuration", {.configuration = {small, huge, wide}}, PictureSize{20000, 20000}},
      {"in the coded data",
       {.configuration = {small}, .coded = {huge, testing::slice_unit()}},
       PictureSize{20000, 20000}},
      {"after a long unit",
       {.configuration = {small}, .coded = {testing::slice_unit(5000), huge}},
       PictureSize{20000, 20000}},
      {"in the data of a second item",
       {.configuration = {small}, .coded = {huge}, .items = 2},
       PictureSize{20000, 20000}},
      {"canvas of a grid",
       {.configuration = {small}, .derived = "grid", .canvas_width = 20000, .canvas_height = 20000},
       PictureSize{20000, 20000}},
      {"canvas of an overlay",
       {.configuration = {small}, .derived = "iovl", .canvas_width = 30000, .canvas_height = 30000},
       PictureSize{30000, 30000}},
      {"tiles larger than their grid",
       {.configuration = {small}, .derived = "grid", .canvas_width = 32, .canvas_height = 32},
       PictureSize{64, 64}},
      {"AV1 configuration", {.coded_type = "av01", .av1_configuration = av1_huge}, PictureSize{20000, 20000}},
      {"AV1 coded data",
       {.coded = {testing::av1_padding(200), av1_huge}, .coded_type = "av01"},
       PictureSize{20000, 20000}},
      {"none", {.coded = {testing::slice_unit()}}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(largest_in(testing::heif_file(c.parts)), c.largest) << c.what;
}

TEST(HeifCodedSize, FilesWithoutUsableBoxesHaveNone) {
  // The complete file would give 20000 x 20000, so the missing result of the shortened copy comes
  // from the cut alone.
  const Bytes file = testing::heif_file({.configuration = {sps_unit({.width = 20000, .height = 20000})}});
  // In the last case a box size of 1 announces a 64-bit size, and that size is 0; a walk that
  // advanced by it would never move on.
  const Bytes cases[] = {
      {},
      Bytes(file.begin(), file.begin() + 40),  // ftyp and a cut-off meta header
      Bytes(7, 0xFF),
      Bytes{0, 0, 0, 1, 'm', 'e', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 0},  // a 64-bit size of 0
  };
  for (const Bytes& bytes : cases) EXPECT_EQ(largest_in(bytes), std::nullopt) << bytes.size() << " bytes";
}

// Items whose data overlap would make the walk (and the decoding) repeat
// without bound; they are refused.
TEST(HeifCodedSize, ItemsSharingTheirDataAreRefused) {
  // Ten items refer to the same coded data, so reading each item's data in full would go over the
  // same bytes ten times.
  const Bytes file =
      testing::heif_file({.configuration = {sps_unit({})}, .coded = {testing::slice_unit(1000)}, .items = 10});
  const exif::SpanSource source(file);
  auto largest = heif::largest_decoded_picture(source);
  ASSERT_FALSE(largest.ok());
  EXPECT_EQ(largest.error(), "HEIF images share their coded data");
}

class HeifDecodeLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests below may assume a
    // decoder.
    if (!heif::has_hevc_decoder()) GTEST_SKIP() << "libheif has no HEVC decoder here";
  }
  Result<decode::DecodedImage, DecodeError> decode(const Bytes& file) {
    // Goes through a real file and the public decoding function, so the bound is tested where
    // callers meet it and not only in the size search.
    return decode::decode_image(testing::saved(dir_, "photo.heic", file));
  }
  testing::TempDir dir_;
};

// A file that declares 64 x 64 and codes 20000 x 20000, or assembles its
// tiles on a grid of that size, is refused with the message of every other
// image over the limit, before anything is decoded.
TEST_F(HeifDecodeLimit, ASmallDeclaredSizeDoesNotHideAHugeCodedOne) {
  // The expected text is taken from the limit check itself, so the test follows its wording. The
  // dereference relies on this size being over the limit, since only then is there a message.
  const std::string expected = *decode_limits::check_image_size(20000, 20000, 4);
  const Bytes huge = sps_unit({.width = 20000, .height = 20000});
  // The same huge size in three places: the configuration, the coded data behind a small
  // configuration, and the canvas of a grid with small tiles.
  const HeifParts files[] = {
      {.configuration = {huge}, .coded = {testing::slice_unit()}},
      {.configuration = {sps_unit({})}, .coded = {huge, testing::slice_unit()}},
      {.configuration = {sps_unit({})},
       .coded = {testing::slice_unit()},
       .derived = "grid",
       .canvas_width = 20000,
       .canvas_height = 20000},
  };
  for (const HeifParts& parts : files) {
    auto decoded = decode(testing::heif_file(parts));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().message, expected);
  }
}

TEST_F(HeifDecodeLimit, AFileOfSharedItemsIsRefused) {
  auto decoded =
      decode(testing::heif_file({.configuration = {sps_unit({})}, .coded = {testing::slice_unit(1000)}, .items = 10}));
  ASSERT_FALSE(decoded.ok());
  // The text equals the one the size search gives on its own, so decoding passes that error on
  // unchanged.
  EXPECT_EQ(decoded.error().message, "HEIF images share their coded data");
}

// libheif's own decoding of an encoded file, as 8-bit RGBA.
Bytes libheif_pixels(const Bytes& file) {
  heif_context* context = heif_context_alloc();
  // The context borrows the bytes instead of copying them, so the file has to outlive it, as it
  // does here until the context is freed.
  heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr);
  heif_image_handle* handle = nullptr;
  heif_context_get_primary_image_handle(context, &handle);
  heif_image* image = nullptr;
  heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
  int stride = 0;
  const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image, heif_channel_interleaved);
  const int height = heif_image_get_height(image, heif_channel_interleaved);
  Bytes pixels;
  // Rows lie stride bytes apart, which can be more than 4 * width, so each row is copied without
  // its padding to match a tightly packed image.
  for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), plane + y * stride, plane + y * stride + 4 * width);
  // The plane points into the image, so the pixels are copied out before anything is released.
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return pixels;
}

// An ordinary file passes the bound and decodes to libheif's own pixels.
TEST_F(HeifDecodeLimit, AnOrdinaryFileDecodesAsBefore) {
  if (!testing::heic_encoder_available()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  const Bytes file = testing::encode_heic(testing::pattern_image());
  const std::optional<PictureSize> coded = largest_in(file);
  ASSERT_TRUE(coded.has_value());
  // At least, not exactly: HEVC codes whole blocks and crops the picture afterwards, so the coded
  // size may exceed the visible 48 x 32.
  EXPECT_GE(coded->width, 48u);
  EXPECT_GE(coded->height, 32u);
  auto decoded = decode(file);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message;
  EXPECT_EQ(decoded->image.width, 48u);
  EXPECT_EQ(decoded->image.height, 32u);
  Bytes expected = libheif_pixels(file);
  // Every fourth byte from index 3 is alpha. It is set to 255 because the decoded image is
  // expected to be opaque, whatever alpha libheif filled in.
  for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
  EXPECT_EQ(decoded->image.pixels, expected);
}

}  // namespace
}  // namespace tovrin
