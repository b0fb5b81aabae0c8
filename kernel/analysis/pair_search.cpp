#include "analysis/pair_search.h"

#include <cblas.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <mutex>

#include "analysis/byte_estimates.h"
#include "analysis/estimate_basis.h"
#include "analysis/features.h"
#include "analysis/panel_estimates.h"
#include "analysis/short_estimates.h"

namespace tovrin::cluster {
namespace {

// Rows of one unit of parallel work, and columns of one matrix product inside it.
constexpr size_t BLOCK_ROWS = 256;
constexpr size_t TILE_COLUMNS = 512;
constexpr size_t TILE_PANELS = TILE_COLUMNS / PANEL_COLUMNS;

// The estimate may be taken over the projections on a few principal
// directions of the collection instead of over every coordinate: a tenth of the
// work per pair. It is worth it only while the rest of a typical row is short,
// for the rest bounds what the estimate cannot see (see search_block).
constexpr size_t ESTIMATE_RANK = 128;
constexpr double RESTFUL_ROW_SHARE_MAX = 0.55;  // median |rest| / |row|
constexpr size_t BASIS_SAMPLE_ROWS = 512;
// The basis's departure from orthonormality enters the estimate's error (see
// estimate_basis.h); the tolerance covers it far below this.
constexpr double BASIS_DEFECT_MAX = 1e-5;
// Rows projected by one task.
constexpr size_t PROJECTION_ROWS = 256;
// A first, coarser estimate over fewer principal directions may rule out most
// pairs at a quarter of the work; the pairs it cannot rule out are estimated
// again over the full basis before any is computed exactly (see
// COARSE_PASSING_SHARE_MAX for when it is taken).
constexpr size_t COARSE_RANK = 32;

// The estimate may differ from the exact similarity by rounding only, which the
// tolerance covers as long as no product overflows and no partial sum drowns in
// underflow. Rows whose norm lies outside this range (or that hold a NaN or an
// infinity) are therefore never pruned: their pairs are all computed exactly.
constexpr double ESTIMABLE_NORM_MIN = 0x1p-40;
constexpr double ESTIMABLE_NORM_MAX = 0x1p40;

using NeighbourLists = std::vector<std::vector<Neighbour>>;

// We parallelise across blocks ourselves; a threaded BLAS would oversubscribe.
void use_single_threaded_blas() {
  static std::once_flag once;
  std::call_once(once, [] { openblas_set_num_threads(1); });
}

bool kept(const PairFilter& keep, size_t lower, size_t higher, float similarity) {
  return !keep || keep(lower, higher, similarity);
}

float similarity_of(const ClusterPoint& a, const ClusterPoint& b) {
  return embedding::cosine_similarity(*a.embedding, *b.embedding);
}

// Each row of an estimate's matrix carries, after its projection (or its
// values), its rest and its margin: sqrt(eps) * |row| * 1.001, rounded up. So
// the dot product of two such rows is the estimate of the pair plus the two
// terms that bound its error (see search_block), and a pair whose exact
// similarity reaches the threshold has it at or above the threshold.
constexpr size_t BOUND_COLUMNS = 2;

// An estimate over the projections on a basis: for each row, its projection,
// its rest (|row outside the basis| * 1.001, estimate_basis.h) and its margin
// (rows x width; all zero for the rows that are not estimable).
struct Narrowed {
  size_t rank = 0;
  std::vector<float> values;
  bool in_panels = false;  // arranged in panels (panel_estimates.h) instead of by row

  bool empty() const { return values.empty(); }
  size_t width() const { return rank + BOUND_COLUMNS; }
  const float* row(size_t r) const {
    assert(!in_panels);
    return &values[r * width()];
  }
  float rest(size_t r) const { return row(r)[rank]; }
};

// The rows of the pruned search: the points that have an embedding, with the
// scaled norms that bound the estimate's error. When the estimate is narrowed,
// each row's first estimate is kept in one array (its projection on the basis,
// a tenth of the embeddings' size, or on a coarser basis, or in bytes), and
// possibly the full basis's check in 16-bit integers; otherwise the
// embeddings are copied into matrix form only a tile at a time, so the search
// never holds a second copy of them.
struct SearchRows {
  std::span<const ClusterPoint> points;
  size_t dim = 0;
  float root_eps = 0.0f;            // sqrt of the tolerance, rounded up
  std::vector<uint32_t> positions;  // point position of each row, ascending
  std::vector<float> norms;         // |row| * 1.001; 0 for rows that are not estimable
  std::vector<uint8_t> estimable;
  std::vector<size_t> not_estimable;  // the rows that are not, ascending
  // The narrowed estimate over the full basis when it is the first estimate;
  // empty otherwise.
  Narrowed fine;
  // The first estimate when it is taken over a coarser basis; empty otherwise.
  Narrowed coarse;
  // The first estimate when it is taken in bytes over the leading directions
  // of the full basis; empty otherwise.
  ByteEstimates bytes;
  // The full basis's estimate of what the coarse or byte estimate lets
  // through; empty when there is none, or when the byte estimate lets through
  // so little that it is computed exactly.
  ShortEstimates check;

