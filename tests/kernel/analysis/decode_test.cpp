/*
 * Encodes small known images, decodes them through the code under test and compares pixels,
 * layout, metadata or error text with what went in. Images are written to a temporary directory
 * under a name whose extension picks the decoder, since decode_image takes a path and not bytes.
 * Tolerances are 0 for lossless formats and wider for lossy ones. Truncated, damaged and oversized
 * inputs are made by editing valid encoded bytes. Decoding row by row is tested against decoding
 * whole, so the whole decode serves as the reference there and is itself checked against the
 * pattern in the earlier tests.
 */
#include "analysis/decode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <jpeglib.h>
#include <cstdio>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "analysis/exif.h"
#include "analysis/heif_file.h"
#include "analysis/image_codecs.h"
#include "analysis/orientation.h"
#include "decode_fixture.h"
#include "exif_fixture.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using testing::TempDir;

// The pixels are always stored unturned at 48 x 32 and only the Exif tag varies, so any turn seen
// after decoding comes from the decoder. Callers also pass 0 and 9, which lie outside the Exif
// range of 1 to 8.
std::vector<uint8_t> jpeg_with_orientation(uint16_t orientation) {
  return testing::jpeg_with_exif(testing::encode_jpeg(testing::pattern_image()),
                                 testing::ExifBuilder().orientation(orientation).build());
}

// The match ignores case and takes a whole path as well as a bare name. It must be exact, so
// "heics" is not taken for "heic".
TEST(DecodeRoads, ChosenByExtension) {
  EXPECT_TRUE(decode::is_raw_extension("IMG_0001.CR2"));
  EXPECT_TRUE(decode::is_raw_extension("/a/img_0001.cr2"));
  EXPECT_TRUE(decode::is_heic_extension("photo.HEIF"));
  EXPECT_TRUE(decode::is_heic_extension("x.y.heic"));
  EXPECT_FALSE(decode::is_heic_extension(".heic"));  // a leading dot is no extension
  EXPECT_FALSE(decode::is_heic_extension("photo.heics"));
  EXPECT_FALSE(decode::is_raw_extension("photo.jpg"));
  // The byte 0xFF never occurs in valid UTF-8. File names can hold such bytes, and the check must
  // answer false for them like for any other unknown extension.
  EXPECT_FALSE(decode::is_heic_extension(std::string("photo.he\xFF")));
}

// One encoder with what decoding its output must give. `encode` is a plain function pointer, so a
// lambda used here cannot capture anything. `tolerance` is the largest difference allowed per
// colour channel.
struct FormatCase {
  const char* name;
  std::vector<uint8_t> (*encode)(const Image&);
  PixelLayout layout;
  int tolerance;
};

TEST(DecodeLibraryRoad, DecodesEveryFormatAsStored) {
  const Image pattern = testing::pattern_image();
  // Only JPEG is lossy and needs a tolerance; the others must return the block colours exactly.
  // The upper-case "p.PNG" also takes the mixed-case extension through a real decode.
  const FormatCase cases[] = {
      {"p.jpg", [](const Image& i) { return testing::encode_jpeg(i); }, PixelLayout::Rgb8, 12},
      {"p.PNG", testing::encode_png, PixelLayout::Rgb8, 0},
      {"p.webp", testing::encode_webp, PixelLayout::Rgb8, 0},
      {"p.bmp", testing::encode_bmp, PixelLayout::Rgb8, 0},
  };
  TempDir dir;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decode::decode_image(testing::saved(dir, c.name, c.encode(pattern)));
    ASSERT_TRUE(decoded.ok()) << decoded.error().display();
    EXPECT_EQ(decoded->image.layout, c.layout);
    EXPECT_EQ(decoded->image.width, 48u);
    EXPECT_EQ(decoded->image.height, 32u);
    // These files carry no Exif block and the result has no metadata of its own. A caller then
    // reads it from the file, as check_rows_match_whole does with extract_metadata.
    EXPECT_FALSE(decoded->metadata.has_value());
    EXPECT_TRUE(
        testing::same_blocks(testing::block_colours(decoded->image), testing::block_colours(pattern), c.tolerance));
  }
}

