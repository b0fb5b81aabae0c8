/*
 * Translates between counters and their wire names and derives a counter's daily cap and the
 * counters for decisions and settings. One table, indexed by the enum value, holds the names; a
 * map built from it answers the opposite direction. The cap and the setting counters are worked
 * out from the names themselves, so changing a name can change behaviour beyond what is sent.
 */
#include "services/usage/usage_counter.h"

#include <array>
#include <string>
#include <unordered_map>

namespace tovrin::app::usage {

namespace {

// Must keep the order of UsageCounter, as the index is the counter. Too many names do not compile,
// but a missing one leaves an empty name at the end and shifts the names after the gap.
constexpr std::array<std::string_view, kUsageCounterCount> kWireNames{
    "launch",
    "scanStarted",
    "scanCompleted",
    "scanFailed",
    "scanCancelled",
    "reviewOpened",
    "tab.exact",
    "tab.similar",
    "tab.bursts",
    "tab.screenshots",
    "tab.quality",
    "tab.other",
    "acceptAllUsed",
    "swipeReviewOpened",
    "commitCompleted",
    "commitFailed",
    "trashRestored",
    "trashEmptied",
    "setting.blurSensitivity",
    "setting.duplicateSensitivity",
    "setting.includeSubfolders",
    "setting.compareAcrossFolders",
    "setting.enableJpeg",
    "setting.enablePng",
    "setting.enableHeic",
    "setting.enableTiff",
    "setting.enableWebp",
    "setting.enableBmp",
    "setting.enableRaw",
    "setting.splitBurstsTab",
    "setting.hideEverythingElseTab",
    "setting.showPreviouslyKeptPhotos",
    "setting.keepCountSmall",
    "setting.keepCountMedium",
    "setting.keepCountLarge",
    "setting.autoEmptyTrashDays",
    "setting.appearanceMode",
    "setting.rawJpgPreference",
    "setting.language",
    "decision.grid.keep",
    "decision.grid.delete",
    "decision.swipe.keep",
    "decision.swipe.delete",
    "swipe.undo",
    "swipe.chainedToNextTab",
    "filterChanged",
    "sortChanged",
    "undo",
    "photoViewerOpened",
    "helpOpened",
    "settingsOpened",
    "scanFolderAdded",
    "uiError",
    "uncaughtAsyncError",
    "frameworkError",
    "previousSessionUnclean",
    "compareOpened",
};

constexpr std::string_view kDecisionPrefix = "decision.";
constexpr std::string_view kSettingPrefix = "setting.";

// Built at first use; read-only afterwards, so safe from any thread.
const std::unordered_map<std::string_view, UsageCounter>& byWireName() {
  static const auto map = [] {
    // The keys are views of string literals, which live as long as the process, so the map owns no
    // text. Of two equal names, emplace would keep the first.
    std::unordered_map<std::string_view, UsageCounter> built;
    for (size_t i = 0; i < kWireNames.size(); ++i) built.emplace(kWireNames[i], static_cast<UsageCounter>(i));
    return built;
  }();
  return map;
}

}  // namespace

// Throws std::out_of_range for a value outside the table.
std::string_view counterWireName(UsageCounter counter) { return kWireNames.at(static_cast<size_t>(counter)); }

std::optional<UsageCounter> counterFromWireName(std::string_view wire) {
  const auto found = byWireName().find(wire);
  if (found == byWireName().end()) return std::nullopt;
  return found->second;
}

int64_t counterDailyCap(UsageCounter counter) {
  // The name's prefix decides, so a new counter named "decision." gets the larger cap by itself:
  // "decision.swipe.keep" has 100,000, "swipe.undo" 1,000.
  return counterWireName(counter).starts_with(kDecisionPrefix) ? 100'000 : 1'000;
}

UsageCounter decisionCounter(DecisionSource source, DecisionKind kind) {
  const bool keep = kind == DecisionKind::keep;
  // A source other than grid is taken as swipe, and a kind other than keep as delete.
  if (source == DecisionSource::grid) return keep ? UsageCounter::decisionGridKeep : UsageCounter::decisionGridDelete;
  return keep ? UsageCounter::decisionSwipeKeep : UsageCounter::decisionSwipeDelete;
}

UsageCounter settingCounter(UsageSetting setting) {
  const std::string wire = std::string(kSettingPrefix) + std::string(settingName(setting));
  // Dereferenced untested, so each name from settingName needs its "setting." entry in kWireNames:
  // "language" leads to "setting.language". A setting added to only one of the two tables breaks
  // this.
  return *counterFromWireName(wire);
}

}  // namespace tovrin::app::usage
