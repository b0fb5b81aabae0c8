// What a completed scan adds to the usage statistics: its counter, the found and
// reclaimable values, the time from launch to the first scan, and the environment record.
#pragma once

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QString>
#include <chrono>

#include "bridge/records.h"
#include "services/usage/usage_enums.h"

namespace tovrin::app {

// The file kind of a path by its extension, ignoring case.
usage::FileKind usageFileKind(const QString& path);

// The values of one summary.
struct UsageScanValues {
  int64_t foundExact = 0, foundSimilar = 0, foundBursts = 0, foundScreenshots = 0, foundQuality = 0, foundOther = 0;
  int64_t reclaimableBytes = 0;  // group members not suggested as keepers, screenshots, low-quality photos
  usage::FormatTally tally;      // every group member and every listed photo
};
// Burst groups count as bursts only when they have their own tab (`splitBursts`).
UsageScanValues usageScanValues(const bridge::ScanSummaryDto& summary, bool splitBursts);

// The application's launch time; set once at start-up (the first call wins).
void markUsageLaunch(QDateTime launchedAt);

// Records a scan that ended with a summary: counts "scanCompleted", the values above, and
// "launchToFirstScan" for the process's first such scan; then hands the memory size
// (`totalRamMb` of the device profile) and the tally to the environment record. The summary
// is read before the call returns (a large one is not copied); the task never throws. UI thread.
QCoro::Task<> recordScanCompleted(const bridge::ScanSummaryDto& summary, std::chrono::milliseconds elapsed,
                                  bool splitBursts);

}  // namespace tovrin::app
