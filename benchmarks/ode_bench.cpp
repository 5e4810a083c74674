// Initial-value integrators: time, scalar evaluations and steps of rkf and
// bsext on the harmonic oscillator over [0, 100] with 1001 samples at tol
// 1e-6, and of stiff on Robertson's problem and on a 100-equation linear
// stiff system, with the user's Jacobian and with differences. Where GSL is
// installed, its rkf45 and bsimp drivers run on the same problems at the
// same (absolute) tolerance as yardsticks; they integrate in double.
// rkf0 also crosses the whole interval [0, 20] of each non-stiff DETEST
// problem (classes A, B, C, E) in one call at tol 1e-3, 1e-4 and 1e-5, its
// evaluations and end error beside those of GSL's rkf45 driver.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/ode/detest.h"
#include "zemik.h"

#ifdef ZEMIK_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_odeiv2.h>
#endif

using namespace zemik;

namespace {

// Scalar derivative evaluations, counted by every right-hand side.
long long evaluations = 0;

// ---- the problems, in float for ZEMIK

const Real span = 100, osc_tol = 1e-6f;
// 1001 samples over [0, 100] place one sample every 0.1 time units.
const int osc_samples = 1001;

// x'' = -x with x(0) = 1, x'(0) = 0 has the solution (cos t, -sin t), which is used to measure the
// end error; each call counts two scalar evaluations.
void oscillator(Real, vector x, int, vector dx) {
  evaluations += 2;
  dx[1] = x[2];
  dx[2] = -x[1];
}

// Robertson's kinetics over [0, 40] in 40 sub-intervals.
void robertson(Real, vector x, int, vector dx) {
  evaluations += 3;
  const Real a = x[1], b = x[2], c = x[3];
  dx[1] = -0.04f * a + 1e4f * b * c;
  dx[2] = 0.04f * a - 1e4f * b * c - 3e7f * b * b;
  dx[3] = 3e7f * b * b;
}
// A[i][j] holds the partial derivative of dx_i with respect to x_j; for example A[2][2] = -1e4 c -
// 6e7 b, where 6e7 b is the derivative of 3e7 b^2. Jacobian calls add nothing to evaluations.
void robertson_jacobian(Real, vector x, int, matrix A) {
  const Real b = x[2], c = x[3];
  A[1][1] = -0.04f;
  A[1][2] = 1e4f * c;
  A[1][3] = 1e4f * b;
  A[2][1] = 0.04f;
  A[2][2] = -1e4f * c - 6e7f * b;
  A[2][3] = -1e4f * b;
  A[3][1] = 0;
  A[3][2] = 6e7f * b;
  A[3][3] = 0;
}

// x' = c (x_{i-1} - 2 x_i + x_{i+1}), zero beyond the ends: the heat
// equation by lines, eigenvalues from about -4c to -c (pi/101)^2.
const int lines = 100;
const Real diffusion = 1000;
// Each call counts n scalar evaluations, one for each line.
void heat_lines(Real, vector x, int n, vector dx) {
  evaluations += n;
  for (int i = 1; i <= n; ++i) {
    const Real left = i > 1 ? x[i - 1] : 0, right = i < n ? x[i + 1] : 0;
    dx[i] = diffusion * (left - 2 * x[i] + right);
  }
}
// The Jacobian is tridiagonal and constant: -2c on the diagonal and c beside it. It ignores the
// state.
void heat_jacobian(Real, vector, int n, matrix A) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k)
      A[i][k] = k == i ? -2 * diffusion : (k == i - 1 || k == i + 1 ? diffusion : 0);
}

// ---- ZEMIK

using sampler_fn = int (*)(vector, Real, Real, int, int, Real, int, vector, matrix, Real*, odefun,
                           jacfun, odefun);
// Adapts rkf to sampler_fn by dropping the two trailing arguments, so that rkf, bsext and stiff,
// whose signature matches sampler_fn, all go through run_zemik.
int rkf_sampler(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
                Real* e, odefun f, jacfun, odefun) {
  return rkf(x0, t0, t1, n, m, tol, q, t, X, e, f);
}
int bsext_sampler(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
                  Real* e, odefun f, jacfun, odefun) {
  return bsext(x0, t0, t1, n, m, tol, q, t, X, e, f);
}

