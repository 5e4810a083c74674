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

// Evaluation of p points from stored coefficients: each finds its interval
// by bisection, so the cost per point grows only as log2 of the knots.
void BM_spline_evaluate(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  const int p = static_cast<int>(state.range(1));
  spline(0.5f, K.xs, K.ys, K.c, K.n, 1);
  const Real top = K.xs[K.n];
  for (auto _ : state) {
    Real sum = 0;
    for (int i = 0; i < p; ++i) sum += spline(top * static_cast<Real>(i) / p, K.xs, K.ys, K.c, K.n, 0);
    benchmark::DoNotOptimize(sum);
  }
  report_per_item(state, p);
}

// The whole task on 10^5 points: coefficients, then the spline at every
// point of a grid as fine as the knots.
void BM_spline_whole(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  const int p = K.n;
  const Real top = K.xs[K.n];
  for (auto _ : state) {
    Real sum = spline(0, K.xs, K.ys, K.c, K.n, 1);
    for (int i = 1; i < p; ++i) sum += spline(top * static_cast<Real>(i) / p, K.xs, K.ys, K.c, K.n, 0);
    benchmark::DoNotOptimize(sum);
  }
  report_per_item(state, 2.0 * p);
}

// The fit record of degree m over n points (linear in n m), then the fit at
// n points (linear in m each).
void BM_polyfit_record(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  const int m = static_cast<int>(state.range(1));
  vector w = vec(K.n, "");
  for (int k = 1; k <= K.n; ++k) w[k] = 1;
  matrix P = mat(3, m + 1, "");
  for (auto _ : state) benchmark::DoNotOptimize(polyfit(0.5f, K.xs, K.ys, w, P, K.n, m, 1));
  report_per_item(state, K.n);
  freemat(P, 3);
  freevec(w);
}

void BM_polyfit_evaluate(benchmark::State& state) {
  knots K(static_cast<int>(state.range(0)));
  const int m = static_cast<int>(state.range(1));
  vector w = vec(K.n, "");
  for (int k = 1; k <= K.n; ++k) w[k] = 1;
  matrix P = mat(3, m + 1, "");
  polyfit(0.5f, K.xs, K.ys, w, P, K.n, m, 1);
  for (auto _ : state) {
    Real sum = 0;
    for (int k = 1; k <= K.n; ++k) sum += polyfit(K.xs[k], K.xs, K.ys, w, P, K.n, m, 0);
    benchmark::DoNotOptimize(sum);
  }
  report_per_item(state, K.n);
  freemat(P, 3);
  freevec(w);
}

BENCHMARK(BM_spline_coefficients)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_spline_evaluate)
    ->Args({1000, 100000})
    ->Args({100000, 100000})
    ->Args({100000, 1000000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_spline_whole)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_polyfit_record)
    ->Args({100000, 3})
    ->Args({100000, 10})
    ->Args({1000000, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_polyfit_evaluate)->Args({100000, 3})->Args({100000, 10})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
