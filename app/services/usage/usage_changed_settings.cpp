/*
 * Compares two sets of settings field by field and lists the counted ones that differ.
 * changedSettings goes through the UsageSetting values by number and asks differs about each, so a
 * setting appears at most once and equal settings give an empty list.
 */
#include "services/usage/usage_changed_settings.h"

namespace tovrin::app {

namespace {

using usage::UsageSetting;

// Whether the setting's values differ; `!(a == b)` so that NaN never equals itself.
bool differs(const AppSettings& a, const AppSettings& b, UsageSetting setting) {
  // There is no default case, so a compiler that checks enum switches can point out a setting
  // without a comparison. Such a setting would reach the final return and never be reported as
  // changed.
  switch (setting) {
    case UsageSetting::blurSensitivity:
      // The comparison is exact, with no tolerance, so the smallest change counts. A NaN on both
      // sides is reported too, at each save.
      return !(a.blurSensitivity == b.blurSensitivity);
    case UsageSetting::duplicateSensitivity:
      return !(a.duplicateSensitivity == b.duplicateSensitivity);
    case UsageSetting::includeSubfolders:
      return a.includeSubfolders != b.includeSubfolders;
    case UsageSetting::compareAcrossFolders:
      return a.compareAcrossFolders != b.compareAcrossFolders;
    case UsageSetting::enableJpeg:
      return a.enableJpeg != b.enableJpeg;
    case UsageSetting::enablePng:
      return a.enablePng != b.enablePng;
    case UsageSetting::enableHeic:
      return a.enableHeic != b.enableHeic;
    case UsageSetting::enableTiff:
      return a.enableTiff != b.enableTiff;
    case UsageSetting::enableWebp:
      return a.enableWebp != b.enableWebp;
    case UsageSetting::enableBmp:
      return a.enableBmp != b.enableBmp;
    case UsageSetting::enableRaw:
      return a.enableRaw != b.enableRaw;
    case UsageSetting::splitBurstsTab:
      return a.splitBurstsTab != b.splitBurstsTab;
    case UsageSetting::hideEverythingElseTab:
      return a.hideEverythingElseTab != b.hideEverythingElseTab;
    case UsageSetting::showPreviouslyKeptPhotos:
      return a.showPreviouslyKeptPhotos != b.showPreviouslyKeptPhotos;
    case UsageSetting::keepCountSmall:
      return a.keepCountSmall != b.keepCountSmall;
    case UsageSetting::keepCountMedium:
      return a.keepCountMedium != b.keepCountMedium;
    case UsageSetting::keepCountLarge:
      return a.keepCountLarge != b.keepCountLarge;
    case UsageSetting::autoEmptyTrashDays:
      return a.autoEmptyTrashDays != b.autoEmptyTrashDays;
    case UsageSetting::appearanceMode:
      return a.appearanceMode != b.appearanceMode;
    case UsageSetting::rawJpgPreference:
      return a.rawJpgPreference != b.rawJpgPreference;
    case UsageSetting::language:
      return a.language != b.language;
  }
  return false;
}

}  // namespace

std::vector<UsageSetting> changedSettings(const AppSettings& before, const AppSettings& after) {
  std::vector<UsageSetting> changed;
  // Relies on the enumerators running from 0 without gaps, here to 20. A setting added at the end
  // without raising kUsageSettingCount would not be compared.
  for (int i = 0; i < usage::kUsageSettingCount; ++i) {
    const auto setting = static_cast<UsageSetting>(i);
    // When a save changes language and enableRaw, the list is enableRaw, language, whichever the
    // user touched first.
    if (differs(before, after, setting)) changed.push_back(setting);
  }
  return changed;
}

}  // namespace tovrin::app
