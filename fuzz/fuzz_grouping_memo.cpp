// Feeds arbitrary bytes to the decoder of the similar groups the index keeps
// (analysis/grouping_memo.h): a damaged or foreign index file must never crash
// a rescan, only make it group again. Whatever the decoder accepts must be
// groups of the given photos (at least two members each, every member one of
// the photos, no photo in two groups) whose encoding is the input itself, byte
// for byte: the encoding has one form, so anything else was accepted wrongly.
//
// Input: bytes 0 and 1, the photo count (little-endian); the rest, the kept value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/grouping_memo.h"

namespace {

using tovrin::SimilarGroup;

bool are_groups_of(const std::vector<SimilarGroup>& groups, size_t photo_count) {
  std::vector<bool> taken(photo_count, false);
  for (const SimilarGroup& group : groups) {
    if (group.members.size() < 2) return false;
    for (const size_t member : group.members) {
      if (member >= photo_count || taken[member]) return false;
      taken[member] = true;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t photo_count = size_t(data[0]) | size_t(data[1]) << 8;
  const std::span<const uint8_t> kept(data + 2, size - 2);
  const std::optional<std::vector<SimilarGroup>> groups = tovrin::pipeline::decode_similar_groups(kept, photo_count);
  if (!groups) return 0;
  if (!are_groups_of(*groups, photo_count)) __builtin_trap();
  const std::vector<uint8_t> encoded = tovrin::pipeline::encode_similar_groups(*groups);
  if (!std::ranges::equal(encoded, kept)) __builtin_trap();
  return 0;
}