// Every iteration starts from the same x0 and writes the m samples into t and X, which are
// allocated once outside the timed loop. The returned count becomes the evals counter and e the
// estimate counter.
void run_zemik(benchmark::State& state, sampler_fn run, odefun f, jacfun J, int n,
               const std::vector<Real>& x0v, Real t1, int m, Real tol, double steps_per_eval) {
  vector x0 = vec(n, ""), t = vec(m, "");
  matrix X = mat(n, m, "");
  for (int i = 1; i <= n; ++i) x0[i] = x0v[i - 1];
  Real e = 0;
  int count = 0;
  for (auto _ : state) {
    count = run(x0, 0, t1, n, m, tol, 2000000000, t, X, &e, f, J, nullptr);
    benchmark::DoNotOptimize(X[1].data());
  }
  state.counters["evals"] = count;
  state.counters["estimate"] = static_cast<double>(e);
  // A zero steps_per_eval, as bsext and stiff pass, leaves out the attempt counters. With 1/12, a
  // count of 12000 reports 1000 attempts.
  if (steps_per_eval > 0) {
    const double steps = count * steps_per_eval;
    state.counters["attempts"] = steps;
    state.counters["s/attempt"] = benchmark::Counter(
        steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  // Compares the last sample X[.][m] at time t[m] with the exact (cos t, -sin t), combining both
  // components with hypot.
  if (f == oscillator)
    state.counters["error"] = std::hypot(double(X[1][m]) - std::cos(double(t[m])),
                                         double(X[2][m]) + std::sin(double(t[m])));
  freemat(X, n);
  freevec(t);
  freevec(x0);
}

void BM_rkf_oscillator(benchmark::State& state) {
  run_zemik(state, rkf_sampler, oscillator, nullptr, 2, {1, 0}, span, osc_samples, osc_tol,
            1.0 / 12);  // one attempt is six calls of two evaluations
}
// The same run with the right-hand side a lambda capturing the spring
// constant, and a function object holding it (1, so that the states are the
// plain function's bit for bit): the call through a reference to a callable
// beside the plain function's.
void BM_rkf_oscillator_lambda(benchmark::State& state) {
  // k = 1 keeps the lambda's derivatives identical to oscillator's.
  const Real k = 1;
  auto f = [k](Real, vector x, int, vector dx) {
    evaluations += 2;
    dx[1] = x[2];
    dx[2] = -k * x[1];
  };
  run_zemik(state, rkf_sampler, f, nullptr, 2, {1, 0}, span, osc_samples, osc_tol, 1.0 / 12);
}
struct spring_object {
  Real k;
  void operator()(Real, vector x, int, vector dx) const {
    evaluations += 2;
    dx[1] = x[2];
    dx[2] = -k * x[1];
  }
};
void BM_rkf_oscillator_object(benchmark::State& state) {
  spring_object f{1};
  run_zemik(state, rkf_sampler, f, nullptr, 2, {1, 0}, span, osc_samples, osc_tol, 1.0 / 12);
}
void BM_bsext_oscillator(benchmark::State& state) {
  run_zemik(state, bsext_sampler, oscillator, nullptr, 2, {1, 0}, span, osc_samples, osc_tol, 0);
}
// Argument 1 passes robertson_jacobian and 0 passes nullptr, which selects differences. There are
// 41 samples over [0, 40] at tol 1e-6.
void BM_stiff_robertson(benchmark::State& state) {
  run_zemik(state, stiff, robertson, state.range(0) ? robertson_jacobian : nullptr, 3, {1, 0, 0},
            40, 41, 1e-6f, 0);
}
void BM_stiff_heat_lines(benchmark::State& state) {
  // The start is sin(pi i / 101), the smoothest mode of the heat lines, integrated to t = 0.01
  // with 11 samples at tol 1e-4.
  std::vector<Real> x0(lines);
  for (int i = 0; i < lines; ++i)
    x0[i] = static_cast<Real>(std::sin(3.141592653589793 * (i + 1) / (lines + 1)));
  run_zemik(state, stiff, heat_lines, state.range(0) ? heat_jacobian : nullptr, lines, x0, 0.01f,
            11, 1e-4f, 0);
}

// ---- DETEST, one call of rkf0 over [0, 20]: args are the problem's index
// and the tolerance's negative decimal exponent.

const std::vector<detest::problem> detest_set = detest::problems();
// Each DETEST benchmark sets this before integrating, and detest_single and gsl_detest read the
// right-hand side through it.
const detest::problem* detest_current = nullptr;

// Copies the 1-based float state into a 0-based double buffer, calls the problem's double
// right-hand side and rounds the result back to float.
void detest_single(Real t, vector x, int n, vector dx) {
  evaluations += n;
  double y[64] = {}, dy[64] = {};  // the largest problem has 51 equations
  for (int i = 0; i < n; ++i) y[i] = x[i + 1];
  detest_current->f(t, y, dy);
  for (int i = 0; i < n; ++i) dx[i + 1] = static_cast<Real>(dy[i]);
}

// The end error over max(1, the largest state along the way), in units of tol.
double detest_error(const detest::problem& p, const std::vector<double>& end, double tol) {
  // Takes the largest absolute component difference from the reference end state. For example, an
  // error of 2e-5 with largest 0.5 and tol 1e-4 gives 2e-5 / 1 / 1e-4 = 0.2.
  double largest = 0;
  const std::vector<double> ref = detest::reference(p, &largest);
  double error = 0;
  for (size_t i = 0; i < ref.size(); ++i) error = std::fmax(error, std::fabs(end[i] - ref[i]));
  return error / std::fmax(1, largest) / tol;
}

// Registers every problem index with 3, 4 and 5 digits.
void detest_args(benchmark::internal::Benchmark* b) {
  for (int k = 0; k < static_cast<int>(detest_set.size()); ++k)
    for (int digits = 3; digits <= 5; ++digits) b->Args({k, digits});
}

void BM_rkf0_detest(benchmark::State& state) {
  const detest::problem& p = detest_set[static_cast<size_t>(state.range(0))];
  // For example, digits 4 gives tol = 1e-4 in float.
  const Real tol = std::pow(10.0f, -static_cast<Real>(state.range(1)));
  const int n = static_cast<int>(p.y0.size());
  detest_current = &p;
  vector x = vec(n, "");
  Real e = 0;
  int count = 0;
  for (auto _ : state) {
    // x is reset inside the loop because rkf0 leaves its result in x, and that end state is read
    // after the loop.
    for (int i = 1; i <= n; ++i) x[i] = static_cast<Real>(p.y0[i - 1]);
    // A single call carries x from 0 to t_end.
    count = rkf0(x, 0, static_cast<Real>(detest::t_end), n, tol, 2000000000, &e, detest_single);
    benchmark::DoNotOptimize(x.data());
  }
  std::vector<double> end(n);
  for (int i = 0; i < n; ++i) end[i] = x[i + 1];
  state.SetLabel(p.name);
  state.counters["evals"] = count;
  state.counters["error/tol"] = detest_error(p, end, tol);
  freevec(x);
}

BENCHMARK(BM_rkf_oscillator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rkf_oscillator_lambda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rkf_oscillator_object)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bsext_oscillator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stiff_robertson)->ArgName("user_jacobian")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stiff_heat_lines)->ArgName("user_jacobian")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_rkf0_detest)->ArgNames({"problem", "digits"})->Apply(detest_args)->Unit(benchmark::kMicrosecond);

