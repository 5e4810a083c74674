// Quadrature on integrals with closed forms: the evaluations and the time
// each rule needs to reach a relative error of 1e-6, beside the adaptive
// Gauss-Kronrod and tanh-sinh integrators of Boost.Math (when its headers are
// installed) on the same integrands; Monte Carlo samples per second; and
// simpson with a plain function, a capturing lambda and a function object
// (quick run: callable).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "zemik.h"

#if __has_include(<boost/math/quadrature/gauss_kronrod.hpp>)
#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#define ZEMIK_BENCH_BOOST 1
#endif

using namespace zemik;

namespace {

const double pi = 3.14159265358979323846;
constexpr double target = 1e-6;  // relative to max(1, |integral|)

Real sine(Real x) { return std::sin(x); }
Real exponential(Real x) { return std::exp(x); }
Real arctan_slope(Real x) { return 4 / (1 + x * x); }
Real exp_cos(Real x) { return std::exp(std::cos(x)); }
Real root(Real x) { return std::sqrt(x); }
Real lorentz(Real x) { return 1 / (1 + 100 * (x - 0.3f) * (x - 0.3f)); }

struct problem {
  const char* name;
  realfun f;
  Real a, b;
  double exact;
};
const problem problems[] = {
    {"sin_0_pi", sine, 0, static_cast<Real>(pi), 2},
    {"exp_0_1", exponential, 0, 1, std::exp(1.0) - 1},
    {"4/(1+x2)_0_1", arctan_slope, 0, 1, pi},
    {"exp(cos)_0_2pi", exp_cos, 0, static_cast<Real>(2 * pi), 7.954926521012845},
    // An endpoint singularity of the derivative, and a peak at 0.3.
    {"sqrt_0_1", root, 0, 1, 2.0 / 3},
    {"peak_0_1", lorentz, 0, 1, (std::atan(7.0) + std::atan(3.0)) / 10},
};

bool reached(double value, const problem& p) {
  return std::fabs(value - p.exact) <= target * std::fmax(1, std::fabs(p.exact));
}

// The integrand of an untimed pass that counts its evaluations.
realfun counted_f = nullptr;
long evaluations = 0;
Real counted(Real x) {
  ++evaluations;
  return counted_f(x);
}
template <class Call>
long count_evaluations(const problem& p, Call call) {
  counted_f = p.f;
  evaluations = 0;
  call(counted);
  return evaluations;
}

void report(benchmark::State& state, const problem& p, double value, long evals) {
  state.counters["evals"] = static_cast<double>(evals);
  state.counters["rel_error"] = std::fabs(value - p.exact) / std::fmax(1, std::fabs(p.exact));
}

// A fixed rule with the smallest count (panels doubling from 2, or Gauss
// points from 1) that meets the target; the count is found before timing.
using fixed_rule = Real (*)(Real, Real, int, realfun);
void time_fixed(benchmark::State& state, const problem& p, fixed_rule rule, int first, int step,
                int last) {
  int n = first;
  while (n <= last && !reached(rule(p.a, p.b, n, p.f), p)) n = step == 0 ? 2 * n : n + step;
  if (n > last) {
    state.SkipWithError(("target not reached with n = " + std::to_string(last)).c_str());
    return;
  }
  Real value = 0;
  for (auto _ : state) {
    value = rule(p.a, p.b, n, p.f);
    benchmark::DoNotOptimize(value);
  }
  report(state, p, value, count_evaluations(p, [&](realfun f) { rule(p.a, p.b, n, f); }));
  state.counters["n"] = n;
}

void BM_trapint(benchmark::State& state, const problem* p) {
  time_fixed(state, *p, trapint, 2, 0, 1 << 22);
}
void BM_simpson(benchmark::State& state, const problem* p) {
  time_fixed(state, *p, simpson, 2, 0, 1 << 22);
}
void BM_midpoint(benchmark::State& state, const problem* p) {
  time_fixed(state, *p, midpoint, 2, 0, 1 << 22);
}
void BM_gausquad(benchmark::State& state, const problem* p) {
  time_fixed(state, *p, gausquad, 1, 1, 10);
}

// Romberg with its own error estimate set to the target; rows = 10 means it
// was not reached.
void BM_romberg(benchmark::State& state, const problem* p) {
  const Real tol = static_cast<Real>(target * std::fmax(1, std::fabs(p->exact)));
  int rows = 0;
  Real value = 0;
  for (auto _ : state) {
    value = romberg(p->a, p->b, tol, 10, &rows, p->f);
    benchmark::DoNotOptimize(value);
  }
  report(state, *p, value,
         count_evaluations(*p, [&](realfun f) { romberg(p->a, p->b, tol, 10, &rows, f); }));
  state.counters["rows"] = rows;
}

#ifdef ZEMIK_BENCH_BOOST
// The peers in single precision with the same relative tolerance.
void BM_boost_gauss_kronrod15(benchmark::State& state, const problem* p) {
  using boost::math::quadrature::gauss_kronrod;
  const auto integrate = [&](realfun f) {
    return gauss_kronrod<Real, 15>::integrate(f, p->a, p->b, 15, static_cast<Real>(target));
  };
  Real value = 0;
  for (auto _ : state) {
    value = integrate(p->f);
    benchmark::DoNotOptimize(value);
  }
  report(state, *p, value, count_evaluations(*p, integrate));
}

void BM_boost_tanh_sinh(benchmark::State& state, const problem* p) {
  boost::math::quadrature::tanh_sinh<Real> integrator;
  const auto integrate = [&](realfun f) {
    return integrator.integrate([f](Real x) { return f(x); }, p->a, p->b,
                                static_cast<Real>(target));
  };
  Real value = 0;
  for (auto _ : state) {
    value = integrate(p->f);
    benchmark::DoNotOptimize(value);
  }
  report(state, *p, value, count_evaluations(*p, integrate));
}
#endif

// Monte Carlo over the unit cube in d dimensions; f is the sum of squares,
// whose integral is d / 3. Samples per second, 10^5 samples per call.
Real sum_of_squares(vector x, int n) {
  Real s = 0;
  for (int i = 1; i <= n; ++i) s = s + x[i] * x[i];
  return s;
}
void BM_montecarlo(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  const int m = 100000;
  vector a = vec(d, ""), b = vec(d, "");
  for (int i = 1; i <= d; ++i) b[i] = 1;
  randinit(12345);
  Real value = 0;
  for (auto _ : state) {
    value = montecarlo(a, b, d, m, sum_of_squares);
    benchmark::DoNotOptimize(value);
  }
  state.counters["samples/s"] =
      benchmark::Counter(static_cast<double>(m), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rel_error"] = std::fabs(value - d / 3.0) / (d / 3.0);
  freevec(a);
  freevec(b);
}
BENCHMARK(BM_montecarlo)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

// The cost of the kind of callable: simpson over 2^20 panels of the cheap
// integrand c x^2 + x, its coefficient c read by a plain function from a
// variable of the program (the only way a plain function gets a parameter),
// captured by a lambda, or held by a function object. Same bits, same
// evaluations; only the call differs (direct, or through one thunk).
Real coefficient = 1.5f;
Real plain_parabola(Real x) { return coefficient * x * x + x; }
struct parabola {
  Real c;
  Real operator()(Real x) const { return c * x * x + x; }
};
constexpr int callable_panels = 1 << 20;

template <class F>
void time_callable(benchmark::State& state, F&& f) {
  Real value = 0;
  for (auto _ : state) {
    value = simpson(0, 1, callable_panels, f);
    benchmark::DoNotOptimize(value);
  }
  // c / 3 + 1 / 2
  state.counters["rel_error"] = std::fabs(value - (coefficient / 3.0 + 0.5)) / 1.0;
  state.counters["evals/s"] = benchmark::Counter(callable_panels + 1.0,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
void BM_simpson_callable_plain(benchmark::State& state) { time_callable(state, plain_parabola); }
void BM_simpson_callable_lambda(benchmark::State& state) {
  const Real c = coefficient;
  time_callable(state, [c](Real x) { return c * x * x + x; });
}
void BM_simpson_callable_object(benchmark::State& state) {
  time_callable(state, parabola{coefficient});
}
BENCHMARK(BM_simpson_callable_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_simpson_callable_lambda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_simpson_callable_object)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  for (const problem& p : problems) {
    const std::string suffix = std::string("/") + p.name;
    benchmark::RegisterBenchmark(("BM_trapint" + suffix).c_str(), BM_trapint, &p);
    benchmark::RegisterBenchmark(("BM_simpson" + suffix).c_str(), BM_simpson, &p);
    benchmark::RegisterBenchmark(("BM_midpoint" + suffix).c_str(), BM_midpoint, &p);
    benchmark::RegisterBenchmark(("BM_romberg" + suffix).c_str(), BM_romberg, &p);
    benchmark::RegisterBenchmark(("BM_gausquad" + suffix).c_str(), BM_gausquad, &p);
#ifdef ZEMIK_BENCH_BOOST
    benchmark::RegisterBenchmark(("BM_boost_gauss_kronrod15" + suffix).c_str(),
                                 BM_boost_gauss_kronrod15, &p);
    benchmark::RegisterBenchmark(("BM_boost_tanh_sinh" + suffix).c_str(), BM_boost_tanh_sinh, &p);
#endif
  }
#ifndef ZEMIK_BENCH_BOOST
  std::fprintf(stderr,
               "Boost.Math quadrature headers not found (Debian: libboost-math-dev): "
               "the peer timings are skipped\n");
#endif
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
