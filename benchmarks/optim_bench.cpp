// Unconstrained minimisation: conjgrad and dfp on the extended Rosenbrock
// function in 2, 10 and 100 variables from (-1.2, 1, -1.2, 1, ...), with the
// user's gradient and with difference gradients, stopping at a gradient
// max-norm of 1e-4. Reported: line searches, evaluations of f (a gradient
// counts n), the largest distance from the minimum (1, ..., 1) and the time.
//
// For scale, SciPy 1.10's minimize on the same problems in double precision
// with gtol 1e-4 (iterations; evaluations counted the same way, f calls plus
// n per gradient call):
//   n     CG, gradient     CG, differences    BFGS, gradient    BFGS, differences
//   2     35; 226          31; 214            32; 117           32; 117
//   10    29; 649          29; 693            95; 1210          90; 1243
//   100   34; 7575         33; 7272           378; 41309        452; 50399
// They are counts, not timings: SciPy is not a dependency of anything here.
//
// Quick run: /2$
#include <benchmark/benchmark.h>

#include <cmath>

#include "zemik.h"

using namespace zemik;

namespace {

// sum over pairs of 100 (x_2i - x_2i-1^2)^2 + (1 - x_2i-1)^2, in double.
Real rosenbrock(vector x, int n) {
  double s = 0;
  for (int i = 1; i < n; i += 2) {
    const double a = x[i], b = x[i + 1];
    s += 100 * (b - a * a) * (b - a * a) + (1 - a) * (1 - a);
  }
  return static_cast<Real>(s);
}

void rosenbrock_gradient(vector x, int n, vector g) {
  for (int i = 1; i < n; i += 2) {
    const double a = x[i], b = x[i + 1];
    g[i] = static_cast<Real>(-400 * a * (b - a * a) - 2 * (1 - a));
    g[i + 1] = static_cast<Real>(200 * (b - a * a));
  }
}

using minimiser = int (*)(vector, Real, int, int, int, int*, objfun, gradfun);

void run(benchmark::State& state, minimiser method, bool with_gradient) {
  const int n = static_cast<int>(state.range(0));
  const int limit = 20000;
  vector x = vec(n, "");
  int iterations = 0, count = 0;
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i) x[i] = i % 2 == 1 ? -1.2f : 1.0f;
    iterations = method(x, 1e-4f, n, limit, n, &count, rosenbrock,
                        with_gradient ? rosenbrock_gradient : nullptr);
    benchmark::DoNotOptimize(x[1]);
  }
  double distance = 0;
  for (int i = 1; i <= n; ++i) distance = std::fmax(distance, std::fabs(x[i] - 1.0));
  state.counters["searches"] = iterations;
  state.counters["evaluations"] = count;
  state.counters["distance"] = distance;
  freevec(x);
}

void BM_conjgrad_gradient(benchmark::State& s) { run(s, conjgrad, true); }
void BM_conjgrad_differences(benchmark::State& s) { run(s, conjgrad, false); }
void BM_dfp_gradient(benchmark::State& s) { run(s, dfp, true); }
void BM_dfp_differences(benchmark::State& s) { run(s, dfp, false); }

#define SIZES Arg(2)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_conjgrad_gradient)->SIZES;
BENCHMARK(BM_conjgrad_differences)->SIZES;
BENCHMARK(BM_dfp_gradient)->SIZES;
BENCHMARK(BM_dfp_differences)->SIZES;

}  // namespace

BENCHMARK_MAIN();
