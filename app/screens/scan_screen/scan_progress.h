// What the home screen's scanning view shows of the running work: the phase and its counts,
// the header naming what is scanned, the status line and whether a bar or a spinner shows.
// Pure and thread-safe.
#pragma once

#include <QString>
#include <QStringList>

#include "l10n/app_localizations.h"
#include "services/shared_enumerations.h"

namespace tovrin::app {

// The running work's progress. Phases: "preparing" (a library export), "scanning",
// "analyzing", "grouping"; any other text is shown as generic work.
struct ScanProgress {
  QString phase = QStringLiteral("scanning");
  qint64 at = 0;
  qint64 total = 0;

  // A determinate bar only while preparing or analyzing with a known total; else a spinner.
  bool showsBar() const;
  // at / total, for the bar; 0 without a total.
  double fraction() const;

  bool operator==(const ScanProgress&) const = default;
};

// What the work runs over, for the header and the preparing texts.
struct ScanSubject {
  ScanSource source = ScanSource::folders;
  QStringList roots;             // the run's folders (a folder scan names the only one)
  bool preparingFolder = false;  // a library source that is a folder rather than a photo library
};

// "Preparing/Analyzing your photo library" for a library source; else "Analyzing photos in"
// the only root, or the number of roots.
QString scanningHeader(const AppLocalizations& texts, const ScanSubject& subject, const ScanProgress& progress);

// The status line under the header, by phase and total.
QString scanStatusText(const AppLocalizations& texts, const ScanProgress& progress, bool preparingFolder);

}  // namespace tovrin::app