  size_t size() const { return positions.size(); }
  // The float estimate that the matrix products compute: null when over every coordinate.
  const Narrowed* tiled() const {
    if (!coarse.empty()) return &coarse;
    return fine.empty() ? nullptr : &fine;
  }
  size_t estimate_width() const { return tiled() ? tiled()->width() : dim + BOUND_COLUMNS; }
  const std::vector<float>& embedding(size_t row) const { return *points[positions[row]].embedding; }

  // Writes the rest and the margin of estimable row r after its `rank` values at `out`.
  void append_bounds(size_t r, float rest, float* out) const {
    out[0] = rest;
    const double margin = double(root_eps) * double(norms[r]);
    float rounded = float(margin);
    if (double(rounded) < margin) rounded = std::nextafter(rounded, std::numeric_limits<float>::infinity());
    out[1] = rounded;
  }
};

// `eps` is the search's tolerance (see search_block).
SearchRows index_rows(std::span<const ClusterPoint> points, size_t dim, float eps) {
  SearchRows rows;
  rows.points = points;
  rows.dim = dim;
  rows.root_eps = float(std::sqrt(double(eps)));
  if (double(rows.root_eps) * double(rows.root_eps) < double(eps)) {
    rows.root_eps = std::nextafter(rows.root_eps, std::numeric_limits<float>::infinity());
  }
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].embedding) rows.positions.push_back(uint32_t(i));
  }
  rows.norms.resize(rows.size());
  rows.estimable.resize(rows.size());
  tbb::parallel_for(tbb::blocked_range<size_t>(0, rows.size()), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t r = range.begin(); r != range.end(); ++r) {
      double sum = 0.0;
      for (float v : rows.embedding(r)) sum += double(v) * double(v);
      const double norm = std::sqrt(sum);
      const bool estimable = norm >= ESTIMABLE_NORM_MIN && norm <= ESTIMABLE_NORM_MAX;
      rows.estimable[r] = estimable;
      rows.norms[r] = estimable ? float(norm * 1.001) : 0.0f;  // a bound is never taken from the others
    }
  });
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows.estimable[r]) rows.not_estimable.push_back(r);
  }
  return rows;
}

// Up to `count` estimable rows spread evenly over the collection.
std::vector<size_t> sample_rows(const SearchRows& rows, size_t count) {
  std::vector<size_t> sample;
  const size_t stride = std::max<size_t>(1, rows.size() / count);
  for (size_t r = 0; r < rows.size() && sample.size() < count; r += stride) {
    if (rows.estimable[r]) sample.push_back(r);
  }
  return sample;
}

std::vector<const float*> row_data(const SearchRows& rows, std::span<const size_t> which) {
  std::vector<const float*> data;
  data.reserve(which.size());
  for (size_t r : which) data.push_back(rows.embedding(r).data());
  return data;
}

// The dot product of two rows of an estimate's matrix, in float. Its rounding
// error is that of any float sum of that many products, which the search's
// tolerance covers (see search_block), whatever the vector width and whether
// products and sums are fused. Sixteen running sums fill one wide vector.
__attribute__((target_clones("avx512f", "avx2", "default"))) float bounded_dot(const float* __restrict a,
                                                                               const float* __restrict b,
                                                                               size_t width) {
  constexpr size_t LANES = 16;
  float s[LANES] = {};
  size_t i = 0;
  for (; i + LANES <= width; i += LANES) {
    for (size_t k = 0; k < LANES; ++k) s[k] += a[i + k] * b[i + k];
  }
  for (size_t half = LANES / 2; half > 0; half /= 2) {
    for (size_t k = 0; k < half; ++k) s[k] += s[k + half];
  }
  float sum = s[0];
  for (; i < width; ++i) sum += a[i] * b[i];
  return sum;
}

