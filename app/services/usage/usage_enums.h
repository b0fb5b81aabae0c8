// The small enumerations of the usage statistics and their names on the wire.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrin::app::usage {

// The review tab a count or value belongs to.
enum class UsageTab { exact, similar, bursts, screenshots, quality, other };
inline constexpr std::array<UsageTab, 6> kUsageTabs{UsageTab::exact,       UsageTab::similar, UsageTab::bursts,
                                                    UsageTab::screenshots, UsageTab::quality, UsageTab::other};
// "exact", "similar", ...
std::string_view tabName(UsageTab tab);

enum class DecisionSource { grid, swipe };
enum class DecisionKind { keep, delete_ };

// The settings whose changes are counted, in the order `changedSettings` lists them.
enum class UsageSetting {
  blurSensitivity,
  duplicateSensitivity,
  includeSubfolders,
  compareAcrossFolders,
  enableJpeg,
  enablePng,
  enableHeic,
  enableTiff,
  enableWebp,
  enableBmp,
  enableRaw,
  splitBurstsTab,
  hideEverythingElseTab,
  showPreviouslyKeptPhotos,
  keepCountSmall,
  keepCountMedium,
  keepCountLarge,
  autoEmptyTrashDays,
  appearanceMode,
  rawJpgPreference,
  language,
};
inline constexpr int kUsageSettingCount = 21;
// "blurSensitivity", ...
std::string_view settingName(UsageSetting setting);

// How a bucket's value is reported, and how a second value of the same day is combined.
enum class RangeKind { photos, duration, size };
enum class RangeCombine { max, sum };

// The platform and device class the records name; this build runs on Linux desktops.
// moc predefines `linux` as a macro, so it does not see this enumeration.
#ifndef Q_MOC_RUN
enum class UsagePlatform { macos, linux };
#endif
inline constexpr std::string_view kPlatformName = "linux";
enum class UsageDeviceClass { desktop };
inline constexpr std::string_view kDeviceClassName = "desktop";

// The languages day records name.
enum class UsageLocale { en, de, es, fr, it, ja, ko, pt, ptBR, ru, zh, zhHans };
inline constexpr int kUsageLocaleCount = 12;
// "en", ..., "pt-BR", ..., "zh-Hans".
std::string_view localeTag(UsageLocale locale);
// The member whose tag equals `tag` exactly; `en` for any other text.
UsageLocale localeFromTag(std::string_view tag);

enum class MemoryTier { upTo8, from8To16, over16 };
// "<=8", "8-16", "16+".
std::string_view memoryTierLabel(MemoryTier tier);
// By whole gibibytes, rounded: up to 8, up to 16, above.
MemoryTier memoryTierFromBytes(int64_t bytes);

// The file kinds the environment record tallies, in the record's order.
enum class FileKind { heic, jpeg, png, raw, video, other };
inline constexpr std::array<FileKind, 6> kFileKinds{FileKind::heic, FileKind::jpeg,  FileKind::png,
                                                    FileKind::raw,  FileKind::video, FileKind::other};
// "heic", "jpeg", ...
std::string_view fileKindName(FileKind kind);

// A count of photos per file kind.
struct FormatTally {
  std::array<int64_t, 6> counts{};

  void add(FileKind kind, int64_t n = 1) { counts[static_cast<size_t>(kind)] += n; }
  int64_t count(FileKind kind) const { return counts[static_cast<size_t>(kind)]; }
  int64_t total() const;
};

// What a completed scan tells the environment record.
struct ScanEnvironment {
  UsageDeviceClass deviceClass = UsageDeviceClass::desktop;
  int64_t memoryBytes = 0;
  int64_t photos = 0;
  int64_t durationMs = 0;
  FormatTally tally;
};

}  // namespace tovrin::app::usage
