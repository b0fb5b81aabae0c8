// Finding the preview JPEG that a camera stored inside its RAW file. RAW files
// are never developed: the largest embedded JPEG that decodes stands for them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/decode_limits.h"
#include "analysis/image.h"

namespace tovrin::raw {

// Pixel bytes that the decode attempts of one preview search may declare in
// all: twice what one image may take, so a failed full-size preview still
// leaves room for the next, while a file of many small streams declaring huge
// frames cannot keep the search decoding for minutes.
inline constexpr uint64_t kMaxPreviewAttemptBytes = 2 * decode_limits::kMaxDecodedBytes;

// The embedded JPEG stream chosen as the preview of a RAW file's `bytes`: the
// complete FF D8 FF ... FF D9 streams found by walking markers (segments are
// skipped by their length, so JPEGs nested inside a stream's segments are not
// taken for separate streams), tried longest first (equal lengths in file
// order); the first that decodes wins. A stream whose declared pixels would
// take the attempts past kMaxPreviewAttemptBytes is not tried. Returns a
// sub-range of `bytes` (no copy), or nothing when no stream decodes.
// Thread-safe.
std::optional<std::span<const uint8_t>> find_preview_bytes(std::span<const uint8_t> bytes);

// The candidate streams of find_preview_bytes in file order, before any
// decoding: each complete FF D8 FF ... FF D9 stream found by the marker walk.
// The walk resumes after each stream found and stops once the rest of the
// buffer is not longer than the longest stream so far, after about eight
// passes over the buffer's worth of steps, or once 4,096 streams are found
// (no camera file needs either; they bound the time and memory a crafted file
// full of start markers or tiny streams can take).
std::vector<std::span<const uint8_t>> find_jpeg_streams(std::span<const uint8_t> bytes);

struct Preview {
  std::span<const uint8_t> bytes;  // sub-range of the searched buffer
  Image image;                     // the preview decoded, as stored
};

// As find_preview_bytes, also handing back the pixels that the winning decode
// produced, so that the caller need not decode the preview a second time.
std::optional<Preview> find_preview(std::span<const uint8_t> bytes);

}  // namespace tovrin::raw