// ---- GSL, in double

#ifdef ZEMIK_HAVE_GSL

int gsl_oscillator(double, const double y[], double dydt[], void*) {
  // These are the same right-hand sides in double with GSL's 0-based arrays. They count
  // evaluations the same way, so the evals counters compare directly.
  evaluations += 2;
  dydt[0] = y[1];
  dydt[1] = -y[0];
  return GSL_SUCCESS;
}
int gsl_robertson(double, const double y[], double dydt[], void*) {
  evaluations += 3;
  dydt[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
  dydt[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
  dydt[2] = 3e7 * y[1] * y[1];
  return GSL_SUCCESS;
}
// J is row-major with the same entries as robertson_jacobian. dfdt is zero because the system does
// not depend on t.
int gsl_robertson_jacobian(double, const double y[], double* J, double dfdt[], void*) {
  const double b = y[1], c = y[2];
  const double A[9] = {-0.04, 1e4 * c, 1e4 * b, 0.04, -1e4 * c - 6e7 * b, -1e4 * b, 0, 6e7 * b, 0};
  for (int i = 0; i < 9; ++i) J[i] = A[i];
  for (int i = 0; i < 3; ++i) dfdt[i] = 0;
  return GSL_SUCCESS;
}
int gsl_heat_lines(double, const double y[], double dydt[], void*) {
  evaluations += lines;
  for (int i = 0; i < lines; ++i) {
    const double left = i > 0 ? y[i - 1] : 0, right = i < lines - 1 ? y[i + 1] : 0;
    dydt[i] = diffusion * (left - 2 * y[i] + right);
  }
  return GSL_SUCCESS;
}
// The row-major index i * lines + k gives the same tridiagonal matrix as heat_jacobian.
int gsl_heat_jacobian(double, const double*, double* J, double dfdt[], void*) {
  for (int i = 0; i < lines; ++i) {
    dfdt[i] = 0;
    for (int k = 0; k < lines; ++k)
      J[i * lines + k] = k == i ? -2.0 * diffusion : (k == i - 1 || k == i + 1 ? diffusion : 0);
  }
  return GSL_SUCCESS;
}

// The driver is allocated and freed inside the loop, so its setup is timed. It starts with step
// 1e-3, absolute tolerance tol and relative tolerance 0. The loop stops at the first output time
// where the driver fails, and t then tells how far it got.
void run_gsl(benchmark::State& state, const gsl_odeiv2_step_type* type, gsl_odeiv2_system sys,
             std::vector<double> y0, double t1, int m, double tol) {
  const size_t n = y0.size();
  std::vector<double> y(n);
  unsigned long steps = 0, failed = 0;
  long long evals = 0;
  double t_end = 0;
  for (auto _ : state) {
    gsl_odeiv2_driver* d = gsl_odeiv2_driver_alloc_y_new(&sys, type, 1e-3, tol, 0);
    y = y0;
    double t = 0;
    // The reset on each iteration makes evals report one run rather than the sum over all
    // iterations.
    evaluations = 0;
    for (int k = 1; k < m; ++k)
      if (gsl_odeiv2_driver_apply(d, &t, t1 * k / (m - 1), y.data()) != GSL_SUCCESS) break;
    // The evolve object's count includes failed steps, so subtracting them leaves the accepted
    // steps.
    steps = d->e->count - d->e->failed_steps;
    failed = d->e->failed_steps;
    evals = evaluations;
    t_end = t;
    gsl_odeiv2_driver_free(d);
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["evals"] = static_cast<double>(evals);
  state.counters["accepted"] = static_cast<double>(steps);
  state.counters["rejected"] = static_cast<double>(failed);
  state.counters["s/accepted"] = benchmark::Counter(
      static_cast<double>(steps),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (sys.function == gsl_oscillator)
    state.counters["error"] = std::hypot(y[0] - std::cos(t_end), y[1] + std::sin(t_end));
}

// GSL's rkf45 over the same DETEST interval, with the step tolerance
// tol (1 + |y_i|), close to ZEMIK's tol max(1, |x|).
int gsl_detest(double t, const double y[], double dydt[], void*) {
  evaluations += static_cast<long long>(detest_current->y0.size());
  detest_current->f(t, y, dydt);
  return GSL_SUCCESS;
}

void BM_gsl_rkf45_detest(benchmark::State& state) {
  const detest::problem& p = detest_set[static_cast<size_t>(state.range(0))];
  const double tol = std::pow(10.0, -static_cast<double>(state.range(1)));
  const size_t n = p.y0.size();
  detest_current = &p;
  // No Jacobian is given; the rkf45 stepper does not call one.
  gsl_odeiv2_system sys{gsl_detest, nullptr, n, nullptr};
  std::vector<double> y(n);
  long long evals = 0;
  for (auto _ : state) {
    gsl_odeiv2_driver* d =
        gsl_odeiv2_driver_alloc_standard_new(&sys, gsl_odeiv2_step_rkf45, 1e-3, tol, tol, 1, 0);
    y = p.y0;
    double t = 0;
    evaluations = 0;
    // A single apply to t_end mirrors the single rkf0 call. Its status is not checked.
    gsl_odeiv2_driver_apply(d, &t, detest::t_end, y.data());
    evals = evaluations;
    gsl_odeiv2_driver_free(d);
    benchmark::DoNotOptimize(y.data());
  }
  state.SetLabel(p.name);
  state.counters["evals"] = static_cast<double>(evals);
  state.counters["error/tol"] = detest_error(p, y, tol);
}

void BM_gsl_rkf45_oscillator(benchmark::State& state) {
  run_gsl(state, gsl_odeiv2_step_rkf45, {gsl_oscillator, nullptr, 2, nullptr}, {1, 0}, span,
          osc_samples, osc_tol);
}
void BM_gsl_bsimp_robertson(benchmark::State& state) {
  run_gsl(state, gsl_odeiv2_step_bsimp, {gsl_robertson, gsl_robertson_jacobian, 3, nullptr},
          {1, 0, 0}, 40, 41, 1e-6);
}
void BM_gsl_bsimp_heat_lines(benchmark::State& state) {
  std::vector<double> y0(lines);
  for (int i = 0; i < lines; ++i) y0[i] = std::sin(3.141592653589793 * (i + 1) / (lines + 1));
  run_gsl(state, gsl_odeiv2_step_bsimp, {gsl_heat_lines, gsl_heat_jacobian, lines, nullptr}, y0,
          0.01, 11, 1e-4);
}

BENCHMARK(BM_gsl_rkf45_oscillator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gsl_rkf45_detest)->ArgNames({"problem", "digits"})->Apply(detest_args)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_gsl_bsimp_robertson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gsl_bsimp_heat_lines)->Unit(benchmark::kMillisecond);

#else

// The benchmark is registered only to show the skip message in the report; the empty loop
// satisfies the framework.
void BM_gsl_peers(benchmark::State& state) {
  state.SkipWithError("GSL is not installed (Debian: libgsl-dev): its drivers are not run");
  for (auto _ : state) {
  }
}
BENCHMARK(BM_gsl_peers);

#endif

// ---- the stiff test battery: Robertson over [0, 40], Van der Pol with
// mu = 1000 over [0, 3000], HIRES over [0, 321.8122], the Oregonator over
// [0, 360] and y' = B y with eigenvalues -1 .. -1e6 over [0, 10], sampled one
// time unit apart, at one tolerance: stiff with the user's Jacobian and with
// differences, beside bsimp (absolute and relative tolerance tol) with the
// Jacobian. Right-hand sides in double, rounded for ZEMIK; evaluations
// counted as f calls times n and Jacobians apart.

const double battery_tol = 1e-4;
// These are reset on each iteration, so the counters describe the last run alone.
long long battery_f = 0, battery_jacobians = 0;

struct battery_problem {
  const char* name;
  int n;
  void (*f)(const double* y, double* dy);
  // jac fills an n by n row-major array, element (i, k) at n i + k.
  void (*jac)(const double* y, double* A);  // row-major
  std::vector<double> y0;
  double t1;
  int m;
};

void battery_robertson(const double* y, double* dy) {
  dy[0] = -0.04 * y[0] + 1e4 * y[1] * y[2];
  dy[1] = 0.04 * y[0] - 1e4 * y[1] * y[2] - 3e7 * y[1] * y[1];
  dy[2] = 3e7 * y[1] * y[1];
}
void battery_robertson_j(const double* y, double* A) {
  const double a[9] = {-0.04, 1e4 * y[2], 1e4 * y[1], 0.04, -1e4 * y[2] - 6e7 * y[1],
                       -1e4 * y[1], 0, 6e7 * y[1], 0};
  for (int i = 0; i < 9; ++i) A[i] = a[i];
}
void battery_vdpol(const double* y, double* dy) {
  dy[0] = y[1];
  dy[1] = 1000 * (1 - y[0] * y[0]) * y[1] - y[0];
}
// Row-major 2 by 2: the first row is (0, 1), and the second row holds the derivatives of 1000 (1 -
// y0^2) y1 - y0.
void battery_vdpol_j(const double* y, double* A) {
  A[0] = 0;
  A[1] = 1;
  A[2] = -2000 * y[0] * y[1] - 1;
  A[3] = 1000 * (1 - y[0] * y[0]);
}
void battery_hires(const double* y, double* dy) {
  dy[0] = -1.71 * y[0] + 0.43 * y[1] + 8.32 * y[2] + 0.0007;
  dy[1] = 1.71 * y[0] - 8.75 * y[1];
  dy[2] = -10.03 * y[2] + 0.43 * y[3] + 0.035 * y[4];
  dy[3] = 8.32 * y[1] + 1.71 * y[2] - 1.12 * y[3];
  dy[4] = -1.745 * y[4] + 0.43 * y[5] + 0.43 * y[6];
  dy[5] = -280 * y[5] * y[7] + 0.69 * y[3] + 1.71 * y[4] - 0.43 * y[5] + 0.69 * y[6];
  dy[6] = 280 * y[5] * y[7] - 1.81 * y[6];
  dy[7] = -dy[6];
}
// Zeroes all 64 entries, sets the 18 constant ones, then the four entries that depend on y5 and
// y7. Row 7 is then minus row 6 because dy[7] = -dy[6].
void battery_hires_j(const double* y, double* A) {
  for (int i = 0; i < 64; ++i) A[i] = 0;
  const int at[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 2}, {2, 3}, {2, 4},
                       {3, 1}, {3, 2}, {3, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 3}, {5, 4},
                       {5, 6}, {6, 6}};
  const double v[] = {-1.71, 0.43, 8.32, 1.71, -8.75, -10.03, 0.43, 0.035, 8.32,
                      1.71,  -1.12, -1.745, 0.43,       0.43,  0.69,   1.71, 0.69,  -1.81};
  for (int k = 0; k < 18; ++k) A[8 * at[k][0] + at[k][1]] = v[k];
  A[8 * 5 + 5] = -0.43 - 280 * y[7];
  A[8 * 5 + 7] = -280 * y[5];
  A[8 * 6 + 5] = 280 * y[7];
  A[8 * 6 + 7] = 280 * y[5];
  for (int k = 0; k < 8; ++k) A[8 * 7 + k] = -A[8 * 6 + k];
}
void battery_oregonator(const double* y, double* dy) {
  dy[0] = 77.27 * (y[1] + y[0] * (1 - 8.375e-6 * y[0] - y[1]));
  dy[1] = (y[2] - (1 + y[0]) * y[1]) / 77.27;
  dy[2] = 0.161 * (y[0] - y[2]);
}
void battery_oregonator_j(const double* y, double* A) {
  const double a[9] = {77.27 * (1 - 2 * 8.375e-6 * y[0] - y[1]), 77.27 * (1 - y[0]), 0,
                       -y[1] / 77.27, -(1 + y[0]) / 77.27, 1 / 77.27, 0.161, 0, -0.161};
  for (int i = 0; i < 9; ++i) A[i] = a[i];
}
// B = Q diag(-1, -2, -10, ..., -1e6) Q with Q = I - (1/4) ones (8 by 8).
double battery_b(int i, int k) {
  const double lambda[8] = {-1, -2, -10, -100, -1e3, -1e4, -1e5, -1e6};
  double s = 0;
  for (int j = 0; j < 8; ++j) s += ((i == j) - 0.25) * lambda[j] * ((j == k) - 0.25);
  return s;
}
void battery_linear(const double* y, double* dy) {
  for (int i = 0; i < 8; ++i) {
    dy[i] = 0;
    for (int k = 0; k < 8; ++k) dy[i] += battery_b(i, k) * y[k];
  }
}
void battery_linear_j(const double*, double* A) {
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 8; ++k) A[8 * i + k] = battery_b(i, k);
}

// m puts samples about one time unit apart. For HIRES, 323 samples over 321.8122 gives a spacing
// of about 0.9994.
const battery_problem battery[] = {
    {"Robertson", 3, battery_robertson, battery_robertson_j, {1, 0, 0}, 40, 41},
    {"Van der Pol", 2, battery_vdpol, battery_vdpol_j, {2, 0}, 3000, 3001},
    {"HIRES", 8, battery_hires, battery_hires_j, {1, 0, 0, 0, 0, 0, 0, 0.0057}, 321.8122, 323},
    {"Oregonator", 3, battery_oregonator, battery_oregonator_j, {1, 2, 3}, 360, 361},
    {"linear -1..-1e6", 8, battery_linear, battery_linear_j, {1, 2, 3, 4, 5, 6, 7, 8}, 10, 11},
};
const battery_problem* battery_now = nullptr;

// Buffers of 8 hold the largest battery problem, and each call counts n scalar evaluations.
void battery_single_f(Real, vector x, int n, vector dx) {
  battery_f += n;
  double y[8] = {}, dy[8] = {};
  for (int i = 0; i < n; ++i) y[i] = x[i + 1];
  battery_now->f(y, dy);
  for (int i = 0; i < n; ++i) dx[i + 1] = static_cast<Real>(dy[i]);
}
// Counts one Jacobian call and copies element n i + k of the row-major array into A[i + 1][k + 1].
void battery_single_j(Real, vector x, int n, matrix A) {
  ++battery_jacobians;
  double y[8] = {}, a[64] = {};
  for (int i = 0; i < n; ++i) y[i] = x[i + 1];
  battery_now->jac(y, a);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) A[i + 1][k + 1] = static_cast<Real>(a[n * i + k]);
}

