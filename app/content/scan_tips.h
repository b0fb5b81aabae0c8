// The tips shown while a scan runs: a fixed, ordered list about the settings and the review,
// each naming the platforms it applies to. The first tip introduces the others.
#pragma once

#include <QRandomGenerator>
#include <QString>
#include <vector>

#include "l10n/app_localizations.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// In catalogue order; the text of a tip is the catalogue key "scanTip" + its name.
enum class ScanTipId {
  intro,
  rawJpgPairs,
  similarSlider,
  blurPresets,
  keepCountPerSize,
  burstsTab,
  hideEverythingElseTab,
  showPreviouslyKept,
  includeSubfolders,
  compareAcrossFolders,
  fileTypes,
  rawFormats,
  autoEmptyTrash,
  replayTour,
  resetKeptPhotos,
  appearance,
  deleteNotInstant,
  goldStarKeeper,
  keepOnlyThis,
  magicWand,
  undoOption,
  similarTabSlider,
  rescanButton,
};

struct ScanTip {
  ScanTipId id;
  std::vector<UiPlatform> platforms;  // empty: every platform

  bool appliesTo(UiPlatform platform) const;
};

// The tips that apply to `platform`, in catalogue order.
std::vector<ScanTip> scanTipsFor(UiPlatform platform = kCurrentUiPlatform);

// `tips` with the first left first and the others in the random order `generator` draws;
// a carousel takes a new, unseeded generator each time it is made.
std::vector<ScanTip> shuffledAfterFirst(std::vector<ScanTip> tips, QRandomGenerator generator);

// The tip's text in `catalogue`.
QString scanTipText(const AppLocalizations& catalogue, ScanTipId id);

}  // namespace tovrin::app
