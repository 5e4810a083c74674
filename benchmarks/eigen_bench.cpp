// Timings of the Hessenberg reduction, the QR method, Jacobi and Danilevsky
// beside Eigen's Hessenberg decomposition and eigensolvers on the same float
// matrices.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <cmath>

#include "zemik.h"

using namespace zemik;

namespace {

// Noise in [-0.5, 0.5) that depends on the position alone, so that every
// benchmark of a size sees the same matrix whatever ran before it.
Real noise(int i, int j) {
  const double x = std::sin(12.9898 * i + 78.233 * j) * 43758.5453;
  return static_cast<Real>(x - std::floor(x) - 0.5);
}

// A general matrix with real, well separated eigenvalues (about 1..n): the
// diagonal 1..n plus the noise. Symmetric when asked: the noise is
// mirrored.
struct test_matrix {
  test_matrix(int n, bool symmetric) : n(n), A(mat(n, n, "")) {
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) A[i][j] = noise(i, j) + (i == j ? static_cast<Real>(i) : 0);
    if (symmetric)
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j < i; ++j) A[i][j] = A[j][i];
  }
  ~test_matrix() { freemat(A, n); }
  test_matrix(const test_matrix&) = delete;
  test_matrix& operator=(const test_matrix&) = delete;

  Eigen::MatrixXf eigen_matrix() const {
    Eigen::MatrixXf E(n, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) E(i - 1, j - 1) = A[i][j];
    return E;
  }
  // Deflation and rotation threshold: n eps ||A||, the rounding level.
  Real tol() const { return static_cast<Real>(n) * epsilon() * matnorm(A, n); }

  int n;
  matrix A;
};

void BM_house(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, false);
  matrix H = mat(n, n, ""), P = mat(n, n, "");
  for (auto _ : state) {
    house(t.A, n, H, P);
    benchmark::ClobberMemory();
  }
  freemat(H, n);
  freemat(P, n);
}

void BM_eigen_hessenberg(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, false);
  const Eigen::MatrixXf E = t.eigen_matrix();
  Eigen::HessenbergDecomposition<Eigen::MatrixXf> h(n);
  Eigen::MatrixXf H(n, n), P(n, n);
  for (auto _ : state) {
    h.compute(E);
    H = h.matrixH();
    P = h.matrixQ();
    benchmark::DoNotOptimize(H.data());
    benchmark::DoNotOptimize(P.data());
  }
}

void BM_qr(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, false);
  cvector z = cvec(n, "");
  int steps = 0;
  for (auto _ : state) steps = qr(t.A, n, 40 * n, t.tol(), z);
  state.counters["steps"] = steps;
  freecvec(z);
}

// The noise alone: a random matrix with about sqrt(n) real eigenvalues and
// the rest in complex pairs, which take the double-shift steps.
struct random_matrix : test_matrix {
  explicit random_matrix(int n) : test_matrix(n, false) {
    for (int i = 1; i <= n; ++i) A[i][i] = noise(i, i);
  }
};

void BM_qr_random(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  random_matrix t(n);
  cvector z = cvec(n, "");
  int steps = 0;
  for (auto _ : state) steps = qr(t.A, n, 30 * n, t.tol(), z);
  state.counters["steps"] = steps;
  freecvec(z);
}

void BM_eigen_eigensolver_values_random(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  random_matrix t(n);
  const Eigen::MatrixXf E = t.eigen_matrix();
  Eigen::EigenSolver<Eigen::MatrixXf> es(n);
  for (auto _ : state) {
    es.compute(E, false);
    benchmark::DoNotOptimize(es.eigenvalues().data());
  }
}

void BM_eigen_eigensolver_values(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, false);
  const Eigen::MatrixXf E = t.eigen_matrix();
  Eigen::EigenSolver<Eigen::MatrixXf> es(n);
  for (auto _ : state) {
    es.compute(E, false);
    benchmark::DoNotOptimize(es.eigenvalues().data());
  }
}

void BM_jacobi(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, true);
  vector d = vec(n, "");
  matrix V = mat(n, n, "");
  int rotations = 0;
  for (auto _ : state) rotations = jacobi(t.A, n, 50 * n * n, t.tol() / static_cast<Real>(n), d, V);
  state.counters["rotations"] = rotations;
  freevec(d);
  freemat(V, n);
}

void BM_eigen_selfadjoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, true);
  const Eigen::MatrixXf E = t.eigen_matrix();
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXf> es(n);
  for (auto _ : state) {
    es.compute(E);
    benchmark::DoNotOptimize(es.eigenvectors().data());
  }
}

void BM_danilevsky(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, false);
  cvector z = cvec(n, "");
  cmatrix V = cmat(n, n, "");
  int result = 0;
  for (auto _ : state) result = danilevsky(t.A, n, 40 * n, t.tol(), z, V);
  state.counters["result"] = result;
  freecvec(z);
  freecmat(V, n);
}

void BM_eigen_eigensolver_vectors(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  test_matrix t(n, false);
  const Eigen::MatrixXf E = t.eigen_matrix();
  Eigen::EigenSolver<Eigen::MatrixXf> es(n);
  for (auto _ : state) {
    es.compute(E, true);
    benchmark::DoNotOptimize(es.eigenvectors().data());
  }
}

}  // namespace

#define SIZES ->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_house) SIZES;
BENCHMARK(BM_eigen_hessenberg) SIZES;
BENCHMARK(BM_qr) SIZES;
BENCHMARK(BM_eigen_eigensolver_values) SIZES;
BENCHMARK(BM_qr_random) SIZES;
BENCHMARK(BM_eigen_eigensolver_values_random) SIZES;
BENCHMARK(BM_jacobi) SIZES;
BENCHMARK(BM_eigen_selfadjoint) SIZES;
BENCHMARK(BM_danilevsky) SIZES;
BENCHMARK(BM_eigen_eigensolver_vectors) SIZES;

BENCHMARK_MAIN();
