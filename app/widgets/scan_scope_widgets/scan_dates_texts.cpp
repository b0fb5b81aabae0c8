/*
 * Turns a date scope or a photo access status into its catalogue text through one switch each,
 * where the last enumerator breaks out to the return below the switch.
 */
#include "widgets/scan_scope_widgets/scan_dates_texts.h"

#include "utils/catalogue_text.h"

namespace tovrin::app {

QString scanDatesLabel(const AppLocalizations& texts, const ScanDates& dates) {
  switch (dates.presetKind()) {
    case ScanDatePreset::last30Days:
      return catalogueText(texts.scanDatesLast30Days());
    case ScanDatePreset::thisYear:
      return catalogueText(texts.scanDatesThisYear());
    case ScanDatePreset::lastYear:
      return catalogueText(texts.scanDatesLastYear());
    case ScanDatePreset::year:
      // QString::number puts in no digit grouping, so 2021 reads "2021".
      return QString::number(dates.yearValue());
    case ScanDatePreset::everything:
      break;
  }
  return catalogueText(texts.scanDatesEverything());
}

std::optional<QString> photosAccessError(const AppLocalizations& texts, PhotoAccessStatus status) {
  switch (status) {
    case PhotoAccessStatus::authorized:
    case PhotoAccessStatus::limited:
      return std::nullopt;
    case PhotoAccessStatus::denied:
      return catalogueText(texts.scanScreenApplePhotosAccessDenied());
    case PhotoAccessStatus::restricted:
      return catalogueText(texts.scanScreenApplePhotosAccessRestricted());
    // Shares the return below the switch, so a status outside the listed cases would also give an
    // error text rather than permission to scan.
    case PhotoAccessStatus::notDetermined:
      break;
  }
  return catalogueText(texts.scanScreenApplePhotosAccessNotGranted());
}

}  // namespace tovrin::app
