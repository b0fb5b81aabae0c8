// The analysis settings of a scan and of a regrouping, made from the options
// and roots the user interface sends.
#pragma once

#include <filesystem>
#include <span>

#include "analysis/records.h"
#include "bridge/records.h"

namespace tovrin::api {

// The settings of a regrouping: thresholds, fixed time limits and group size,
// keep counts (negative ones as 0), RAW/JPEG preference and one priority flag
// per root. Every other field keeps its default.
PipelineConfig regroup_pipeline_config(const bridge::ScanOptionsDto& options,
                                       std::span<const bridge::ScanRootDto> roots);

// The settings of a scan: those of a regrouping plus the blur threshold, the
// walk's switches, the cross-folder switch, the kept and cloud switches, the
// thumbnail folder and the scope (absent when no scope path is given).
PipelineConfig scan_pipeline_config(const bridge::ScanOptionsDto& options, std::span<const bridge::ScanRootDto> roots,
                                    const std::filesystem::path& thumbnails_dir);

}  // namespace tovrin::api
