// Regrouping after a sensitivity change: the similar-shot clustering run again
// over stored photos only (their index rows and stored embeddings). Decodes no
// image and reads no image file.
#pragma once

#include <cstdint>
#include <vector>

#include "bridge/records.h"

namespace tovrin::api {

// Regroups the stored photos with ids `photo_ids` (unknown ids are ignored)
// under `options`; `roots` only tell each photo its root. Creates the new
// groups in the index in one transaction (earlier groups stay) and returns
// them with the photos outside every group. Screenshots never join a group.
// A failure aborts the call with a report naming "recluster_photos"; the fixed
// messages are "failed to open index database", "failed to create group" and
// "failed to persist recluster results", each followed by ": <cause>".
// Runs on a bridge worker; several calls may run at once.
bridge::RegroupResultDto recluster_photos(const std::vector<int64_t>& photo_ids,
                                          const std::vector<bridge::ScanRootDto>& roots,
                                          const bridge::ScanOptionsDto& options);

}  // namespace tovrin::api