// The projections on `basis` of the estimable rows `which`, with their bounds,
// into consecutive rows of `out` (which.size() x width).
void project_with_bounds(const SearchRows& rows, const EstimateBasis& basis, std::span<const size_t> which,
                         float* out) {
  const size_t rank = basis.rank();
  const size_t width = rank + BOUND_COLUMNS;
  std::vector<float> projections(which.size() * rank);
  std::vector<float> rest(which.size());
  basis.project(row_data(rows, which), projections.data(), rest.data());
  for (size_t k = 0; k < which.size(); ++k) {
    std::copy_n(&projections[k * rank], rank, &out[k * width]);
    rows.append_bounds(which[k], rest[k], &out[k * width + rank]);
  }
}

// The projections of the sample's rows on `basis`, in sample order.
Narrowed project_sample(const SearchRows& rows, const EstimateBasis& basis, const std::vector<size_t>& sample) {
  Narrowed projected;
  projected.rank = basis.rank();
  projected.values.resize(sample.size() * projected.width());
  project_with_bounds(rows, basis, sample, projected.values.data());
  return projected;
}

// Whether the basis leaves a typical row of the sample most of its length:
// the median of |rest| / |row|.
bool basis_keeps_most(const SearchRows& rows, const Narrowed& projected, const std::vector<size_t>& sample) {
  std::vector<double> shares(sample.size());
  for (size_t k = 0; k < sample.size(); ++k) shares[k] = double(projected.rest(k)) / double(rows.norms[sample[k]]);
  auto middle = shares.begin() + ptrdiff_t(shares.size() / 2);
  std::nth_element(shares.begin(), middle, shares.end());
  return *middle <= RESTFUL_ROW_SHARE_MAX;
}

// The share of the pairs of the sample's `count` rows whose estimate (j, k)
// reaches `threshold`: those it cannot rule out.
template <typename Estimate>
double passing_share(size_t count, float threshold, Estimate estimate) {
  size_t passing = 0;
  size_t pairs = 0;
  for (size_t j = 0; j < count; ++j) {
    for (size_t k = j + 1; k < count; ++k) {
      if (estimate(j, k) >= threshold) ++passing;
      ++pairs;
    }
  }
  return pairs == 0 ? 1.0 : double(passing) / double(pairs);
}

double passing_share(const Narrowed& projected, size_t count, float threshold) {
  return passing_share(count, threshold, [&](size_t j, size_t k) {
    return bounded_dot(projected.row(j), projected.row(k), projected.width());
  });
}

// Every estimable row's projection on `basis`, with its bounds, a few whole
// panels of rows at a time on the task pool: take(row, values) gets each
// row's rank + BOUND_COLUMNS values.
template <typename Take>
void project_in_chunks(const SearchRows& rows, const EstimateBasis& basis, Take take) {
  const size_t width = basis.rank() + BOUND_COLUMNS;
  tbb::parallel_for(tbb::blocked_range<size_t>(0, panel_count(rows.size()), PROJECTION_ROWS / PANEL_COLUMNS),
                    [&](const tbb::blocked_range<size_t>& panels) {
                      std::vector<size_t> which;
                      const size_t end = std::min(panels.end() * PANEL_COLUMNS, rows.size());
                      for (size_t r = panels.begin() * PANEL_COLUMNS; r < end; ++r) {
                        if (rows.estimable[r]) which.push_back(r);
                      }
                      std::vector<float> projected(which.size() * width);
                      project_with_bounds(rows, basis, which, projected.data());
                      for (size_t k = 0; k < which.size(); ++k) take(which[k], &projected[k * width]);
                    });
}

// Every estimable row's projection on `basis`, with its bounds, into `into`, on the task pool.
void project_rows(const SearchRows& rows, const EstimateBasis& basis, Narrowed& into) {
  into.rank = basis.rank();
  const size_t width = into.width();
  into.values.assign(rows.size() * width, 0.0f);
  project_in_chunks(rows, basis,
                    [&](size_t r, const float* values) { std::copy_n(values, width, &into.values[r * width]); });
}

// The directions of a basis by the length of the sample's projections on
// them (`projected`, by row): the longest first.
std::vector<size_t> directions_by_length(const Narrowed& projected, size_t count) {
  std::vector<double> energy(projected.rank, 0.0);
  for (size_t j = 0; j < count; ++j) {
    for (size_t k = 0; k < projected.rank; ++k) energy[k] += double(projected.row(j)[k]) * double(projected.row(j)[k]);
  }
  std::vector<size_t> directions(projected.rank);
  for (size_t k = 0; k < directions.size(); ++k) directions[k] = k;
  std::stable_sort(directions.begin(), directions.end(), [&](size_t a, size_t b) { return energy[a] > energy[b]; });
  return directions;
}