TEST(DecodeLibraryRoad, KeepsAlphaAndGreyLayouts) {
  TempDir dir;
  auto rgba = decode::decode_image(
      testing::saved(dir, "a.png", testing::encode_png(testing::pattern_image(PixelLayout::Rgba8))));
  ASSERT_TRUE(rgba.ok());
  EXPECT_EQ(rgba->image.layout, PixelLayout::Rgba8);
  // Byte 3 is the alpha of the first pixel, which pattern_image sets to 128 in four-channel
  // layouts. A decoder that dropped alpha and filled it in again as opaque would give 255.
  EXPECT_EQ(rgba->image.pixels[3], 128);
  auto grey = decode::decode_image(
      testing::saved(dir, "g.png", testing::encode_png(testing::pattern_image(PixelLayout::GreyAlpha8))));
  ASSERT_TRUE(grey.ok());
  EXPECT_EQ(grey->image.layout, PixelLayout::GreyAlpha8);
  auto webp = decode::decode_image(
      testing::saved(dir, "a.webp", testing::encode_webp(testing::pattern_image(PixelLayout::Rgba8))));
  ASSERT_TRUE(webp.ok());
  EXPECT_EQ(webp->image.layout, PixelLayout::Rgba8);
}

// The second frame is one flat dark colour, so returning the last frame, or a blend of the two,
// cannot pass. Both frames are lossless, which allows a tolerance of 0.
TEST(DecodeLibraryRoad, AnimatedWebpGivesItsFirstFrame) {
  TempDir dir;
  const Image first = testing::pattern_image();
  const Image second = testing::flat_image(48, 32, PixelLayout::Rgb8, {9, 9, 9});
  const auto bytes = testing::animated_webp({testing::encode_webp(first), testing::encode_webp(second)}, 48, 32);
  auto decoded = decode::decode_image(testing::saved(dir, "anim.webp", bytes));
  ASSERT_TRUE(decoded.ok()) << decoded.error().display();
  EXPECT_EQ(decoded->image.width, 48u);
  EXPECT_TRUE(testing::same_blocks(testing::block_colours(decoded->image), testing::block_colours(first), 0));
}

