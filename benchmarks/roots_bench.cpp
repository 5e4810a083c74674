// Timings of polyroot beside Eigen's companion-matrix polynomial solver on
// the same coefficients, of newton on sparse-coupled systems, and of bisect
// with its function given as a plain function, a capturing lambda and a
// function object.
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <unsupported/Eigen/Polynomials>
#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "zemik.h"

using namespace zemik;

namespace {

// A polynomial of degree n with coefficients uniform in [-1, 1] (its roots
// cluster near the unit circle), the same for both solvers.
std::vector<Real> coefficients(int n) {
  randinit(12345);
  std::vector<Real> a(n + 1);
  for (Real& x : a) x = randu(-1, 1);
  return a;
}

// The largest |p(z)| / sum |a_i| |z|^i over the roots, in units of eps.
template <class Roots>
double worst_residual(const std::vector<Real>& a, const Roots& roots) {
  double worst = 0;
  for (const std::complex<double>& z : roots) {
    std::complex<double> p = 0;
    double terms = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
      p = p * z + static_cast<double>(a[i]);
      terms = terms * std::abs(z) + std::fabs(static_cast<double>(a[i]));
    }
    worst = std::max(worst, std::abs(p) / terms);
  }
  return worst / static_cast<double>(epsilon());
}

void BM_polyroot(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<Real> coef = coefficients(n);
  vector a = vec(n + 1, "");
  for (int i = 1; i <= n + 1; ++i) a[i] = coef[i - 1];
  cvector c = cvec(n, "");
  // About 8 eps: the residual |p(z)| sinks below it at most roots; where
  // the rounding of p is larger, Laguerre runs to its limit m.
  const Real tol = 1e-6f;
  int count = 0;
  for (auto _ : state) {
    count = polyroot(a, tol, n, 50, c);
    benchmark::DoNotOptimize(c.data());
  }
  std::vector<std::complex<double>> roots;
  for (int i = 1; i <= n; ++i) roots.emplace_back(c[i].re, c[i].im);
  state.counters["largest_count"] = count;
  state.counters["residual_eps"] = worst_residual(coef, roots);
  freevec(a);
  freecvec(c);
}

void BM_eigen_polynomial_solver(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<Real> coef = coefficients(n);
  Eigen::VectorXf a(n + 1);
  for (int i = 0; i <= n; ++i) a(i) = coef[i];
  Eigen::PolynomialSolver<float, Eigen::Dynamic> solver;
  for (auto _ : state) {
    solver.compute(a);
    benchmark::DoNotOptimize(solver.roots().data());
  }
  std::vector<std::complex<double>> roots;
  for (int i = 0; i < n; ++i) roots.emplace_back(solver.roots()(i).real(), solver.roots()(i).imag());
  state.counters["residual_eps"] = worst_residual(coef, roots);
}

// The tridiagonal system F_i = (3 - 2 x_i) x_i - x_{i-1} - 2 x_{i+1} + 1,
// with x_0 = x_{n+1} = 0, from x = -1: each equation couples three unknowns.
long evaluations = 0;
void tridiagonal(vector x, int n, vector y) {
  ++evaluations;
  for (int i = 1; i <= n; ++i) {
    const Real left = i > 1 ? x[i - 1] : 0, right = i < n ? x[i + 1] : 0;
    y[i] = (3 - 2 * x[i]) * x[i] - left - 2 * right + 1;
  }
}
void tridiagonal_jacobian(vector x, int n, matrix A) {
  zeromat(A, n, n);
  for (int i = 1; i <= n; ++i) {
    A[i][i] = 3 - 4 * x[i];
    if (i > 1) A[i][i - 1] = -1;
    if (i < n) A[i][i + 1] = -2;
  }
}

void run_newton(benchmark::State& state, sysjacfun J) {
  const int n = static_cast<int>(state.range(0));
  vector x = vec(n, "");
  int steps = 0;
  long calls = 0;
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i) x[i] = -1;
    evaluations = 0;
    steps = newton(x, 1e-5f, n, 20, tridiagonal, J);
    calls = evaluations;
  }
  state.counters["steps"] = steps;
  state.counters["f_calls"] = static_cast<double>(calls);
  freevec(x);
}

void BM_newton_difference_jacobian(benchmark::State& state) { run_newton(state, nullptr); }
void BM_newton_exact_jacobian(benchmark::State& state) {
  run_newton(state, tridiagonal_jacobian);
}

// bisect on x^3 - c over [1, 2] with tol 0, so that a run goes on until
// f(c) is exactly 0 (22 steps here), one cheap call of f each: the cost of
// the call shows. The plain function holds c = 5; the lambda and the object
// hold it as data, read from a volatile so that it is not a constant.
const int bisect_steps = 100;
volatile Real cube_parameter = 5;
Real cube_minus_5(Real x) { return x * x * x - 5; }
struct cube_minus {
  Real c;
  Real operator()(Real x) const { return x * x * x - c; }
};

void run_bisect(benchmark::State& state, realfun f) {
  Real x = 0;
  int steps = 0;
  for (auto _ : state) {
    steps = bisect(1, 2, 0, bisect_steps, &x, f);
    benchmark::DoNotOptimize(x);
  }
  state.counters["steps"] = steps;
  state.counters["root"] = static_cast<double>(x);
}

void BM_bisect_plain_function(benchmark::State& state) { run_bisect(state, cube_minus_5); }
void BM_bisect_capturing_lambda(benchmark::State& state) {
  const Real c = cube_parameter;
  run_bisect(state, [c](Real x) { return x * x * x - c; });
}
void BM_bisect_function_object(benchmark::State& state) {
  const cube_minus f{cube_parameter};
  run_bisect(state, f);
}

}  // namespace

BENCHMARK(BM_bisect_plain_function);
BENCHMARK(BM_bisect_capturing_lambda);
BENCHMARK(BM_bisect_function_object);
BENCHMARK(BM_polyroot)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_eigen_polynomial_solver)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(BM_newton_difference_jacobian)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_newton_exact_jacobian)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
