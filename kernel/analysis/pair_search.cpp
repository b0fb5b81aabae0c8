#include "analysis/pair_search.h"

#include <cblas.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <mutex>

#include "analysis/estimate_basis.h"
#include "analysis/features.h"

namespace tovrin::cluster {
namespace {

// Rows of one unit of parallel work, and columns of one matrix product inside it.
constexpr size_t BLOCK_ROWS = 256;
constexpr size_t TILE_COLUMNS = 512;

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

// The rows of the pruned search: the points that have an embedding, with the
// scaled norms that bound the estimate's error. When the estimate is narrowed,
// each row's projection on the basis is kept in one array (a tenth of the
// embeddings' size); otherwise the embeddings are copied into matrix form only
// a tile at a time, so the search never holds a second copy of them.
struct SearchRows {
  std::span<const ClusterPoint> points;
  size_t dim = 0;
  std::vector<uint32_t> positions;  // point position of each row, ascending
  std::vector<float> norms;         // |row| * 1.001; 0 for rows that are not estimable
  std::vector<uint8_t> estimable;
  std::vector<size_t> not_estimable;  // the rows that are not, ascending
  // The narrowed estimate: the basis's rank, and each row's projection on it
  // (size() x rank, zero for the rows that are not estimable); empty while
  // the estimate is over every coordinate.
  size_t rank = 0;
  std::vector<float> projections;
  // |row outside the basis| * 1.001 per row; empty while the estimate sees all.
  std::vector<float> rest;