TEST(DecodeLibraryRoad, ManyThreadsAtOnce) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  std::vector<std::filesystem::path> paths = {testing::saved(dir, "a.jpg", jpeg_with_orientation(6)),
                                              testing::saved(dir, "a.png", testing::encode_png(pattern)),
                                              testing::saved(dir, "a.webp", testing::encode_webp(pattern)),
                                              testing::saved(dir, "a.bmp", testing::encode_bmp(pattern)),
                                              testing::saved(dir, "a.cr2", jpeg_with_orientation(3)),
                                              dir / "a.tif",
                                              dir / "broken.tif"};
  testing::write_tiff(dir / "a.tif", pattern);
  testing::write_file(dir / "broken.tif", "II*\0garbage");
  if (testing::heic_encoder_available()) paths.push_back(testing::saved(dir, "a.heic", testing::encode_heic(pattern)));
  // The reference results are taken on one thread before any other starts. From then on `paths`
  // and `expected` are only read, so the threads can share them without a lock.
  std::vector<std::string> expected;
  for (const auto& path : paths) {
    auto decoded = decode::decode_image(path);
    // A file that does not decode is represented by its error message, so failures are compared
    // across threads in the same way as pixels. An error text mixed up between threads would count
    // as a mismatch.
    expected.push_back(decoded.ok() ? std::string(decoded->image.pixels.begin(), decoded->image.pixels.end())
                                    : decoded.error().message);
  }
  // The one value the threads change together, hence atomic. It is checked after the joins, when
  // no thread can still add to it.
  std::atomic<int> mismatches = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) {
        // Each thread starts at a different offset, so different decoders overlap as well as
        // several decodes of one file. Thread 2, for example, takes files 2, 3, 4 and 5, while
        // thread 3 takes 3, 4, 5 and 6. Eight threads with four rounds make 32 decodes.
        const size_t i = (t + round) % paths.size();
        auto decoded = decode::decode_image(paths[i]);
        const std::string got = decoded.ok() ? std::string(decoded->image.pixels.begin(), decoded->image.pixels.end())
                                             : decoded.error().message;
        if (got != expected[i]) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

// An 8 x 8 CMYK JPEG of one colour, stored inverted as Adobe writes it.
std::vector<uint8_t> cmyk_jpeg(std::array<uint8_t, 4> stored) {
  // The standard libjpeg error handler ends the process on a fatal error, so no call below returns
  // a failure to check. `errors` must live as long as `cinfo`, which keeps a pointer to it.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the output itself and may replace it as it grows.
  // `buffer` and `size` are final only after jpeg_finish_compress, and jpeg_destroy_compress does
  // not release the buffer, so it is copied and freed here at the end.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 8;
  cinfo.image_height = 8;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  // The defaults depend on in_color_space, so that must be set first. For CMYK input libjpeg
  // stores the four channels unconverted and adds an Adobe marker. The quality call has to follow,
  // as the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row;
  for (int x = 0; x < 8; ++x) row.insert(row.end(), stored.begin(), stored.end());
  // jpeg_write_scanlines advances next_scanline, which ends the loop after eight rows. The same
  // 32-byte row is written each time.
  while (cinfo.next_scanline < 8) {
    JSAMPROW line = row.data();
    jpeg_write_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  free(buffer);
  return out;
}

TEST(DecodeLibraryRoad, CmykJpegBecomesRgb) {
  auto red = codecs::decode_jpeg(cmyk_jpeg({255, 0, 0, 255}));  // C 0, M 100%, Y 100%, K 0
  ASSERT_TRUE(red.ok()) << red.error().display();
  EXPECT_EQ(red->layout, PixelLayout::Rgb8);
  EXPECT_TRUE(testing::same_blocks({{red->pixels[0], red->pixels[1], red->pixels[2]}}, {{255, 0, 0}}, 3));
  // In inverted storage 255 means no ink, so each RGB value is the stored ink times the stored K
  // over 255. Here that is 255 * 128 / 255 = 128 for all three channels; in the red case above,
  // green is 0 * 255 / 255 = 0.
  auto grey = codecs::decode_jpeg(cmyk_jpeg({255, 255, 255, 128}));  // K 50%
  ASSERT_TRUE(grey.ok());
  EXPECT_TRUE(testing::same_blocks({{grey->pixels[0], grey->pixels[1], grey->pixels[2]}}, {{128, 128, 128}}, 3));
}

TEST(DecodeLibraryRoad, SixteenBitPngComesOutInNativeOrder) {
  TempDir dir;
  // The two bytes of every value differ, so a missing or doubled byte swap shows in each sample:
  // 0x0102 would come back as 0x0201.
  const std::vector<uint16_t> values = {0x0102, 0xFFFE, 0x8000, 0x00FF, 0x1234, 0xABCD};
  auto decoded = decode::decode_image(testing::saved(dir, "g16.png", testing::encode_png_grey16(3, 2, values)));
  ASSERT_TRUE(decoded.ok()) << decoded.error().display();
  EXPECT_EQ(decoded->image.layout, PixelLayout::Grey16);
  std::vector<uint16_t> back(6);
  // The image holds its samples as bytes. Copying the 12 bytes into uint16_t values reads them in
  // the machine's own order without relying on the alignment of the pixel buffer.
  std::memcpy(back.data(), decoded->image.pixels.data(), 12);
  EXPECT_EQ(back, values);
}

TEST(DecodeLibraryRoad, TiffRowsStayInStoredOrderAndExifOrientationApplies) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  for (uint16_t orientation : {1, 3, 6}) {
    SCOPED_TRACE(orientation);
    const auto path = dir / ("t" + std::to_string(orientation) + ".tif");
    // The rows are written top to bottom in the pattern's own order whatever the tag says. The
    // decoded image must therefore equal the pattern turned exactly once; for orientation 6 that
    // is 32 x 48 instead of 48 x 32.
    testing::write_tiff_with_tags(path, pattern, {.orientation = orientation});
    auto decoded = decode::decode_image(path);
    ASSERT_TRUE(decoded.ok()) << decoded.error().display();
    // The file has three samples per pixel, yet a TIFF decoded whole comes out as RGBA.
    // block_colours reads only the first three channels, so it can still be compared with the RGB
    // pattern.
    EXPECT_EQ(decoded->image.layout, PixelLayout::Rgba8);
    const Image expected = decode::apply_orientation(pattern, orientation);
    EXPECT_EQ(decoded->image.width, expected.width);
    EXPECT_TRUE(testing::same_blocks(testing::block_colours(decoded->image), testing::block_colours(expected), 0));
  }
}

TEST(DecodeLibraryRoad, AppliesEveryJpegOrientation) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  // 0 and 9 are invalid tag values, included to check that decoding still succeeds and agrees with
  // what apply_orientation does for them. As that function also makes the expected image, the loop
  // tests that the tag is read and applied once.
  for (uint16_t orientation = 0; orientation <= 9; ++orientation) {
    SCOPED_TRACE(orientation);
    auto decoded = decode::decode_image(
        testing::saved(dir, "o" + std::to_string(orientation) + ".jpg", jpeg_with_orientation(orientation)));
    ASSERT_TRUE(decoded.ok());
    const Image expected = decode::apply_orientation(pattern, orientation);
    EXPECT_EQ(decoded->image.width, expected.width);
    EXPECT_EQ(decoded->image.height, expected.height);
    EXPECT_TRUE(testing::same_blocks(testing::block_colours(decoded->image), testing::block_colours(expected), 12));
  }
}

