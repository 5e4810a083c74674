// Bulirsch-Stoer and the stiff solver: levels, counts, budgets, the
// smoothing step of a forced problem, singular systems, difference
// derivatives and the reused linear solve.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "problems.h"
#include "reports.h"

using namespace zemik;
using namespace ode_test;
using zemik_test::owned;
using zemik_test::reports;
using zemik_test::run_console;

namespace {

void zero(Real, vector, int n, vector dx) {
  evaluations += n;
  for (int i = 1; i <= n; ++i) dx[i] = 0;
}
void zero_jacobian(Real, vector, int n, matrix A) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k) A[i][k] = 0;
}
void zero_dt(Real, vector, int n, vector v) {
  for (int i = 1; i <= n; ++i) v[i] = 0;
}

// dx/dt = -x over [0, 1] from 1: bsext0's level estimates are about
// 1.3e-3, 1.2e-4 and 5e-7, so the tolerance picks the level it stops at,
// and the count is 3 + 5 + 9 + ... up to it.
TEST(Bsext0, DecayStopsAtTheDocumentedLevels) {
  const struct {
    Real tol;
    int count;
    double estimate;
  } cases[] = {{1e-2f, 8, 1.3e-3}, {1e-3f, 17, 1.2e-4}, {1e-5f, 34, 5e-7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tol " << c.tol);
    owned<vector> x(vec(1, "1"));
    Real e = -1;
    EXPECT_EQ(bsext0(x, 0, 1, 1, c.tol, 100000, &e, decay), c.count);
    EXPECT_NEAR(e, c.estimate, 0.1 * c.estimate);
    // The estimate is that of the level's next-to-last extrapolate.
    EXPECT_NEAR(x[1], std::exp(-1.0), std::fmax(2 * double(e), 4 * epsilon()));
  }
}

// A zero right-hand side is reproduced by level 2, which stops bsext0;
// stiff0 ends no interval before level 3. The counts: f at every sub-step,
// and for stiff0 f, the Jacobian and the time derivative once at the start,
// by differences (two calls of f each) or from the user.
TEST(Extrapolation, ZeroDerivativeCountsTwoLevels) {
  for (int n : {1, 3}) {
    const struct {
      std::string name;
      int count;
      std::function<int(vector, Real*)> run;
    } cases[] = {
        {"bsext0", 8 * n,
         [n](vector x, Real* e) { return bsext0(x, 0, 1, n, 1e-6f, 100000, e, zero); }},
        {"stiff0, differences", 17 * n + 2 * n * n,
         [n](vector x, Real* e) {
           return stiff0(x, 0, 1, n, 1e-6f, 100000, e, zero, nullptr, nullptr);
         }},
        {"stiff0, J and D", 16 * n + n * n,
         [n](vector x, Real* e) {
           return stiff0(x, 0, 1, n, 1e-6f, 100000, e, zero, zero_jacobian, zero_dt);
         }},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", n = " << n);
      owned<vector> x(vec(n, "1 -2 3"));
      Real e = -1;
      EXPECT_EQ(c.run(x, &e), c.count);
      EXPECT_EQ(e, 0);
      EXPECT_EQ(x[1], 1);
      EXPECT_EQ(x[n], n == 1 ? 1 : 3);
      // At least two levels, also on a budget below their cost: the result is
      // q. Two levels of stiff0 by differences: f, J and D at the start
      // (n + 2n^2 + 2n), then 2n and 4n at the sub-steps.
      evaluations = 0;
      EXPECT_EQ(c.name == "bsext0" ? bsext0(x, 0, 1, n, 1e-6f, 1, &e, zero)
                                   : stiff0(x, 0, 1, n, 1e-6f, 1, &e, zero, nullptr, nullptr),
                1);
      EXPECT_EQ(evaluations, c.name == "bsext0" ? 8 * n : 9 * n + 2 * n * n);
    }
  }
}

// tol = 0 is met only when two levels agree to the last bit: x' = x cos t
// over [0, 6] runs to the deepest level, 518n evaluations for bsext0, or to
// the budget. stiff0 would need three levels in a row to agree to the last
// bit: it divides the interval until the budget is spent, and returns it.
TEST(Extrapolation, ZeroToleranceRunsToTheDeepestLevel) {
  const double exact = std::exp(std::sin(6.0));
  owned<vector> x(vec(1, "1"));
  Real e = 0;
  evaluations = 0;
  EXPECT_EQ(bsext0(x, 0, 6, 1, 0, 100000, &e, cosine_growth), 518);
  EXPECT_EQ(evaluations, 518);
  EXPECT_GT(e, 0);
  EXPECT_NEAR(x[1], exact, 1e-5);
  x[1] = 1;
  evaluations = 0;
  EXPECT_EQ(bsext0(x, 0, 6, 1, 0, 300, &e, cosine_growth), 300);
  // 261 after level 7: level 8, which passes 300, is finished.
  EXPECT_EQ(evaluations, 518);
  x[1] = 1;
  EXPECT_EQ(stiff0(x, 0, 6, 1, 0, 20000, &e, cosine_growth, nullptr, nullptr), 20000);
}

