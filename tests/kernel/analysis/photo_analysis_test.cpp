/*
 * Runs the analysis of single photos on generated images and checks the thumbnail written beside
 * it, the measured fields, and the rebuilding of those fields from a stored row. The fixture ties
 * the parts together: photo writes a PNG, analyse runs the pipeline on it with config_, and
 * thumbnail_of computes where the thumbnail should be. Both use the same size and time for a file,
 * so they have to be changed together. Several tests alter config_.thumbnails_dir or the folder
 * between calls, because a thumbnail that cannot be written must not fail the analysis.
 */
#include "analysis/photo_analysis.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <map>

#include "analysis/decode.h"
#include "analysis/hash.h"
#include "analysis/quality.h"
#include "analysis/thumbnail_writer.h"
#include "core/fault_point.h"
#include "core/store.h"
#include "core/thumbnail_cache.h"
#include "support/image_files.h"
#include "support/mode_bits.h"
#include "support/temp_dir.h"
#include "support/test_images.h"

namespace tovrin {
namespace {

using testing::TempDir;

// Size and colour space of a JPEG file.
struct JpegInfo {
  int width = 0;
  int height = 0;
  bool grey = false;
};

// Reads just the header, so the pixels are not checked. A missing file reads as no bytes, which
// the decoder rejects, and so gives nullopt like a damaged one.
std::optional<JpegInfo> jpeg_info(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  tjhandle handle = tjInitDecompress();
  JpegInfo info;
  int subsampling = 0, colorspace = 0;
  const bool ok = tjDecompressHeader3(handle, bytes.data(), bytes.size(), &info.width, &info.height, &subsampling,
                                      &colorspace) == 0;
  tjDestroy(handle);
  if (!ok) return std::nullopt;
  info.grey = colorspace == TJCS_GRAY;
  return info;
}

class PhotoAnalysis : public ::testing::Test {
 public:
  std::filesystem::path photo(const std::string& name, const Image& image) {
    const std::filesystem::path path = dir_ / "photos" / name;
    std::filesystem::create_directories(path.parent_path());
    testing::write_png(path, image);
    return path;
  }
  // The fixed time must equal the one analyse passes, or the tests would look for the thumbnail
  // under a different key.
  std::filesystem::path thumbnail_of(const std::filesystem::path& path) const {
    return thumbnail_cache::cache_path_for(thumbs_, path, int64_t(std::filesystem::file_size(path)), 1700000000);
  }
  // Takes config_ as it is at the time of the call, so a test can change it between two analyses.
  // The 3 is the root that a test below expects back.
  RawAnalysis analyse(const std::filesystem::path& path) {
    return pipeline::analyze_one(path, std::filesystem::file_size(path), 1700000000, 3, config_);
  }
  void SetUp() override {
    std::filesystem::create_directories(thumbs_);
    config_.thumbnails_dir = thumbs_;
  }

