// What a library export reports on its way, kept for the flow that reads it afterwards: the
// notice on unreadable photos and whether nothing is left to scan, the cloud-only photos it
// skipped, and, for a dated scan, the files it wrote (or, read in place, the files it
// chose). Pure.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "l10n/app_localizations.h"

namespace tovrin::app {

struct ExportReports {
  std::optional<QString> readNotice;
  bool nothingReadable = false;
  qint64 cloudSkipped = 0;
  qint64 cloudSkippedBytes = 0;
  std::optional<QStringList> scopePaths;  // reported only for a dated export
  // A library read in place: the files to scan where they lie (its folder is no cache).
  std::optional<QStringList> inPlacePaths;

  // The read report: `attempted` photos to export, `failed` of them neither exported nor left
  // in the cloud. None attempted or none read: a notice and nothing to scan; some unread: a
  // notice, and the scan goes on.
  void readReport(const AppLocalizations& texts, qint64 attempted, qint64 failed);

  // A dated export that wrote no file inside its dates scans nothing: its empty scope would
  // stand for the whole export folder. The read notice stays the message when there is one,
  // else `scanDatesNothingInRange`.
  void requireScopeFiles(const AppLocalizations& texts);
};

}  // namespace tovrin::app
