// A JPEG rendering of a photo the user interface cannot show itself, such as
// a RAW file (whose embedded preview is used).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"

namespace tovrin::api {

// The photo at `path` decoded as the analysis decodes it, upright, whole, and
// encoded as JPEG of quality 92. A file that cannot be decoded or encoded
// gives the decoding error's text as the declared error. Touches neither the
// index nor the thumbnails. An internal failure aborts the call with a report
// naming "extract_raw_preview_bytes". Thread-safe.
Result<std::vector<uint8_t>, std::string> extract_raw_preview_bytes(const std::string& path);

}  // namespace tovrin::api
