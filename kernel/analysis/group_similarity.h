// Similarity figures over a list of photos: the average similarity a similar
// group shows, and the order that puts look-alike screenshots side by side.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/records.h"

namespace tovrin::pipeline {

// The mean similarity of every pair of members that have features, summed in
// 32-bit floats in ascending pair order; nothing when fewer than 2 have features.
// `members` are valid indexes into `photos`. Pure; thread-safe.
std::optional<float> average_pairwise_similarity(std::span<const AnalyzedPhoto> photos,
                                                 std::span<const size_t> members);

// The same indexes as a chain: starting with the first photo that has
// features, each next one is the most similar of those not yet placed (the
// earliest on ties or NaN); photos without features follow in input order.
// `indexes` are valid indexes into `photos`. Pure; thread-safe; a long list
// has its similarities computed on the task pool (the calling thread's arena).
std::vector<size_t> order_screenshots_by_similarity(std::span<const AnalyzedPhoto> photos,
                                                    std::span<const size_t> indexes);

}  // namespace tovrin::pipeline
