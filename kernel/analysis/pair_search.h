// The similar-pair search: every pair of embeddings whose similarity reaches a
// threshold. It is the quadratic step of grouping, so it runs on the task pool,
// and, when every embedding has the same length, estimates all dot products
// (over the projections on a few principal directions when the rows keep most
// of their length there, bounding the rest, and first over their leading ones
// in bytes, or over fewer of them, when that rules out nearly every pair; those
// estimates in wide vectors compared in registers, panel_estimates.h and
// byte_estimates.h, the others as blocked matrix products) and
// computes exactly only the pairs that survive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/cluster.h"

namespace tovrin::cluster {

// One candidate pair seen from its lower position: the higher position and the
// exact similarity (embedding::cosine_similarity).
struct Neighbour {
  uint32_t position = 0;
  float similarity = 0.0f;

  bool operator==(const Neighbour&) const = default;
};

// One candidate pair seen from outside its lists: the lower position and its neighbour.
struct FoundPair {
  uint32_t lower = 0;
  Neighbour neighbour;
};

// Every candidate pair (i < j, both with an embedding, similarity >= threshold)
// that the search's filter kept, as one neighbour list per position, each
// ascending by the higher position.
class CandidatePairs {
 public:
  CandidatePairs() = default;
  // Takes one list per position, each already ascending.
  explicit CandidatePairs(const std::vector<std::vector<Neighbour>>& lists);
  // Takes the pairs of `count` positions in chunks whose concatenation
  // ascends by lower, then higher position; empties each chunk as it goes.
  CandidatePairs(size_t count, std::vector<std::vector<FoundPair>>&& chunks);

  size_t size() const { return list_begin_.empty() ? 0 : list_begin_.size() - 1; }
  size_t pair_count() const { return entries_.size(); }
  // The neighbour list of position i (i < size()).
  std::span<const Neighbour> neighbours(size_t i) const;
  // The similarity of the candidate pair (lower, higher), or nothing when it is no candidate.
  std::optional<float> similarity(size_t lower, size_t higher) const;

  bool operator==(const CandidatePairs&) const = default;

 private:
  std::vector<size_t> list_begin_;  // size() + 1 offsets into entries_
  std::vector<Neighbour> entries_;
};

// Which candidate pairs (lower position, higher position, similarity) a
// search keeps; empty keeps them all. Called from several threads at once.
// Dropping the pairs a caller can never use keeps the lists small when a low
// threshold makes most pairs of a large collection candidates.
using PairFilter = std::function<bool(size_t lower, size_t higher, float similarity)>;

// Chooses the search: the pruned one when every embedding has the same
// non-zero length, the plain one otherwise. Both give the same pairs.
CandidatePairs find_candidate_pairs(std::span<const ClusterPoint> points, float threshold, const PairFilter& keep = {});

// The plain search: every pair computed exactly. Any embedding lengths.
CandidatePairs pairs_all(std::span<const ClusterPoint> points, float threshold, const PairFilter& keep = {});

// Below this many points the pruned search estimates over every coordinate:
// finding the few directions to narrow the estimate to costs more, on one
// thread, than it saves the parallel search of a small collection.
inline constexpr size_t NARROWED_ESTIMATE_POINTS_MIN = 4096;

// A narrowed estimate is taken first over fewer directions when that lets
// through at most this share of the pairs of the sample the directions come
// from: each pair it lets through is estimated again over all the directions,
// one pair at a time, which costs several times more per product than the
// estimates of the matrix products.
inline constexpr double COARSE_PASSING_SHARE_MAX = 0.05;

// A first estimate in bytes that lets through at most this share of the
// sample's pairs is followed by the exact similarity alone; above it, what it
// lets through is estimated again over the full basis first, whose check of
// every row (short_estimates.h) takes a twentieth of the embeddings' size in
// memory. An exact similarity reads both embeddings (10 KB, rarely cached)
// where the check reads a twentieth of that: where the byte estimate lets
// through a few ten-thousandths of the pairs (the network's embeddings at the
// strong threshold), the exact products alone made the grouping of 300,000
// photos take half as much processor time again.
inline constexpr double UNCHECKED_BYTES_SHARE_MAX = 1e-5;

// What a narrowed estimate may be taken first over: its leading directions in
// bytes (byte_estimates.h), or fewer directions in floats.
enum class FirstEstimate { Bytes, Floats };
// Bytes where this machine multiplies them in wide vectors, else floats.
FirstEstimate widest_first_estimate();

// The pruned search. Precondition: every present embedding has the same length > 0.
// `narrowed_from` is the smallest collection whose estimate may be narrowed,
// `coarse_share_max` and `unchecked_share_max` the shares above (tests lower
// the one and raise the others to reach those paths with few points) and
// `first_estimate` the kind of first estimate it may take; the pairs are the same.
CandidatePairs pairs_at_or_above(std::span<const ClusterPoint> points, float threshold, const PairFilter& keep = {},
                                 size_t narrowed_from = NARROWED_ESTIMATE_POINTS_MIN,
                                 double coarse_share_max = COARSE_PASSING_SHARE_MAX,
                                 FirstEstimate first_estimate = widest_first_estimate(),
                                 double unchecked_share_max = UNCHECKED_BYTES_SHARE_MAX);

}  // namespace tovrin::cluster