// Room for the byte estimate of `count` rows, with the longest of
// `by_length` as its leading direction and the next BYTE_RANK in bytes.
ByteEstimates byte_rows(size_t count, const std::vector<size_t>& by_length) {
  return ByteEstimates(count, by_length[0],
                       std::vector<size_t>(by_length.begin() + 1, by_length.begin() + 1 + BYTE_RANK));
}

// The byte estimate of the `count` rows of `projected` (by row), on the task pool.
ByteEstimates bytes_of(const Narrowed& projected, size_t count, const std::vector<size_t>& by_length) {
  ByteEstimates bytes = byte_rows(count, by_length);
  tbb::parallel_for(tbb::blocked_range<size_t>(0, panel_count(count)), [&](const tbb::blocked_range<size_t>& panels) {
    for (size_t r = panels.begin() * PANEL_COLUMNS; r < std::min(panels.end() * PANEL_COLUMNS, count); ++r) {
      const float* row = projected.row(r);
      bytes.set_row(r, std::span<const float>(row, projected.rank), row[projected.rank], row[projected.rank + 1]);
    }
  });
  return bytes;
}

// Sets the row of each of `estimates` (byte or 16-bit estimates with room for
// every row) of every estimable row from its projection on `basis`, projected
// a chunk at a time, so that the full basis's projections in floats are never
// held.
template <typename... Estimates>
void set_rows_from(const SearchRows& rows, const EstimateBasis& basis, Estimates&... estimates) {
  const size_t rank = basis.rank();
  project_in_chunks(rows, basis, [&](size_t r, const float* values) {
    (estimates.set_row(r, std::span<const float>(values, rank), values[rank], values[rank + 1]), ...);
  });
}

// Room for the full basis's check of every row, keeping the longest of
// `by_length` as a float.
ShortEstimates check_rows(const SearchRows& rows, const EstimateBasis& basis, const std::vector<size_t>& by_length) {
  static_assert(ESTIMATE_RANK <= SHORT_RANK + 1);
  return ShortEstimates(rows.size(), basis.rank(), by_length[0]);
}

// Takes the first estimate in bytes, over the leading directions of `basis`,
// when it rules out nearly every pair of the sample (`sample_fine`, its
// projections on `basis`) at `threshold`: at most `share_max` of them. When
// it lets through at most `unchecked_share_max`, what it lets through is
// computed exactly without the full basis's check in between, which is then
// never made.
bool take_byte_estimate(SearchRows& rows, const EstimateBasis& basis, const Narrowed& sample_fine, size_t sample_size,
                        float threshold, double share_max, double unchecked_share_max) {
  static_assert(ESTIMATE_RANK > BYTE_RANK);
  const std::vector<size_t> directions = directions_by_length(sample_fine, sample_size);
  const ByteEstimates sample_bytes = bytes_of(sample_fine, sample_size, directions);
  const double share =
      passing_share(sample_size, threshold, [&](size_t j, size_t k) { return sample_bytes.estimate(j, k); });
  if (share > share_max) return false;
  rows.bytes = byte_rows(rows.size(), directions);
  if (share <= unchecked_share_max) {
    set_rows_from(rows, basis, rows.bytes);
  } else {
    rows.check = check_rows(rows, basis, directions);
    set_rows_from(rows, basis, rows.bytes, rows.check);
  }
  return true;
}

