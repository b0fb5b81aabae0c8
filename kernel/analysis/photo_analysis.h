// The work a scan does for one photo file: analyse it afresh, or rebuild the
// same results from its stored row when the file has not changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include "analysis/decode_error.h"
#include "analysis/features.h"
#include "analysis/photo_metadata.h"
#include "analysis/records.h"

namespace tovrin {

struct PhotoRow;

// What an analysis yields for one photo.
struct AnalyzedFields {
  PhotoMetadata metadata;
  Features features;       // the unit-length embedding
  PixelHash pixel_hash{};  // BLAKE3 of the 256 x 256 RGB rendering
  float sharpness = 0.0f;  // Laplacian variance; stored as blur_variance
  // The sharpness halved when badly exposed and halved again when flat;
  // stored as keeper_score.
  float adjusted_quality = 0.0f;
  bool low_quality = false;  // blurry, badly exposed or flat; stored as is_unusable
  bool is_screenshot = false;

  bool operator==(const AnalyzedFields&) const = default;
};

// The outcome for one file, analysed or taken over from the index.
struct RawAnalysis {
  std::filesystem::path path;  // as walked
  uint64_t size = 0;           // bytes, from the walk
  int64_t mtime = 0;           // whole Unix seconds
  size_t root = 0;             // root index
  // The analysis, or the DecodeError that stopped it (HeicCodecMissing, or
  // Other with its message, "embedding extraction failed" among them).
  std::variant<AnalyzedFields, DecodeError> result;
  FileVersion version;  // as the walk read it; set by the scan, not by analyze_one
};

namespace pipeline {

// Analyses one photo file: decodes it once (orientation applied), writes its
// thumbnail file when config.thumbnails_dir is set and no file is at the
// thumbnail's path yet (a failed write leaves no file and is not reported),
// reads its metadata, hashes its pixels, embeds it, measures its quality with
// config.blur_threshold and tests whether it is a screenshot.
// Never fails as a call: a failed analysis is the DecodeError in `result`.
// May load the embedding network on first use (a load failure throws the
// library's internal failure). Safe to call from many threads at once for
// different files; holds one decoded image at a time.
RawAnalysis analyze_one(const std::filesystem::path& path, uint64_t size, int64_t mtime, size_t root,
                        const PipelineConfig& config);

// The stored analysis of `row`, or nothing when the row does not hold a
// complete one: pixel_hash must be 64 hexadecimal digits (either case),
// visual_features a valid embedding blob, and blur_variance, is_unusable,
// is_screenshot and keeper_score present. The metadata keeps only capture
// time and position, with the number of `file_name` (UTF-8); make, model and
// size are not stored. Reads nothing but its arguments; pure.
std::optional<AnalyzedFields> reconstruct_from_cache(const PhotoRow& row, std::string_view file_name);

}  // namespace pipeline
}  // namespace tovrin