TEST(DecodeHeicRoad, AppliesEveryOrientationOnce) {
  if (!testing::heic_encoder_available()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  TempDir dir;
  const Image pattern = testing::pattern_image();
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    // The Exif item repeats the orientation, as cameras write it: it must not
    // be applied on top of the file's own rotation.
    const auto exif = testing::ExifBuilder().orientation(uint16_t(orientation)).build();
    auto decoded = decode::decode_image(testing::saved(dir, "h" + std::to_string(orientation) + ".heic",
                                                       testing::encode_heic(pattern, orientation, exif)));
    ASSERT_TRUE(decoded.ok()) << decoded.error().display();
    EXPECT_EQ(decoded->image.layout, PixelLayout::Rgba8);
    const Image expected = decode::apply_orientation(pattern, uint16_t(orientation));
    EXPECT_EQ(decoded->image.width, expected.width);
    EXPECT_EQ(decoded->image.height, expected.height);
    EXPECT_TRUE(testing::same_blocks(testing::block_colours(decoded->image), testing::block_colours(expected), 24));
    // Alpha is every fourth byte, starting at 3. The source had no alpha, so every pixel must be
    // opaque; ASSERT stops at the first wrong one and avoids a message for each pixel.
    for (size_t i = 3; i < decoded->image.pixels.size(); i += 4) ASSERT_EQ(decoded->image.pixels[i], 255);
    // The metadata keeps the size the file declares for the stored image
    // (libheif's own encoder declares the turned size for quarter turns, so
    // only the others are checked here).
    ASSERT_TRUE(decoded->metadata.has_value());
    if (orientation <= 4) {
      EXPECT_EQ(decoded->metadata->width, 48u);
      EXPECT_EQ(decoded->metadata->height, 32u);
    }
  }
}

TEST(DecodeErrors, MissingFileAndUnknownFormats) {
  TempDir dir;
  // The two names go to different decoders by their extension. Both must report the system's error
  // for a missing file with the same text.
  for (const char* name : {"gone.jpg", "gone.cr2"}) {
    auto missing = decode::decode_image(dir / name);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "No such file or directory (os error 2)");
  }
  testing::write_file(dir / "x.xyz", "data");
  testing::write_file(dir / "noext", "data");
  for (const char* name : {"x.xyz", "noext"}) {
    auto unknown = decode::decode_image(dir / name);
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().kind, DecodeError::Kind::Other);
    EXPECT_FALSE(unknown.error().message.empty());
  }
}

TEST(DecodeErrors, FifosAndFoldersAreRefusedWithoutWaiting) {
  TempDir dir;
  for (const char* name : {"pipe.jpg", "pipe.cr2", "pipe.tif", "pipe.heic"}) {
    SCOPED_TRACE(name);
    // Opening a FIFO for reading normally blocks until something opens it for writing, which
    // nothing does here. A decoder that opened the path without precautions would hang this test
    // and not fail it.
    ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
    auto decoded = decode::decode_image(dir / name);
    ASSERT_FALSE(decoded.ok());
    // Without an HEVC decoder the HEIC road may fail for that reason before it looks at the file,
    // so only the failure itself is required then.
    if (decode::is_heic_extension(dir / name) && !heif::has_hevc_decoder()) continue;
    EXPECT_NE(decoded.error().message.find("not a regular file"), std::string::npos) << decoded.error().message;
    // Reading metadata must not wait on the FIFO either. It falls back to the defaults built from
    // the file name and the given size.
    EXPECT_EQ(exif::extract_metadata(dir / name, 1, 1), exif::default_metadata(name, 1, 1));
  }
  std::filesystem::create_directory(dir / "folder.png");
  auto folder = decode::decode_image(dir / "folder.png");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error().message, "Is a directory (os error 21)");
}

// The content is a valid PNG, but the name says JPEG. The JPEG decoder must be the one that
// reports the error, so the format is not guessed from the first bytes.
TEST(DecodeErrors, ExtensionChoosesTheDecoder) {
  TempDir dir;
  auto png_named_jpg =
      decode::decode_image(testing::saved(dir, "p.jpg", testing::encode_png(testing::pattern_image())));
  ASSERT_FALSE(png_named_jpg.ok());
  EXPECT_EQ(png_named_jpg.error().kind, DecodeError::Kind::Other);
  EXPECT_NE(png_named_jpg.error().message.find("JPEG"), std::string::npos) << png_named_jpg.error().message;
}

