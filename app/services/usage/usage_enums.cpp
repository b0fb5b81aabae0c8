/*
 * Gives the small enumerations their wire names through constant tables indexed by the enum value,
 * and sorts outside values into them: a language tag by exact match, a memory size by rounding.
 * The name functions return views into string literals, so their results stay valid for the whole
 * process. A value outside its table makes them throw std::out_of_range.
 */
#include "services/usage/usage_enums.h"

#include <cmath>
#include <numeric>

namespace tovrin::app::usage {

namespace {

// In the order of UsageTab. These names also form the ends of the "found." and "deleted." bucket
// names, which are looked up by them, so both places must change together.
constexpr std::array<std::string_view, 6> kTabNames{"exact", "similar", "bursts", "screenshots", "quality", "other"};

// In the order of UsageSetting; the counter names repeat these after "setting.", and
// settingCounter depends on the match.
constexpr std::array<std::string_view, kUsageSettingCount> kSettingNames{"blurSensitivity",
                                                                         "duplicateSensitivity",
                                                                         "includeSubfolders",
                                                                         "compareAcrossFolders",
                                                                         "enableJpeg",
                                                                         "enablePng",
                                                                         "enableHeic",
                                                                         "enableTiff",
                                                                         "enableWebp",
                                                                         "enableBmp",
                                                                         "enableRaw",
                                                                         "splitBurstsTab",
                                                                         "hideEverythingElseTab",
                                                                         "showPreviouslyKeptPhotos",
                                                                         "keepCountSmall",
                                                                         "keepCountMedium",
                                                                         "keepCountLarge",
                                                                         "autoEmptyTrashDays",
                                                                         "appearanceMode",
                                                                         "rawJpgPreference",
                                                                         "language"};

// In the order of UsageLocale, whose values are the indexes: "pt-BR" is entry 8, ptBR.
constexpr std::array<std::string_view, kUsageLocaleCount> kLocaleTags{"en", "de", "es",    "fr", "it", "ja",
                                                                      "ko", "pt", "pt-BR", "ru", "zh", "zh-Hans"};

constexpr std::array<std::string_view, 3> kMemoryTierLabels{"<=8", "8-16", "16+"};

constexpr std::array<std::string_view, 6> kFileKindNames{"heic", "jpeg", "png", "raw", "video", "other"};

constexpr double kBytesPerGibibyte = 1'073'741'824.0;

}  // namespace

std::string_view tabName(UsageTab tab) { return kTabNames.at(static_cast<size_t>(tab)); }

std::string_view settingName(UsageSetting setting) { return kSettingNames.at(static_cast<size_t>(setting)); }

std::string_view localeTag(UsageLocale locale) { return kLocaleTags.at(static_cast<size_t>(locale)); }

UsageLocale localeFromTag(std::string_view tag) {
  for (size_t i = 0; i < kLocaleTags.size(); ++i) {
    // Case and region count, with no fallback to the bare language: "de" gives de, while "de-AT"
    // and "pt-br" give en.
    if (kLocaleTags[i] == tag) return static_cast<UsageLocale>(i);
  }
  return UsageLocale::en;
}

std::string_view memoryTierLabel(MemoryTier tier) { return kMemoryTierLabels.at(static_cast<size_t>(tier)); }

MemoryTier memoryTierFromBytes(int64_t bytes) {
  // Rounded before comparing, so that a machine reporting somewhat more or less than its nominal
  // size keeps its tier: 8.4 gibibytes become 8 and stay in upTo8, 8.5 become 9 and fall in
  // from8To16. In the same way 16.4 is still from8To16 and 16.5 is over16. Zero and negative sizes
  // end in upTo8.
  const double gibibytes = std::round(static_cast<double>(bytes) / kBytesPerGibibyte);
  if (gibibytes <= 8) return MemoryTier::upTo8;
  if (gibibytes <= 16) return MemoryTier::from8To16;
  return MemoryTier::over16;
}

std::string_view fileKindName(FileKind kind) { return kFileKindNames.at(static_cast<size_t>(kind)); }

// The start value's type is the type of the sum; a plain 0 would add up in int and lose large
// totals.
int64_t FormatTally::total() const { return std::accumulate(counts.begin(), counts.end(), int64_t{0}); }

}  // namespace tovrin::app::usage
