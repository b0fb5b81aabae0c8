// The embedded preview of a RAW file: a marker walk over the whole file.
#include <algorithm>
#include <cstring>
#include <optional>

#include "analysis/image_codecs.h"
#include "analysis/raw.h"

namespace tovrin::raw {
namespace {

// Every start-of-image walks on until its stream ends or breaks, so a crafted
// file packed with start markers could make the search quadratic in its size.
// Real files cost about one pass; the search stops after eight passes' worth
// of steps (keeping what it found), which bounds it for any input.
class WalkBudget {
 public:
  explicit WalkBudget(size_t n) : remaining_(8 * n + (size_t(1) << 20)) {}
  // Takes `steps`; false once the budget is spent.
  bool take(size_t steps) {
    remaining_ = steps >= remaining_ ? 0 : remaining_ - steps;
    return remaining_ > 0;
  }
  bool spent() const { return remaining_ == 0; }

 private:
  size_t remaining_;
};

// Camera files hold a few previews, or a few thousand tiles of lossless JPEG
// at most; a file packed with tiny complete streams (FF D8 FF D9 is one) would
// otherwise make a list four times its size and a decode attempt for each.
constexpr size_t kMaxStreams = 4096;

bool is_start_of_image(std::span<const uint8_t> b, size_t p) {
  return p + 3 <= b.size() && b[p] == 0xFF && b[p + 1] == 0xD8 && b[p + 2] == 0xFF;
}

bool is_restart_or_tem(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

size_t big_endian_length(std::span<const uint8_t> b, size_t at) { return (size_t(b[at]) << 8) | b[at + 1]; }

// Where a scan's entropy-coded data starting at `k` ends: the position of the
// next marker, or (through `end`) the end of the stream when that marker is
// end-of-image. Nothing when the data runs past the buffer or the budget is
// spent (each byte looked at is a step).
std::optional<size_t> skip_entropy_data(std::span<const uint8_t> b, size_t k, std::optional<size_t>& end,
                                        WalkBudget& budget) {
  const size_t n = b.size(), start = k;
  std::optional<size_t> marker;
  while (k < n) {
    if (b[k] != 0xFF) {
      ++k;
      continue;
    }
    if (k + 1 >= n) break;
    const uint8_t next = b[k + 1];
    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
      k += 2;
      continue;
    }
    if (next == 0xD9) end = k + 2;
    marker = k;
    break;
  }
  if (!budget.take(k - std::min(start, k))) return std::nullopt;
  return marker;
}

// The end (one past FF D9) of the JPEG stream whose start-of-image is at `p`,
// walking marker by marker; nothing when the stream is incomplete or broken.
std::optional<size_t> stream_end(std::span<const uint8_t> b, size_t p, WalkBudget& budget) {
  const size_t n = b.size();
  size_t j = p + 2;
  for (;;) {
    if (!budget.take(1) || j + 1 >= n || b[j] != 0xFF) return std::nullopt;
    const uint8_t marker = b[j + 1];
    if (marker == 0xFF) {
      j += 1;
      continue;
    }  // fill byte
    if (is_restart_or_tem(marker)) {
      j += 2;
      continue;
    }
    if (marker == 0xD9) return j + 2;
    if (j + 3 >= n) return std::nullopt;
    const size_t segment_end = j + 2 + big_endian_length(b, j + 2);
    if (marker != 0xDA) {
      j = segment_end;
      continue;
    }
    std::optional<size_t> end;
    const auto next_marker = skip_entropy_data(b, segment_end, end, budget);
    if (!next_marker) return std::nullopt;
    if (end) return end;
    j = *next_marker;
  }
}

}  // namespace

std::vector<std::span<const uint8_t>> find_jpeg_streams(std::span<const uint8_t> bytes) {
  std::vector<std::span<const uint8_t>> streams;
  const size_t n = bytes.size();
  if (n < 3) return streams;
  size_t longest = 0;
  size_t p = 0;
  WalkBudget budget(n);
  for (;;) {
    if (is_start_of_image(bytes, p)) {
      if (const auto end = stream_end(bytes, p, budget)) {
        streams.push_back(bytes.subspan(p, *end - p));
        if (streams.size() == kMaxStreams) break;
        longest = std::max(longest, *end - p);
        // Resume after the stream: JPEGs nested in its segments are not separate
        // streams. No longer stream fits in a remainder not longer than `longest`.
        if (n - *end < 3 || n - *end <= longest) break;
        p = *end;
        continue;
      }
    }
    if (budget.spent() || p + 4 > n || n - (p + 1) <= longest) break;
    // Only an FF byte starts a stream: go straight to the next one. The stop
    // test only gets stricter as p grows, so testing it at the byte before that
    // FF is the same as testing it at every byte skipped.
    const void* next_ff = std::memchr(bytes.data() + p + 1, 0xFF, n - p - 1);
    if (next_ff == nullptr) break;
    const size_t next = size_t(static_cast<const uint8_t*>(next_ff) - bytes.data());
    if (next + 3 > n || n - next <= longest) break;
    p = next;
  }
  return streams;
}

std::optional<Preview> find_preview(std::span<const uint8_t> bytes) {
  auto candidates = find_jpeg_streams(bytes);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  // A stream of a few hundred bytes can declare a frame of hundreds of
  // megabytes and fail only after decoding it; the pixels all attempts
  // declare are therefore budgeted, and a candidate that would overdraw the
  // budget is passed over.
  uint64_t budget = kMaxPreviewAttemptBytes;
  for (const auto& candidate : candidates) {
    // Every candidate starts with FF D8 FF: a header that does not read is a
    // stream that does not decode.
    const auto declared = codecs::jpeg_decoded_bytes(candidate);
    if (!declared || *declared > budget) continue;
    budget -= *declared;
    auto decoded = codecs::decode_by_content(candidate);
    if (decoded) return Preview{candidate, std::move(decoded).value()};
  }
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> find_preview_bytes(std::span<const uint8_t> bytes) {
  auto preview = find_preview(bytes);
  if (!preview) return std::nullopt;
  return preview->bytes;
}

}  // namespace tovrin::raw