// Every format cut short or overwritten gives Other with the decoder's text.
TEST(DecodeErrors, TruncatedAndCorruptFilesOfEveryFormat) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"jpg", testing::encode_jpeg(pattern)},
                                                                     {"png", testing::encode_png(pattern)},
                                                                     {"webp", testing::encode_webp(pattern)},
                                                                     {"bmp", testing::encode_bmp(pattern)}};
  // The TIFF writer works on a path, so the file is written and then read back to get bytes that
  // can be cut and overwritten like the others.
  testing::write_tiff(dir / "whole.tif", pattern);
  {
    std::ifstream in(dir / "whole.tif", std::ios::binary);
    files.emplace_back("tif", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  if (testing::heic_encoder_available()) files.emplace_back("heic", testing::encode_heic(pattern));
  // A plain JPEG under a raw extension goes down the raw road, so cuts and damage reach that code
  // without a real camera file.
  files.emplace_back("cr2", testing::encode_jpeg(pattern));
  for (const auto& [extension, bytes] : files) {
    // An empty file, one cut inside the headers, one cut in half and one lacking only its last
    // three bytes. The last case demands an error and not a nearly complete image: for the
    // 4662-byte BMP just one pixel is gone. Every encoded file must be at least 10 bytes long for
    // these lengths to be valid.
    for (size_t keep : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 3}) {
      SCOPED_TRACE(extension + " cut to " + std::to_string(keep));
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + keep);
      auto decoded = decode::decode_image(testing::saved(dir, "cut." + extension, cut));
      ASSERT_FALSE(decoded.ok());
      EXPECT_EQ(decoded.error().kind, DecodeError::Kind::Other);
      EXPECT_FALSE(decoded.error().message.empty());
    }
    SCOPED_TRACE(extension + " with garbage after the header");
    std::vector<uint8_t> corrupt = bytes;
    // The first 16 bytes stay, so a signature there still matches and the damage reaches the
    // parser behind it. The filler is the low byte of i * 7: byte 16 becomes 112, byte 37 becomes
    // 3.
    for (size_t i = std::min<size_t>(16, corrupt.size()); i < corrupt.size(); ++i) corrupt[i] = uint8_t(i * 7);
    auto decoded = decode::decode_image(testing::saved(dir, "bad." + extension, corrupt));
    // Success is allowed here, because overwritten data is not bound to be detectable in every
    // format. What is required is that the decoder returns, and that a failure has a text.
    if (!decoded.ok()) {
      EXPECT_FALSE(decoded.error().message.empty());
    }
  }
}

// Collects what a row-streaming decode hands over; when `offers_place`, it
// offers the decoder the row's place in its image.
struct CollectedRows final : ImageRowSink {
  explicit CollectedRows(bool offers_place) : offers_place(offers_place) {}
  const bool offers_place;
  Image image;
  // Rows received so far, which is also the index of the next row to fill.
  size_t rows = 0;
  // Must come before the first row, since it gives the image its size. Setting the count back lets
  // the sink be started again from the top.
  void begin(uint32_t width, uint32_t height, PixelLayout layout) override {
    image = Image::blank(width, height, layout);
    rows = 0;
  }
  // Moves the count on even when the row already lies in place, so a decoder that wrote to
  // next_row_place must still call this. The source may be the destination itself, hence memmove.
  // There is no bounds check: at most `height` rows may follow one begin.
  void add_row(const uint8_t* row) override {
    std::memmove(image.pixels.data() + rows++ * image.row_bytes(), row, image.row_bytes());
  }
  // Null means the decoder has to use a buffer of its own: either this sink offers no place, or
  // all rows are filled. The answer stays the same until add_row is called.
  uint8_t* next_row_place() override {
    return offers_place && rows < image.height ? image.pixels.data() + rows * image.row_bytes() : nullptr;
  }
};

// The bytes of a TIFF of `image` stored as `storage` says.
std::vector<uint8_t> tiff_bytes(const Image& image, const testing::TiffStorage& storage) {
  // The file exists only to get its bytes. write_tiff_as closes it before it is read, so the
  // directory data libtiff writes on closing is included.
  TempDir dir;
  testing::write_tiff_as(dir.path() / "t.tif", image, storage);
  std::ifstream in(dir.path() / "t.tif", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `bytes` with those from a third of the way on for `count` bytes replaced by noise.
std::vector<uint8_t> damaged(std::vector<uint8_t> bytes, size_t count) {
  // Starting a third of the way in keeps the beginning of the file intact. With 300 bytes and a
  // count of 64, bytes 100 to 163 change, and byte 100 becomes 127, the low byte of 3711. The
  // range stops at the end of a shorter file.
  for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + count && i < bytes.size(); ++i)
    bytes[i] = uint8_t(i * 37 + 11);
  return bytes;
}

std::vector<uint8_t> first_part(const std::vector<uint8_t>& bytes, size_t keep) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::min(keep, bytes.size()));
}