// Narrows the estimate to the principal directions of the rows when the rows
// keep most of their length there; leaves it over all coordinates otherwise.
// A narrowed estimate is taken first in bytes (with `first` Bytes), else over
// fewer directions, when that rules out nearly every pair of the sample at
// `threshold`.
void choose_estimate_basis(SearchRows& rows, float threshold, double coarse_share_max, FirstEstimate first,
                           double unchecked_share_max) {
  if (rows.dim < 2 * ESTIMATE_RANK) return;
  const std::vector<size_t> sample = sample_rows(rows, BASIS_SAMPLE_ROWS);
  if (sample.size() < ESTIMATE_RANK) return;
  const std::vector<const float*> sample_data = row_data(rows, sample);
  const EstimateBasis basis = EstimateBasis::principal(sample_data, rows.dim, ESTIMATE_RANK);
  if (!(basis.defect() <= BASIS_DEFECT_MAX)) return;
  const Narrowed sample_fine = project_sample(rows, basis, sample);
  if (!basis_keeps_most(rows, sample_fine, sample)) return;
  if (first == FirstEstimate::Bytes &&
      take_byte_estimate(rows, basis, sample_fine, sample.size(), threshold, coarse_share_max, unchecked_share_max)) {
    return;
  }
  const EstimateBasis coarse = EstimateBasis::principal(sample_data, rows.dim, COARSE_RANK);
  if (coarse.defect() <= BASIS_DEFECT_MAX &&
      passing_share(project_sample(rows, coarse, sample), sample.size(), threshold) <= coarse_share_max) {
    project_rows(rows, coarse, rows.coarse);
    rows.check = check_rows(rows, basis, directions_by_length(sample_fine, sample.size()));
    set_rows_from(rows, basis, rows.check);
  } else {
    project_rows(rows, basis, rows.fine);
  }
  Narrowed& tiled = rows.coarse.empty() ? rows.fine : rows.coarse;
  arrange_in_panels(tiled.values, rows.size(), tiled.width());
  tiled.in_panels = true;
}

// The estimate's matrix over every coordinate of rows [first, first + count)
// (row-major, count x estimate_width): the embeddings copied into `scratch`
// with a rest of zero, where rows that are not estimable become zero, so they
// cannot spoil the product.
const float* estimate_matrix(const SearchRows& rows, size_t first, size_t count, std::vector<float>& scratch) {
  const size_t width = rows.estimate_width();
  scratch.resize(count * width);
  for (size_t k = 0; k < count; ++k) {
    float* out = &scratch[k * width];
    if (rows.estimable[first + k]) {
      std::copy_n(rows.embedding(first + k).data(), rows.dim, out);
      rows.append_bounds(first + k, 0.0f, out + rows.dim);
    } else {
      std::fill_n(out, width, 0.0f);
    }
  }
  return scratch.data();
}

// The first of estimates[begin, end) that reaches `threshold`, or `end`.
// Nearly every estimate of a tile falls below it, so they are compared a chunk
// at a time with no branch among them, which the compiler makes into vector
// compares (as wide as the machine has). NaN never reaches the threshold.
__attribute__((target_clones("avx512f", "avx2", "default"))) size_t next_reaching(const float* estimates, size_t begin,
                                                                                  size_t end, float threshold) {
  constexpr size_t CHUNK = 32;
  size_t c = begin;
  for (;;) {
    for (; c + CHUNK <= end; c += CHUNK) {
      int any = 0;
      for (size_t k = 0; k < CHUNK; ++k) any |= int(estimates[c + k] >= threshold);
      if (any) break;
    }
    const size_t stop = std::min(end, c + CHUNK);
    for (; c < stop; ++c) {
      if (estimates[c] >= threshold) return c;
    }
    if (c == end) return end;
  }
}

// The candidate pairs of one block's rows: computes exactly the pairs that
// the estimates let through, and every pair that no estimate can judge.
class BlockPairs {
 public:
  BlockPairs(const SearchRows& rows, float threshold, const PairFilter& keep, std::vector<FoundPair>& found)
      : rows_(rows), threshold_(threshold), keep_(keep), found_(found) {}

  // Puts what the block found in ascending order, by lower position, then
  // higher, in no more memory than it takes: the blocks' chunks are held
  // together at the search's peak.
  void finish() {
    std::sort(found_.begin(), found_.end(), [](const FoundPair& a, const FoundPair& b) {
      return a.lower != b.lower ? a.lower < b.lower : a.neighbour.position < b.neighbour.position;
    });
    found_.shrink_to_fit();
  }

  // The pair (r, c), r < c, let through by the estimate of estimable row r.
  void estimated(size_t r, size_t c) {
    if (!rows_.estimable[c]) return;  // judged by unestimated()
    if (!rows_.check.empty() && !(rows_.check.estimate(r, c) >= threshold_)) return;
    consider(r, c);
  }

  // Row r against the columns [start, end) that its estimates cannot judge:
  // every one when r is not estimable, else those that are not.
  void unestimated(size_t r, size_t start, size_t end) {
    if (!rows_.estimable[r]) {
      for (size_t c = start; c < end; ++c) consider(r, c);
      return;
    }
    const auto& exceptions = rows_.not_estimable;
    auto it = std::lower_bound(exceptions.begin(), exceptions.end(), start);
    if (it == exceptions.end() || *it >= end) return;
    for (; it != exceptions.end() && *it < end; ++it) consider(r, *it);
  }

