// Curve fitting on many points: the spline's coefficient phase and its
// evaluation, the least-squares fit's record and its evaluation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "zemik.h"

using namespace zemik;

namespace {

// n knots on a smooth curve, unevenly spaced.
struct knots {
  int n;
  vector xs, ys, c;
  explicit knots(int n_) : n(n_), xs(vec(n_, "")), ys(vec(n_, "")), c(vec(n_, "")) {
    for (int k = 1; k <= n; ++k) {
      const double t = static_cast<double>(k - 1) / (n - 1);
      xs[k] = static_cast<Real>(t + 0.1 * t * t);
      ys[k] = static_cast<Real>(std::sin(20 * t));
    }
  }
  ~knots() {
    freevec(xs);
    freevec(ys);
    freevec(c);
  }
};

// Seconds per item (point or knot), shown with an SI prefix.
void report_per_item(benchmark::State& state, double items) {
  state.counters["s/item"] = benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The coefficient phase alone: linear in the number of knots.
void BM_spline_coefficients(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(spline(0.5f, K.xs, K.ys, K.c, K.n, 1));
  report_per_item(state, K.n);
}

// Evaluation of p points spread over the knots from stored coefficients: each
// point scans the knots from the left to its interval, so the cost per point
// grows with the number of knots below it.
void BM_spline_evaluate(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  const int p = static_cast<int>(state.range(1));
  spline(0.5f, K.xs, K.ys, K.c, K.n, 1);
  const Real top = K.xs[K.n];
  for (auto _ : state) {
    Real sum = 0;
    for (int i = 0; i < p; ++i)
      sum += spline(top * static_cast<Real>(i) / p, K.xs, K.ys, K.c, K.n, 0);
    benchmark::DoNotOptimize(sum);
  }
  report_per_item(state, p);
}

// The whole task: coefficients, then the spline at every point of a grid as
// fine as the knots.
void BM_spline_whole(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  const int p = K.n;
  const Real top = K.xs[K.n];
  for (auto _ : state) {
    Real sum = spline(0, K.xs, K.ys, K.c, K.n, 1);
    for (int i = 1; i < p; ++i)
      sum += spline(top * static_cast<Real>(i) / p, K.xs, K.ys, K.c, K.n, 0);
    benchmark::DoNotOptimize(sum);
  }
  report_per_item(state, 2.0 * p);
}

// Unit weights and a fit record of degree m over the knots.
struct fit {
  knots K;
  int m;
  vector w;
  matrix P;
  fit(int n, int m_) : K(n), m(m_), w(vec(n, "")), P(mat(3, m_ + 1, "")) {
    for (int k = 1; k <= n; ++k) w[k] = 1;
  }
  ~fit() {
    freemat(P, 3);
    freevec(w);
  }
  Real at(Real x, int init) { return polyfit(x, K.xs, K.ys, w, P, K.n, m, init); }
};

// The fit record of degree m over n points (linear in n m), then the fit at
// n points (linear in m each).
void BM_polyfit_record(benchmark::State& state) {
  fit F(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(F.at(0.5f, 1));
  report_per_item(state, F.K.n);
}

void BM_polyfit_evaluate(benchmark::State& state) {
  fit F(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  F.at(0.5f, 1);
  for (auto _ : state) {
    Real sum = 0;
    for (int k = 1; k <= F.K.n; ++k) sum += F.at(F.K.xs[k], 0);
    benchmark::DoNotOptimize(sum);
  }
  report_per_item(state, F.K.n);
}

BENCHMARK(BM_spline_coefficients)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_spline_evaluate)
    ->Args({100, 100000})
    ->Args({1000, 100000})
    ->Args({10000, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_spline_whole)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_polyfit_record)
    ->Args({100000, 3})
    ->Args({100000, 10})
    ->Args({1000000, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_polyfit_evaluate)
    ->Args({100000, 3})
    ->Args({100000, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
