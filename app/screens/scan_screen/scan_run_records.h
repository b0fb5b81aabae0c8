// What a scan run writes besides the screen: the fields of its diagnostics lines and the
// settings a completed folder scan stores. Pure and thread-safe.
#pragma once

#include <QStringList>
#include <chrono>
#include <optional>

#include "bridge/records.h"
#include "services/diagnostics/log_fields.h"
#include "services/diagnostics/resident_memory.h"
#include "services/photos/photo_cache_files.h"
#include "services/settings/app_settings.h"

namespace tovrin::app {

// "scan_start": the number of roots and the settings that shape the scan.
LogFields scanStartFields(qsizetype roots, const AppSettings& settings);

// "scan_complete": "elapsedMs", "peakRssMb", "rssMb" (null when `memory` is unknown),
// "photosPerSecond" (one decimal as text; null under 1 ms), "totalPhotos", the lengths of the
// four photo lists, then the summary's skip counts as the library sent them.
LogFields scanCompleteFields(const bridge::ScanSummaryDto& summary, std::chrono::milliseconds elapsed,
                             const std::optional<ResidentMemory>& memory);

// "cache_evict": what trimming the export folder found and removed.
LogFields cacheEvictFields(const EvictionResult& evicted);

// The summary the summary page shows: a library scan whose export skipped cloud-only photos
// reports those (`skipped`, `skippedBytes`) as its skipped ones; otherwise `summary` itself.
bridge::ScanSummaryDto withCloudSkips(const bridge::ScanSummaryDto& summary, bool librarySource, qint64 skipped,
                                      qint64 skippedBytes);

// `stored` with each of `roots`, in order, made the newest recent folder (so the last root
// ends first) and `roots` as the last scan roots. Application cache paths are never recent.
AppSettings withFolderScanRecorded(const AppSettings& stored, const QStringList& roots);

}  // namespace tovrin::app
