// Line searches: the penalised objective and its cap, the difference
// gradient, bracketing, golden section and derivative bisection, with their
// worked examples and the argument checks.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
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

Real zero_objective(vector, int) { return 0; }
Real shifted_square(vector x, int) { return (x[1] - 3) * (x[1] - 3); }
void shifted_square_gradient(vector x, int, vector g) { g[1] = 2 * (x[1] - 3); }
Real left_square(vector x, int) { return (x[1] + 3) * (x[1] + 3); }

// Constraint values set by a test.
Real equality_value = 0, inequality_value = 0;
int inequality_calls = 0;
void one_equality(vector, int, int, vector u) { u[1] = equality_value; }
void one_inequality(vector, int, int, vector v) {
  ++inequality_calls;
  v[1] = inequality_value;
}

// The penalty terms: mu u^2 for an equality, mu min(v, 0)^2 for an
// inequality, none at all for mu = 0 (the constraint functions are not
// called), and the cap when a penalty would overflow.
TEST(Penfunc, PenaltyTermsAndTheirCap) {
  const struct {
    const char* name;
    Real mu, u, v;
    int p, q;
    Real expected;
    int inequality_calls;
  } cases[] = {
      {"mu 0 calls nothing", 0, 3, -2, 1, 1, 0, 0},
      {"equality adds mu u^2", 1, 3, 0, 1, 0, 9, 0},
      {"met inequality adds 0", 1, 0, 2, 0, 1, 0, 1},
      {"violated inequality", 1, 0, -2, 0, 1, 4, 1},
      {"both", 2, -1, -3, 1, 1, 20, 1},
      // |u| at sqrt(largest Real) / (p mu): capped, the inequality unseen.
      {"equality cap", 1, 1.8446744e19f, -2, 1, 1, FLT_MAX, 0},
      {"inequality cap", 1, 0, -1.8446744e19f, 0, 1, FLT_MAX, 1},
      // p mu < 1: mu u^2 = 1e40 would overflow though u is below
      // sqrt(largest Real) / (p mu) = 1.8e29; the cap still holds.
      {"cap for a small weight", 1e-10f, 1e25f, 0, 1, 0, FLT_MAX, 0},
      {"small weight below the cap", 1e-10f, 1e20f, 0, 1, 0, 1e30f, 0},
  };
  owned<vector> x(vec(1, "0"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    equality_value = c.u;
    inequality_value = c.v;
    inequality_calls = 0;
    const Real F = penfunc(x, c.mu, 1, c.p, c.q, zero_objective, one_equality, one_inequality);
    EXPECT_FLOAT_EQ(F, c.expected);
    EXPECT_TRUE(std::isfinite(F));
    EXPECT_EQ(inequality_calls, c.inequality_calls);
  }
  // A null constraint function counts as no constraints of its kind.
  EXPECT_EQ(penfunc(x, 1, 1, 2, 3, zero_objective, nullptr, nullptr), 0);
}

Real square_sum(vector x, int n) {
  Real s = 0;
  for (int i = 1; i <= n; ++i) s = s + x[i] * x[i];
  return s;
}

// The central difference is exact for a quadratic up to rounding; its step
// grows with the coordinate, so 1e6 still gets its gradient 2e6 instead of
// 0, and the coordinates come back bit for bit (for 0.1, -0.1 and 1e-3,
// (x - h) + h is not x in float: adding the step back would not restore them).
TEST(Pengrad, GradientOfAQuadraticAndExactRestore) {
  for (const char* point : {"0.3 -0.7 7.1", "1e6 -3e5 65537.3", "0.1 -0.1 1e-3"}) {
    SCOPED_TRACE(point);
    owned<vector> x(vec(3, point)), g(3);
    const std::vector<Real> before = {x[1], x[2], x[3]};
    EXPECT_EQ(pengrad(x, 0, 3, 0, 0, g, square_sum, nullptr, nullptr), 6);
    // The difference of F is rounded at the size of F itself.
    const double rounding = 4 * epsilon() * square_sum(x, 3);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(std::memcmp(&x[i], &before[i - 1], sizeof(Real)), 0) << i;
      const double step = 0.0049 * std::fmax(1.0f, std::fabs(before[i - 1]));
      EXPECT_NEAR(g[i], 2 * before[i - 1], rounding / step + 1e-5) << i;
    }
  }
}

