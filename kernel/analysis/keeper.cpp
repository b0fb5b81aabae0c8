/*
 * Chooses which photos of a group to keep. The best-quality members are reduced to one primary, or
 * one per root; a lone primary then passes through the RAW/JPEG preference, and the photos least
 * like those already chosen fill the remaining places. Photos are handled as indices into one
 * span, without bounds checks, so every member must be a valid index. Ties are settled by
 * position, so the order of the members affects the result.
 */
#include "analysis/keeper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "core/text_case.h"
#include "core/utf8.h"

namespace tovrin::keeper {
namespace {

// Lower case and without the dot, the form is_raw_path brings an extension to before searching
// here.
constexpr std::array<std::string_view, 9> RAW_EXTENSIONS = {"nef", "cr2", "arw", "dng", "rw2",
                                                            "orf", "pef", "raf", "cr3"};

bool contains(std::span<const size_t> list, size_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// A root beyond the end of the flags counts as normal priority, so the list may be short or empty.
bool is_lower_priority(const std::vector<bool>& root_lower_priority, size_t root) {
  return root < root_lower_priority.size() && root_lower_priority[root];
}

bool single_root(std::span<const AnalyzedPhoto> photos, std::span<const size_t> list) {
  return std::all_of(list.begin(), list.end(), [&](size_t m) { return photos[m].root == photos[list[0]].root; });
}

// The members whose quality equals the best quality that is a number.
std::vector<size_t> top_quality_members(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members) {
  // lowest() is the most negative float, so negative qualities can still win. When every quality
  // is NaN nothing equals it, and the result is empty.
  float best = std::numeric_limits<float>::lowest();
  for (size_t m : members) {
    const float q = photos[m].adjusted_quality;
    if (!std::isnan(q) && q > best) best = q;
  }
  std::vector<size_t> top;
  for (size_t m : members) {
    if (photos[m].adjusted_quality == best) top.push_back(m);
  }
  return top;
}

// The primary keepers from the top-quality set: a single best photo, or one
// per root when equally good copies lie in several roots that matter.
std::vector<size_t> primary_keepers(std::span<const AnalyzedPhoto> photos, const std::vector<size_t>& top,
                                    const std::vector<bool>& root_lower_priority) {
  if (top.size() <= 1) return top;
  // Among equals in one root the last is taken, whereas a single preferred root below gives its
  // first.
  if (single_root(photos, top)) return {top.back()};
  std::vector<size_t> preferred;
  for (size_t m : top) {
    if (!is_lower_priority(root_lower_priority, photos[m].root)) preferred.push_back(m);
  }
  // Every candidate lies in a lower-priority root, so the flag cannot separate them and each root
  // keeps one.
  if (preferred.empty()) return one_per_root(photos, top);
  if (single_root(photos, preferred)) return {preferred.front()};
  return one_per_root(photos, preferred);
}

// The RAW or JPEG file of the primary's shot, as the preference asks.
size_t preferred_sibling(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members, size_t primary,
                         RawJpgPreference preference) {
  const std::optional<std::string> stem = filename_stem_lower(photos[primary].path);
  if (!stem) return primary;
  const bool primary_raw = is_raw_path(photos[primary].path);
  // Only the file name's stem is compared, not the directory, so a/IMG_1.nef pairs with
  // b/img_1.jpg. The first match in member order is used.
  auto sibling = std::find_if(members.begin(), members.end(), [&](size_t m) {
    return m != primary && is_raw_path(photos[m].path) != primary_raw && filename_stem_lower(photos[m].path) == stem;
  });
  if (sibling == members.end()) return primary;
  // With PreferRaw and a JPEG primary this is false, so the RAW sibling replaces it even if its
  // quality is lower.
  const bool primary_preferred = preference == RawJpgPreference::PreferRaw ? primary_raw : !primary_raw;
  return primary_preferred ? primary : *sibling;
}

// The keepers that follow from a single primary under the RAW/JPEG rule.
std::vector<size_t> keepers_around(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members,
                                   size_t primary, RawJpgPreference preference) {
  switch (preference) {
    case RawJpgPreference::PreferRaw:
    case RawJpgPreference::PreferJpeg:
      return {preferred_sibling(photos, members, primary, preference)};
    case RawJpgPreference::KeepBoth: {
      std::vector<size_t> keepers = {primary};
      std::unordered_set<size_t> taken = {primary};  // exact-copy groups can be large
      // Covers the mixed pairs of the whole group, not just the primary's, so the result can
      // exceed the keep count.
      for (const auto& siblings : mixed_format_sibling_groups(photos, members)) {
        for (size_t m : siblings) {
          if (taken.insert(m).second) keepers.push_back(m);
        }
      }
      return keepers;
    }
    case RawJpgPreference::NoPreference:
      break;
  }
  return {primary};
}

float keeper_distance(const AnalyzedPhoto& a, const AnalyzedPhoto& b) {
  // Without features a photo counts as identical to the keeper, so missing data never makes it
  // look diverse.
  if (!a.features || !b.features) return 0.0f;
  return Features::distance(*a.features, *b.features);
}

// Adds, one at a time, the candidate farthest from its nearest keeper (the
// later one on ties) until the keep count is reached or no candidate is left.
void fill_by_diversity(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members, size_t keep_count,
                       std::vector<size_t>& keepers) {
  while (keepers.size() < keep_count) {
    std::optional<size_t> chosen;
    float chosen_score = 0.0f;
    for (size_t candidate : members) {
      if (contains(keepers, candidate)) continue;
      // Stays at the maximum when there are no keepers yet or every distance is NaN; with no
      // keepers all candidates tie and the last member is taken.
      float score = std::numeric_limits<float>::max();
      for (size_t keeper : keepers) {
        const float d = keeper_distance(photos[candidate], photos[keeper]);
        // The nearest keeper decides: distances 0.9 and 0.1 score 0.1, which loses to 0.4 and 0.3
        // scoring 0.3.
        if (!std::isnan(d)) score = std::min(score, d);
      }
      if (!chosen || score >= chosen_score) {
        chosen = candidate;
        chosen_score = score;
      }
    }
    if (!chosen) return;
    keepers.push_back(*chosen);
  }
}

}  // namespace

// Exact duplicates ignore the configured counts. Otherwise sizes up to 4 use small, 5 to 9 medium
// and 10 upwards large, and a configured 0 is raised to 1 so that a group never loses all its
// photos.
uint32_t keep_count_for_group(std::string_view kind, size_t size, uint32_t small, uint32_t medium, uint32_t large) {
  if (kind == "exact_duplicate") return 1;
  const uint32_t count = size < 5 ? small : size < 10 ? medium : large;
  return std::max<uint32_t>(count, 1);
}

std::vector<size_t> select_diverse_keepers(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members,
                                           uint32_t keep_count, RawJpgPreference preference,
                                           const std::vector<bool>& root_lower_priority) {
  if (members.empty() || keep_count == 0) return {};
  // The whole group fits, so it is returned in member order before quality, roots or the RAW/JPEG
  // preference are looked at.
  if (keep_count >= members.size()) return {members.begin(), members.end()};
  const std::vector<size_t> primaries =
      primary_keepers(photos, top_quality_members(photos, members), root_lower_priority);
  // Several primaries bypass the RAW/JPEG preference. An empty list passes through too, leaving
  // the diversity fill to pick the first keeper.
  std::vector<size_t> keepers =
      primaries.size() == 1 ? keepers_around(photos, members, primaries[0], preference) : primaries;
  // A list of primaries (one per root) and the keep-both pairs are never shortened.
  fill_by_diversity(photos, members, keep_count, keepers);
  return keepers;
}

std::vector<size_t> one_per_root(std::span<const AnalyzedPhoto> photos, std::span<const size_t> candidates) {
  std::vector<size_t> chosen;
  for (size_t candidate : candidates) {
    auto same_root =
        std::find_if(chosen.begin(), chosen.end(), [&](size_t c) { return photos[c].root == photos[candidate].root; });
    // The later candidate takes over its root's slot, so the order follows each root's first
    // appearance: candidates 0, 1, 2 in roots A, B, A give 2, 1.
    if (same_root != chosen.end()) {
      *same_root = candidate;
    } else {
      chosen.push_back(candidate);
    }
  }
  return chosen;
}

std::optional<std::string> filename_stem_lower(const std::filesystem::path& path) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const std::string stem = path.stem().string();
  // Without a usable stem a photo is never matched with a sibling; callers test for this before
  // comparing.
  if (stem.empty() || !is_valid_utf8(stem)) return std::nullopt;
  return ascii_lower(stem);
}

bool is_raw_path(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  if (extension.size() < 2) return false;  // none, or a bare trailing dot
  // extension() includes the leading dot, which the table's entries lack.
  const std::string lower = ascii_lower(extension.substr(1));
  return std::find(RAW_EXTENSIONS.begin(), RAW_EXTENSIONS.end(), lower) != RAW_EXTENSIONS.end();
}

std::vector<std::vector<size_t>> mixed_format_sibling_groups(std::span<const AnalyzedPhoto> photos,
                                                             std::span<const size_t> members) {
  // Exact-copy groups can be large, so stems are found through a hash map.
  struct StemGroup {
    std::vector<size_t> members;
    bool any_raw = false;
    bool any_other = false;
  };
  std::unordered_map<std::string, size_t> group_of_stem;
  // Kept in a vector so that the result follows the first appearance of each stem, not the hash
  // map's order.
  std::vector<StemGroup> groups;
  for (size_t m : members) {
    std::optional<std::string> stem = filename_stem_lower(photos[m].path);
    if (!stem) continue;
    // groups.size() is the index a new group will get, so the group must be appended right after a
    // successful insertion. The reference below is taken only then, because growth would
    // invalidate it.
    auto [it, inserted] = group_of_stem.try_emplace(std::move(*stem), groups.size());
    if (inserted) groups.emplace_back();
    StemGroup& group = groups[it->second];
    group.members.push_back(m);
    (is_raw_path(photos[m].path) ? group.any_raw : group.any_other) = true;
  }
  std::vector<std::vector<size_t>> mixed;
  for (StemGroup& group : groups) {
    // Two RAW files sharing a stem are not enough; at least one file of another kind must be
    // there, and it need not be a JPEG.
    if (group.any_raw && group.any_other) mixed.push_back(std::move(group.members));
  }
  return mixed;
}

}  // namespace tovrin::keeper
