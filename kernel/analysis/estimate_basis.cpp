#include "analysis/estimate_basis.h"

#include <cblas.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <random>

namespace tovrin::cluster {
namespace {

// Two rounds of multiplying by the sample's second-moment matrix sharpen the
// random start into its leading directions well enough for pruning.
constexpr int POWER_ITERATIONS = 2;
constexpr uint64_t START_SEED = 0x9E3779B97F4A7C15ull;
// Rows projected at once: one double matrix product per chunk.
constexpr size_t PROJECTION_CHUNK = 256;
// Covers the double rounding of |a|^2 - |p|^2 (about dim * 2^-53 of |a|^2).
constexpr double REST_ROUNDING = 0x1p-32;

double dot(const double* a, const double* b, size_t n) {
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

void fill_random(double* v, size_t n, std::mt19937_64& rng) {
  std::normal_distribution<double> normal(0.0, 1.0);
  for (size_t i = 0; i < n; ++i) v[i] = normal(rng);
}

// Gram-Schmidt over the rows, each orthogonalised twice against the earlier
// ones (enough for double precision) with two matrix-vector products a pass; a
// row that falls into the span of the earlier ones (a sample with fewer
// independent directions than rows) is replaced by a random one.
void orthonormalise(std::vector<double>& rows, size_t rank, size_t dim, std::mt19937_64& rng) {
  std::vector<double> components(rank);
  for (size_t i = 0; i < rank; ++i) {
    double* v = &rows[i * dim];
    for (;;) {
      const double before = std::sqrt(dot(v, v, dim));
      for (int pass = 0; pass < 2 && i > 0; ++pass) {
        cblas_dgemv(CblasRowMajor, CblasNoTrans, int(i), int(dim), 1.0, rows.data(), int(dim), v, 1, 0.0,
                    components.data(), 1);
        cblas_dgemv(CblasRowMajor, CblasTrans, int(i), int(dim), -1.0, rows.data(), int(dim), components.data(), 1, 1.0,
                    v, 1);
      }
      const double after = std::sqrt(dot(v, v, dim));
      if (after > 1e-3 * before && after > 0.0) {
        for (size_t k = 0; k < dim; ++k) v[k] /= after;
        break;
      }
      fill_random(v, dim, rng);
    }
  }
}

// || Q Q^T - I ||_F of the rows.
double orthonormality_defect(const std::vector<double>& rows, size_t rank, size_t dim) {
  std::vector<double> gram(rank * rank);
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(rank), int(rank), int(dim), 1.0, rows.data(), int(dim),
              rows.data(), int(dim), 0.0, gram.data(), int(rank));
  double sum = 0.0;
  for (size_t i = 0; i < rank; ++i) {
    for (size_t j = 0; j < rank; ++j) {
      const double e = gram[i * rank + j] - (i == j ? 1.0 : 0.0);
      sum += e * e;
    }
  }
  return std::sqrt(sum);
}

}  // namespace

EstimateBasis EstimateBasis::principal(std::span<const float* const> sample, size_t dim, size_t rank) {
  assert(rank <= dim && !sample.empty());
  const size_t n = sample.size();
  // The sample's rows as directions: unit length, so that each weighs alike.
  std::vector<float> a(n * dim);
  for (size_t r = 0; r < n; ++r) {
    double squares = 0.0;
    for (size_t i = 0; i < dim; ++i) squares += double(sample[r][i]) * double(sample[r][i]);
    const double scale = 1.0 / std::sqrt(squares);
    for (size_t i = 0; i < dim; ++i) a[r * dim + i] = float(sample[r][i] * scale);
  }
  std::mt19937_64 rng(START_SEED);
  std::vector<double> basis(rank * dim);
  fill_random(basis.data(), basis.size(), rng);  // independent enough to start from
  std::vector<float> narrow(rank * dim);
  std::vector<float> scores(n * rank);
  for (int round = 0; round < POWER_ITERATIONS; ++round) {
    std::copy(basis.begin(), basis.end(), narrow.begin());
    // scores = A B^T, then B = scores^T A: B is multiplied by A^T A.
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(n), int(rank), int(dim), 1.0f, a.data(), int(dim),
                narrow.data(), int(dim), 0.0f, scores.data(), int(rank));
    cblas_sgemm(CblasRowMajor, CblasTrans, CblasNoTrans, int(rank), int(dim), int(n), 1.0f, scores.data(), int(rank),
                a.data(), int(dim), 0.0f, narrow.data(), int(dim));
    std::copy(narrow.begin(), narrow.end(), basis.begin());
    orthonormalise(basis, rank, dim, rng);
  }
  EstimateBasis result;
  result.dim_ = dim;
  result.rank_ = rank;
  // The directions are the float values; everything is computed from them.
  for (double& v : basis) v = double(float(v));
  result.directions_ = std::move(basis);
  result.defect_ = orthonormality_defect(result.directions_, rank, dim);
  return result;
}

void EstimateBasis::project(std::span<const float* const> rows, float* projections, float* rests) const {
  const size_t chunk = std::min(PROJECTION_CHUNK, rows.size());
  std::vector<double> wide(chunk * dim_);
  std::vector<double> projected(chunk * rank_);
  std::vector<double> squares(chunk);
  for (size_t first = 0; first < rows.size(); first += PROJECTION_CHUNK) {
    const size_t count = std::min(PROJECTION_CHUNK, rows.size() - first);
    for (size_t k = 0; k < count; ++k) {
      const float* row = rows[first + k];
      double sum = 0.0;
      for (size_t i = 0; i < dim_; ++i) {
        wide[k * dim_ + i] = row[i];
        sum += double(row[i]) * double(row[i]);
      }
      squares[k] = sum;
    }
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, int(count), int(rank_), int(dim_), 1.0, wide.data(), int(dim_),
                directions_.data(), int(dim_), 0.0, projected.data(), int(rank_));
    for (size_t k = 0; k < count; ++k) {
      const double* p = &projected[k * rank_];
      float* out = &projections[(first + k) * rank_];
      for (size_t j = 0; j < rank_; ++j) out[j] = float(p[j]);
      // |r|^2 = |a|^2 - |p|^2 + p^T (Q Q^T - I) p, and |p|^2 <= (1 + defect) |a|^2.
      const double slack = defect_ * (1.0 + defect_) + REST_ROUNDING;
      const double rest_squared = std::max(0.0, squares[k] - dot(p, p, rank_)) + slack * squares[k];
      rests[first + k] = float(std::sqrt(rest_squared) * 1.001);
    }
  }
}

}  // namespace tovrin::cluster
