// Timings of the LU routines and the matrix product, beside Eigen's float LU
// solve and product on the same matrices.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include "zemik.h"

using namespace zemik;

namespace {

// A random n by n matrix with a heavy diagonal, so that it is well
// conditioned, and a random right-hand side; freed when the object goes.
struct system {
  // Adds n/4 to every diagonal entry of a matrix drawn from [-1, 1), so n = 100 adds 25; b is
  // drawn from the same range.
  explicit system(int n) : n(n), A(randmat(n, n, -1, 1)), b(randvec(n, -1, 1)) {
    for (int i = 1; i <= n; ++i) A[i][i] = A[i][i] + static_cast<Real>(n) / 4;
  }
  // Frees both arrays once; the deleted copy operations below keep a copy from freeing them a
  // second time.
  ~system() {
    freemat(A, n);
    freevec(b);
  }
  system(const system&) = delete;
  system& operator=(const system&) = delete;

  // Copies entry by entry from the 1-based A[i][j] into the 0-based E(i - 1, j - 1), so both
  // libraries work on the same numbers.
  Eigen::MatrixXf eigen_matrix() const {
    Eigen::MatrixXf E(n, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) E(i - 1, j - 1) = A[i][j];
    return E;
  }
  Eigen::VectorXf eigen_vector() const {
    Eigen::VectorXf e(n);
    for (int i = 1; i <= n; ++i) e(i - 1) = b[i];
    return e;
  }

  int n;
  matrix A;
  vector b;
};

// LU and perm are allocated once and overwritten on every iteration; the result goes to
// DoNotOptimize so that the call is kept.
void BM_lufac(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  matrix LU = mat(n, n, "");
  vector perm = vec(n, "");
  for (auto _ : state) benchmark::DoNotOptimize(lufac(s.A, n, LU, perm));
  freemat(LU, n);
  freevec(perm);
}

// Each iteration solves with the same A and b, writing the solution into x.
void BM_ludec(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  vector x = vec(n, "");
  for (auto _ : state) benchmark::DoNotOptimize(ludec(s.A, s.b, n, x));
  freevec(x);
}

void BM_inv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  matrix B = mat(n, n, "");
  for (auto _ : state) benchmark::DoNotOptimize(inv(s.A, n, B));
  freemat(B, n);
}

void BM_matmat(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  matrix C = mat(n, n, "");
  for (auto _ : state) {
    matmat(s.A, s.A, n, n, n, C);
    benchmark::ClobberMemory();
  }
  freemat(C, n);
}

// The PartialPivLU is built inside the loop, so each iteration times both the factorization and
// the solve.
void BM_eigen_lu_solve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  const Eigen::MatrixXf A = s.eigen_matrix();
  const Eigen::VectorXf b = s.eigen_vector();
  Eigen::VectorXf x(n);
  for (auto _ : state) {
    x = Eigen::PartialPivLU<Eigen::MatrixXf>(A).solve(b);
    benchmark::DoNotOptimize(x.data());
  }
}

void BM_eigen_inverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  const Eigen::MatrixXf A = s.eigen_matrix();
  Eigen::MatrixXf B(n, n);
  for (auto _ : state) {
    B = Eigen::PartialPivLU<Eigen::MatrixXf>(A).inverse();
    benchmark::DoNotOptimize(B.data());
  }
}

// With noalias, Eigen writes A * A straight into C without an intermediate matrix.
void BM_eigen_product(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  system s(n);
  const Eigen::MatrixXf A = s.eigen_matrix();
  Eigen::MatrixXf C(n, n);
  for (auto _ : state) {
    C.noalias() = A * A;
    benchmark::DoNotOptimize(C.data());
  }
}

// Sizes 100, 300 and 1000, reported in milliseconds.
void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_lufac)->Apply(sizes);
BENCHMARK(BM_ludec)->Apply(sizes);
BENCHMARK(BM_eigen_lu_solve)->Apply(sizes);
BENCHMARK(BM_inv)->Apply(sizes);
BENCHMARK(BM_eigen_inverse)->Apply(sizes);
BENCHMARK(BM_matmat)->Apply(sizes);
BENCHMARK(BM_eigen_product)->Apply(sizes);

// Quick run: /(100|300)$
BENCHMARK_MAIN();
