/*
 * Analyses one photo file afresh, or rebuilds the same fields from a stored row. The fresh path
 * streams the decoded rows through a PhotoRenderingsBuilder, whose small images then feed the
 * thumbnail, hash, embedding, quality and screenshot steps, so the full-size picture is not needed
 * after decoding. A failed decode or embedding ends that path with a DecodeError in the result.
 * The rebuilding path opens no file and gives complete fields or nothing. Calls share no state in
 * this code.
 */
#include "analysis/photo_analysis.h"

#include "analysis/classify.h"
#include "analysis/decode.h"
#include "analysis/embedding.h"
#include "analysis/exif.h"
#include "analysis/hash.h"
#include "analysis/photo_renderings.h"
#include "analysis/pixel_convert.h"
#include "analysis/quality.h"
#include "analysis/thumbnail_writer.h"
#include "core/store.h"
#include "core/thumbnail_cache.h"
#include "core/utf8.h"

namespace tovrin::pipeline {
namespace {

constexpr const char* kEmbeddingFailed = "embedding extraction failed";

// The photo's file name as text: its last path component, ill-formed UTF-8
// replaced; empty when the path has none.
std::string file_name_of(const std::filesystem::path& path) { return utf8_lossy(path.filename().native()); }

// Quality as keepers are ranked: halved when badly exposed, halved again when flat.
float adjusted_quality_of(const QualityScore& quality) {
  // A sharpness of 200 becomes 100 when badly exposed or flat, and 50 when both. Blur has no
  // factor of its own here.
  float adjusted = quality.sharpness;
  if (quality.is_badly_exposed) adjusted *= 0.5f;
  if (quality.is_flat) adjusted *= 0.5f;
  return adjusted;
}

// Everything after decoding, from the photo's renderings; the metadata is
// read from the file when decoding gave none.
std::variant<AnalyzedFields, DecodeError> analyse_renderings(const PhotoRenderings& renderings,
                                                             std::optional<PhotoMetadata> metadata,
                                                             const std::filesystem::path& thumbnail_path,
                                                             const std::filesystem::path& path,
                                                             const PipelineConfig& config) {
  // The rendering is present just when the builder was asked for it. Writing comes before the
  // embedding step, so a photo whose embedding fails can still leave its thumbnail. A rendering
  // that gives no JPEG is skipped and the analysis goes on.
  if (renderings.thumbnail_file) {
    const auto jpeg = thumbnail_writer::render_scaled_thumbnail(*renderings.thumbnail_file, renderings.source_layout);
    if (jpeg) thumbnail_writer::write_thumbnail_file(*jpeg, thumbnail_path);
  }
  AnalyzedFields fields;
  // Must be filled before the screenshot test below, which reads fields.metadata.
  fields.metadata =
      metadata ? std::move(*metadata) : exif::extract_metadata(path, renderings.source_width, renderings.source_height);
  // Hashes the reduced square, not the file's bytes, so two files whose squares are equal get the
  // same hash even when their encodings differ. The exact groups rest on this value.
  fields.pixel_hash = hash::pixel_content_hash_of_square(renderings.hash_square);
  // Renderings keep the source's channel type and count apart from alpha, so grey, 16-bit and
  // float ones are brought to 8-bit RGB for the classifier.
  const Image thumb = to_rgb8(renderings.screenshot_thumb);
  std::optional<EmbeddingFeatures> embedding = embedding::extract_embedding_from_square(renderings.embedding_square);
  // Leaves with the error alone; the half-filled fields are dropped.
  if (!embedding) return DecodeError::other(kEmbeddingFailed);
  fields.features = Features{std::move(*embedding)};
  const QualityScore quality = quality::score_quality_of_working(renderings.quality_working, config.blur_threshold);
  const ScreenshotSignal screenshot =
      classify::classify_screenshot_from_thumb(thumb, fields.metadata, file_name_of(path));
  fields.sharpness = quality.sharpness;
  fields.adjusted_quality = adjusted_quality_of(quality);
  // One of the three verdicts is enough. Blur counts here although it does not lower
  // adjusted_quality.
  fields.low_quality = quality.is_blurry || quality.is_badly_exposed || quality.is_flat;
  fields.is_screenshot = screenshot.is_screenshot;
  return fields;
}

// The value 0 to 15 of a hexadecimal digit of either case, or -1 for other characters, which the
// caller must test before using it.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two digits per byte, high half first, and refuses the whole text on a wrong length or a
// single bad digit.
std::optional<PixelHash> parse_pixel_hash(std::string_view text) {
  PixelHash hash;
  // The exact length also keeps both reads in the loop inside the text.
  if (text.size() != 2 * hash.size()) return std::nullopt;
  for (size_t i = 0; i < hash.size(); ++i) {
    const int high = hex_digit(text[2 * i]);
    const int low = hex_digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "aF" gives 10 << 4 | 15, which is 175.
    hash[i] = uint8_t(high << 4 | low);
  }
  return hash;
}

}  // namespace

RawAnalysis analyze_one(const std::filesystem::path& path, uint64_t size, int64_t mtime, size_t root,
                        const PipelineConfig& config) {
  // The DecodeError is a placeholder that both exits below replace.
  RawAnalysis analysis{path, size, mtime, root, DecodeError{}, FileVersion{}};
  std::filesystem::path thumbnail_path;
  // Without a thumbnail folder the path stays empty, which the next step takes as no thumbnail
  // wanted.
  if (config.thumbnails_dir) {
    thumbnail_path = thumbnail_cache::cache_path_for(*config.thumbnails_dir, path, int64_t(size), mtime);
  }
  // The empty test comes first, so anything_at is not asked about an empty path. A thumbnail
  // already in place spares this photo the extra resize and the write.
  PhotoRenderingsBuilder renderings(!thumbnail_path.empty() && !thumbnail_writer::anything_at(thumbnail_path));
  auto metadata = decode::decode_image_rows(path, renderings);
  if (!metadata) {
    // The builder may have taken some rows, or not even begun, so it is discarded without calling
    // finish, which needs the resizes that begin creates.
    analysis.result = std::move(metadata).error();
    return analysis;
  }
  analysis.result = analyse_renderings(renderings.finish(), std::move(metadata).value(), thumbnail_path, path, config);
  return analysis;
}

std::optional<AnalyzedFields> reconstruct_from_cache(const PhotoRow& row, std::string_view file_name) {
  // Each optional is tested before it is dereferenced, and the cheap presence tests come before
  // parsing.
  if (!row.pixel_hash || !row.visual_features) return std::nullopt;
  const std::optional<PixelHash> pixel_hash = parse_pixel_hash(*row.pixel_hash);
  if (!pixel_hash) return std::nullopt;
  std::optional<EmbeddingFeatures> embedding = EmbeddingFeatures::from_bytes(*row.visual_features);
  if (!embedding) return std::nullopt;
  if (!row.blur_variance || !row.is_unusable || !row.is_screenshot || !row.keeper_score) return std::nullopt;

  AnalyzedFields fields;
  fields.metadata.capture_time = row.timestamp_unix;
  fields.metadata.gps_lat = row.gps_lat;
  fields.metadata.gps_lon = row.gps_lon;
  // Worked out from the name again, since it is not taken from the row.
  fields.metadata.filename_index = exif::extract_filename_index(file_name);
  fields.features = Features{std::move(*embedding)};
  fields.pixel_hash = *pixel_hash;
  fields.sharpness = float(*row.blur_variance);
  fields.adjusted_quality = float(*row.keeper_score);
  // The stored verdict is taken as it is: no config reaches this function, so blur_threshold plays
  // no part here.
  fields.low_quality = *row.is_unusable;
  fields.is_screenshot = *row.is_screenshot;
  return fields;
}

}  // namespace tovrin::pipeline
