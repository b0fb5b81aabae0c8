// Keeper choice: which members of a group the review proposes to keep. The
// best adjusted quality wins, copies in lower-priority roots lose ties, the
// user's RAW/JPEG preference decides between the two files of one shot, and
// further keepers are spread out to differ as much as possible.
//
// Every function is pure and thread-safe; photo indexes must be valid for `photos`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/records.h"

namespace tovrin::keeper {

// How many keepers a group gets: 1 for the kind "exact_duplicate"; otherwise
// `small` below 5 members, `medium` below 10, else `large`; 0 counts as 1.
uint32_t keep_count_for_group(std::string_view kind, size_t size, uint32_t small, uint32_t medium, uint32_t large);

// The keepers of the group `members` (photo indexes, in group order). The
// result holds distinct members; it is empty only for no members or a keep
// count of 0, and can be longer than `keep_count` (one keeper per root among
// equal best copies; both files of RAW/JPEG pairs under keep-both) or shorter
// (fewer candidates than asked). Its order carries no meaning.
// `root_lower_priority` is indexed by root; missing roots are not lower priority.
std::vector<size_t> select_diverse_keepers(std::span<const AnalyzedPhoto> photos, std::span<const size_t> members,
                                           uint32_t keep_count, RawJpgPreference preference,
                                           const std::vector<bool>& root_lower_priority);

// The candidates with one photo per root: each root is represented by its last
// candidate, at the place where the root first appeared.
std::vector<size_t> one_per_root(std::span<const AnalyzedPhoto> photos, std::span<const size_t> candidates);

// The file name without its last extension, ASCII lower-cased; nothing when
// the path has no file name or the stem is not valid UTF-8.
std::optional<std::string> filename_stem_lower(const std::filesystem::path& path);

// True when the extension (ASCII case ignored) is a camera RAW extension.
bool is_raw_path(const std::filesystem::path& path);

// The members grouped by stem (member order inside each group, groups in the
// order of their first member), keeping only the groups that hold both a RAW
// and a non-RAW file. Members without a stem join no group.
std::vector<std::vector<size_t>> mixed_format_sibling_groups(std::span<const AnalyzedPhoto> photos,
                                                             std::span<const size_t> members);

}  // namespace tovrin::keeper
