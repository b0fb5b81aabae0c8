// The daily counters: each is counted and sent under its wire name, and capped per day.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/usage/usage_enums.h"

namespace tovrin::app::usage {

enum class UsageCounter {
  launch,
  scanStarted,
  scanCompleted,
  scanFailed,
  scanCancelled,
  reviewOpened,
  tabExact,
  tabSimilar,
  tabBursts,
  tabScreenshots,
  tabQuality,
  tabOther,
  acceptAllUsed,
  swipeReviewOpened,
  commitCompleted,
  commitFailed,
  trashRestored,
  trashEmptied,
  settingBlurSensitivity,
  settingDuplicateSensitivity,
  settingIncludeSubfolders,
  settingCompareAcrossFolders,
  settingEnableJpeg,
  settingEnablePng,
  settingEnableHeic,
  settingEnableTiff,
  settingEnableWebp,
  settingEnableBmp,
  settingEnableRaw,
  settingSplitBurstsTab,
  settingHideEverythingElseTab,
  settingShowPreviouslyKeptPhotos,
  settingKeepCountSmall,
  settingKeepCountMedium,
  settingKeepCountLarge,
  settingAutoEmptyTrashDays,
  settingAppearanceMode,
  settingRawJpgPreference,
  settingLanguage,
  decisionGridKeep,
  decisionGridDelete,
  decisionSwipeKeep,
  decisionSwipeDelete,
  swipeUndo,
  swipeChainedToNextTab,
  filterChanged,
  sortChanged,
  undo,
  photoViewerOpened,
  helpOpened,
  settingsOpened,
  scanFolderAdded,
  uiError,
  uncaughtAsyncError,
  frameworkError,
  previousSessionUnclean,
  compareOpened,
};
inline constexpr int kUsageCounterCount = 57;

// "launch", "tab.exact", "setting.blurSensitivity", "decision.grid.keep", "swipe.undo", ...
std::string_view counterWireName(UsageCounter counter);
// The counter sent under `wire`; nullopt for a name no counter has.
std::optional<UsageCounter> counterFromWireName(std::string_view wire);
// The most a counter counts in one day: 100,000 for the "decision." counters, else 1,000.
int64_t counterDailyCap(UsageCounter counter);

// The counter of a keep or delete mark made in the grid or the swipe review.
UsageCounter decisionCounter(DecisionSource source, DecisionKind kind);
// The counter of a changed setting: "setting." followed by the setting's name.
UsageCounter settingCounter(UsageSetting setting);

}  // namespace tovrin::app::usage