void battery_counters(benchmark::State& state, const battery_problem& p) {
  state.SetLabel(p.name);
  state.counters["f_evals"] = static_cast<double>(battery_f);
  state.counters["jacobians"] = static_cast<double>(battery_jacobians);
}

void BM_stiff_battery(benchmark::State& state) {
  // range(0) picks the problem, and range(1) chooses the user's Jacobian (1) or differences (0).
  const battery_problem& p = battery[state.range(0)];
  battery_now = &p;
  const int n = p.n;
  vector x0 = vec(n, ""), t = vec(p.m, "");
  matrix X = mat(n, p.m, "");
  for (int i = 1; i <= n; ++i) x0[i] = static_cast<Real>(p.y0[i - 1]);
  Real e = 0;
  int count = 0;
  for (auto _ : state) {
    battery_f = battery_jacobians = 0;
    count = stiff(x0, 0, static_cast<Real>(p.t1), n, p.m, static_cast<Real>(battery_tol),
                  2000000000, t, X, &e, battery_single_f,
                  state.range(1) ? battery_single_j : nullptr, nullptr);
    benchmark::DoNotOptimize(X[1].data());
  }
  state.counters["evals"] = count;
  battery_counters(state, p);
  freemat(X, n);
  freevec(t);
  freevec(x0);
}
BENCHMARK(BM_stiff_battery)
    ->ArgNames({"problem", "user_jacobian"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

#ifdef ZEMIK_HAVE_GSL

int battery_gsl_f(double, const double y[], double dydt[], void*) {
  battery_f += battery_now->n;
  battery_now->f(y, dydt);
  return GSL_SUCCESS;
}
int battery_gsl_j(double, const double y[], double* J, double dfdt[], void*) {
  ++battery_jacobians;
  battery_now->jac(y, J);
  for (int i = 0; i < battery_now->n; ++i) dfdt[i] = 0;
  return GSL_SUCCESS;
}

// bsimp starts with step 1e-6 and uses battery_tol as both the absolute and the relative
// tolerance. Integration stops at the first output time where the driver fails, and the failure is
// reported after the loop.
void BM_gsl_bsimp_battery(benchmark::State& state) {
  const battery_problem& p = battery[state.range(0)];
  battery_now = &p;
  gsl_odeiv2_system sys{battery_gsl_f, battery_gsl_j, static_cast<size_t>(p.n), nullptr};
  std::vector<double> y;
  bool ok = true;
  for (auto _ : state) {
    battery_f = battery_jacobians = 0;
    gsl_odeiv2_driver* d =
        gsl_odeiv2_driver_alloc_y_new(&sys, gsl_odeiv2_step_bsimp, 1e-6, battery_tol, battery_tol);
    y = p.y0;
    double t = 0;
    for (int k = 1; k < p.m && ok; ++k)
      ok = gsl_odeiv2_driver_apply(d, &t, p.t1 * k / (p.m - 1), y.data()) == GSL_SUCCESS;
    gsl_odeiv2_driver_free(d);
    benchmark::DoNotOptimize(y.data());
  }
  if (!ok) state.SkipWithError("bsimp failed");
  // Each Jacobian is counted as n^2 evaluations; for example, n = 3 with 10 Jacobians adds 90 to
  // the f evaluations.
  state.counters["evals"] =
      static_cast<double>(battery_f + battery_jacobians * p.n * p.n);
  battery_counters(state, p);
}
BENCHMARK(BM_gsl_bsimp_battery)
    ->ArgName("problem")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