TEST(Linept, MayOverwriteX) {
  owned<vector> x(vec(2, "1 2")), d(vec(2, "3 -1"));
  linept(x, 0.5f, d, 2, x);
  EXPECT_EQ(x[1], 2.5f);
  EXPECT_EQ(x[2], 1.5f);
}

struct bracket_result {
  Real a = -1, b = -1, c = -1;
  int err = -1, count = -1;
};

bracket_result bracket_from(Real s0, Real x0, Real d0, objfun f) {
  owned<vector> x(1), d(1);
  x[1] = x0;
  d[1] = d0;
  bracket_result r;
  r.count = bracket(s0, x, d, 0, 1, 0, 0, &r.a, &r.b, &r.c, &r.err, f, nullptr, nullptr);
  return r;
}

int evaluations = 0;
Real counted_square(vector x, int) {
  ++evaluations;
  return (x[1] - 3) * (x[1] - 3);
}
Real nan_beyond_one(vector x, int) { return x[1] > 1 ? NAN : -x[1]; }

TEST(Bracket, WorkedExampleAndFailures) {
  // F0 = 9, F(1) = 4, F(2) = 1, F(4) = 1 ends the expansion.
  auto r = bracket_from(1, 0, 1, shifted_square);
  EXPECT_EQ(r.a, 1);
  EXPECT_EQ(r.b, 2);
  EXPECT_EQ(r.c, 4);
  EXPECT_EQ(r.err, 0);
  EXPECT_EQ(r.count, 4);

  // An ascent direction: the step halves down to eps max(|x|, eps).
  r = bracket_from(1, 0, -1, shifted_square);
  EXPECT_EQ(r.err, 1);
  EXPECT_GT(r.count, 20);

  // No first step that is a positive number: nothing is evaluated.
  for (Real s0 : {0.0f, -1.0f, NAN, INFINITY}) {
    SCOPED_TRACE(s0);
    evaluations = 0;
    r = bracket_from(s0, 0, 1, counted_square);
    EXPECT_EQ(r.err, 1);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(evaluations, 0);
  }

  // A NaN value is no decrease: from x = 0 the step 4 (NaN) halves to 1.
  r = bracket_from(4, 0, 1, nan_beyond_one);
  EXPECT_EQ(r.err, 0);
  EXPECT_TRUE(std::isfinite(r.b) && std::isfinite(r.c));
  EXPECT_LE(r.b, 1);
}

TEST(Golden, WorkedExampleAndIntervalsLeftOfZero) {
  owned<vector> x(vec(1, "0")), d(vec(1, "1"));
  Real s = -1;
  // b - a <= 2e-3 mid is reached after 16 evaluations, near 3.
  EXPECT_EQ(golden(x, d, 0, 4, 1e-3f, 0, 1, 0, 0, &s, shifted_square, nullptr, nullptr), 16);
  EXPECT_NEAR(s, 3, 0.003);

  // (s + 3)^2 on [-4, 0] and on [-4, 4]: the width test uses |mid|, and an
  // interval that stops narrowing (mid near 0) ends the search too.
  for (Real hi : {0.0f, 4.0f}) {
    SCOPED_TRACE(hi);
    s = 1;
    const int k = golden(x, d, -4, hi, 1e-3f, 0, 1, 0, 0, &s, left_square, nullptr, nullptr);
    EXPECT_LT(k, 100);
    EXPECT_NEAR(s, -3, 0.01);
  }
}

TEST(Bisectd, UserAndDifferenceGradients) {
  owned<vector> x(vec(1, "0")), d(vec(1, "1"));
  for (gradfun grad : {gradfun(shifted_square_gradient), gradfun(nullptr)}) {
    SCOPED_TRACE(grad != nullptr ? "user gradient" : "difference gradient");
    Real s = -1;
    const int count =
        bisectd(x, d, 0, 4, 1e-3f, 0, 1, 0, 0, &s, shifted_square, grad, nullptr, nullptr);
    EXPECT_NEAR(s, 3, 0.003);
    // Each bisection costs n for a user gradient and 2n for differences.
    EXPECT_EQ(count % (grad != nullptr ? 1 : 2), 0);
    EXPECT_GT(count, 5);
  }
  // An interval about 0 still ends.
  Real s = 0;
  EXPECT_LT(bisectd(x, d, -4, 4, 1e-3f, 0, 1, 0, 0, &s, left_square, nullptr, nullptr, nullptr), 200);
  EXPECT_NEAR(s, -3, 0.01);
}

