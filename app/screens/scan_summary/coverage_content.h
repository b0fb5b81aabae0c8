// What the coverage banner of a library scan's summary says: which dates were scanned, how
// many photos stayed in the cloud and how many matches come from earlier scans. Pure.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "bridge/records.h"
#include "l10n/app_localizations.h"
#include "services/photos/scan_dates.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

struct CoverageContent {
  QString headline;
  QStringList lines;  // the cloud line, then the earlier-matches line, each when it applies

  bool operator==(const CoverageContent&) const = default;
};

// None unless `dates` is set and the source is a photo library; none too for a scan of
// everything with nothing left in the cloud and no earlier matches. `formattedTotal` is the
// summary's photo count as running text writes it (formatCount).
std::optional<CoverageContent> coverageContent(const AppLocalizations& texts, const bridge::ScanSummaryDto& summary,
                                               ScanSource source, const std::optional<ScanDates>& dates,
                                               const QString& formattedTotal);

}  // namespace tovrin::app
