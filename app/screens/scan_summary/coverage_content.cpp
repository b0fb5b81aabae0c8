/*
 * Turns a finished scan's counts and chosen dates into banner text, or into nothing when there is
 * nothing to add. coverageContent first rules out the cases without a banner, then takes the
 * sentence about the dates from headlineFor and appends a line for each of the two counts that is
 * above 0. No state is kept between calls.
 */
#include "screens/scan_summary/coverage_content.h"

#include "utils/catalogue_text.h"
#include "utils/format_count.h"

namespace tovrin::app {
namespace {

QString headlineFor(const AppLocalizations& texts, const ScanDates& dates, const QString& formattedTotal) {
  switch (dates.presetKind()) {
    case ScanDatePreset::last30Days:
      return catalogueText(texts.coverageLast30Days());
    case ScanDatePreset::thisYear:
      return catalogueText(texts.coverageThisYear());
    case ScanDatePreset::lastYear:
      return catalogueText(texts.coverageLastYear());
    case ScanDatePreset::year:
      return catalogueText(texts.coverageYear(QString::number(dates.yearValue()).toStdString()));
    case ScanDatePreset::everything:
      break;
  }
  return catalogueText(texts.coverageScannedOnDevice(scopeDeviceKey(), formattedTotal.toStdString()));
}

}  // namespace

std::optional<CoverageContent> coverageContent(const AppLocalizations& texts, const bridge::ScanSummaryDto& summary,
                                               ScanSource source, const std::optional<ScanDates>& dates,
                                               const QString& formattedTotal) {
  const bool library = source == ScanSource::applePhotos || source == ScanSource::androidLibrary;
  if (!dates || !library) return std::nullopt;
  const bool everything = dates->presetKind() == ScanDatePreset::everything;
  // A dated scan passes this test even with both counts at 0, so its banner can be a headline with
  // an empty list of lines. A scan of everything passes when a count is set, for example 3 photos
  // left in the cloud.
  if (everything && summary.dehydratedSkipped == 0 && summary.earlierScanMatches == 0) return std::nullopt;
  CoverageContent content{headlineFor(texts, *dates, formattedTotal), {}};
  if (summary.dehydratedSkipped > 0)
    content.lines.append(catalogueText(texts.coverageCloudNotScanned(summary.dehydratedSkipped)));
  if (summary.earlierScanMatches > 0) {
    content.lines.append(catalogueText(texts.coverageEarlierMatches(summary.earlierScanMatches)));
  }
  return content;
}

}  // namespace tovrin::app
