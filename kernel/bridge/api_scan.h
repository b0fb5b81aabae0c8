// The scan: the analysis pipeline over the chosen folders, its photos and
// groups written to the index in one transaction, and the summary. Its
// progress and outcome travel as events through the scan's event sink.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "bridge/records.h"
#include "bridge/scan_event_sink.h"

namespace tovrin::api {

// Scans `roots` under `options`, first removing the stale temporary thumbnail
// files that interrupted writes left (remove_stale_temporaries). Events, in order: progress "scanning" (0, 0);
// "analyzing" with the number of reused files and the total, then after every
// analysed file; "grouping" (0, 0); done with the summary. Releasing the last
// copy of `sink` when the call ends closes the stream.
//
// Cancel: when an "analyzing" event cannot be posted (the user interface
// closed the port), files in flight finish, the rest are skipped, nothing is
// written to the index and no further event is posted.
//
// A failure aborts the call with a report naming "scan_library"; the fixed
// messages are "failed to open index database" (before any event), "failed to
// persist scan results", "failed to upsert photo" and "failed to create group",
// each followed by ": <cause>"; nothing of the scan stays in the index then.
// When the cause is the state of the user's storage (a full disk, a read-only
// file system, a refused permission: core/storage_condition.h), the scan is
// not failed but ends its stream with an error frame carrying the system's
// text, such as "No space left on device (os error 28)", and replies success.
// Runs on a bridge worker; several calls may run at once.
void scan_library(const std::vector<bridge::ScanRootDto>& roots, const bridge::ScanOptionsDto& options,
                  bridge::ScanEventSink sink);

// The progress callback of a scan: posts "analyzing" (done, total) and sets
// `cancelled` when the post is refused. Called from the analysis workers.
void post_analyzing_progress(const bridge::ScanEventSink& sink, std::atomic<bool>& cancelled, uint64_t done,
                             uint64_t total);

}  // namespace tovrin::api