// (x - 3)^2 whose gradient is NaN from 2.5 on: bisection on [0, 4] sees a
// negative slope at 2, then NaN at 3, which is no sign of descent: the
// search closes in on 2.5 from the left instead of running on towards 4.
void nan_from_two_and_a_half(vector x, int, vector g) {
  g[1] = x[1] >= 2.5f ? NAN : 2 * (x[1] - 3);
}

TEST(Bisectd, NaNSlopeMovesBackTowardsTheStart) {
  owned<vector> x(vec(1, "0")), d(vec(1, "1"));
  Real s = -1;
  bisectd(x, d, 0, 4, 1e-3f, 0, 1, 0, 0, &s, shifted_square, nan_from_two_and_a_half, nullptr,
          nullptr);
  EXPECT_GE(s, 2);
  EXPECT_LE(s, 2.5f);
}

// After a continue the search goes on with what it received, except with
// no variables, where it returns at once with its outputs untouched.
TEST(LineSearchArguments, FirstBadArgumentOnlyAndNoVariablesReturn) {
  const struct {
    const char* name;
    std::function<int()> call;
    std::string report;
    int result;
  } cases[] = {
      {"bracket mu, p", [] {
         owned<vector> x(1), d(vec(1, "1"));
         Real a, b, c;
         int err;
         return bracket(1, x, d, -1, 1, -1, 0, &a, &b, &c, &err, shifted_square, nullptr, nullptr);
       }, "bracket 100 4 -1", 4},
      {"bracket mu NaN", [] {
         owned<vector> x(1), d(vec(1, "1"));
         Real a, b, c;
         int err;
         return bracket(1, x, d, NAN, 1, 0, 0, &a, &b, &c, &err, shifted_square, nullptr, nullptr);
       }, "bracket 100 4 nan", 4},
      {"bracket n", [] {
         Real a = 7, b = 7, c = 7;
         int err = 0;
         const int k = bracket(1, vector(), vector(), 0, 0, 0, 0, &a, &b, &c, &err,
                               shifted_square, nullptr, nullptr);
         return err == 1 && a == 7 ? k : -1;
       }, "bracket 100 5 0", 0},
      {"golden tol", [] {
         owned<vector> x(1), d(vec(1, "1"));
         Real s;
         return golden(x, d, 0, 4, 0, 0, 1, 0, 0, &s, shifted_square, nullptr, nullptr) > 2;
       }, "golden 100 5 0", 1},
      {"golden tol NaN", [] {
         owned<vector> x(1), d(vec(1, "1"));
         Real s;
         return golden(x, d, 0, 4, NAN, 0, 1, 0, 0, &s, shifted_square, nullptr, nullptr) > 2;
       }, "golden 100 5 nan", 1},
      {"bisectd mu NaN", [] {
         owned<vector> x(1), d(vec(1, "1"));
         Real s;
         return bisectd(x, d, 0, 4, 1e-3f, NAN, 1, 0, 0, &s, shifted_square, nullptr, nullptr,
                        nullptr) > 0;
       }, "bisectd 100 6 nan", 1},
      {"bisectd n", [] {
         Real s = 7;
         const int k = bisectd(vector(), vector(), 0, 1, 1, 0, 0, 0, -1, &s, shifted_square,
                               nullptr, nullptr, nullptr);
         return s == 7 ? k : -1;
       }, "bisectd 100 7 0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = run_console([&] { std::printf("|%d", c.call()); }, "c\n");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), std::vector<std::string>{c.report});
    EXPECT_NE(got.out.find("|" + std::to_string(c.result)), std::string::npos) << got.out;
  }
}

}  // namespace