// Decoding `path` row by row gives the image, metadata or failure of decoding it whole.
void check_rows_match_whole(const std::filesystem::path& path, bool offers_place) {
  const auto whole = decode::decode_image(path);
  CollectedRows rows(offers_place);
  const auto streamed = decode::decode_image_rows(path, rows);
  // A failed ASSERT leaves only this function, so the caller's loop goes on to its next file.
  ASSERT_EQ(streamed.ok(), whole.ok());
  if (!whole.ok()) {
    // The whole error must match. Rows handed over before the failure are not looked at, as a
    // streaming decoder may find the damage only after it has passed some on.
    EXPECT_EQ(streamed.error(), whole.error());
    return;
  }
  EXPECT_EQ(rows.rows, whole->image.height);
  EXPECT_EQ(rows.image.width, whole->image.width);
  EXPECT_EQ(rows.image.layout, whole->image.layout);
  EXPECT_EQ(rows.image.pixels, whole->image.pixels);
  // What the analysis takes: the metadata read on the way, else the file's.
  const auto file_metadata = [&] { return exif::extract_metadata(path, rows.image.width, rows.image.height); };
  // Either way of decoding may leave the metadata unset, and not necessarily for the same files.
  // Filling each gap from the file compares what a caller would end up with.
  EXPECT_EQ(streamed.value().value_or(file_metadata()), whole->metadata.value_or(file_metadata()));
}

// Decoding row by row (a JPEG, PNG or 8-bit RGB TIFF that needs no turning
// streams from its decoder, a HEIC file from libheif's picture) gives exactly
// the image, metadata and failures of decoding whole.
TEST(DecodeRows, SameRowsAndFailuresAsDecodingWhole) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  const std::vector<uint8_t> jpeg = testing::encode_jpeg(pattern);
  // 61 x 47 fits no strip, tile or padding size evenly: a row is 183 bytes, and five rows per
  // strip give nine full strips and a last one of two rows. Noise also makes a shifted or repeated
  // row show up in the exact comparison.
  const Image noise = testing::noise_image(61, 47, PixelLayout::Rgb8, 3);
  const std::vector<uint8_t> deflated = tiff_bytes(noise, {COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, 5});
  const std::vector<uint8_t> one_strip = tiff_bytes(noise, {COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL});
  const std::vector<uint8_t> png = testing::encode_png(noise);
  // The TiffStorage values stand in member order: compression, predictor, rows per strip, tile
  // side, orientation. Thus tiled.tif has 16-pixel tiles, four across and three down with padded
  // edges, and turned.tif has orientation 6. The list mixes files that can stream, files that must
  // be decoded whole first, and broken ones.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"deflate_strips.tif", deflated},
      {"deflate_one_strip.tif", one_strip},
      {"lzw.tif", tiff_bytes(noise, {COMPRESSION_LZW, PREDICTOR_NONE, 7})},
      {"plain.tiff", tiff_bytes(noise, {})},
      {"grey.tif", tiff_bytes(testing::noise_image(30, 20, PixelLayout::Grey8), {COMPRESSION_ADOBE_DEFLATE})},
      {"alpha.tif", tiff_bytes(testing::noise_image(30, 20, PixelLayout::Rgba8), {})},
      {"tiled.tif", tiff_bytes(noise, {COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, 0, 16})},
      {"turned.tif", tiff_bytes(noise, {COMPRESSION_NONE, PREDICTOR_NONE, 0, 0, 6})},
      {"cut_strips.tif", first_part(deflated, deflated.size() / 2)},
      {"cut_one_strip.tif", first_part(one_strip, one_strip.size() * 2 / 3)},
      {"damaged_strips.tif", damaged(deflated, 64)},
      {"damaged_one_strip.tif", damaged(one_strip, 64)},
      {"noise.png", png},
      {"rgba.png", testing::encode_png(testing::noise_image(30, 20, PixelLayout::Rgba8))},
      {"grey.png", testing::encode_png(testing::noise_image(33, 17, PixelLayout::Grey8))},
      {"interlaced.png", testing::encode_png_interlaced(noise)},
      {"turned.png", testing::png_with_exif(png, testing::ExifBuilder().orientation(6).build())},
      {"cut.png", first_part(png, png.size() / 2)},
      {"damaged.png", damaged(png, 64)},
      {"plain.jpg", jpeg},
      {"grey.jpeg", testing::encode_jpeg(testing::noise_image(33, 17, PixelLayout::Grey8))},
      {"cmyk.jpg", cmyk_jpeg({255, 255, 255, 128})},
      {"turned.jpg", jpeg_with_orientation(6)},
      {"mirrored.jpg", jpeg_with_orientation(2)},
      {"unknown_turn.jpg", jpeg_with_orientation(9)},
      {"p.png", testing::encode_png(pattern)},
      {"cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
      {"empty.jpg", {}},
      {"png_named.jpg", testing::encode_png(pattern)},
      {"preview.cr2", jpeg},
  };
  if (testing::heic_encoder_available()) {
    const std::vector<uint8_t> heic = testing::encode_heic(pattern, 6);
    files.emplace_back("p.heic", heic);
    files.emplace_back("cut.heic", first_part(heic, heic.size() * 2 / 3));
  }
  for (const auto& [name, bytes] : files) testing::saved(dir, name, bytes);
  // Added after the loop that saves the files, so this entry is never written and stands for a
  // missing file. The remove call just makes sure of that, and does nothing when there is no such
  // file.
  files.emplace_back("gone.jpg", std::vector<uint8_t>{});
  std::filesystem::remove(dir / "gone.jpg");
  for (const auto& [name, bytes] : files) {
    // Both kinds of sink must end with the same image, whether the decoder fills its own row
    // buffer or writes straight into the sink's.
    for (const bool offers_place : {false, true}) {
      SCOPED_TRACE(name + (offers_place ? ", into the sink's place" : ""));
      check_rows_match_whole(dir / name, offers_place);
    }
  }
}