// A tol below the float precision cannot be met: halves short enough would
// agree only through rounding, and accepting them drifted (x' = x cos t over
// [0, 6] at tol 1e-7 came back 2.7e-4 off with a count below q). stiff0 makes
// one attempt over the whole interval and returns q.
TEST(Stiff0, ToleranceBelowThePrecisionReturnsTheBudget) {
  for (Real tol : {Real{0}, 1e-8f, 1e-7f}) {
    SCOPED_TRACE(testing::Message() << "tol = " << tol);
    ASSERT_LT(tol, epsilon());
    owned<vector> x(vec(1, "1"));
    Real e = 0;
    evaluations = 0;
    EXPECT_EQ(stiff0(x, 0, 6, 1, tol, 100000000, &e, cosine_growth, nullptr, nullptr),
              100000000);
    // f, J and D at the start, then the eight levels' 2 + 4 + ... + 256.
    EXPECT_EQ(evaluations, 1 + 2 + 2 + 510);
    EXPECT_GT(e, 0);
  }
}

// The samplers stop after the sub-interval that spends the budget: one
// report, the result q, and the later columns untouched.
TEST(Extrapolation, SamplersStopAtTheBudget) {
  for (const sampler& s : {samplers[1], samplers[2]}) {
    SCOPED_TRACE(s.name);
    const auto got = run_console(
        [&] {
          const int m = 5;
          owned<vector> x0(vec(1, "1")), t(m);
          owned<matrix> X(mat(1, m, "7 7 7 7 7"), 1);
          Real e = 0;
          const int total = s.run(x0, 0, 4, 1, m, 1e-6f, 40, t, X, &e, decay, nullptr, nullptr);
          std::printf("|%d", total);
          for (int k = 1; k <= m; ++k) std::printf(" %g", static_cast<double>(X[1][k]));
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(reports(got.out), std::vector<std::string>{s.name + " 307"});
    const std::string tail = got.out.substr(got.out.rfind('|'));
    EXPECT_EQ(tail.substr(0, 6), "|40 1 ");
    EXPECT_EQ(tail.substr(tail.size() - 4), " 7 7") << tail;  // columns 4 and 5
  }
}

// x' = -1000 (x - cos t) - sin t over [0, 0.5]: the Jacobian and the time
// derivative are those of the start for every sub-step and the smoothing
// step, so the estimate is honest: the true error is within a small
// multiple of it (or at rounding), down to a tol of twice the precision.
TEST(Stiff0, ForcedProblemEstimateBoundsTheError) {
  const double rounding_floor = 64 * epsilon();
  for (Real tol : {1e-3f, 1e-5f, 2 * epsilon()})
    for (bool user : {false, true}) {
      SCOPED_TRACE(testing::Message() << "tol " << tol << (user ? ", J and D" : ""));
      owned<vector> x(vec(1, "1"));
      Real e = -1;
      stiff0(x, 0, 0.5f, 1, tol, 10000000, &e, stiff_forced,
             user ? stiff_forced_jacobian : nullptr, user ? stiff_forced_dt : nullptr);
      EXPECT_LE(std::fabs(x[1] - std::cos(0.5)), 4 * double(e) + rounding_floor);
      EXPECT_LE(e, tol);
    }
}

// x' = x over [0, 4]: at level 2, h = 1 and I - hJ = 0. The interval is
// divided, and its first half [0, 2] is singular at level 1; when the
// budget ends there, there is no estimate; otherwise the halves give the
// solution. Level 1 of [0, 4] costs f, J, D and 2 f: 5.
void grow(Real, vector x, int n, vector dx) {
  for (int i = 1; i <= n; ++i) dx[i] = x[i];
}
void unit_jacobian(Real, vector, int, matrix A) { A[1][1] = 1; }

TEST(Stiff0, SingularSystemNeverPassesForSuccess) {
  owned<vector> x(vec(1, "1"));
  Real e = 0;
  EXPECT_EQ(stiff0(x, 0, 4, 1, 1e-5f, 6, &e, grow, unit_jacobian, zero_dt), 6);
  EXPECT_EQ(e, FLT_MAX);
  x[1] = 1;
  stiff0(x, 0, 4, 1, 1e-5f, 1000000, &e, grow, unit_jacobian, zero_dt);
  EXPECT_LE(e, 1e-5f * x[1]);  // the test is relative for states above 1
  EXPECT_NEAR(x[1] / std::exp(4.0), 1, 1e-3);
}

// A NaN from f never passes for convergence: the count is the budget.
void poisoned(Real, vector, int n, vector dx) {
  for (int i = 1; i <= n; ++i) dx[i] = std::nanf("");
}

TEST(Integrators, NaNEndsACallAtTheBudget) {
  const int q = 100000;
  const struct {
    std::string name;
    std::function<int(vector, Real*)> run;
  } cases[] = {
      {"rkf0", [](vector x, Real* e) { return rkf0(x, 0, 1, 1, 1e-6f, q, e, poisoned); }},
      {"bsext0", [](vector x, Real* e) { return bsext0(x, 0, 1, 1, 1e-6f, q, e, poisoned); }},
      {"stiff0",
       [](vector x, Real* e) {
         return stiff0(x, 0, 1, 1, 1e-6f, q, e, poisoned, unit_jacobian, zero_dt);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    detail::keep_rkf_step(0);
    owned<vector> x(vec(1, "1"));
    Real e = 0;
    EXPECT_EQ(c.run(x, &e), q);
    EXPECT_TRUE(std::isnan(e));
  }
  detail::keep_rkf_step(0);
}

// Difference derivatives of f(t, x) = (2 x1 - 3 x2 + t^2, -4 x1 + x2/2 + 3t),
// linear in x and quadratic in t, so that central differences are exact up
// to rounding: at small and at large x and t (past 2^17 an absolute step of
// 5e-3 would vanish in x + c, and the columns would come out zero).
void linear_in_x(Real t, vector x, int, vector dx) {
  const double td = t;
  dx[1] = r(2.0 * x[1] - 3.0 * x[2] + td * td);
  dx[2] = r(-4.0 * x[1] + 0.5 * x[2] + 3 * td);
}

TEST(Differences, JacobianAndTimeDerivative) {
  const double c = std::cbrt(double(epsilon()));
  for (double scale : {0.5, 3e5}) {
    SCOPED_TRACE(testing::Message() << "|x|, |t| about " << scale);
    const double size = std::fmax(1, scale);
    // The values of f are rounded to float: a few units of their rounding,
    // over the difference 2 c max(1, |x|), bound the error of a difference.
    auto bound = [&](double f_size) { return 4 * epsilon() * f_size / (2 * c * size); };
    owned<vector> x(2), v(2);
    x[1] = r(scale);
    x[2] = r(-scale);
    owned<matrix> A(2, 2);
    odejac(0, x, 2, A, linear_in_x);  // |f| about 5 |x|
    EXPECT_NEAR(A[1][1], 2, bound(5 * size));
    EXPECT_NEAR(A[1][2], -3, bound(5 * size));
    EXPECT_NEAR(A[2][1], -4, bound(5 * size));
    EXPECT_NEAR(A[2][2], 0.5, bound(5 * size));
    EXPECT_EQ(x[1], r(scale));
    EXPECT_EQ(x[2], r(-scale));
    const Real t = r(scale);
    odedt(t, x, 2, v, linear_in_x);  // |f1| about 5 |x| + t^2, |f2| about 8 |x|
    EXPECT_NEAR(v[1], 2 * double(t), bound(5 * size + size * size));
    EXPECT_NEAR(v[2], 3, bound(8 * size));
  }
  owned<matrix> A(mat(2, 2, "1 2, 3 4"), 2);
  idsub(A, 2, 0.5f);
  EXPECT_EQ(A[1][1], 0.5f);
  EXPECT_EQ(A[1][2], -1);
  EXPECT_EQ(A[2][1], -1.5f);
  EXPECT_EQ(A[2][2], -1);
}

// The solve the stiff solver keeps its work space for is ludec's, bit for
// bit, success and failure alike.
TEST(ScaledSolve, IsLudecBitForBit) {
  randinit(12345);
  for (int n : {1, 2, 5, 17, 40}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<matrix> A(randmat(n, n, -1, 1), n), W(n, n + 1);
    owned<vector> b(randvec(n, -1, 1)), x(n), y(n), s(n), c(n);
    for (int round = 0; round < 2; ++round) {  // the second reuses W
      for (int i = 1; i <= n; ++i) A[i][i] = A[i][i] * static_cast<Real>(round + 1);
      const int ok = ludec(A, b, n, x);
      EXPECT_EQ(detail::scaled_solve(A, b, n, y, W, s, c), ok == 1);
      for (int i = 1; i <= n; ++i) EXPECT_EQ(x[i], y[i]) << i;
    }
    // A singular matrix: both fail.
    for (int k = 1; k <= n; ++k) A[n][k] = 0;
    EXPECT_EQ(ludec(A, b, n, x), 0);
    EXPECT_FALSE(detail::scaled_solve(A, b, n, y, W, s, c));
  }
}

}  // namespace
