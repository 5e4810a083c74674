// Bisection, false position, secant, Muller, fixed-point iteration with
// Aitken extrapolation and scalar Newton.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

// ---------------------------------------------------------------- problems
// Three equations with their derivatives, in float for the finders, in
// double for the references, and in complex for Muller's method.

Real cos_f(Real x) { return x - std::cos(x); }
Real cos_d(Real x) { return 1 + std::sin(x); }
Real cubic_f(Real x) { return (x * x - 2) * x - 5; }
Real cubic_d(Real x) { return 3 * x * x - 2; }
Real expx_f(Real x) { return x * std::exp(x) - 1; }
Real expx_d(Real x) { return (1 + x) * std::exp(x); }

double cos_fd(double x) { return x - std::cos(x); }
double cos_dd(double x) { return 1 + std::sin(x); }
double cubic_fd(double x) { return (x * x - 2) * x - 5; }
double cubic_dd(double x) { return 3 * x * x - 2; }
double expx_fd(double x) { return x * std::exp(x) - 1; }
double expx_dd(double x) { return (1 + x) * std::exp(x); }

complex cos_c(complex z) {  // z - cos z, cos(a + ib) = cos a cosh b - i sin a sinh b
  const double a = z.re, b = z.im;
  return {static_cast<Real>(a - std::cos(a) * std::cosh(b)),
          static_cast<Real>(b + std::sin(a) * std::sinh(b))};
}
complex cubic_c(complex z) {
  const complex z3 = cmul(cmul(z, z), z);
  return {z3.re - 2 * z.re - 5, z3.im - 2 * z.im};
}
complex expx_c(complex z) {
  const complex w = cmul(z, cexpon(z));
  return {w.re - 1, w.im};
}

// Newton1 takes value and derivative from one function.
Real cos_k(Real x, int k) { return k == 0 ? cos_f(x) : cos_d(x); }
Real cubic_k(Real x, int k) { return k == 0 ? cubic_f(x) : cubic_d(x); }
Real expx_k(Real x, int k) { return k == 0 ? expx_f(x) : expx_d(x); }

// The root in double by Newton's method from a point near it.
double reference_root(double (*f)(double), double (*df)(double), double x) {
  for (int i = 0; i < 50; ++i) x -= f(x) / df(x);
  return x;
}

struct problem {
  const char* name;
  realfun f;
  derivfun fk;
  complexfun fc;
  double (*fd)(double);
  double (*dfd)(double);
  Real a, b;    // a bracket, also the two guesses of the secant method
  Real alpha;   // a contracting factor for x <- x - alpha f(x)
};

const problem problems[] = {
    {"x - cos x", cos_f, cos_k, cos_c, cos_fd, cos_dd, 0, 1, 0.5f},
    {"x^3 - 2x - 5", cubic_f, cubic_k, cubic_c, cubic_fd, cubic_dd, 2, 3, 0.08f},
    {"x e^x - 1", expx_f, expx_k, expx_c, expx_fd, expx_dd, 0, 1, 0.3f},
};

// ---------------------------------------------------------------- accuracy