 private:
  void consider(size_t r, size_t c) {
    const float s = embedding::cosine_similarity(rows_.embedding(r), rows_.embedding(c));
    if (s >= threshold_ && kept(keep_, rows_.positions[r], rows_.positions[c], s)) {
      found_.push_back({rows_.positions[r], {rows_.positions[c], s}});
    }
  }

  const SearchRows& rows_;
  float threshold_;
  const PairFilter& keep_;
  std::vector<FoundPair>& found_;
};

// One block of rows against every later row, tile by tile, when the estimate
// is over every coordinate: estimate the dot products as one matrix product,
// then compute exactly only what the estimate cannot rule out.
//
// Why no candidate is lost: for estimable rows a and b with scaled norms Na,
// Nb and rests Ra, Rb, let p_a, p_b be their projections on the basis (or the
// rows themselves when the estimate is over every coordinate, where Ra = Rb =
// 0) and e the computed product of their rows of the estimate's matrix, an
// estimate of p_a.p_b + Ra * Rb + eps * Na * Nb (the margins' product is at
// least eps * Na * Nb). A float sum of k products errs by at most about
// k * 2^-24 of the sum of their magnitudes (here at most about 2 |a| |b|) and
// the projections are rounded to float from double, so that error, the basis's
// defect term (at most 1e-5 |a| |b|, estimate_basis.h) and the error of the
// exact similarity s (1280 values in eight running sums) together stay far
// below eps * Na * Nb. And a.b <= p_a.p_b + Ra * Rb + defect |a| |b|
// (estimate_basis.h). Hence s >= threshold implies e >= threshold. With a
// coarse basis, the tiles estimate over it and what they let through is
// estimated again over the full basis: the argument holds for any basis, each
// with its own rests, so a pair at the threshold reaches it in both, and only
// pairs that reach it in both are computed. A first estimate in bytes, and
// the full basis's check in 16-bit integers, are, in exact arithmetic, never
// below the full basis's p_a.p_b + Ra * Rb + Ma * Mb (byte_estimates.h,
// short_estimates.h), and their float additions err by a few 2^-24 of
// |a| |b| more, still far below the margins.
void search_block(const SearchRows& rows, float threshold, size_t first_row, BlockPairs& pairs) {
  const size_t last_row = std::min(first_row + BLOCK_ROWS, rows.size());
  const size_t block_rows = last_row - first_row;
  const int width = int(rows.estimate_width());
  std::vector<float> block_scratch;
  std::vector<float> tile_scratch;
  std::vector<float> tile(block_rows * TILE_COLUMNS);
  const float* block_matrix = estimate_matrix(rows, first_row, block_rows, block_scratch);
  for (size_t first_col = first_row; first_col < rows.size(); first_col += TILE_COLUMNS) {
    const size_t end_col = std::min(first_col + TILE_COLUMNS, rows.size());
    const size_t cols = end_col - first_col;
    const float* tile_matrix = estimate_matrix(rows, first_col, cols, tile_scratch);
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(block_rows), int(cols), width, 1.0f, block_matrix, width,
                tile_matrix, width, 0.0f, tile.data(), int(cols));
    for (size_t r = first_row; r < last_row; ++r) {
      const size_t start = std::max(first_col, r + 1);
      if (rows.estimable[r]) {
        const float* estimates = &tile[(r - first_row) * cols];
        for (size_t k = next_reaching(estimates, start - first_col, cols, threshold); k < cols;
             k = next_reaching(estimates, k + 1, cols, threshold)) {
          pairs.estimated(r, first_col + k);
        }
      }
      pairs.unestimated(r, start, end_col);
    }
  }
}

// A narrowed float estimate in panels, as search_block_in_panels reads it.
struct FloatPanels {
  using Group = std::vector<float>;
  const Narrowed& tiled;

  // The values of the rows [first, first + GROUP_ROWS), value by value
  // (reaching_masks); rows past `last` are zero.
  void gather(size_t first, size_t last, Group& group) const {
    const size_t width = tiled.width();
    group.assign(width * GROUP_ROWS, 0.0f);
    for (size_t g = 0; g < GROUP_ROWS && first + g < last; ++g) {
      for (size_t k = 0; k < width; ++k) group[k * GROUP_ROWS + g] = panel_value(tiled.values, width, first + g, k);
    }
  }
  bool masks(const Group& group, size_t first, size_t end, float threshold, uint16_t* out) const {
    return reaching_masks(group.data(), tiled.values.data(), tiled.width(), first, end, threshold, out);
  }
};

