// The candidate pairs of a grouping, found without estimating every pair of
// the collection. A pair can link two photos only when it is similar enough
// and either both capture times lie within the time gap or it is strongly
// similar; so the search looks at the pairs within the time gap at the lower
// threshold (a sweep over the capture times, near-linear for a collection's
// spread of times) and at every pair only for the strong threshold, which the
// pruned search rules out far more cheaply.
#pragma once

#include <span>

#include "analysis/cluster.h"
#include "analysis/pair_search.h"

namespace tovrin::cluster {

// The same pairs as find_candidate_pairs(points, config.similarity_threshold,
// keep), bit for bit, provided that `keep` accepts no pair that fails
// pair_passes under `config`. Runs on the task pool; callable from several
// threads at once.
CandidatePairs linkable_candidate_pairs(std::span<const ClusterPoint> points, const PipelineConfig& config,
                                        const PairFilter& keep);

}  // namespace tovrin::cluster