// Every finder on every problem. A residual |f(x)| <= tol puts x within
// tol / |f'(root)| of the root, up to the rounding of f near the root.
TEST(ScalarRoots, EveryFinderOnEveryProblem) {
  // Above the rounding of f at the roots, about eps (|x^3| + |2x| + 5) = 2e-6
  // for the cubic.
  const Real tol = 1e-5f;
  const int m = 100;
  // Rounding of f at the root, in units of the root's size.
  const double rounding = 8 * epsilon();
  for (const problem& p : problems) {
    SCOPED_TRACE(p.name);
    const double root = reference_root(p.fd, p.dfd, 0.5 * (p.a + p.b));
    const double near = tol / std::fabs(p.dfd(root)) + rounding * std::fabs(root);

    struct run {
      const char* method;
      int steps;
      Real x;
    };
    std::vector<run> runs;
    Real x;
    runs.push_back({"bisect", bisect(p.a, p.b, tol, m, &x, p.f), x});
    const int bisect_steps = runs.back().steps;
    runs.push_back({"falsepos", falsepos(p.a, p.b, tol, m, &x, p.f), x});
    runs.push_back({"secant", secant(p.a, p.b, tol, m, &x, p.f), x});
    runs.push_back({"Newton1", Newton1(p.b, tol, m, &x, p.fk), x});
    runs.push_back({"aitken plain", aitken(p.b, p.alpha, tol, m, 0, &x, p.f), x});
    const int plain_steps = runs.back().steps;
    runs.push_back({"aitken accelerated", aitken(p.b, p.alpha, tol, m, 1, &x, p.f), x});
    EXPECT_LE(runs.back().steps, plain_steps) << "acceleration made convergence slower";
    complex z;
    const int muller_steps = muller({p.a, 0}, {p.b, 0}, {(p.a + p.b) / 2, 0}, tol, m, &z, p.fc);
    runs.push_back({"muller", muller_steps, z.re});
    EXPECT_LE(std::fabs(z.im), near) << "muller";
    EXPECT_LE(cmag(p.fc(z)), tol) << "muller";

    for (const run& r : runs) {
      SCOPED_TRACE(r.method);
      EXPECT_LT(r.steps, m);
      EXPECT_NEAR(r.x, root, near);
    }
    // Bisection halves the bracket at every step, and the estimate is the
    // midpoint of the last bracket.
    EXPECT_LE(std::fabs(runs[0].x - root), (p.b - p.a) / std::ldexp(1.0, bisect_steps));
    // Secant, Newton and Muller converge superlinearly: the digits they gain
    // per step grow, so they need less than half of bisection's steps.
    for (const run& r : runs)
      if (r.method == std::string("secant") || r.method == std::string("Newton1") ||
          r.method == std::string("muller")) {
        SCOPED_TRACE(r.method);
        EXPECT_LE(2 * r.steps, bisect_steps);
      }
  }
}

complex cube_minus_one(complex z) {
  const complex z3 = cmul(cmul(z, z), z);
  return {z3.re - 1, z3.im};
}
complex square_plus_one(complex z) {
  const complex z2 = cmul(z, z);
  return {z2.re + 1, z2.im};
}

TEST(Muller, ComplexRoots) {
  // z^3 = 1 from three points around the upper root: a complex root of
  // modulus 1 and argument 2 pi / 3.
  complex z;
  const int steps = muller({0.5f, 0.5f}, {0, 1}, {-0.5f, 0.5f}, 1e-5f, 30, &z, cube_minus_one);
  EXPECT_LT(steps, 10);
  EXPECT_NEAR(z.re, -0.5, 1e-5);
  EXPECT_NEAR(z.im, std::sqrt(3.0) / 2, 1e-5);
  // A quadratic is its own parabola: one step, and on the tie
  // |b + r| = |b - r| the root with b + r, which is +i.
  EXPECT_EQ(muller({0, 0}, {0.5f, 0}, {1, 0}, 1e-5f, 30, &z, square_plus_one), 1);
  EXPECT_NEAR(z.re, 0, 2 * epsilon());
  EXPECT_NEAR(z.im, 1, 2 * epsilon());
}

// ------------------------------------------------------------ exact paths

TEST(Bisection, MidpointsAndTheFirstStepWithinTolerance) {
  // x^2 - 2 on [0, 2]: every midpoint is a dyadic fraction, exact in float,
  // so the bisection in double gives the same brackets.
  double a = 0, b = 2;
  std::vector<double> mid;
  for (int k = 1; k <= 20; ++k) {
    const double c = (a + b) / 2;
    mid.push_back(c);
    (c * c - 2 > 0 ? b : a) = c;
  }
  const realfun f = [](Real x) { return x * x - 2; };
  Real x;
  EXPECT_EQ(bisect(0, 2, 0, 20, &x, f), 20);
  EXPECT_EQ(x, mid[19]);
  // With a tolerance: the first midpoint whose float residual is within it.
  const Real tol = 1e-4f;
  int first = 0;
  while (std::fabs(f(static_cast<Real>(mid[first]))) > tol) ++first;
  EXPECT_EQ(bisect(0, 2, tol, 20, &x, f), first + 1);
  EXPECT_EQ(x, mid[first]);
}