// The byte estimate, likewise.
struct BytePanels {
  using Group = ByteGroup;
  const ByteEstimates& bytes;

  void gather(size_t first, size_t last, Group& group) const { bytes.gather_group(first, last, group); }
  bool masks(const Group& group, size_t first, size_t end, float threshold, uint16_t* out) const {
    return reaching_byte_masks(group, bytes, first, end, threshold, out);
  }
};

// The same for an estimate kept in panels: each group of rows of the block is
// estimated against the panels of a tile in registers, and only the pairs
// that reach the threshold come out.
template <typename Panels>
void search_block_in_panels(const SearchRows& rows, const Panels& estimate, float threshold, size_t first_row,
                            BlockPairs& pairs) {
  const size_t last_row = std::min(first_row + BLOCK_ROWS, rows.size());
  const size_t panels = panel_count(rows.size());
  std::vector<typename Panels::Group> groups((last_row - first_row + GROUP_ROWS - 1) / GROUP_ROWS);
  for (size_t k = 0; k < groups.size(); ++k) estimate.gather(first_row + k * GROUP_ROWS, last_row, groups[k]);
  std::vector<uint16_t> masks(TILE_PANELS * GROUP_ROWS);
  for (size_t first_panel = first_row / PANEL_COLUMNS; first_panel < panels; first_panel += TILE_PANELS) {
    const size_t end_panel = std::min(first_panel + TILE_PANELS, panels);
    const size_t end_col = std::min(end_panel * PANEL_COLUMNS, rows.size());
    for (size_t k = 0; k < groups.size(); ++k) {
      const size_t group_first = first_row + k * GROUP_ROWS;
      const size_t start_panel = std::max(first_panel, (group_first + 1) / PANEL_COLUMNS);
      const bool any =
          start_panel < end_panel && estimate.masks(groups[k], start_panel, end_panel, threshold, masks.data());
      for (size_t r = group_first; r < std::min(group_first + GROUP_ROWS, last_row); ++r) {
        const size_t start = std::max(first_panel * PANEL_COLUMNS, r + 1);
        for (size_t p = start_panel; any && rows.estimable[r] && p < end_panel; ++p) {
          for (unsigned mask = masks[(p - start_panel) * GROUP_ROWS + (r - group_first)]; mask != 0; mask &= mask - 1) {
            const size_t c = p * PANEL_COLUMNS + size_t(std::countr_zero(mask));
            if (c >= start && c < rows.size()) pairs.estimated(r, c);
          }
        }
        pairs.unestimated(r, start, end_col);
      }
    }
  }
}

// One block of rows against every later row, with the first estimate chosen:
// its pairs into `found`, ascending.
void search_block_with_estimate(const SearchRows& rows, float threshold, const PairFilter& keep, size_t first_row,
                                std::vector<FoundPair>& found) {
  BlockPairs pairs(rows, threshold, keep, found);
  if (!rows.bytes.empty()) {
    search_block_in_panels(rows, BytePanels{rows.bytes}, threshold, first_row, pairs);
  } else if (rows.tiled()) {
    search_block_in_panels(rows, FloatPanels{*rows.tiled()}, threshold, first_row, pairs);
  } else {
    search_block(rows, threshold, first_row, pairs);
  }
  pairs.finish();
}

// The pruned search's pairs, for points of which at least one has an
// embedding (see pairs_at_or_above for the rest), in one ascending chunk per
// block of rows: a few bytes per pair, where a list per point would take
// more for its own bookkeeping than the pairs of a large collection. The rows
// and their estimates live only as long as the search, so the pairs'
// gathering does not add to its peak.
std::vector<std::vector<FoundPair>> search_every_block(std::span<const ClusterPoint> points, float threshold,
                                                       const PairFilter& keep, size_t narrowed_from,
                                                       double coarse_share_max, FirstEstimate first_estimate,
                                                       double unchecked_share_max) {
  auto first = std::find_if(points.begin(), points.end(), [](const ClusterPoint& p) { return p.embedding; });
  const size_t dim = first->embedding->size();
  // The tolerance, as a fraction of the norms' product: 0.001 for 1280 values.
  const float eps = float(dim) * (0.001f / 1280.0f);
  SearchRows rows = index_rows(points, dim, eps);
  if (points.size() >= narrowed_from) {
    choose_estimate_basis(rows, threshold, coarse_share_max, first_estimate, unchecked_share_max);
  }
  std::vector<std::vector<FoundPair>> found((rows.size() + BLOCK_ROWS - 1) / BLOCK_ROWS);
  tbb::parallel_for(tbb::blocked_range<size_t>(0, found.size(), 1), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t b = range.begin(); b != range.end(); ++b) {
      search_block_with_estimate(rows, threshold, keep, b * BLOCK_ROWS, found[b]);
    }
  });
  return found;
}

}  // namespace

