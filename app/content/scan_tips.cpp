/*
 * Keeps one static table that pairs each tip and its platforms with the catalogue accessor for its
 * text. Listing walks the table and filters by platform, while the text lookup goes straight to a
 * row by the tip's number. Shuffling works on a list the caller already has and never touches the
 * table.
 */
#include "content/scan_tips.h"

#include <algorithm>
#include <string_view>

#include "utils/catalogue_text.h"

namespace tovrin::app {
namespace {

using TipText = std::string_view (AppLocalizations::*)() const;

// Holds a pointer to the accessor rather than the text, so the one table serves whichever
// catalogue is passed in later.
struct TipEntry {
  ScanTip tip;
  TipText text;
};

// The catalogue, in the order of ScanTipId.
const std::vector<TipEntry>& tipTable() {
  using enum UiPlatform;
  using L = AppLocalizations;
  const std::vector<UiPlatform> withFolders{android, macos, windows, linux};
  static const std::vector<TipEntry> table{
      {{ScanTipId::intro, {}}, &L::scanTipIntro},
      {{ScanTipId::rawJpgPairs, {}}, &L::scanTipRawJpgPairs},
      {{ScanTipId::similarSlider, {}}, &L::scanTipSimilarSlider},
      {{ScanTipId::blurPresets, {}}, &L::scanTipBlurPresets},
      {{ScanTipId::keepCountPerSize, {}}, &L::scanTipKeepCountPerSize},
      {{ScanTipId::burstsTab, {}}, &L::scanTipBurstsTab},
      {{ScanTipId::hideEverythingElseTab, {}}, &L::scanTipHideEverythingElseTab},
      {{ScanTipId::showPreviouslyKept, {}}, &L::scanTipShowPreviouslyKept},
      {{ScanTipId::includeSubfolders, withFolders}, &L::scanTipIncludeSubfolders},
      {{ScanTipId::compareAcrossFolders, withFolders}, &L::scanTipCompareAcrossFolders},
      {{ScanTipId::fileTypes, {}}, &L::scanTipFileTypes},
      {{ScanTipId::rawFormats, {}}, &L::scanTipRawFormats},
      {{ScanTipId::autoEmptyTrash, {macos, windows, linux}}, &L::scanTipAutoEmptyTrash},
      {{ScanTipId::replayTour, {}}, &L::scanTipReplayTour},
      {{ScanTipId::resetKeptPhotos, {}}, &L::scanTipResetKeptPhotos},
      {{ScanTipId::appearance, {}}, &L::scanTipAppearance},
      {{ScanTipId::deleteNotInstant, withFolders}, &L::scanTipDeleteNotInstant},
      {{ScanTipId::goldStarKeeper, {}}, &L::scanTipGoldStarKeeper},
      {{ScanTipId::keepOnlyThis, {}}, &L::scanTipKeepOnlyThis},
      {{ScanTipId::magicWand, {}}, &L::scanTipMagicWand},
      {{ScanTipId::undoOption, {}}, &L::scanTipUndoOption},
      {{ScanTipId::similarTabSlider, {}}, &L::scanTipSimilarTabSlider},
      {{ScanTipId::rescanButton, {}}, &L::scanTipRescanButton},
  };
  return table;
}

}  // namespace

bool ScanTip::appliesTo(UiPlatform platform) const {
  return platforms.empty() || std::find(platforms.begin(), platforms.end(), platform) != platforms.end();
}

std::vector<ScanTip> scanTipsFor(UiPlatform platform) {
  std::vector<ScanTip> tips;
  for (const TipEntry& entry : tipTable()) {
    // The row for autoEmptyTrash names macos, windows and linux, so android drops it but keeps the
    // rows that use withFolders.
    if (entry.tip.appliesTo(platform)) tips.push_back(entry.tip);
  }
  return tips;
}

std::vector<ScanTip> shuffledAfterFirst(std::vector<ScanTip> tips, QRandomGenerator generator) {
  // With two tips only one could move, so there is nothing to shuffle; the test also keeps begin()
  // + 1 valid for an empty list. The generator is a copy, so the caller's own one does not
  // advance.
  if (tips.size() > 2) std::shuffle(tips.begin() + 1, tips.end(), generator);
  return tips;
}

QString scanTipText(const AppLocalizations& catalogue, ScanTipId id) {
  // The enumerator's value is the row index: intro is 0 and rescanButton is 22. A row added or
  // moved without the same change in ScanTipId would show another tip's text, and an id beyond the
  // last row makes at() throw std::out_of_range.
  const TipText text = tipTable().at(static_cast<size_t>(id)).text;
  return catalogueText((catalogue.*text)());
}

}  // namespace tovrin::app
