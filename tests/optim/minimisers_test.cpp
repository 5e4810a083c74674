// The minimisers: conjugate gradients and the variable-metric method on
// standard problems with known minima, the penalty method against closed
// forms, simulated annealing from a wrong basin, and the stopping rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Objectives are evaluated in double and rounded once; gradients likewise.
Real rosenbrock(vector x, int) {
  const double a = x[1], b = x[2];
  return static_cast<Real>(100 * (b - a * a) * (b - a * a) + (1 - a) * (1 - a));
}
void rosenbrock_gradient(vector x, int, vector g) {
  const double a = x[1], b = x[2];
  g[1] = static_cast<Real>(-400 * a * (b - a * a) - 2 * (1 - a));
  g[2] = static_cast<Real>(200 * (b - a * a));
}
Real booth(vector x, int) {
  const double a = x[1], b = x[2];
  return static_cast<Real>(std::pow(a + 2 * b - 7, 2) + std::pow(2 * a + b - 5, 2));
}
void booth_gradient(vector x, int, vector g) {
  const double a = x[1], b = x[2];
  g[1] = static_cast<Real>(2 * (a + 2 * b - 7) + 4 * (2 * a + b - 5));
  g[2] = static_cast<Real>(4 * (a + 2 * b - 7) + 2 * (2 * a + b - 5));
}
Real beale(vector x, int) {
  const double a = x[1], b = x[2];
  return static_cast<Real>(std::pow(1.5 - a + a * b, 2) + std::pow(2.25 - a + a * b * b, 2) +
                           std::pow(2.625 - a + a * b * b * b, 2));
}
void beale_gradient(vector x, int, vector g) {
  const double a = x[1], b = x[2];
  const double t1 = 1.5 - a + a * b, t2 = 2.25 - a + a * b * b, t3 = 2.625 - a + a * b * b * b;
  g[1] = static_cast<Real>(2 * t1 * (b - 1) + 2 * t2 * (b * b - 1) + 2 * t3 * (b * b * b - 1));
  g[2] = static_cast<Real>(2 * t1 * a + 4 * t2 * a * b + 6 * t3 * a * b * b);
}
// (1/2) x^T A x - b^T x with A = [4 1 0; 1 3 1; 0 1 2], b = (1, 2, 3): the
// minimum solves A x = b, x = (2/9, 1/9, 13/9) (checked by substitution).
const double QA[3][3] = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
const double Qb[3] = {1, 2, 3};
Real quadratic(vector x, int) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) s += 0.5 * x[i + 1] * QA[i][j] * x[j + 1];
    s -= Qb[i] * x[i + 1];
  }
  return static_cast<Real>(s);
}
void quadratic_gradient(vector x, int, vector g) {
  for (int i = 0; i < 3; ++i) {
    double s = -Qb[i];
    for (int j = 0; j < 3; ++j) s += QA[i][j] * x[j + 1];
    g[i + 1] = static_cast<Real>(s);
  }
}

using minimiser = int (*)(vector, Real, int, int, int, int*, objfun, gradfun);

// The largest central difference of f at x in double with the step that
// the difference gradient takes, 4.9e-3 max(1, |x_i|): at a minimum it is
// the bias h^2/6 f''' of the difference gradient, below which that
// gradient cannot be driven.
double difference_bias(objfun f, const std::vector<Real>& at) {
  const int n = static_cast<int>(at.size());
  owned<vector> x(n);
  double largest = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) x[j] = at[j - 1];
    const double h = 0.0049 * std::fmax(1.0, std::fabs(at[i - 1]));
    // f is evaluated in double and rounded once: its rounding over 2h is
    // part of what the difference cannot resolve.
    x[i] = static_cast<Real>(at[i - 1] + h);
    const double up = f(x, n);
    x[i] = static_cast<Real>(at[i - 1] - h);
    const double down = f(x, n);
    largest = std::fmax(largest, std::fabs(up - down) / (2 * h));
  }
  return largest;
}