FirstEstimate widest_first_estimate() {
  return byte_vectors_supported() ? FirstEstimate::Bytes : FirstEstimate::Floats;
}

CandidatePairs::CandidatePairs(const std::vector<std::vector<Neighbour>>& lists) {
  list_begin_.reserve(lists.size() + 1);
  size_t total = 0;
  for (const auto& list : lists) {
    list_begin_.push_back(total);
    total += list.size();
  }
  list_begin_.push_back(total);
  entries_.reserve(total);
  for (const auto& list : lists) entries_.insert(entries_.end(), list.begin(), list.end());
}

CandidatePairs::CandidatePairs(size_t count, std::vector<std::vector<FoundPair>>&& chunks) {
  size_t total = 0;
  for (const auto& chunk : chunks) total += chunk.size();
  list_begin_.assign(count + 1, 0);
  entries_.reserve(total);
  for (auto& chunk : chunks) {
    for (const FoundPair& pair : chunk) {
      assert(pair.lower < count);
      ++list_begin_[pair.lower + 1];
      entries_.push_back(pair.neighbour);
    }
    std::vector<FoundPair>().swap(chunk);
  }
  for (size_t i = 0; i < count; ++i) list_begin_[i + 1] += list_begin_[i];
}

std::span<const Neighbour> CandidatePairs::neighbours(size_t i) const {
  return std::span<const Neighbour>(entries_).subspan(list_begin_[i], list_begin_[i + 1] - list_begin_[i]);
}

std::optional<float> CandidatePairs::similarity(size_t lower, size_t higher) const {
  if (lower >= size()) return std::nullopt;
  std::span<const Neighbour> list = neighbours(lower);
  auto it = std::lower_bound(list.begin(), list.end(), higher,
                             [](const Neighbour& n, size_t position) { return n.position < position; });
  if (it == list.end() || it->position != higher) return std::nullopt;
  return it->similarity;
}

CandidatePairs pairs_all(std::span<const ClusterPoint> points, float threshold, const PairFilter& keep) {
  assert(points.size() <= std::numeric_limits<uint32_t>::max());
  NeighbourLists lists(points.size());
  tbb::parallel_for(tbb::blocked_range<size_t>(0, points.size(), 1), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t i = range.begin(); i != range.end(); ++i) {
      if (!points[i].embedding) continue;
      for (size_t j = i + 1; j < points.size(); ++j) {
        if (!points[j].embedding) continue;
        const float s = similarity_of(points[i], points[j]);
        if (s >= threshold && kept(keep, i, j, s)) lists[i].push_back({uint32_t(j), s});
      }
    }
  });
  return CandidatePairs(lists);
}

CandidatePairs pairs_at_or_above(std::span<const ClusterPoint> points, float threshold, const PairFilter& keep,
                                 size_t narrowed_from, double coarse_share_max, FirstEstimate first_estimate,
                                 double unchecked_share_max) {
  assert(points.size() <= std::numeric_limits<uint32_t>::max());
  if (std::none_of(points.begin(), points.end(), [](const ClusterPoint& p) { return p.embedding; })) {
    return CandidatePairs(NeighbourLists(points.size()));
  }
  use_single_threaded_blas();
  return CandidatePairs(points.size(), search_every_block(points, threshold, keep, narrowed_from, coarse_share_max,
                                                          first_estimate, unchecked_share_max));
}

CandidatePairs find_candidate_pairs(std::span<const ClusterPoint> points, float threshold, const PairFilter& keep) {
  auto first = std::find_if(points.begin(), points.end(), [](const ClusterPoint& p) { return p.embedding; });
  if (first == points.end()) return CandidatePairs(NeighbourLists(points.size()));
  const size_t dim = first->embedding->size();
  const bool same_length = std::all_of(points.begin(), points.end(), [dim](const ClusterPoint& p) {
    return !p.embedding || p.embedding->size() == dim;
  });
  if (dim == 0 || !same_length) return pairs_all(points, threshold, keep);
  return pairs_at_or_above(points, threshold, keep);
}

}  // namespace tovrin::cluster
