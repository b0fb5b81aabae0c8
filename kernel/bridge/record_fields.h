// The wire layout of every bridge record: its fields in wire order. The codec
// encodes and decodes a record by walking this one list, so the two
// directions can never disagree on the order.
#pragma once

#include <cstdint>
#include <tuple>

#include "bridge/records.h"

namespace tovrin::bridge {

// Specialised for every record that crosses the bridge.
template <typename Record>
inline constexpr auto wire_fields = nullptr;

// The unspecialised list is a `nullptr`, so a type is a record exactly when its list has some
// other type. `remove_cv_t` is needed because a constexpr variable is const: without it the test
// would compare `const std::nullptr_t` with `std::nullptr_t` and accept every type. The concept
// also picks the branch in value_hash and enables the std::hash specialisation, so a record's list
// must be visible before the concept is first asked about that record.
template <typename T>
concept WireRecord = !std::is_same_v<std::remove_cv_t<decltype(wire_fields<T>)>, std::nullptr_t>;

// Runs of fields share a type here: five doubles, then nine bools. Swapping two neighbours still
// compiles and still round-trips through this list, yet the other side would read each value into
// the wrong setting. A field left out compiles too, and value_hash then ignores it.
template <>
inline constexpr auto wire_fields<ScanOptionsDto> = std::tuple{&ScanOptionsDto::blurVarianceThreshold,
                                                               &ScanOptionsDto::tightVisualThreshold,
                                                               &ScanOptionsDto::looseVisualThreshold,
                                                               &ScanOptionsDto::moderateVisualThreshold,
                                                               &ScanOptionsDto::nearDuplicateVisualThreshold,
                                                               &ScanOptionsDto::includeSubfolders,
                                                               &ScanOptionsDto::compareAcrossFolders,
                                                               &ScanOptionsDto::enableJpeg,
                                                               &ScanOptionsDto::enablePng,
                                                               &ScanOptionsDto::enableHeic,
                                                               &ScanOptionsDto::enableTiff,
                                                               &ScanOptionsDto::enableWebp,
                                                               &ScanOptionsDto::enableBmp,
                                                               &ScanOptionsDto::enableRaw,
                                                               &ScanOptionsDto::keepCountSmall,
                                                               &ScanOptionsDto::keepCountMedium,
                                                               &ScanOptionsDto::keepCountLarge,
                                                               &ScanOptionsDto::showPreviouslyKeptPhotos,
                                                               &ScanOptionsDto::rawJpgPreference,
                                                               &ScanOptionsDto::forceHydrateCloudFiles,
                                                               &ScanOptionsDto::scopePaths};

template <>
inline constexpr auto wire_fields<ScanRootDto> = std::tuple{&ScanRootDto::path, &ScanRootDto::lowerPriority};

// The last three fields are optionals. In value_hash an absent one counts as 0 and a present one
// as `hash_combine(1, ...)` of its content, so an absent text and an empty text are told apart.
template <>
inline constexpr auto wire_fields<PhotoDto> = std::tuple{&PhotoDto::id,
                                                         &PhotoDto::path,
                                                         &PhotoDto::fileSize,
                                                         &PhotoDto::blurVariance,
                                                         &PhotoDto::isUnusable,
                                                         &PhotoDto::isScreenshot,
                                                         &PhotoDto::keeperScore,
                                                         &PhotoDto::isKeeper,
                                                         &PhotoDto::timestampUnix,
                                                         &PhotoDto::thumbnailPath,
                                                         &PhotoDto::userDecision};

// `photos` holds records, so a walk of a group goes on into the PhotoDto list for each photo; a
// change to that list changes the layout of groups as well.
template <>
inline constexpr auto wire_fields<GroupDto> =
    std::tuple{&GroupDto::id, &GroupDto::kind, &GroupDto::isBurst, &GroupDto::photos, &GroupDto::similarity};

template <>
inline constexpr auto wire_fields<DecodeErrorDetailDto> =
    std::tuple{&DecodeErrorDetailDto::path, &DecodeErrorDetailDto::message};

// Two fields stand on each row: the order runs left to right, then down, so `groups` is second and
// `screenshots` third.
template <>
inline constexpr auto wire_fields<ScanSummaryDto> =
    std::tuple{&ScanSummaryDto::totalPhotos,        &ScanSummaryDto::groups,
               &ScanSummaryDto::screenshots,        &ScanSummaryDto::unusable,
               &ScanSummaryDto::ungrouped,          &ScanSummaryDto::decodeErrors,
               &ScanSummaryDto::decodeErrorDetails, &ScanSummaryDto::heicCodecMissing,
               &ScanSummaryDto::rawSkipped,         &ScanSummaryDto::previouslyKeptExcluded,
               &ScanSummaryDto::dehydratedSkipped,  &ScanSummaryDto::dehydratedSkippedBytes,
               &ScanSummaryDto::earlierScanMatches, &ScanSummaryDto::elapsedSeconds};

template <>
inline constexpr auto wire_fields<ScanProgressDto> =
    std::tuple{&ScanProgressDto::phase, &ScanProgressDto::current, &ScanProgressDto::total};

// The list holds the payload only. Which event it is comes from the variant index of ScanEventDto,
// 1 for this record and 0 for ScanProgressDto.
template <>
inline constexpr auto wire_fields<ScanDoneDto> = std::tuple{&ScanDoneDto::summary};

// The last three lists have the same type, vectors of PhotoDto, so the compiler can't catch them
// being swapped.
template <>
inline constexpr auto wire_fields<RegroupResultDto> =
    std::tuple{&RegroupResultDto::groups, &RegroupResultDto::screenshots, &RegroupResultDto::unusable,
               &RegroupResultDto::ungrouped};

// list_trash fills this record by position, in the order of the struct's declaration; a reordering
// has to be made there as well as here and in the struct.
template <>
inline constexpr auto wire_fields<TrashEntryDto> = std::tuple{&TrashEntryDto::id,
                                                              &TrashEntryDto::originalPath,
                                                              &TrashEntryDto::trashedPath,
                                                              &TrashEntryDto::trashedAtUnix,
                                                              &TrashEntryDto::thumbnailPath,
                                                              &TrashEntryDto::inSystemTrash};

// trash_api.cpp builds this record by position and often gives just the first three values,
// leaving `changedSinceScan` false. A new field placed before it would shift those values.
template <>
inline constexpr auto wire_fields<TrashedPhotoDto> =
    std::tuple{&TrashedPhotoDto::entryId, &TrashedPhotoDto::inSystemTrash, &TrashedPhotoDto::systemTrashError,
               &TrashedPhotoDto::changedSinceScan};

// Both fields are optional and the list doesn't tie them together: that a photo has either a
// result or an error is up to the code that fills the record.
template <>
inline constexpr auto wire_fields<TrashPhotoOutcomeDto> =
    std::tuple{&TrashPhotoOutcomeDto::trashed, &TrashPhotoOutcomeDto::error};

template <>
inline constexpr auto wire_fields<TrashRestoreEntryOutcomeDto> =
    std::tuple{&TrashRestoreEntryOutcomeDto::outcome, &TrashRestoreEntryOutcomeDto::error};

// Enumerations and variant records: the name used in decoding errors and the
// number of valid indexes.
template <typename T>
struct WireChoice;

// The general template has no definition, so using WireChoice with a type that lacks a
// specialisation fails to compile.
template <>
struct WireChoice<RawJpgPreferenceDto> {
  static constexpr const char* name = "RawJpgPreferenceDto";
  // Valid indexes are 0 to 3. The count also sizes the name table in record_text.cpp: a fifth name
  // without raising it doesn't compile, while raising it without adding a name leaves an empty
  // text for index 4.
  static constexpr int32_t count = 4;
};

template <>
struct WireChoice<TrashRestoreOutcome> {
  static constexpr const char* name = "TrashRestoreOutcome";
  // Valid indexes are 0 to 2; it sizes the outcome name table in the same way.
  static constexpr int32_t count = 3;
};

template <>
struct WireChoice<ScanEventDto> {
  static constexpr const char* name = "ScanEventDto";
  // Has to equal the number of alternatives in ScanEventDto; it is written by hand, so a new
  // alternative needs it raised.
  static constexpr int32_t count = 2;
};

}  // namespace tovrin::bridge