Real line(Real x) { return x - 1; }
Real line_k(Real x, int k) { return k == 0 ? x - 1 : 1; }
complex line_c(complex z) { return {z.re - 1, z.im}; }

TEST(ScalarRoots, ExactRootEndsAtOnce) {
  Real x = 0;
  complex z;
  struct row {
    const char* method;
    std::function<int()> run;
  };
  const row rows[] = {
      {"bisect", [&] { return bisect(0, 2, 0, 30, &x, line); }},
      {"falsepos", [&] { return falsepos(0, 2, 0, 30, &x, line); }},
      {"secant", [&] { return secant(0, 3, 0, 30, &x, line); }},
      {"Newton1", [&] { return Newton1(5, 0, 30, &x, line_k); }},
      {"aitken", [&] { return aitken(5, 1, 0, 30, 1, &x, line); }},
      {"muller", [&] {
         const int k = muller({0, 0}, {3, 0}, {2, 0}, 0, 30, &z, line_c);
         x = z.re;
         return z.im == 0 ? k : -1;
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.method);
    x = 0;
    EXPECT_EQ(r.run(), 1);
    EXPECT_EQ(x, 1);
  }
}

// f(a) f(b) underflows to 0 in float for these, but the signs still
// bracket the root.
Real tiny_line(Real x) { return 1e-30f * (x - 1); }
// Concave: the chord meets zero right of the root, so false position must
// see the sign change between f(a) < 0 and f(c) > 0 to move b.
Real tiny_sqrt(Real x) { return 1e-30f * (std::sqrt(x) - 1); }

TEST(Bracketing, SignsNotUnderflowingProducts) {
  const auto out = run_console([] {
    Real x, y, z;
    bisect(0, 2, 0, 5, &x, tiny_line);  // bracketed: no report
    bisect(0, 3, 0, 60, &y, tiny_sqrt);
    falsepos(0, 3, 0, 60, &z, tiny_sqrt);
    const Real near = 2 * epsilon();
    if (x != 1 || std::fabs(y - 1) > near || std::fabs(z - 1) > near) std::exit(3);
  });
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(out.status, 0);
}

// --------------------------------------------------- non-finite residuals

Real flat(Real) { return 3; }
Real log_f(Real x) { return std::log(x); }
Real log_k(Real x, int k) { return k == 0 ? std::log(x) : 1 / x; }
Real cusp_k(Real x, int k) { return k == 0 ? x * x + 1 : 2 * x; }
// x - 0.75, but NaN within 0.1 of 0.5.
Real nan_f(Real x) {
  return std::fabs(x - 0.5f) < 0.1f ? std::numeric_limits<Real>::quiet_NaN() : x - 0.75f;
}
complex nan_c(complex z) { return {nan_f(z.re), z.im}; }

// A residual or estimate that is not finite ends the run as not converged:
// the count is the limit, whatever step it happened at.
TEST(ScalarRoots, NonFiniteResidualIsNotConvergence) {
  const int m = 25;
  Real x;
  complex z;
  struct row {
    const char* what;
    std::function<int()> run;
  };
  const row rows[] = {
      {"secant on a constant: division by zero", [&] { return secant(1, 2, 0.1f, m, &x, flat); }},
      {"secant leaves the domain of log", [&] { return secant(3, 4, 1e-6f, m, &x, log_f); }},
      {"Newton1 leaves the domain of log", [&] { return Newton1(3, 1e-6f, m, &x, log_k); }},
      {"Newton1 at a zero derivative", [&] { return Newton1(0, 1e-6f, m, &x, cusp_k); }},
      {"bisect meets NaN", [&] { return bisect(0, 1, 1e-6f, m, &x, nan_f); }},
      {"aitken meets NaN", [&] { return aitken(1, 2, 1e-6f, m, 0, &x, nan_f); }},
      {"muller meets NaN", [&] { return muller({2, 0}, {3, 0}, {0.5f, 0}, 1e-6f, m, &z, nan_c); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.run(), m);
  }
}

// Equal guesses: reported, and after a continue the first step would form
// 0 / 0; the run ends as not converged with the last finite estimate, the
// second guess.
TEST(Secant, EqualGuessesAfterContinue) {
  const auto out = run_console(
      [] {
        Real x = 0;
        const int k = secant(1, 1, 1e-6f, 9, &x, line);
        if (k != 9 || x != 1) std::exit(3);
      },
      "c\n");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, zemik_test::error_report(310, "secant",
                                              "The initial guesses must be distinct. ***\n"));
}

// A tolerance below the rounding of f at the root: the points of the secant
// and of the parabola come to coincide. The run stops with the limit m and
// the last finite estimate, at the root within rounding, and Muller's small
// divisors near convergence are not reported.
TEST(ScalarRoots, ToleranceBelowTheAttainableResidual) {
  const auto out = run_console([] {
    const Real tol = 1e-12f;  // far below eps |f| at any of the roots
    const int m = 60;
    for (const problem& p : problems) {
      const double root = reference_root(p.fd, p.dfd, 0.5 * (p.a + p.b));
      // A few roundings of the root and of f near it.
      const double near = 8 * epsilon() * (1 + std::fabs(root));
      Real x;
      complex z;
      const int ks = secant(p.a, p.b, tol, m, &x, p.f);
      const int km = muller({p.a, 0}, {p.b, 0}, {(p.a + p.b) / 2, 0}, tol, m, &z, p.fc);
      const bool secant_ok = (ks == m || p.f(x) == 0) && std::fabs(x - root) <= near;
      const bool muller_ok = (km == m || cmag(p.fc(z)) == 0) && std::fabs(z.re - root) <= near &&
                             std::fabs(z.im) <= near;
      if (!secant_ok || !muller_ok) {
        std::printf("%s: secant %d %.9g, muller %d %.9g %.9g\n", p.name, ks, x, km, z.re, z.im);
        std::exit(3);
      }
    }
  });
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(out.status, 0);
}

// Bisection goes on through an infinite residual: the signs still bracket
// the root. Near the largest Real the midpoint is formed from the halves.
Real fourth_minus_two(Real x) { return x * x * x * x - 2; }
Real minus_2e38(Real x) { return x - 2e38f; }

TEST(Bisection, InfiniteResidualAndHugeBrackets) {
  struct row {
    const char* what;
    Real a, b;
    realfun f;
    double root;
    double slope;  // f' at the root
  };
  const row rows[] = {
      {"x^4 - 2 on [0, 1e10]: f(5e9) is inf", 0, 1e10f, fourth_minus_two, std::pow(2.0, 0.25),
       4 * std::pow(2.0, 0.75)},
      {"x - 2e38 on [1e38, 3e38]: a + b is inf", 1e38f, 3e38f, minus_2e38, 2e38, 1},
  };
  const Real tol = 1e-6f;
  const int m = 300;
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    Real x;
    EXPECT_LT(bisect(r.a, r.b, tol, m, &x, r.f), m);
    EXPECT_NEAR(x, r.root, tol / r.slope + 2 * epsilon() * r.root);
  }
}