// Each method on each problem, with and without the user gradient: the
// count below the limit (the gradient test met) and the point near the
// minimum. The gradient test must be reachable in single precision: a
// search sees a decrease only above the rounding eps |F*| of F, which
// leaves a gradient of about sqrt(2 eps |F*| lambda_max); for F* = 0 that
// is no bound, and 1e-4 is asked. The point is then within tol / lambda_min
// of the minimum, and within the difference bias over lambda_min for
// differences.
TEST(Minimisers, StandardProblemsReachTheirMinima) {
  const struct {
    const char* name;
    objfun f;
    gradfun grad;
    int n;
    std::vector<Real> start, minimum;
    Real gradient_tolerance, tolerance, difference_tolerance;
  } problems[] = {
      // Rosenbrock's valley turns the bias of 1e-2 (2400 x h^2 / 6) into a
      // few 1e-2 along the valley.
      {"Rosenbrock", rosenbrock, rosenbrock_gradient, 2, {-1.2f, 1}, {1, 1}, 1e-4f, 1e-3f, 5e-2f},
      {"Booth", booth, booth_gradient, 2, {0, 0}, {1, 3}, 1e-4f, 1e-3f, 1e-3f},
      // lambda_min = 0.30 at the minimum: a difference-gradient test of
      // about 2e-3 leaves some 7e-3.
      {"Beale", beale, beale_gradient, 2, {1, 1}, {3, 0.5f}, 1e-4f, 1e-3f, 1e-2f},
      // F* = -43/18, lambda = 1.27 .. 4.73: sqrt(2 eps 2.39 4.73) = 1.6e-3,
      // and 5e-3 / 1.27 = 4e-3 about the minimum.
      {"quadratic", quadratic, quadratic_gradient, 3, {0, 0, 0},
       {2.0f / 9, 1.0f / 9, 13.0f / 9}, 5e-3f, 4e-3f, 4e-3f},
  };
  const struct {
    const char* name;
    minimiser method;
  } methods[] = {{"conjgrad", conjgrad}, {"dfp", dfp}};
  // Rosenbrock's valley with the biased difference gradient takes dfp
  // about 520 steps.
  const int limit = 1000;
  for (const auto& p : problems)
    for (const auto& m : methods)
      for (bool with_gradient : {true, false}) {
        SCOPED_TRACE(std::string(p.name) + ", " + m.name +
                     (with_gradient ? ", user gradient" : ", differences"));
        owned<vector> x(p.n);
        for (int i = 1; i <= p.n; ++i) x[i] = p.start[i - 1];
        int count = 0;
        const Real tol = with_gradient
                             ? p.gradient_tolerance
                             : static_cast<Real>(p.gradient_tolerance +
                                                 2 * difference_bias(p.f, p.minimum));
        const int k = m.method(x, tol, p.n, limit, p.n, &count, p.f,
                               with_gradient ? p.grad : nullptr);
        EXPECT_LT(k, limit);
        EXPECT_GT(count, 0);
        const Real tolerance = with_gradient ? p.tolerance : p.difference_tolerance;
        for (int i = 1; i <= p.n; ++i) EXPECT_NEAR(x[i], p.minimum[i - 1], tolerance) << i;
      }
}

Real sphere(vector x, int n) {
  Real s = 0;
  for (int i = 1; i <= n; ++i) s = s + x[i] * x[i];
  return s;
}
void wrong_sign_gradient(vector x, int n, vector g) {
  for (int i = 1; i <= n; ++i) g[i] = -2 * x[i];
}
void zero_gradient(vector, int n, vector g) {
  for (int i = 1; i <= n; ++i) g[i] = 0;
}

// A notch one float wide: F = 1 up to x = 2, 0 at the next float above 2,
// 2 beyond; the slope is -1 up to 2 and +1 beyond. The search from 2 finds
// its decrease at the smallest step, and bisection on the slope ends near
// half a float, a step of less than eps |x|: x has stopped moving while
// |g| = 1, which is no convergence.
const Real above_two = std::nextafter(2.0f, 3.0f);
Real notch(vector x, int) { return x[1] <= 2 ? 1 : (x[1] <= above_two ? 0 : 2); }
void notch_gradient(vector x, int, vector g) { g[1] = x[1] <= 2 ? -1 : 1; }

