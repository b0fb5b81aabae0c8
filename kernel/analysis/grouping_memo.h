// The similar groups of a scan, kept in the index with a digest of everything
// that decided them, so that a rescan whose grouping would read the same
// inputs takes the kept groups instead of grouping again (most of a rescan of
// an unchanged collection). The digest covers, in photo order, each photo's
// screenshot flag, root, capture time, file-name number and embedding bits,
// the exact groups that clear the similar ones, the grouping's settings and
// the version of its rules; anything else the grouping read would have to be
// added here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "analysis/records.h"
#include "core/store.h"

namespace tovrin::pipeline {

using GroupingDigest = std::array<uint8_t, 32>;

// The digest of the inputs of build_similar_groups(photos, config) followed
// by suppress_redundant_similar_groups(.., exact_groups, ..).
GroupingDigest grouping_inputs_digest(std::span<const AnalyzedPhoto> photos,
                                      const std::vector<std::vector<size_t>>& exact_groups,
                                      const PipelineConfig& config);

// The groups as the index keeps them.
std::vector<uint8_t> encode_similar_groups(const std::vector<SimilarGroup>& groups);

// The kept groups, or none unless `bytes` is exactly an encoding of groups
// of `photo_count` photos (at least 2 members each, every photo in one group
// at most): a kept value that is anything else is grouped again.
std::optional<std::vector<SimilarGroup>> decode_similar_groups(std::span<const uint8_t> bytes, size_t photo_count);

// The kept groups when `stored` was kept for these inputs, else none.
std::optional<std::vector<SimilarGroup>> remembered_similar_groups(const std::optional<StoredGroupingMemo>& stored,
                                                                   const GroupingDigest& inputs, size_t photo_count);

}  // namespace tovrin::pipeline