// ------------------------------------------------------ Aitken and Newton1

Real square_minus_two(Real x) { return x * x - 2; }

TEST(Aitken, ExtrapolationWithoutCancellation) {
  Real x;
  // Near convergence x0 x2 - x1^2 cancels to noise; the correction form of
  // the extrapolation keeps converging.
  const int k = aitken(1, 0.5f, 1e-6f, 100, 1, &x, cos_f);
  EXPECT_LT(k, 100);
  EXPECT_LE(std::fabs(cos_f(x)), 1e-6f);
  // A slow iteration whose second differences vanish in float: the plain
  // iterate stands in for the quotient 0 / 0, so the run either converges or
  // reaches the limit, with a finite estimate.
  for (int accel : {0, 1}) {
    SCOPED_TRACE(accel);
    const int m = 3000;
    const int steps = aitken(1, 0.01f, 1e-6f, m, accel, &x, square_minus_two);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(steps == m || std::fabs(square_minus_two(x)) <= 1e-6f) << steps;
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-4);
  }
  // Within the first two steps no extrapolation is formed: m = 2 stores the
  // second plain iterate.
  const Real x1 = 1 - 0.5f * cos_f(1), x2 = x1 - 0.5f * cos_f(x1);
  EXPECT_EQ(aitken(1, 0.5f, 0, 2, 1, &x, cos_f), 2);
  EXPECT_EQ(x, x2);
}

