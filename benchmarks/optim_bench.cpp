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
// Then both methods with exact gradients on 26 problems of the
// More-Garbow-Hillstrom set from their standard starts (the definitions of
// tests/optim/mgh.h), gradient max-norm 1e-4, at most 2000 iterations:
// "solved" is a count below the limit, which now always means that the
// gradient test was met; evaluations as above. Beside them SciPy 1.10's CG
// and BFGS in double with gtol 1e-4 (max-norm), maxiter 2000, "solved" where
// the max-norm of the gradient at the result is at most 1e-4:
//   problem                    conjgrad      dfp           SciPy CG      SciPy BFGS
//   Rosenbrock                 yes 1341      yes 1166      yes 226       yes 117
//   Freudenstein-Roth          no 399        no 1385       yes 96        yes 27
//   Powell badly scaled        no 452        no 148902     yes 231       yes 582
//   Brown badly scaled         no 249        no 193        yes 123       yes 81
//   Beale                      yes 266       yes 273       yes 99        yes 45
//   Jennrich-Sampson           no 243        no 229        yes 171       yes 147
//   helical valley             yes 1666      yes 1495      yes 256       yes 136
//   Bard                       yes 1197      yes 1213      yes 94        yes 92
//   Gaussian                   yes 46        yes 46        yes 12        yes 12
//   Meyer                      no 853        no 165522     no 10217      no 1876
//   Box 3-D                    yes 510       yes 695       yes 128       yes 108
//   Powell singular            yes 2960      yes 2705      yes 450       yes 165
//   Wood                       yes 3567      yes 4995      yes 540       yes 520
//   Kowalik-Osborne            yes 1707      yes 994       yes 300       yes 165
//   Brown-Dennis               no 1169       no 671        no 401        yes 175
//   Biggs EXP6                 yes 6785      yes 22766     yes 1771      yes 308
//   Watson                     no 46902      yes 56295     yes 3157      yes 259
//   extended Rosenbrock (10)   yes 4588      yes 5112      yes 649       yes 1177
//   extended Powell (8)        yes 5294      yes 4197      yes 819       yes 324
//   penalty I (4)              yes 110       yes 112       yes 70        yes 70
//   penalty II (4)             yes 337       yes 219       yes 140       yes 80
//   variably dimensioned (10)  yes 274       yes 257       no 153        yes 209
//   trigonometric (10)         yes 3076      yes 2800      yes 418       yes 264
//   Brown almost-linear (10)   yes 793       yes 1034      yes 253       yes 132
//   discrete boundary (10)     yes 6837      yes 4479      yes 1837      yes 220
//   Broyden tridiagonal (10)   yes 2417      yes 1979      yes 440       yes 297
//   solved                     19 of 26      20 of 26      23 of 26      25 of 26
// Single precision cannot meet 1e-4 at Freudenstein-Roth, Jennrich-Sampson
// and Brown-Dennis, whose minimum values (49, 124, 85822) round at a few
// 1e-6, 1e-5 and 1e-2: a search no longer sees a decrease while the gradient
// is still about sqrt(2 eps f lambda). Both methods reach those minimum
// values and return the limit. The badly scaled problems and Meyer leave
// their starts (Powell: f from 1.1 to 0.07, Brown: 1e12 to 5e10, Meyer:
// 1.7e9 to 9e5 for conjgrad) but stall in single precision; dfp spends
// most of its evaluations there on searches along -g after failed ones.
//
// Quick run: /2$ (the extended Rosenbrock in 2 variables); the set alone: mgh;
// a plain function beside a capturing lambda: callable
#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/optim/mgh.h"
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

// One problem of the set (its index), exact gradient.
void run_mgh(benchmark::State& state, minimiser method) {
  const mgh::problem& p = mgh::problems()[static_cast<std::size_t>(state.range(0))];
  mgh::current() = &p;
  const int limit = 2000;
  vector x = vec(p.n, "");
  int iterations = 0, count = 0;
  for (auto _ : state) {
    for (int j = 1; j <= p.n; ++j) x[j] = static_cast<Real>(p.start[j - 1]);
    iterations = method(x, 1e-4f, p.n, limit, p.n, &count, mgh::objective,
                        mgh::objective_gradient);
    benchmark::DoNotOptimize(x[1]);
  }
  state.SetLabel(p.name);
  state.counters["solved"] = iterations < limit ? 1 : 0;
  state.counters["searches"] = iterations;
  state.counters["evaluations"] = count;
  state.counters["f"] = mgh::objective(x, p.n);
  freevec(x);
}

void BM_mgh_conjgrad(benchmark::State& s) { run_mgh(s, conjgrad); }
void BM_mgh_dfp(benchmark::State& s) { run_mgh(s, dfp); }

void problem_indices(benchmark::internal::Benchmark* b) {
  for (std::size_t i = 0; i < mgh::problems().size(); ++i) b->Arg(static_cast<int64_t>(i));
  b->Unit(benchmark::kMillisecond);
}

#define SIZES Arg(2)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_conjgrad_gradient)->SIZES;
BENCHMARK(BM_conjgrad_differences)->SIZES;
BENCHMARK(BM_dfp_gradient)->SIZES;
BENCHMARK(BM_dfp_differences)->SIZES;
BENCHMARK(BM_mgh_conjgrad)->Apply(problem_indices);
BENCHMARK(BM_mgh_dfp)->Apply(problem_indices);

// The cost of the kind of callable: dfp with difference gradients (2n
// evaluations per gradient) on the extended Rosenbrock function in 10
// variables with its stiffness as a parameter, read by a plain function from
// a variable of the program or captured by a lambda. Same bits, same counts.
// The gradient test is 1e-2: differences in single precision do not reach
// the 1e-4 of the runs above, which then end at the limit.
Real stiffness = 100;
Real stiff_rosenbrock(vector x, int n, Real k) {
  double s = 0;
  for (int i = 1; i < n; i += 2) {
    const double a = x[i], b = x[i + 1];
    s += k * (b - a * a) * (b - a * a) + (1 - a) * (1 - a);
  }
  return static_cast<Real>(s);
}
Real plain_rosenbrock(vector x, int n) { return stiff_rosenbrock(x, n, stiffness); }

void time_callable(benchmark::State& state, objfun f) {
  const int n = 10;
  vector x = vec(n, "");
  int iterations = 0, count = 0;
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i) x[i] = i % 2 == 1 ? -1.2f : 1.0f;
    iterations = dfp(x, 1e-2f, n, 20000, n, &count, f, nullptr);
    benchmark::DoNotOptimize(x[1]);
  }
  state.counters["searches"] = iterations;
  state.counters["evaluations"] = count;
  freevec(x);
}
void BM_dfp_callable_plain(benchmark::State& s) { time_callable(s, plain_rosenbrock); }
void BM_dfp_callable_lambda(benchmark::State& s) {
  const Real k = stiffness;
  time_callable(s, [k](vector x, int n) { return stiff_rosenbrock(x, n, k); });
}
BENCHMARK(BM_dfp_callable_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dfp_callable_lambda)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
