// A few directions that carry most of a collection's embeddings, over which
// the pair search estimates dot products at a fraction of the cost of full
// ones. Any basis keeps the search exact (what it misses is bounded per row);
// a good one only makes it prune more. The network's pooled features keep most
// of their length in a hundred or so principal directions, but spread over
// many coordinates, so the basis is rotated, not a subset of coordinates.
//
// For a row a, with Q the basis (rank x dim, the float values below), its
// projection p = Q a and its remainder r = a - Q^T p, exactly:
//     a.b = p_a.p_b + r_a.r_b - p_a^T (Q Q^T - I) p_b
// hence a.b <= p_a.p_b + |r_a| |r_b| + defect() |p_a| |p_b|.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tovrin::cluster {

class EstimateBasis {
 public:
  // The leading principal directions (uncentred) of the `sample` rows, each of
  // length `dim`, finite and non-zero, by a randomised subspace iteration with
  // a fixed seed (the same sample gives the same basis). `rank` <= dim.
  static EstimateBasis principal(std::span<const float* const> sample, size_t dim, size_t rank);

  size_t rank() const { return rank_; }
  size_t dim() const { return dim_; }
  // || Q Q^T - I || (Frobenius), computed in double from the float directions.
  double defect() const { return defect_; }

  // For each of `rows` (each `dim` finite floats): its projection, computed in
  // double and rounded to float, into projections[k * rank .. + rank), and in
  // rests[k] a bound no smaller than |r| (see above) scaled by 1.001 (as the
  // search scales norms), so that rounding never makes it smaller than it is.
  // Thread-safe.
  void project(std::span<const float* const> rows, float* projections, float* rests) const;

 private:
  size_t dim_ = 0;
  size_t rank_ = 0;
  std::vector<double> directions_;  // rank x dim, row-major: the float values, widened
  double defect_ = 0.0;
};

}  // namespace tovrin::cluster