std::vector<int>* newton1_calls = nullptr;
Real recorded_cubic(Real x, int k) {
  newton1_calls->push_back(k);
  return cubic_k(x, k);
}

TEST(Newton1, CallsValueThenDerivativeAndValuePerStep) {
  std::vector<int> calls;
  newton1_calls = &calls;
  Real x;
  const int steps = Newton1(3, 1e-6f, 50, &x, recorded_cubic);
  newton1_calls = nullptr;
  std::vector<int> want{0};
  for (int i = 0; i < steps; ++i) {
    want.push_back(1);
    want.push_back(0);
  }
  EXPECT_EQ(calls, want);
}

// ------------------------------------------------------- argument checks

TEST(ScalarRoots, ArgumentChecksInOrder) {
  struct row {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> want;
  };
  const row rows[] = {
      {"bisect a = b: the bracket is also reported",
       [] { Real x; bisect(1, 1, 0, 3, &x, line); }, {"bisect 100 2 1", "bisect 305"}},
      {"bisect: tol, then m", [] { Real x; bisect(0, 2, -1, 0, &x, line); }, {"bisect 100 3 -1"}},
      {"bisect: m", [] { Real x; bisect(0, 2, 0, 0, &x, line); }, {"bisect 100 4 0"}},
      {"falsepos: no sign change", [] { Real x; falsepos(2, 3, 0, 3, &x, line); },
       {"falsepos 305"}},
      {"falsepos b < a", [] { Real x; falsepos(2, 0, 0, 3, &x, line); },
       {"falsepos 100 2 0"}},
      {"secant: equal guesses end the chain", [] { Real x; secant(0, 0, -1, 0, &x, line); },
       {"secant 310"}},
      {"secant: tol", [] { Real x; secant(0, 2, -1, 0, &x, line); }, {"secant 100 3 -1"}},
      {"secant: m", [] { Real x; secant(0, 2, 0, -2, &x, line); }, {"secant 100 4 -2"}},
      {"muller: x2 = x1, and no report of the step it cannot form",
       [] { complex z; muller({0, 0}, {2, 0}, {2, 0}, -1, 3, &z, line_c); },
       {"muller 310"}},
      {"muller: tol", [] { complex z; muller({0, 0}, {2, 0}, {1, 1}, -1, 1, &z, line_c); },
       {"muller 100 4 -1"}},
      {"muller: m", [] { complex z; muller({0, 0}, {2, 0}, {1, 1}, 0, 0, &z, line_c); },
       {"muller 100 5 0"}},
      {"aitken: accel", [] { Real x; aitken(0, 1, 0, 3, 2, &x, line); }, {"aitken 100 5 2"}},
      {"aitken: m before accel", [] { Real x; aitken(0, 1, 0, 0, 2, &x, line); },
       {"aitken 100 4 0"}},
      {"Newton1: tol", [] { Real x; Newton1(0, -2, 3, &x, line_k); }, {"Newton1 100 2 -2"}},
      {"Newton1: m", [] { Real x; Newton1(0, 0, 0, &x, line_k); }, {"Newton1 100 3 0"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(r.call, "cccccc");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(zemik_test::reports(out.out), r.want);
  }
}

// Any non-zero accel switches the extrapolation on.
TEST(Aitken, AccelTwoActsAsOne) {
  const auto out = run_console(
      [] {
        Real on, two;
        const int k1 = aitken(1, 0.5f, 1e-6f, 50, 1, &on, cos_f);
        const int k2 = aitken(1, 0.5f, 1e-6f, 50, 2, &two, cos_f);
        if (k1 != k2 || on != two) std::exit(3);
      },
      "c\n");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(zemik_test::reports(out.out), std::vector<std::string>{"aitken 100 5 2"});
}

}  // namespace
