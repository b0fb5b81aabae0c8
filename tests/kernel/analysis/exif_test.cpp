/*
 * Checks how EXIF data becomes a PhotoMetadata record, from parsing single dates and file names up
 * to whole files. Most inputs are built in memory with ExifBuilder, then go either straight
 * through read_exif and populate_from_exif or, wrapped in a container, through the
 * extract_metadata functions. Missing or damaged input is expected to give absent fields or the
 * default record, not an error. HEIF files and buffers with several embedded TIFF blocks follow
 * rules of their own and have separate tests. The last tests cover damaged structures and the
 * limits on how much is read.
 */
#include "analysis/exif.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "analysis/decode.h"
#include "analysis/exif_reader.h"
#include "decode_fixture.h"
#include "exif_fixture.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::string_literals;
using exif::Directory;
using testing::ExifBuilder;
using testing::TempDir;

// 19,494 days of 86,400 seconds plus 50,602 seconds for 14:03:22, with the clock time taken as
// UTC.
constexpr int64_t k2023 = 1'684'332'202;  // 2023-05-17 14:03:22

// A block that cannot be read fails the test through EXPECT and yields a default record; ASSERT
// would not compile here, because it can only be used in functions returning void.
PhotoMetadata populated_from(const std::vector<uint8_t>& tiff) {
  const auto fields = exif::read_exif(std::span<const uint8_t>(tiff));
  EXPECT_TRUE(fields.has_value());
  PhotoMetadata record;
  if (fields) exif::populate_from_exif(record, *fields);
  return record;
}

PhotoMetadata populated(const ExifBuilder& builder) { return populated_from(builder.build()); }