  size_t size() const { return positions.size(); }
  size_t estimate_dim() const { return projections.empty() ? dim : rank; }
  float rest_of(size_t row) const { return rest.empty() ? 0.0f : rest[row]; }
  const std::vector<float>& embedding(size_t row) const { return *points[positions[row]].embedding; }
};

SearchRows index_rows(std::span<const ClusterPoint> points, size_t dim) {
  SearchRows rows;
  rows.points = points;
  rows.dim = dim;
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

// Whether the basis leaves a typical row of the sample most of its length:
// the median of |rest| / |row|.
bool basis_keeps_most(const SearchRows& rows, const EstimateBasis& basis, const std::vector<size_t>& sample) {
  std::vector<float> projections(sample.size() * basis.rank());
  std::vector<float> rest(sample.size());
  basis.project(row_data(rows, sample), projections.data(), rest.data());
  std::vector<double> shares(sample.size());
  for (size_t k = 0; k < sample.size(); ++k) shares[k] = double(rest[k]) / double(rows.norms[sample[k]]);
  auto middle = shares.begin() + ptrdiff_t(shares.size() / 2);
  std::nth_element(shares.begin(), middle, shares.end());
  return *middle <= RESTFUL_ROW_SHARE_MAX;
}

// Every estimable row's projection and rest, on the task pool.
void project_rows(SearchRows& rows, const EstimateBasis& basis) {
  rows.rank = basis.rank();
  rows.projections.assign(rows.size() * rows.rank, 0.0f);
  rows.rest.assign(rows.size(), 0.0f);
  tbb::parallel_for(tbb::blocked_range<size_t>(0, rows.size(), PROJECTION_ROWS),
                    [&](const tbb::blocked_range<size_t>& range) {
                      std::vector<size_t> which;
                      for (size_t r = range.begin(); r != range.end(); ++r) {
                        if (rows.estimable[r]) which.push_back(r);
                      }
                      std::vector<float> projections(which.size() * rows.rank);
                      std::vector<float> rest(which.size());
                      basis.project(row_data(rows, which), projections.data(), rest.data());
                      for (size_t k = 0; k < which.size(); ++k) {
                        std::copy_n(&projections[k * rows.rank], rows.rank, &rows.projections[which[k] * rows.rank]);
                        rows.rest[which[k]] = rest[k];
                      }
                    });
}

// Narrows the estimate to the principal directions of the rows when the rows
// keep most of their length there; leaves it over all coordinates otherwise.
void choose_estimate_basis(SearchRows& rows) {
  if (rows.dim < 2 * ESTIMATE_RANK) return;
  const std::vector<size_t> sample = sample_rows(rows, BASIS_SAMPLE_ROWS);
  if (sample.size() < ESTIMATE_RANK) return;
  const EstimateBasis basis = EstimateBasis::principal(row_data(rows, sample), rows.dim, ESTIMATE_RANK);
  if (!(basis.defect() <= BASIS_DEFECT_MAX) || !basis_keeps_most(rows, basis, sample)) return;
  project_rows(rows, basis);
}

// The estimate's matrix of rows [first, first + count) (row-major, count x
// estimate_dim): the kept projections, or the embeddings copied into
// `scratch`, where rows that are not estimable become zero, so they cannot
// spoil the product.
const float* estimate_matrix(const SearchRows& rows, size_t first, size_t count, std::vector<float>& scratch) {
  if (!rows.projections.empty()) return &rows.projections[first * rows.rank];
  scratch.resize(count * rows.dim);
  for (size_t k = 0; k < count; ++k) {
    float* out = &scratch[k * rows.dim];
    if (rows.estimable[first + k]) {
      std::copy_n(rows.embedding(first + k).data(), rows.dim, out);
    } else {
      std::fill_n(out, rows.dim, 0.0f);
    }
  }
  return scratch.data();
}

// The lowest estimate that row r may have with any estimable column whose
// scaled norm is at most `max_norm` and rest at most `max_rest`, rounded down
// to a float: estimates below it are ruled out without looking at the column.
float row_floor(float threshold, double row_margin, float max_norm, double row_rest, float max_rest) {
  const double floor = double(threshold) - row_margin * double(max_norm) - row_rest * double(max_rest);
  float f = float(floor);
  if (double(f) > floor) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

// One block of rows against every later row, tile by tile: estimate the dot
// products as one matrix product, then compute exactly only what the
// estimate cannot rule out.
//
// Why no candidate is lost: for estimable rows a and b with scaled norms Na,
// Nb and rests Ra, Rb, let p_a, p_b be their projections on the basis (or the
// rows themselves when the estimate is over every coordinate, where Ra = Rb =
// 0) and e the computed estimate of p_a.p_b. A float sum of k products errs by
// at most about k * 2^-24 of the sum of their magnitudes and the projections
// are rounded to float from double, so |e - p_a.p_b|, the basis's defect term
// (at most 1e-5 |a| |b|, estimate_basis.h) and the error of the exact
// similarity s (1280 values in eight running sums) together stay far below
// eps * Na * Nb. And a.b <= p_a.p_b + Ra * Rb + defect |a| |b| (estimate_basis.h).
// Hence s >= threshold implies e >= threshold - eps*Na*Nb - Ra*Rb, which is
// the bound below; the row floor is that bound at the tile's largest Nb and
// Rb, so it is never higher.
void search_block(const SearchRows& rows, float threshold, float eps, const PairFilter& keep, size_t first_row,
                  NeighbourLists& lists) {
  const size_t last_row = std::min(first_row + BLOCK_ROWS, rows.size());
  const size_t block_rows = last_row - first_row;
  const int dim = int(rows.estimate_dim());
  std::vector<float> block_scratch;
  std::vector<float> tile_scratch;
  std::vector<float> tile(block_rows * TILE_COLUMNS);
  const float* block_matrix = estimate_matrix(rows, first_row, block_rows, block_scratch);
  for (size_t first_col = first_row; first_col < rows.size(); first_col += TILE_COLUMNS) {
    const size_t end_col = std::min(first_col + TILE_COLUMNS, rows.size());
    const size_t cols = end_col - first_col;
    const float* tile_matrix = estimate_matrix(rows, first_col, cols, tile_scratch);
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(block_rows), int(cols), dim, 1.0f, block_matrix, dim,
                tile_matrix, dim, 0.0f, tile.data(), int(cols));
    const float max_norm = *std::max_element(&rows.norms[first_col], &rows.norms[first_col] + cols);
    const float max_rest =
        rows.rest.empty() ? 0.0f : *std::max_element(&rows.rest[first_col], &rows.rest[first_col] + cols);
    auto exceptions_begin = std::lower_bound(rows.not_estimable.begin(), rows.not_estimable.end(), first_col);
    auto exceptions_end = std::lower_bound(exceptions_begin, rows.not_estimable.end(), end_col);
    for (size_t r = first_row; r < last_row; ++r) {
      std::vector<Neighbour>& list = lists[rows.positions[r]];
      const auto consider = [&](size_t c) {
        const float s = embedding::cosine_similarity(rows.embedding(r), rows.embedding(c));
        if (s >= threshold && kept(keep, rows.positions[r], rows.positions[c], s)) {
          list.push_back({rows.positions[c], s});
        }
      };
      const size_t start = std::max(first_col, r + 1);
      if (!rows.estimable[r]) {
        for (size_t c = start; c < end_col; ++c) consider(c);
        continue;
      }
      const size_t found_before = list.size();
      const double row_margin = double(eps) * double(rows.norms[r]);
      const double row_rest = double(rows.rest_of(r));
      const float floor = row_floor(threshold, row_margin, max_norm, row_rest, max_rest);
      const float* estimates = &tile[(r - first_row) * cols];
      for (size_t c = start; c < end_col; ++c) {
        const float a = estimates[c - first_col];
        if (!(a >= floor)) continue;          // the common case; also drops NaN
        if (!rows.estimable[c]) continue;    // handled below
        const double bound =
            double(threshold) - row_margin * double(rows.norms[c]) - row_rest * double(rows.rest_of(c));
        if (double(a) >= bound) consider(c);
      }
      // Columns that are not estimable: their estimate means nothing.
      if (exceptions_begin == exceptions_end) continue;
      for (auto it = exceptions_begin; it != exceptions_end; ++it) {
        if (*it >= start) consider(*it);
      }
      std::sort(list.begin() + ptrdiff_t(found_before), list.end(),
                [](const Neighbour& a, const Neighbour& b) { return a.position < b.position; });
    }
  }
}

}  // namespace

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
                                 size_t narrowed_from) {
  assert(points.size() <= std::numeric_limits<uint32_t>::max());
  NeighbourLists lists(points.size());
  auto first = std::find_if(points.begin(), points.end(), [](const ClusterPoint& p) { return p.embedding; });
  if (first == points.end()) return CandidatePairs(lists);
  use_single_threaded_blas();
  SearchRows rows = index_rows(points, first->embedding->size());
  if (points.size() >= narrowed_from) choose_estimate_basis(rows);
  // The tolerance, as a fraction of the norms' product: 0.001 for 1280 values.
  const float eps = float(rows.dim) * (0.001f / 1280.0f);
  const size_t blocks = (rows.size() + BLOCK_ROWS - 1) / BLOCK_ROWS;
  tbb::parallel_for(tbb::blocked_range<size_t>(0, blocks, 1), [&](const tbb::blocked_range<size_t>& range) {
    for (size_t b = range.begin(); b != range.end(); ++b) search_block(rows, threshold, eps, keep, b * BLOCK_ROWS, lists);
  });
  return CandidatePairs(lists);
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
