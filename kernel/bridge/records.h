// The records exchanged with the user interface through the call bridge.
// Plain values: each side builds its own copy. Field names and their order are
// those of the wire format; record_fields.h lists every record's fields in
// wire order for the codec, so a new field goes into both, where the wire has it.
//
// Equality (record_equality.cpp) compares every field, lists by content, and
// counts two floating-point values equal when they are equal numbers or both
// NaN: a record always equals its copy, so records can key sets and maps
// (record_hash.h gives the hash that agrees).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tovrin::bridge {

// Which copy of a RAW and JPEG pair the keeper choice favours; the values are
// the wire indexes.
enum class RawJpgPreferenceDto : int32_t {
  preferRaw = 0,
  preferJpg = 1,
  noPreference = 2,
  keepBoth = 3,
};

// The outcome of restoring one trash entry; the values are the wire indexes.
enum class TrashRestoreOutcome : int32_t {
  restored = 0,
  gone = 1,
  driveNotConnected = 2,
};

// Settings of a scan or a regrouping, built by the user interface from its settings.
struct ScanOptionsDto {
  double blurVarianceThreshold = 0.0;
  double tightVisualThreshold = 0.0;  // carried along, read by no rule
  double looseVisualThreshold = 0.0;  // carried along, read by no rule
  double moderateVisualThreshold = 0.0;
  double nearDuplicateVisualThreshold = 0.0;
  bool includeSubfolders = false;
  bool compareAcrossFolders = false;
  bool enableJpeg = false;
  bool enablePng = false;
  bool enableHeic = false;
  bool enableTiff = false;
  bool enableWebp = false;
  bool enableBmp = false;
  bool enableRaw = false;
  int64_t keepCountSmall = 0;   // similar groups of fewer than 5 photos
  int64_t keepCountMedium = 0;  // 5 to 9 photos
  int64_t keepCountLarge = 0;   // 10 or more photos
  bool showPreviouslyKeptPhotos = false;
  RawJpgPreferenceDto rawJpgPreference = RawJpgPreferenceDto::preferRaw;
  bool forceHydrateCloudFiles = false;
  std::vector<std::string> scopePaths;  // empty: the whole roots

  bool operator==(const ScanOptionsDto&) const;
};

// One folder to scan.
struct ScanRootDto {
  std::string path;            // absolute folder path
  bool lowerPriority = false;  // its photos are the last choice as keepers

  bool operator==(const ScanRootDto&) const;
};

// One photo as the review shows it.
struct PhotoDto {
  int64_t id = 0;  // row id in the index
  std::string path;
  int64_t fileSize = 0;
  double blurVariance = 0.0;  // 0.0 when none is stored
  bool isUnusable = false;
  bool isScreenshot = false;
  double keeperScore = 0.0;  // 0.0 when none is stored
  bool isKeeper = false;
  std::optional<int64_t> timestampUnix;
  std::optional<std::string> thumbnailPath;  // present only when the file exists
  std::optional<std::string> userDecision;   // "keep", "delete" or absent

  bool operator==(const PhotoDto&) const;
};

// One group of exact copies or similar shots.
struct GroupDto {
  int64_t id = 0;    // group row id
  std::string kind;  // "exact_duplicate" or "similar"
  bool isBurst = false;
  std::vector<PhotoDto> photos;
  std::optional<double> similarity;  // 1.0 for exact copies

  bool operator==(const GroupDto&) const;
};

// One file that could not be decoded.
struct DecodeErrorDetailDto {
  std::string path;
  std::string message;

  bool operator==(const DecodeErrorDetailDto&) const;
};

// The outcome of a completed scan.
struct ScanSummaryDto {
  int64_t totalPhotos = 0;  // not counting earlierScanMatches
  std::vector<GroupDto> groups;
  std::vector<PhotoDto> screenshots;
  std::vector<PhotoDto> unusable;
  std::vector<PhotoDto> ungrouped;
  int64_t decodeErrors = 0;
  std::vector<DecodeErrorDetailDto> decodeErrorDetails;
  int64_t heicCodecMissing = 0;
  int64_t rawSkipped = 0;
  int64_t previouslyKeptExcluded = 0;
  int64_t dehydratedSkipped = 0;
  int64_t dehydratedSkippedBytes = 0;
  int64_t earlierScanMatches = 0;
  double elapsedSeconds = 0.0;

  bool operator==(const ScanSummaryDto&) const;
};

// Scan event, wire tag 0: progress of one phase ("scanning", "analyzing", "grouping").
struct ScanProgressDto {
  std::string phase;
  int64_t current = 0;
  int64_t total = 0;

  bool operator==(const ScanProgressDto&) const;
};

// Scan event, wire tag 1: the scan completed.
struct ScanDoneDto {
  ScanSummaryDto summary;

  bool operator==(const ScanDoneDto&) const;
};

// One event of the scan stream; the variant index is the wire tag.
using ScanEventDto = std::variant<ScanProgressDto, ScanDoneDto>;

// The result of a regrouping.
struct RegroupResultDto {
  std::vector<GroupDto> groups;
  std::vector<PhotoDto> screenshots;
  std::vector<PhotoDto> unusable;
  std::vector<PhotoDto> ungrouped;

  bool operator==(const RegroupResultDto&) const;
};

// One entry of the application trash or the system Trash.
struct TrashEntryDto {
  std::string id;
  std::string originalPath;
  std::string trashedPath;  // where the file is now
  int64_t trashedAtUnix = 0;
  std::optional<std::string> thumbnailPath;
  bool inSystemTrash = false;

  bool operator==(const TrashEntryDto&) const;
};

// The result of trashing one photo.
struct TrashedPhotoDto {
  std::string entryId;
  bool inSystemTrash = false;
  // Why the system Trash refused, when the photo went to the application trash instead.
  std::optional<std::string> systemTrashError;
  // Nothing was moved (entryId is empty): the file is no longer the one the index analysed.
  bool changedSinceScan = false;

  bool operator==(const TrashedPhotoDto&) const;
};

// The outcome of one photo of a batch trashed together: the photo's result, or the display
// text of the failure that kept it in place.
struct TrashPhotoOutcomeDto {
  std::optional<TrashedPhotoDto> trashed;
  std::optional<std::string> error;

  bool operator==(const TrashPhotoOutcomeDto&) const;
};

// The outcome of one entry of a batch restored together: how its restore ended, or the
// display text of the failure that kept it in the trash.
struct TrashRestoreEntryOutcomeDto {
  std::optional<TrashRestoreOutcome> outcome;
  std::optional<std::string> error;

  bool operator==(const TrashRestoreEntryOutcomeDto&) const;
};

}  // namespace tovrin::bridge