// The separators themselves are not checked, so dashes pass, and a zone suffix is ignored rather
// than applied. Surrounding whitespace is dropped before positions are counted. A field may carry
// a plus sign, but a minus is accepted only in the year. Single-digit fields fail because they
// shift everything after them.
TEST(ExifDatetime, ReadsFieldsByPosition) {
  const std::pair<std::string, std::optional<int64_t>> cases[] = {
      {"2023:05:17 14:03:22", k2023},
      {"2023:05:17 14:03:22+02:00", k2023},
      {"2023-05-17 14:03:22", k2023},
      {" \t2023:05:17 14:03:22\n", k2023},
      {"2023:+5:17 14:03:22", k2023},
      {"2023:05:17", std::nullopt},
      {"2023:5:17 14:3:22", std::nullopt},
      {"2023:0a:17 14:03:22", std::nullopt},
      {"2023:-5:17 14:03:22", std::nullopt},
      {"    :  :     :  :  ", std::nullopt},
      {"2023:05:17 1\xC3\xA9:03:22", std::nullopt},  // field ends inside a character
      {"0000:00:00 00:00:00", -62'169'984'000},
      {"1970:01:01 00:00:00", 0},
      {"-001:01:01 00:00:00", exif::days_from_civil(-1, 1, 1) * 86'400},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(exif::parse_exif_datetime(text), expected) << text;
  }
}

TEST(ExifDatetime, DaysFromCivil) {
  EXPECT_EQ(exif::days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(exif::days_from_civil(2000, 3, 1), 11'017);
  EXPECT_EQ(exif::days_from_civil(1969, 12, 31), -1);
  // Month 0, day 0 counts back to 30 November of the year before, 32 days ahead of 0000-01-01 at
  // -719,528. Times 86,400 this is the -62,169,984,000 expected for an all-zero date.
  EXPECT_EQ(exif::days_from_civil(0, 0, 0), -719'560);  // floor division of a negative era
  EXPECT_EQ(exif::days_from_civil(2024, 2, 29) + 1, exif::days_from_civil(2024, 3, 1));
}

TEST(FilenameIndex, LastRunOfAsciiDigits) {
  // The whole name is searched, extension included, so IMG_1234.CR2 gives 2. Leading zeros drop
  // out, and a run too large for int64_t gives no index instead of a wrapped one. The literal with
  // 2b is split in two because a hex escape takes in every hex digit that follows it.
  const std::pair<std::string, std::optional<int64_t>> cases[] = {
      {"IMG_1234.JPG", 1234},
      {"IMG_1234.CR2", 2},
      {"DSC_0001.NEF", 1},
      {"IMG_1234 (2).jpg", 2},
      {"photo.heic", std::nullopt},
      {"12345678901234567890", std::nullopt},
      {"9223372036854775807.jpg", INT64_MAX},
      {"IMG_\xEF\xBC\x91\xEF\xBC\x92.jpg", std::nullopt},  // full-width digits
      {"a1\xEF\xBF\xBD"
       "2b",
       2},
      {"", std::nullopt},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(exif::extract_filename_index(name), expected) << name;
}

TEST(PopulateFromExif, CaptureTimeOrder) {
  // The s suffix keeps the trailing NUL in the string; a plain literal converted to std::string
  // would end before it.
  const std::string good = "2023:05:17 14:03:22\0"s;
  EXPECT_EQ(populated(ExifBuilder().ascii(Directory::Exif, 0x9003, good)).capture_time, k2023);
  EXPECT_EQ(populated(ExifBuilder().ascii(Directory::Tiff, 0x0132, good)).capture_time, k2023);
  // A bad original date is not replaced by a good DateTime.
  EXPECT_EQ(
      populated(
          ExifBuilder().ascii(Directory::Exif, 0x9003, "not a date at all!!\0"s).ascii(Directory::Tiff, 0x0132, good))
          .capture_time,
      std::nullopt);
  // An original date of the wrong type also counts as present and blocks the fallback to DateTime.
  EXPECT_EQ(
      populated(ExifBuilder().shorts(Directory::Exif, 0x9003, {7}).ascii(Directory::Tiff, 0x0132, good)).capture_time,
      std::nullopt);
  // DateTimeOriginal in the wrong directory does not count.
  EXPECT_EQ(populated(ExifBuilder().ascii(Directory::Tiff, 0x9003, good)).capture_time, std::nullopt);
}

TEST(PopulateFromExif, MakeAndModelAreTrimmed) {
  // The text ends at its first NUL and is then trimmed, so a leading NUL gives an empty string,
  // not Nikon. A value with no bytes is absent, while one of only blanks is present but empty.
  // Bytes that are not valid UTF-8 come out as U+FFFD.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Canon  \0\0"s, "Canon"},
      {"  Canon\t\0 \0"s, "Canon"},
      {"   \0"s, ""},
      {"\0Nikon\0"s, ""},
      {""s, std::nullopt},
      {"Sony"s, "Sony"},
      {"Ni\xFFkon\0"s, "Ni\xEF\xBF\xBDkon"},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    const PhotoMetadata m =
        populated(ExifBuilder().ascii(Directory::Tiff, 0x010F, value).ascii(Directory::Tiff, 0x0110, value));
    EXPECT_EQ(m.make, expected);
    EXPECT_EQ(m.model, expected);
  }
  // A make stored as a number is ignored, not converted to text.
  EXPECT_EQ(populated(ExifBuilder().shorts(Directory::Tiff, 0x010F, {1})).make, std::nullopt);
}

TEST(PopulateFromExif, CameraFieldsArePresenceOnly) {
  // Zero is used on purpose: the tag being there is enough, whatever its value, but it must be in
  // the Exif directory.
  for (uint16_t tag : {0x829D, 0x829A, 0x8833, 0x920A}) {
    EXPECT_TRUE(populated(ExifBuilder().shorts(Directory::Exif, tag, {0})).has_camera_exif) << tag;
    EXPECT_FALSE(populated(ExifBuilder().shorts(Directory::Tiff, tag, {0})).has_camera_exif) << tag;
  }
  // This tag alone does not count here, though it does for HEIF files, as HeifFollowsItsOwnRules
  // checks.
  EXPECT_FALSE(populated(ExifBuilder().shorts(Directory::Exif, 0x8827, {100})).has_camera_exif);
}

TEST(PopulateFromExif, GpsSigns) {
  // 48 + 51/60 + 24.06/3600 is about 48.85668, within the 1e-4 allowed around 48.8567.
  const std::vector<std::pair<uint32_t, uint32_t>> paris = {{48, 1}, {51, 1}, {2406, 100}};
  struct Case {
    std::string ref;
    double sign;
  };
  // Only the first character decides, and only a capital S or W negates, so "South" is negative
  // and "s" positive. The same letter is given to both axes, which shows that W also negates a
  // latitude and S a longitude.
  for (const Case& c :
       {Case{"N\0"s, 1}, Case{"S\0"s, -1}, Case{"W\0"s, -1}, Case{"s\0"s, 1}, Case{"South\0"s, -1}, Case{""s, 1}}) {
    SCOPED_TRACE(c.ref);
    const PhotoMetadata m = populated(ExifBuilder()
                                          .ascii(Directory::Gps, 1, c.ref)
                                          .rationals(Directory::Gps, 2, paris)
                                          .ascii(Directory::Gps, 3, c.ref)
                                          .rationals(Directory::Gps, 4, paris));
    // This has to be ASSERT, since the next lines dereference both optionals.
    ASSERT_TRUE(m.gps_lat && m.gps_lon);
    EXPECT_NEAR(*m.gps_lat, c.sign * 48.8567, 1e-4);
    EXPECT_NEAR(*m.gps_lon, c.sign * 48.8567, 1e-4);
  }
  // Degrees and minutes without seconds give no coordinate at all.
  PhotoMetadata two = populated(ExifBuilder().rationals(Directory::Gps, 2, {{48, 1}, {51, 1}}));
  EXPECT_FALSE(two.gps_lat.has_value());
  // 48/0 becomes infinity and is kept, so a caller can meet a latitude that is present but not
  // finite.
  PhotoMetadata zero = populated(ExifBuilder().rationals(Directory::Gps, 2, {{48, 0}, {0, 1}, {0, 1}}));
  ASSERT_TRUE(zero.gps_lat.has_value());
  EXPECT_TRUE(std::isinf(*zero.gps_lat));
}

TEST(ReadOrientation, SixteenBitValuesInRangeOnly) {
  // Anything unusable falls back to 1. The LONG case holds 6 in little-endian order, so its first
  // two bytes would read as a valid 6; it gives 1 only because the entry type is checked.
  const std::pair<ExifBuilder, uint16_t> cases[] = {
      {ExifBuilder().orientation(6), 6},
      {ExifBuilder(true).orientation(8), 8},
      {ExifBuilder().orientation(0), 1},
      {ExifBuilder().orientation(9), 1},
      {ExifBuilder().longs(Directory::Tiff, 0x0112, {6}), 1},
      {ExifBuilder(), 1},
  };
  for (const auto& [builder, expected] : cases) {
    const auto tiff = builder.build();
    EXPECT_EQ(exif::read_orientation_from_bytes(tiff), expected);
    EXPECT_EQ(exif::read_orientation_from_bytes(
                  testing::jpeg_with_exif(testing::encode_jpeg(testing::pattern_image()), tiff)),
              expected);
  }
  EXPECT_EQ(exif::read_orientation("/nonexistent/file.jpg"), 1);
}

// One EXIF block in every container: the date table, make and GPS come through.
TEST(ExtractMetadata, EveryContainer) {
  TempDir dir;
  const Image pattern = testing::pattern_image();
  // Big-endian, so every container is also read in the byte order that ExifBuilder does not use by
  // default.
  const auto exif = ExifBuilder(true)
                        .ascii(Directory::Tiff, 0x010F, "Maker\0"s)
                        .ascii(Directory::Exif, 0x9003, "0000:00:00 00:00:00\0"s)
                        .shorts(Directory::Exif, 0x829D, {28})
                        .ascii(Directory::Gps, 1, "S\0"s)
                        .rationals(Directory::Gps, 2, {{10, 1}, {30, 1}, {0, 1}})
                        .build();
  // The .tif entry is the bare EXIF block with no picture in it, so its width and height can come
  // only from the arguments.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"IMG_0007.jpg", testing::jpeg_with_exif(testing::encode_jpeg(pattern), exif)},
      {"IMG_0007.png", testing::png_with_exif(testing::encode_png(pattern), exif)},
      {"IMG_0007.webp", testing::webp_with_exif(testing::encode_webp(pattern), exif)},
      {"IMG_0007.tif", exif},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const PhotoMetadata m = exif::extract_metadata(testing::saved(dir, name, bytes), 640, 480);
    EXPECT_EQ(m.capture_time, -62'169'984'000);
    EXPECT_EQ(m.make, "Maker");
    EXPECT_TRUE(m.has_camera_exif);
    ASSERT_TRUE(m.gps_lat.has_value());
    // 10 + 30/60 is 10.5, negated by the S, and exact in binary.
    EXPECT_DOUBLE_EQ(*m.gps_lat, -10.5);
    EXPECT_EQ(m.filename_index, 7);
    EXPECT_EQ(m.width, 640u);
    EXPECT_EQ(m.height, 480u);
    // Bytes carry no file name, so it is passed separately; without it filename_index could not
    // match the record read from disk.
    const PhotoMetadata from_bytes = exif::extract_metadata_from_bytes(bytes, 640, 480, name);
    EXPECT_EQ(from_bytes, m);
  }
}

TEST(ExtractMetadata, TiffWrittenByLibtiff) {
  TempDir dir;
  testing::write_tiff_with_tags(dir / "scan_12.tiff", testing::pattern_image(),
                                {.orientation = 3, .make = "Scanner Co", .date_time = "2023:05:17 14:03:22"});
  // The size 1 by 2 is just what the caller passes in.
  const PhotoMetadata m = exif::extract_metadata(dir / "scan_12.tiff", 1, 2);
  EXPECT_EQ(m.capture_time, k2023);
  EXPECT_EQ(m.make, "Scanner Co");
  EXPECT_EQ(m.filename_index, 12);
  EXPECT_EQ(exif::read_orientation(dir / "scan_12.tiff"), 3);
}

TEST(ExtractMetadata, HeifFollowsItsOwnRules) {
  // Whether libheif can write HEVC depends on how it was built, so the test is skipped instead of
  // failing where it cannot.
  if (!testing::heic_encoder_available()) GTEST_SKIP() << "libheif has no HEVC encoder here";
  TempDir dir;
  const std::vector<std::pair<uint32_t, uint32_t>> dms = {{10, 1}, {30, 1}, {0, 1}};
  // Three values are picked to come out differently than in the other containers: the make keeps
  // its trailing blank, 0x8827 counts as a camera field, and "SX" leaves the latitude positive
  // where a first-letter rule would negate it.
  const auto exif = ExifBuilder()
                        .ascii(Directory::Tiff, 0x010F, "Apple \0"s)
                        .ascii(Directory::Exif, 0x9003, "bad date text here!\0"s)
                        .ascii(Directory::Tiff, 0x0132, "2023:05:17 14:03:22\0"s)
                        .shorts(Directory::Exif, 0x8827, {100})
                        .ascii(Directory::Gps, 1, "SX\0"s)
                        .rationals(Directory::Gps, 2, dms)
                        .ascii(Directory::Gps, 3, "W\0"s)
                        .rationals(Directory::Gps, 4, dms)
                        .build();
  const auto path = testing::saved(dir, "IMG_0042.HEIC", testing::encode_heic(testing::pattern_image(), 1, exif));
  const PhotoMetadata m = exif::extract_metadata(path, 48, 32);
  EXPECT_EQ(m.capture_time, std::nullopt);  // the bad original date is not replaced
  EXPECT_EQ(m.make, "Apple ");              // taken as it is
  EXPECT_TRUE(m.has_camera_exif);           // ISOSpeedRatings counts here
  EXPECT_EQ(m.gps_lat, 10.5);               // "SX" is not exactly "S"
  EXPECT_EQ(m.gps_lon, -10.5);
  EXPECT_EQ(m.filename_index, 42);
  // The decoder hands over the same record.
  auto decoded = decode::decode_image(path);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded->metadata, m);
  // A HEIF file without Exif, and a file that is not HEIF, give the default record.
  const auto plain = testing::saved(dir, "p.heif", testing::encode_heic(testing::pattern_image()));
  EXPECT_EQ(exif::extract_metadata(plain, 3, 4), exif::default_metadata("p.heif", 3, 4));
  testing::write_file(dir / "IMG_5.heic", "not heif");
  EXPECT_EQ(exif::extract_metadata(dir / "IMG_5.heic", 3, 4), exif::default_metadata("IMG_5.heic", 3, 4));
}

TEST(ExtractMetadata, UnreadableGivesTheDefaultRecord) {
  TempDir dir;
  // Even the default record takes its index from the name, so a file that cannot be read still has
  // one.
  const PhotoMetadata expected = exif::default_metadata("IMG_9.jpg", 10, 20);
  EXPECT_EQ(expected.filename_index, 9);
  // The file does not exist yet at this point; the next check uses a JPEG that breaks off inside
  // its APP1 segment.
  EXPECT_EQ(exif::extract_metadata(dir / "IMG_9.jpg", 10, 20), expected);
  testing::write_file(dir / "IMG_9.jpg", "\xFF\xD8\xFF\xE1\x00");
  EXPECT_EQ(exif::extract_metadata(dir / "IMG_9.jpg", 10, 20), expected);
  EXPECT_EQ(exif::extract_metadata_from_bytes({}, 10, 20, "IMG_9.jpg"), expected);
}

TEST(EmbeddedTiffBlobs, FirstBlobWinsEachField) {
  // 37 bytes of filler put the first header at an odd offset. Offsets inside a block count from
  // its own header, not from the start of the buffer.
  std::vector<uint8_t> buffer(37, 0xAB);
  auto append = [&](const std::vector<uint8_t>& blob) {
    buffer.insert(buffer.end(), blob.begin(), blob.end());
    buffer.insert(buffer.end(), 13, 0xCD);
  };
  append(ExifBuilder().ascii(Directory::Tiff, 0x010F, "First\0"s).build());
  append({'I', 'I', 0x2A, 0x00, 0xFF, 0xFF, 0xFF, 0x7F});  // a header whose IFD is nowhere
  // There is no reference letter here, so the latitude stays positive.
  append(ExifBuilder(true).rationals(Directory::Gps, 2, {{1, 1}, {0, 1}, {0, 1}}).build());
  append(ExifBuilder()
             .ascii(Directory::Tiff, 0x010F, "Third\0"s)
             .ascii(Directory::Exif, 0x9003, "2023:05:17 14:03:22\0"s)
             .shorts(Directory::Exif, 0x920A, {50})
             .build());
  // The record is pieced together from three blocks: make from the first, latitude from the
  // second, date and camera flag from the last. The last block's make comes too late to replace
  // "First". The index is 3, from the CR3 extension, not 77.
  const PhotoMetadata m = exif::extract_metadata_from_embedded_tiff_blobs(buffer, 5, 6, "IMG_77.CR3");
  EXPECT_EQ(m.make, "First");
  EXPECT_EQ(m.capture_time, k2023);
  EXPECT_EQ(m.gps_lat, 1.0);
  EXPECT_TRUE(m.has_camera_exif);
  EXPECT_EQ(m.filename_index, 3);
  EXPECT_EQ(m.width, 5u);
  // Three bytes are too few for even the four-byte start of a header.
  const std::vector<uint8_t> tiny = {'I', 'I', 0x2A};
  EXPECT_EQ(exif::extract_metadata_from_embedded_tiff_blobs(tiny, 1, 1, "a"), exif::default_metadata("a", 1, 1));
}

// Headers are found wherever they sit: at the very start, packed among bytes
// equal to the 2A of a header, and in both byte orders.
TEST(EmbeddedTiffBlobs, FindsHeadersAtEveryPosition) {
  std::vector<uint8_t> buffer = ExifBuilder(true).ascii(Directory::Tiff, 0x0110, "Big\0"s).build();
  // This filler repeats a header byte, so a search that stops at each 2A has to look at its
  // neighbours and still go on to the block behind it.
  buffer.insert(buffer.end(), 41, 0x2A);
  const auto little = ExifBuilder()
                          .ascii(Directory::Exif, 0x9003, "2023:05:17 14:03:22\0"s)
                          .ascii(Directory::Tiff, 0x0110, "Little\0"s)
                          .build();
  buffer.insert(buffer.end(), little.begin(), little.end());
  buffer.insert(buffer.end(), {'M', 'M', 0x00, 0x2A});  // a last header with nothing after it
  const PhotoMetadata m = exif::extract_metadata_from_embedded_tiff_blobs(buffer, 1, 1, "a");
  EXPECT_EQ(m.model, "Big");
  EXPECT_EQ(m.capture_time, k2023);
}

// Only the first 256 header positions are parsed, so that a file packed with
// headers cannot keep the search busy.
TEST(EmbeddedTiffBlobs, ParsesAtMost256Headers) {
  const auto blob = ExifBuilder().ascii(Directory::Tiff, 0x010F, "Maker\0"s).build();
  // With 255 junk headers the real block is the 256th and still parsed; with 256 it is the 257th
  // and ignored. Junk headers use up the limit although their directories lie outside the buffer.
  // The expected value follows the constant, so if that changes, these two counts must move with
  // it to stay on its edge.
  for (size_t junk : {size_t(255), size_t(256)}) {
    SCOPED_TRACE(junk);
    std::vector<uint8_t> buffer;
    for (size_t i = 0; i < junk; ++i) buffer.insert(buffer.end(), {'I', 'I', 0x2A, 0x00, 0xFF, 0xFF, 0xFF, 0x7F});
    buffer.insert(buffer.end(), blob.begin(), blob.end());
    const PhotoMetadata m = exif::extract_metadata_from_embedded_tiff_blobs(buffer, 1, 1, "a");
    EXPECT_EQ(m.make, junk < exif::kMaxEmbeddedTiffCandidates ? std::optional<std::string>("Maker") : std::nullopt);
  }
}

// Broken structures are read as far as they go and never read out of bounds
// (the ASan build checks the latter).
TEST(ExifReader, SurvivesBrokenStructures) {
  const auto good = ExifBuilder()
                        .ascii(Directory::Tiff, 0x010F, "Maker\0"s)
                        .ascii(Directory::Exif, 0x9003, "2023:05:17 14:03:22\0"s)
                        .rationals(Directory::Gps, 2, {{1, 1}, {2, 1}, {3, 1}})
                        .build();
  // A fixed seed makes each run damage the same bytes, so a failure can be repeated. It must not
  // be zero, because xorshift would then stay at zero.
  uint32_t state = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = good;
    for (int k = 0; k < 1 + round % 6; ++k) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      // The first four bytes are spared so that the header is still recognised and the damage
      // reaches offsets, counts and entries. Each round changes one to six bytes, possibly the
      // same one twice.
      bytes[4 + state % (bytes.size() - 4)] = uint8_t(state >> 24);
    }
    // Every seventh round also cuts the block short, down to nothing at the extreme. The loop
    // checks no results; it passes by finishing.
    if (round % 7 == 0) bytes.resize(state % bytes.size());
    PhotoMetadata m;
    if (const auto fields = exif::read_exif(std::span<const uint8_t>(bytes))) exif::populate_from_exif(m, *fields);
    (void)exif::read_orientation_from_bytes(bytes);
  }
  // A value entry pointing past the end is skipped; the rest is still read.
  std::vector<uint8_t> bad = ExifBuilder()
                                 .ascii(Directory::Tiff, 0x0110, "A long model name\0"s)
                                 .ascii(Directory::Tiff, 0x010F, "Maker\0"s)
                                 .build();
  // Past the header, the entry count and the entry's tag, type and count, this is byte 21. In
  // little-endian order it is the offset's highest, which sends the model text far beyond the end.
  bad[8 + 2 + 8 + 3] = 0x7F;  // high byte of the first entry's value offset
  const PhotoMetadata m = populated_from(bad);
  EXPECT_EQ(m.model, std::nullopt);
  EXPECT_EQ(m.make, "Maker");
}

// A directory claiming tens of thousands of entries is read only as far as its
// first 1,024, which is what keeps the search of a RAW file for TIFF headers
// cheap however many of them point at such a directory.
TEST(ExifReader, ReadsTheFirst1024EntriesOfADirectory) {
  ExifBuilder builder;
  // These 1,023 entries make the make number 1,024, the last one read, and the model number 1,025,
  // the first one left out.
  for (uint16_t i = 0; i < 1023; ++i) builder.shorts(Directory::Tiff, uint16_t(0xC000 + i), {0});
  builder.ascii(Directory::Tiff, 0x010F, "In\0"s).ascii(Directory::Tiff, 0x0110, "Out\0"s);
  // With these the directory has 1,125 entries, so the model is not merely the last of them.
  for (uint16_t i = 0; i < 100; ++i) builder.shorts(Directory::Tiff, uint16_t(0xD000 + i), {0});
  const PhotoMetadata m = populated(builder);
  EXPECT_EQ(m.make, "In");
  EXPECT_EQ(m.model, std::nullopt);
}

}  // namespace
}  // namespace tovrin