TEST(Minimisers, StoppingRules) {
  for (minimiser method : {minimiser(conjgrad), minimiser(dfp)}) {
    SCOPED_TRACE(method == minimiser(conjgrad) ? "conjgrad" : "dfp");
    // m = 1: exactly one line search.
    owned<vector> x(vec(2, "-1.2 1"));
    int count = 0;
    EXPECT_EQ(method(x, 0, 2, 1, 2, &count, rosenbrock, rosenbrock_gradient), 1);

    // A gradient of exactly 0: no search, x unchanged, one gradient counted.
    owned<vector> y(vec(2, "0.5 0.5"));
    EXPECT_EQ(method(y, 1e-4f, 2, 10, 2, &count, sphere, zero_gradient), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(y[1], 0.5f);

    // A gradient of the wrong sign: no decrease along d, which is no
    // convergence: the limit, x where it was.
    owned<vector> z(vec(2, "1 1"));
    EXPECT_EQ(method(z, 1e-4f, 2, 10, 2, &count, sphere, wrong_sign_gradient), 10);
    EXPECT_EQ(z[1], 1);

    // A step that no longer moves x: the limit, not a count below it.
    owned<vector> w(vec(1, "2"));
    EXPECT_EQ(method(w, 1e-4f, 1, 10, 1, &count, notch, notch_gradient), 10);
  }
}

// A gradient that is NaN is no convergence, wherever it turns up: at the
// start, after some steps, or through differences of an f that is NaN
// beyond x1 = 1 (the difference step from x1 = 0.999 reaches past it). The
// NaN stands beside components that are 0: a max-norm that passed over it
// would read the gradient test as met and end these runs below the limit.
void nan_gradient(vector, int n, vector g) {
  for (int i = 1; i <= n; ++i) g[i] = i == n ? NAN : 0;
}
int calls_before_nan = 0;
void late_nan_gradient(vector x, int n, vector g) {
  rosenbrock_gradient(x, n, g);
  if (--calls_before_nan < 0) {
    g[1] = NAN;
    g[2] = 0;
  }
}
Real nan_beyond_one(vector x, int n) { return x[1] > 1 ? NAN : sphere(x, n); }

TEST(Minimisers, NaNGradientsReturnTheLimit) {
  for (minimiser method : {minimiser(conjgrad), minimiser(dfp)}) {
    SCOPED_TRACE(method == minimiser(conjgrad) ? "conjgrad" : "dfp");
    int count = 0;
    owned<vector> x(vec(2, "0.5 0.5"));
    EXPECT_EQ(method(x, 1e-4f, 2, 20, 2, &count, sphere, nan_gradient), 20);
    EXPECT_EQ(x[1], 0.5f);

    owned<vector> y(vec(2, "-1.2 1"));
    calls_before_nan = 3;
    EXPECT_EQ(method(y, 1e-4f, 2, 20, 2, &count, rosenbrock, late_nan_gradient), 20);

    owned<vector> z(vec(2, "0.999 0.5"));
    EXPECT_EQ(method(z, 1e-4f, 2, 20, 2, &count, nan_beyond_one, nullptr), 20);
  }
}

// A gradient that lags one call behind makes y = 0 after the first step, and
// with it both denominators of the update. H starts again from the
// identity instead of filling with NaN (which would end the run at its
// first point, as if converged), and the run goes on to the minimum.
Real ellipse(vector x, int) { return x[1] * x[1] + 10 * x[2] * x[2]; }
int gradient_calls = 0;
void lagging_gradient(vector x, int, vector g) {
  static Real held[2];
  if (gradient_calls++ != 1) {  // the second call repeats the first
    held[0] = 2 * x[1];
    held[1] = 20 * x[2];
  }
  g[1] = held[0];
  g[2] = held[1];
}

TEST(Minimisers, UpdateWithAZeroDenominatorRestartsTheMetric) {
  owned<vector> x(vec(2, "3 1"));
  int count = 0;
  gradient_calls = 0;
  const int k = dfp(x, 1e-5f, 2, 50, 2, &count, ellipse, lagging_gradient);
  EXPECT_GE(k, 2);
  EXPECT_LT(k, 50);
  EXPECT_NEAR(x[1], 0, 1e-3);
  EXPECT_NEAR(x[2], 0, 1e-3);
}

// ------------------------------------------------------------- penalty

void at_least_one(vector x, int, int, vector v) { v[1] = x[1] - 1; }
void on_the_line(vector x, int, int, vector u) { u[1] = x[1] + x[2] - 1; }

// The gradient test that single precision can meet at a minimum value F*
// with largest curvature lambda: a search sees a decrease only above the
// rounding eps F* of F, which leaves a gradient of about
// sqrt(2 eps F* lambda); four times that, and 1e-4 where F* = 0.
Real reachable(double F, double lambda) {
  return static_cast<Real>(1e-4 + 4 * std::sqrt(2 * epsilon() * F * lambda));
}

// x^2 with x >= 1: F = x^2 + mu (x - 1)^2 below 1 has its minimum at
// mu / (1 + mu), where F = mu / (1 + mu) and F'' = 2 (1 + mu).
// x1^2 + x2^2 with x1 + x2 = 1: each coordinate is mu / (1 + 2 mu), F is
// mu / (1 + 2 mu), the largest curvature 2 + 4 mu. Both approach the
// constrained minimum as mu grows.
TEST(Penalty, ClosedFormsForEveryWeight) {
  for (Real mu : {0.0f, 1.0f, 10.0f, 100.0f}) {
    SCOPED_TRACE(mu);
    owned<vector> x(vec(1, "3"));
    int count = 0;
    const double m = mu;
    EXPECT_LT(penalty(x, reachable(m / (1 + m), 2 * (1 + m)), mu, 1, 0, 1, 200, &count, sphere,
                      nullptr, at_least_one),
              200);
    EXPECT_NEAR(x[1], mu / (1 + mu), 2e-3);

    owned<vector> y(vec(2, "2 -1"));
    EXPECT_LT(penalty(y, reachable(m / (1 + 2 * m), 2 + 4 * m), mu, 2, 1, 0, 200, &count, sphere,
                      on_the_line, nullptr),
              200);
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(y[i], mu / (1 + 2 * mu), 2e-3) << i;
  }
}

// ---------------------------------------------------------- annealing

// The six-hump camel: global minimum -1.0316 at (0.0898, -0.7126) and
// (-0.0898, 0.7126); a local minimum -0.2155 near (1.70, -0.80), the start.
Real camel(vector x, int) {
  const double a = x[1], b = x[2];
  return static_cast<Real>((4 - 2.1 * a * a + a * a * a * a / 3) * a * a + a * b +
                           (-4 + 4 * b * b) * b * b);
}
// Rastrigin in two variables: 0 at the origin, a local minimum near every
// integer point.
Real rastrigin(vector x, int n) {
  double s = 10.0 * n;
  for (int i = 1; i <= n; ++i) s += x[i] * x[i] - 10 * std::cos(2 * 3.14159265358979 * x[i]);
  return static_cast<Real>(s);
}

TEST(Anneal, LeavesAWrongBasinForTheGlobalOne) {
  const struct {
    const char* name;
    objfun f;
    const char *start, *lower, *upper;
    Real fmin, f0, minimum;
  } problems[] = {
      {"six-hump camel", camel, "1.7 -0.8", "-3 -2", "3 2", -1.1f, 1, -1.0316f},
      {"Rastrigin", rastrigin, "2 -3", "-5.12 -5.12", "5.12 5.12", -0.1f, 20, 0},
  };
  for (const auto& p : problems) {
    SCOPED_TRACE(p.name);
    randinit(12345);
    owned<vector> x(vec(2, p.start)), a(vec(2, p.lower)), b(vec(2, p.upper));
    int count = 0;
    anneal(x, p.fmin, p.f0, 1e-3f, 1e-5f, 0.3f, 1, 2, 5000, a, b, &count, p.f);
    EXPECT_NEAR(p.f(x, 2), p.minimum, 2e-3);
    EXPECT_GT(count, 0);
  }
}

// After anneal the box is gone: boxcon finds nothing violated. Inside an
// objective a nested anneal has its own box, and the outer box is back for
// the outer call's final run.
int box_reads = 0;
Real box_violation = 0;
Real boxed_inner(vector x, int n) { return sphere(x, n); }
Real nesting(vector x, int n) {
  if (box_reads++ == 0) {
    owned<vector> y(vec(1, "0.5")), a(vec(1, "0")), b(vec(1, "1"));
    int count = 0;
    anneal(y, -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, 1, 2, a, b, &count, boxed_inner);
  }
  owned<vector> v(2 * n);
  boxcon(x, n, 2 * n, v);
  for (int i = 1; i <= 2 * n; ++i) box_violation = std::fmin(box_violation, v[i]);
  return sphere(x, n);
}

TEST(Anneal, BoxConstraintsBelongToTheCallInProgress) {
  owned<vector> x(vec(2, "3 4")), v(vec(4, "7 7 7 7"));
  boxcon(x, 2, 4, v);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(v[i], 0);

  randinit(99);
  box_reads = 0;
  box_violation = 0;
  owned<vector> z(vec(2, "1 1")), a(vec(2, "0.5 0.5")), b(vec(2, "2 2"));
  int count = 0;
  anneal(z, -0.1f, 10, 1e-3f, 1e-4f, 0.5f, 1, 2, 20, a, b, &count, nesting);
  // The outer final run penalises the outer box: x^2 + mu (x - 0.5)^2 below
  // the bound 0.5 has its minimum at 0.5 mu / (1 + mu) = 0.25 for mu = 1 (no
  // box would give 0, the inner box [0, 1] of one variable 0 too).
  EXPECT_NEAR(z[1], 0.25f, 2e-3);
  EXPECT_NEAR(z[2], 0.25f, 2e-3);
  boxcon(z, 2, 4, v);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(v[i], 0);
}

// No move can ever be accepted: every trial point is 1e30 above the start,
// where the gap to fmin is 1, so P = exp(-1e30 ln 2 / r) = 0. The annealing
// stops after its cap of 1000 m trials, having accepted nothing; the final
// penalty run starts where the difference gradient (1e30 - 1e30) / 2h is 0
// and ends after that one gradient (2 evaluations) with 0 iterations.
Real uphill_everywhere(vector x, int) { return x[1] == 0 ? 0 : 1e30f; }

TEST(Anneal, TrialsAreCapped) {
  randinit(5);
  owned<vector> x(vec(1, "0")), a(vec(1, "-1")), b(vec(1, "1"));
  int count = 0;
  const int m = 3;
  const int result = anneal(x, -1, 1, 0, 0, 0.5f, 0, 1, m, a, b, &count, uphill_everywhere);
  EXPECT_EQ(count, 1 + 1000 * m + 2);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(x[1], 0);
}

TEST(MinimiserArguments, OneChainEachAndTheBoxBounds) {
  const struct {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> sequence;
  } cases[] = {
      {"conjgrad r", [] {
         owned<vector> x(vec(2, "1 1"));
         int count;
         conjgrad(x, 1e-4f, 2, 5, 3, &count, sphere, nullptr);
       }, {"conjgrad 100 5 3"}},
      {"dfp n", [] {
         int count = 7;
         const int k = dfp(vector(), 1e-4f, 0, 5, 1, &count, sphere, nullptr);
         std::printf("|%d %d", k, count);
       }, {"dfp 100 3 0"}},
      {"penalty mu", [] {
         owned<vector> x(vec(1, "2"));
         int count;
         penalty(x, 1e-4f, -1, 1, 0, 0, 5, &count, sphere, nullptr, nullptr);
       }, {"penalty 100 3 -1"}},
      // NaN weights and tolerances are reported like negative ones.
      {"conjgrad tol NaN", [] {
         owned<vector> x(vec(2, "1 1"));
         int count;
         conjgrad(x, NAN, 2, 5, 2, &count, sphere, nullptr);
       }, {"conjgrad 100 2 nan"}},
      {"penalty mu NaN", [] {
         owned<vector> x(vec(1, "2"));
         int count;
         penalty(x, 1e-4f, NAN, 1, 0, 0, 5, &count, sphere, nullptr, nullptr);
       }, {"penalty 100 3 nan"}},
      {"anneal mu NaN and a NaN bound", [] {
         owned<vector> x(vec(1, "0")), a(vec(1, "-1")), b(1);
         b[1] = NAN;
         int count;
         anneal(x, -1, 1, 0.5f, 1e-3f, 0.5f, NAN, 1, 2, a, b, &count, sphere);
         // The final penalty run reports the weight it is given once more.
       }, {"anneal 100 7 nan", "anneal 100 11 nan", "penalty 100 3 nan"}},
      {"anneal f0 and a bound", [] {
         owned<vector> x(vec(2, "0 0")), a(vec(2, "-1 1")), b(vec(2, "1 0"));
         int count;
         anneal(x, 1, 1, 0.5f, 1e-3f, 0.5f, 1, 2, 2, a, b, &count, sphere);
       }, {"anneal 100 3 1", "anneal 100 11 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = run_console(c.call, "c\nc\nc\n");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.sequence);
    if (std::string(c.name) == "dfp n") {
      EXPECT_NE(got.out.find("|0 0"), std::string::npos);
    }
  }
}

}  // namespace