  TempDir dir_;
  // Built from dir_, so it has to stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path thumbs_ = dir_ / "thumbnails";
  PipelineConfig config_;
};

TEST(ThumbnailSize, FitsInside320WithTheAspectKept) {
  struct Case {
    uint32_t w, h;
    thumbnail_writer::Size expected;
  };
  // The longer side becomes 320, also when that enlarges the photo: 4000x3000 is scaled by 0.08 to
  // 320x240, and 100x50 by 3.2 to 320x160. A side never shrinks to nothing: 1000x3 would give a
  // height of 0.96 and 1x1000 a width of 0.32, and both become 1. A photo with an empty side gives
  // 0x0.
  for (const Case& c :
       {Case{100, 50, {320, 160}}, Case{4000, 3000, {320, 240}}, Case{1, 1000, {1, 320}}, Case{3000, 4000, {240, 320}},
        Case{320, 320, {320, 320}}, Case{1000, 3, {320, 1}}, Case{0, 10, {0, 0}}}) {
    EXPECT_EQ(thumbnail_writer::fitted_size(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
  const std::optional<std::vector<uint8_t>> big =
      thumbnail_writer::render_thumbnail(testing::noise_image(4000, 3000, PixelLayout::Rgb8));
  ASSERT_TRUE(big.has_value());
  const Image decoded = testing::decode_jpeg(*big);
  EXPECT_EQ(decoded.width, 320u);
  EXPECT_EQ(decoded.height, 240u);
}

// The quantisation tables of a JPEG by table id, entries in stream order.
std::map<int, std::vector<int>> quantisation_tables(const std::vector<uint8_t>& jpeg) {
  std::map<int, std::vector<int>> tables;
  // Starts behind the two-byte start marker and hops from segment to segment. It stops at the
  // start of scan (0xDA), because compressed data follows there and has no length to hop by.
  for (size_t i = 2; i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA;) {
    // The length is big-endian and counts its own two bytes but not the marker's, so adding it to
    // i + 2 lands on the next marker.
    const size_t end = i + 2 + (size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
    // One segment may hold several tables. Each takes 65 bytes, one with the table id in its low
    // four bits and then 64 single-byte entries.
    for (size_t t = i + 4; jpeg[i + 1] == 0xDB && t + 65 <= end; t += 65) {
      tables[jpeg[t] & 0x0F].assign(jpeg.begin() + long(t) + 1, jpeg.begin() + long(t) + 65);
    }
    i = end;
  }
  return tables;
}

// Quality 80: the standard tables scaled to 40 %, (q * 40 + 50) / 100. The
// first entries in zig-zag order are 16, 11, 12 (luminance) and 17, 18, 18
// (chrominance) in the standard tables.
TEST(ThumbnailQuality, IsTheStandardTablesScaledToFortyPercent) {
  const std::optional<std::vector<uint8_t>> jpeg =
      thumbnail_writer::render_thumbnail(testing::noise_image(64, 48, PixelLayout::Rgb8));
  ASSERT_TRUE(jpeg.has_value());
  const std::map<int, std::vector<int>> tables = quantisation_tables(*jpeg);
  ASSERT_EQ(tables.size(), 2u);
  // Integer division drops the fraction: 16 gives 690 / 100 = 6, 11 gives 490 / 100 = 4 and 12
  // gives 530 / 100 = 5. In the second table 17 gives 730 / 100 and 18 gives 770 / 100, both 7.
  EXPECT_EQ(std::vector<int>(tables.at(0).begin(), tables.at(0).begin() + 3), (std::vector<int>{6, 4, 5}));
  EXPECT_EQ(std::vector<int>(tables.at(1).begin(), tables.at(1).begin() + 3), (std::vector<int>{7, 7, 7}));
}

TEST_F(PhotoAnalysis, WritesAThumbnailOfTheRightSizeAndColours) {
  struct Case {
    const char* name;
    Image image;
    int width, height;
    bool grey;
  };
  // For the grey photo, 40 * 320 / 60 is 213.3, hence 213. Grey input must stay a one-channel
  // JPEG, while input with alpha becomes a colour one, as JPEG has no alpha.
  const Case cases[] = {
      {"wide.png", testing::scene(100, 50, 0), 320, 160, false},
      {"tall.png", testing::noise_image(1, 1000, PixelLayout::Rgb8), 1, 320, false},
      {"grey.png", testing::noise_image(60, 40, PixelLayout::Grey8), 320, 213, true},
      {"clear.png", testing::noise_image(50, 50, PixelLayout::Rgba8), 320, 320, false},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = photo(c.name, c.image);
    ASSERT_TRUE(std::holds_alternative<AnalyzedFields>(analyse(path).result)) << c.name;
    const std::optional<JpegInfo> info = jpeg_info(thumbnail_of(path));
    ASSERT_TRUE(info.has_value()) << c.name;
    EXPECT_EQ(info->width, c.width) << c.name;
    EXPECT_EQ(info->height, c.height) << c.name;
    EXPECT_EQ(info->grey, c.grey) << c.name;
  }
  // Nothing but the finished thumbnails is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(thumbs_), {}), 4);
}

TEST_F(PhotoAnalysis, KeepsAnExistingThumbnail) {
  const std::filesystem::path path = photo("a.png", testing::scene(64, 48, 0));
  // An empty file is no valid thumbnail, so finding it still empty afterwards shows that an
  // existing file is kept without a look at its contents.
  testing::write_file(thumbnail_of(path), "");
  ASSERT_TRUE(std::holds_alternative<AnalyzedFields>(analyse(path).result));
  EXPECT_EQ(std::filesystem::file_size(thumbnail_of(path)), 0u);
}

TEST_F(PhotoAnalysis, AThumbnailFolderThatCannotBeMadeIsNoFailure) {
  const std::filesystem::path path = photo("a.png", testing::scene(64, 48, 0));
  // A folder that is missing (its "parent" is a file) cannot take files.
  testing::write_file(dir_ / "not_a_folder", "x");
  config_.thumbnails_dir = dir_ / "not_a_folder" / "thumbnails";
  EXPECT_TRUE(std::holds_alternative<AnalyzedFields>(analyse(path).result));
}

TEST_F(PhotoAnalysis, AReadOnlyThumbnailFolderIsNoFailure) {
  const std::filesystem::path path = photo("a.png", testing::scene(64, 48, 0));
  ::chmod(thumbs_.c_str(), 0555);
  // The lambda captures nothing and receives a single untyped pointer, so everything it needs
  // travels in this struct, which outlives the call.
  struct Job {
    PhotoAnalysis* test;
    std::filesystem::path path;
  } job{this, path};
  EXPECT_TRUE(testing::in_child_bound_by_mode_bits(
      [](const void* arg) {
        const Job& job = *static_cast<const Job*>(arg);
        // The folder must refuse (checked with the effective rights).
        if (::faccessat(AT_FDCWD, job.test->thumbs_.c_str(), W_OK, AT_EACCESS) == 0) return false;
        // Reached only when the folder really refuses writes. Otherwise the lambda has returned
        // false and the test fails, rather than passing without having tried anything.
        const RawAnalysis analysis = job.test->analyse(job.path);
        return std::holds_alternative<AnalyzedFields>(analysis.result);
      },
      &job));
  // Mode 0555 still allows searching and listing the folder, so these checks work without
  // restoring its rights.
  EXPECT_FALSE(std::filesystem::exists(thumbnail_of(path)));
  EXPECT_TRUE(std::filesystem::is_empty(thumbs_));
}

// A process that dies while its thumbnail is being written leaves nothing
// under the thumbnail's name, so the next analysis writes it whole.
TEST_F(PhotoAnalysis, ACrashWhileWritingLeavesNoThumbnailBehind) {
  const Image image = testing::scene(64, 48, 0);
  const std::filesystem::path target = thumbs_ / "thumbnail.jpg";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set after the fork, so the hook exists only in the child and the parent's own write below
    // runs to its end. _exit skips destructors and exit handlers, so the child does not tear down
    // the fixture it has copied from the parent.
    fault::set_hook_for_testing([](std::string_view point) {
      if (point == "atomic_write.temporary_synced") _exit(0);
    });
    thumbnail_writer::write_thumbnail_if_missing(image, target);
    // Reached only if the hook never fired. The different status lets the parent tell this from
    // the intended death.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write never reached its rename";
  EXPECT_FALSE(std::filesystem::exists(target));
  // Whatever the dead child left in the folder must not keep a second attempt at the same target
  // from succeeding.
  EXPECT_TRUE(thumbnail_writer::write_thumbnail_if_missing(image, target));
  const std::optional<JpegInfo> info = jpeg_info(target);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->width, 320);
}

TEST_F(PhotoAnalysis, WritesNoThumbnailWithoutAFolderOrAPhoto) {
  config_.thumbnails_dir.reset();
  const std::filesystem::path path = photo("a.png", testing::scene(64, 48, 0));
  EXPECT_TRUE(std::holds_alternative<AnalyzedFields>(analyse(path).result));
  // The folder is set again so that the broken photo is the only reason for the missing thumbnail.
  // The check at the end covers both halves of the test.
  config_.thumbnails_dir = thumbs_;
  testing::write_file(dir_ / "photos" / "broken.jpg", "not a jpeg");
  const RawAnalysis broken = analyse(dir_ / "photos" / "broken.jpg");
  ASSERT_TRUE(std::holds_alternative<DecodeError>(broken.result));
  EXPECT_EQ(std::get<DecodeError>(broken.result).kind, DecodeError::Kind::Other);
  EXPECT_TRUE(std::filesystem::is_empty(thumbs_));
}

TEST_F(PhotoAnalysis, CarriesTheWalkValuesAndMeasuresThePhoto) {
  const Image image = testing::scene(300, 200, 0);
  const std::filesystem::path path = photo("IMG_0042.png", image);
  const RawAnalysis analysis = analyse(path);
  EXPECT_EQ(analysis.path, path);
  EXPECT_EQ(analysis.size, std::filesystem::file_size(path));
  EXPECT_EQ(analysis.mtime, 1700000000);
  EXPECT_EQ(analysis.root, 3u);
  ASSERT_TRUE(std::holds_alternative<AnalyzedFields>(analysis.result));
  const AnalyzedFields& fields = std::get<AnalyzedFields>(analysis.result);
  // PNG is lossless, so the decoded file has exactly the pixels of the image in memory, and hash
  // and sharpness can be compared for equality.
  EXPECT_EQ(fields.pixel_hash, hash::pixel_content_hash_from_image(image));
  EXPECT_EQ(fields.features.embedding.values.size(), EMBEDDING_DIM);
  EXPECT_EQ(fields.metadata.width, 300u);
  EXPECT_EQ(fields.metadata.height, 200u);
  // The digits are read as decimal despite the leading zeros; as octal, 0042 would be 34.
  EXPECT_EQ(fields.metadata.filename_index, 42);
  EXPECT_EQ(fields.sharpness, quality::score_quality_from_image(image, 60.0f).sharpness);
  EXPECT_FALSE(fields.is_screenshot);
}

TEST_F(PhotoAnalysis, AdjustsQualityForExposureAndFlatness) {
  // Dark and flat but sharp: black with a grid of white dots.
  Image dots = testing::flat_image(200, 200, PixelLayout::Grey8, {0});
  // One pixel in 16 is white, which puts the mean level near 16 while each dot still gives strong
  // edges.
  for (uint32_t y = 0; y < 200; y += 4) {
    for (uint32_t x = 0; x < 200; x += 4) dots.pixels[y * 200 + x] = 255;
  }
  // Smooth: many grey levels, well exposed, hardly any edges.
  Image gradient = Image::blank(256, 64, PixelLayout::Grey8);
  // The image is 256 wide, so i % 256 is the column, and every row is the same ramp from 0 to 255
  // in steps of one.
  for (size_t i = 0; i < gradient.pixels.size(); ++i) gradient.pixels[i] = uint8_t(i % 256);

  const QualityScore dark = quality::score_quality_from_image(dots, 60.0f);
  // Makes sure the image has just the intended flags; otherwise the factor expected below would
  // have another cause.
  ASSERT_TRUE(dark.is_badly_exposed && dark.is_flat && !dark.is_blurry);
  const AnalyzedFields dark_fields = std::get<AnalyzedFields>(analyse(photo("dots.png", dots)).result);
  // Dark and flat together leave a quarter of the sharpness. Scaling by a power of two is exact in
  // float here, so equality holds even if the factor is applied in steps.
  EXPECT_EQ(dark_fields.adjusted_quality, dark.sharpness * 0.25f);
  EXPECT_TRUE(dark_fields.low_quality);

  const QualityScore smooth = quality::score_quality_from_image(gradient, 60.0f);
  ASSERT_TRUE(smooth.is_blurry && !smooth.is_badly_exposed && !smooth.is_flat);
  const AnalyzedFields smooth_fields = std::get<AnalyzedFields>(analyse(photo("smooth.png", gradient)).result);
  // Blur alone takes nothing off the quality, which stays the plain sharpness, but it does mark
  // the photo as low quality.
  EXPECT_EQ(smooth_fields.adjusted_quality, smooth.sharpness);
  EXPECT_TRUE(smooth_fields.low_quality);

  // Same pixels as smooth.png, so the file name is all that is new.
  const AnalyzedFields named =
      std::get<AnalyzedFields>(analyse(photo("Screenshot 2024-05-01 at 10.11.12.png", gradient)).result);
  EXPECT_TRUE(named.is_screenshot);
}

// --- stored-result reuse ---

PhotoRow complete_row() {
  // Fills each column that reconstruct_from_cache insists on, so that a test can spoil one and
  // know what caused the refusal.
  PhotoRow row;
  row.path = "/photos/IMG_1234.JPG";
  row.pixel_hash = std::string(64, 'a');
  EmbeddingFeatures embedding;
  embedding.values.assign(EMBEDDING_DIM, 0.0f);
  embedding.values[7] = 1.0f;
  // One tag byte and 1280 floats of four bytes make a blob of 5121 bytes.
  row.visual_features = embedding.to_bytes();
  row.timestamp_unix = 1600000000;
  row.gps_lat = 48.5;
  row.gps_lon = -2.25;
  row.blur_variance = 123.456789;
  row.is_unusable = false;
  row.is_screenshot = true;
  // A quarter of the blur variance, as a dark and flat photo would get, so a mix-up of the two
  // columns shows.
  row.keeper_score = 30.864197;
  return row;
}

TEST(ReconstructFromCache, TakesOverACompleteRow) {
  PhotoRow row = complete_row();
  // Eight digits and 56 more make the 64 of a 32-byte hash. The distinct leading pairs show that
  // the first digit of a pair is the high half, and the last byte that the whole string is read.
  row.pixel_hash = "00FF10ab" + std::string(56, 'C');
  const std::optional<AnalyzedFields> fields = pipeline::reconstruct_from_cache(row, "IMG_1234.JPG");
  ASSERT_TRUE(fields.has_value());
  EXPECT_EQ(fields->pixel_hash[0], 0x00);
  EXPECT_EQ(fields->pixel_hash[1], 0xFF);
  EXPECT_EQ(fields->pixel_hash[2], 0x10);
  EXPECT_EQ(fields->pixel_hash[3], 0xAB);
  EXPECT_EQ(fields->pixel_hash[31], 0xCC);
  EXPECT_EQ(fields->features.to_bytes(), *row.visual_features);
  EXPECT_EQ(fields->metadata.capture_time, 1600000000);
  EXPECT_EQ(fields->metadata.gps_lat, 48.5);
  EXPECT_EQ(fields->metadata.gps_lon, -2.25);
  // Comes from the name passed in, not from row.path; the call with holiday.jpg below finds no
  // number although the path is unchanged.
  EXPECT_EQ(fields->metadata.filename_index, 1234);
  // The row has no values for these, so they keep their empty state rather than causing a refusal.
  EXPECT_FALSE(fields->metadata.make.has_value());
  EXPECT_EQ(fields->metadata.width, 0u);
  EXPECT_FALSE(fields->metadata.has_camera_exif);
  // The row stores doubles and the fields are floats, so the expected value is narrowed the same
  // way.
  EXPECT_EQ(fields->sharpness, float(123.456789));
  EXPECT_EQ(fields->adjusted_quality, float(30.864197));
  EXPECT_FALSE(fields->low_quality);
  EXPECT_TRUE(fields->is_screenshot);

  // Upper- and lower-case digits name the same hash.
  PhotoRow lower = row;
  lower.pixel_hash = "00ff10AB" + std::string(56, 'c');
  EXPECT_EQ(pipeline::reconstruct_from_cache(lower, "IMG_1234.JPG")->pixel_hash, fields->pixel_hash);

  // NULL capture time and position stay absent.
  row.timestamp_unix.reset();
  row.gps_lat.reset();
  row.gps_lon.reset();
  const std::optional<AnalyzedFields> bare = pipeline::reconstruct_from_cache(row, "holiday.jpg");
  ASSERT_TRUE(bare.has_value());
  EXPECT_FALSE(bare->metadata.capture_time || bare->metadata.gps_lat || bare->metadata.gps_lon ||
               bare->metadata.filename_index);
}

TEST(ReconstructFromCache, RefusesIncompleteRows) {
  struct Case {
    const char* name;
    void (*spoil)(PhotoRow&);
  };
  // Lengths are tried one off on either side of the valid one, and 'g' is the first letter past
  // the hexadecimal digits.
  const Case cases[] = {
      {"no hash", [](PhotoRow& r) { r.pixel_hash.reset(); }},
      {"63-digit hash", [](PhotoRow& r) { r.pixel_hash = std::string(63, 'a'); }},
      {"65-digit hash", [](PhotoRow& r) { r.pixel_hash = std::string(65, 'a'); }},
      {"not hexadecimal", [](PhotoRow& r) { (*r.pixel_hash)[10] = 'g'; }},
      {"no features", [](PhotoRow& r) { r.visual_features.reset(); }},
      {"5120-byte blob", [](PhotoRow& r) { r.visual_features->pop_back(); }},
      {"5122-byte blob", [](PhotoRow& r) { r.visual_features->push_back(0); }},
      {"wrong tag", [](PhotoRow& r) { (*r.visual_features)[0] = 0xE2; }},
      {"no blur variance", [](PhotoRow& r) { r.blur_variance.reset(); }},
      {"no unusable flag", [](PhotoRow& r) { r.is_unusable.reset(); }},
      {"no screenshot flag", [](PhotoRow& r) { r.is_screenshot.reset(); }},
      {"no keeper score", [](PhotoRow& r) { r.keeper_score.reset(); }},
  };
  // The unspoilt row must be accepted first, or the refusals below would prove nothing.
  ASSERT_TRUE(pipeline::reconstruct_from_cache(complete_row(), "a.jpg").has_value());
  for (const Case& c : cases) {
    // A fresh row for each case keeps one defect from carrying over into the next.
    PhotoRow row = complete_row();
    c.spoil(row);
    EXPECT_FALSE(pipeline::reconstruct_from_cache(row, "a.jpg").has_value()) << c.name;
  }
}

}  // namespace
}  // namespace tovrin