// A JPEG or PNG file read whole for its rows gives its metadata from the same
// bytes: the EXIF fields and the size of the image as turned.
TEST(DecodeRows, StreamedFilesGiveTheirMetadata) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  // The string lengths are given explicitly to keep the closing NUL that Exif ASCII values carry:
  // "Maker" is 5 + 1 bytes, and the date is 19 + 1.
  const auto exif_block = [](uint16_t orientation) {
    return testing::ExifBuilder()
        .orientation(orientation)
        .ascii(exif::Directory::Tiff, 0x010F, std::string("Maker\0", 6))                 // Make
        .ascii(exif::Directory::Tiff, 0x0132, std::string("2021:05:06 07:08:09\0", 20))  // DateTime
        .build();
  };
  // `width` and `height` are the size after turning, so turned.jpg expects the pattern's two sides
  // swapped.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t width, height;
  };
  const Case cases[] = {
      {"kept.jpg", testing::jpeg_with_exif(testing::encode_jpeg(pattern), exif_block(1)), pattern.width,
       pattern.height},
      {"turned.jpg", testing::jpeg_with_exif(testing::encode_jpeg(pattern), exif_block(6)), pattern.height,
       pattern.width},
      {"kept.png", testing::png_with_exif(testing::encode_png(pattern), exif_block(1)), pattern.width, pattern.height},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollectedRows rows(false);
    const auto streamed = decode::decode_image_rows(testing::saved(dir, c.name, c.bytes), rows);
    ASSERT_TRUE(streamed.ok());
    ASSERT_TRUE(streamed->has_value());
    // The first star unwraps the result, the second the optional metadata inside it. Both were
    // asserted just above.
    const PhotoMetadata& metadata = **streamed;
    EXPECT_EQ(metadata.make, "Maker");
    EXPECT_EQ(metadata.capture_time, exif::parse_exif_datetime("2021:05:06 07:08:09"));
    EXPECT_EQ(metadata.width, c.width);
    EXPECT_EQ(metadata.height, c.height);
  }
}

TEST(DecodeErrors, ImagesOverTheMemoryLimitAreRefused) {
  TempDir dir;
  std::vector<uint8_t> jpeg = testing::encode_jpeg(testing::pattern_image());
  // Patch the frame header to 65000 x 65000 pixels.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    // The SOF0 marker is followed by two length bytes and one precision byte, then height at +5
    // and width at +7, high byte first. 0xFDE8 is 65000, so the image claims about 12.7 GB at
    // three bytes per pixel while the file stays tiny.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = 0xFD;
      jpeg[i + 6] = 0xE8;
      jpeg[i + 7] = 0xFD;
      jpeg[i + 8] = 0xE8;
      break;
    }
  }
  auto decoded = decode::decode_image(testing::saved(dir, "huge.jpg", jpeg));
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("decoding limit"), std::string::npos) << decoded.error().message;
}

TEST(DecodeErrors, HeicOverTheMemoryLimitIsRefusedBeforeDecoding) {
  if (!testing::heic_encoder_available()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  TempDir dir;
  std::vector<uint8_t> heic = testing::encode_heic(testing::pattern_image());
  // Every declared image size ("ispe" boxes) set to 20000 x 20000 pixels.
  for (size_t i = 0; i + 16 <= heic.size(); ++i) {
    // After the type come four bytes of version and flags, then width at +8 and height at +12 as
    // 32-bit big-endian numbers; 0x00004E20 is 20000. The scan does not stop at the first match,
    // since a file may hold several such boxes and an unpatched one could still declare the small
    // size.
    if (std::memcmp(&heic[i], "ispe", 4) == 0) {
      for (size_t k : {i + 8, i + 12}) {
        heic[k] = 0;
        heic[k + 1] = 0;
        heic[k + 2] = 0x4E;
        heic[k + 3] = 0x20;
      }
    }
  }
  auto decoded = decode::decode_image(testing::saved(dir, "huge.heic", heic));
  ASSERT_FALSE(decoded.ok());
  EXPECT_NE(decoded.error().message.find("decoding limit"), std::string::npos) << decoded.error().message;
}

// The 64 values of the first quantisation table of a baseline JPEG.
std::vector<uint8_t> first_quant_table(const std::vector<uint8_t>& jpeg) {
  for (size_t i = 2; i + 5 + 64 <= jpeg.size(); ++i) {
    // After the marker come two length bytes and one byte for precision and table number, so the
    // values start at +5. One byte per value is assumed, which holds for baseline tables. With no
    // table found the result is empty and a comparison with 64 values fails.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) return {jpeg.begin() + i + 5, jpeg.begin() + i + 5 + 64};
  }
  return {};
}

TEST(ReencodeJpeg, ClampsQualityAndDropsAlpha) {
  TempDir dir;
  const Image rgba = testing::pattern_image(PixelLayout::Rgba8);
  const auto path = testing::saved(dir, "a.png", testing::encode_png(rgba));
  const Image rgb = testing::pattern_image(PixelLayout::Rgb8);
  // Pairs of the quality asked for and the one that must be used: values outside 1 to 100 are
  // moved to the nearest end.
  for (auto [asked, used] : {std::pair{0, 1}, std::pair{255, 100}, std::pair{92, 92}}) {
    SCOPED_TRACE(asked);
    auto bytes = decode::decode_and_reencode_jpeg(path, uint8_t(asked));
    ASSERT_TRUE(bytes.ok()) << bytes.error().display();
    // PNG is lossless, so the bytes can be compared exactly. The reference is the same pattern
    // without alpha, which shows that alpha is dropped and not blended in: a pixel of 230, 20, 20
    // at alpha 128 keeps its colour.
    EXPECT_EQ(*bytes, codecs::encode_jpeg(rgb, used).value());
  }
  // Quality 1 scales every standard table value to 5000 % (clamped to the
  // baseline's 255); quality 100 scales them to 0 % (clamped to 1).
  EXPECT_EQ(first_quant_table(decode::decode_and_reencode_jpeg(path, 0).value()), std::vector<uint8_t>(64, 255));
  EXPECT_EQ(first_quant_table(decode::decode_and_reencode_jpeg(path, 255).value()), std::vector<uint8_t>(64, 1));
  auto back = codecs::decode_jpeg(decode::decode_and_reencode_jpeg(path, 95).value());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->layout, PixelLayout::Rgb8);
  EXPECT_TRUE(testing::same_blocks(testing::block_colours(*back), testing::block_colours(rgb), 12));
}

TEST(ReencodeJpeg, GreyStaysGreyAndSamplingIsFull) {
  TempDir dir;
  const auto path = testing::saved(dir, "g.png", testing::encode_png(testing::pattern_image(PixelLayout::GreyAlpha8)));
  auto grey = codecs::decode_jpeg(decode::decode_and_reencode_jpeg(path, 90).value());
  ASSERT_TRUE(grey.ok());
  EXPECT_EQ(grey->layout, PixelLayout::Grey8);

  const auto rgb_path = testing::saved(dir, "c.png", testing::encode_png(testing::pattern_image()));
  const std::vector<uint8_t> jpeg = decode::decode_and_reencode_jpeg(rgb_path, 90).value();
  // Baseline frame (SOF0), three components each sampled 1 x 1.
  size_t sof = 0;
  // The scan starts behind the two-byte start marker, so 0 can stand for "not found" and also ends
  // the loop after the first hit.
  for (size_t i = 2; i + 1 < jpeg.size() && sof == 0; ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) sof = i;
  }
  ASSERT_NE(sof, 0u);
  // Marker, length, precision, height and width take nine bytes, which puts the component count at
  // +9. Each component then has three bytes: id, sampling, table number. The sampling bytes are at
  // +11, +14 and +17, and 0x11 means one by one, so no colour channel is stored at reduced
  // resolution.
  ASSERT_EQ(jpeg[sof + 9], 3);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(jpeg[sof + 11 + 3 * c], 0x11) << c;
}

TEST(ReencodeJpeg, PassesDecodeErrorsOn) {
  TempDir dir;
  // The file is never created, so decoding fails before there is anything to encode, and that
  // error must reach the caller.
  auto result = decode::decode_and_reencode_jpeg(dir / "x.nef", 92);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, DecodeError::Kind::Other);
}

}  // namespace
}  // namespace tovrin
