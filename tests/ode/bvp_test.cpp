// Two-point boundary-value problems: exactness for a cubic, second-order
// convergence on nonlinear problems with known solutions, the stopping rules
// and the failures.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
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

struct grid {
  int n;
  owned<vector> x, u;
  Real e = -1;
  explicit grid(int n_) : n(n_), x{n_ + 2}, u{n_ + 2} {}
};

Real six_x(Real x, Real, Real) { return 6 * x; }

// Central differences are exact for cubics: the solution of u'' = 6x,
// u(0) = 0, u(1) = 1 is x^3 at the nodes, to rounding, and the linear
// problem is solved by the first correction.
TEST(Bvp, CubicIsExactAtTheNodes) {
  grid G(9);
  const int k = bvp(0, 1, 0, 1, 1e-5f, 9, 20, G.x, G.u, &G.e, six_x);
  EXPECT_LE(k, 3);
  EXPECT_LT(G.e, 1e-5f);
  EXPECT_EQ(G.x[1], 0);
  EXPECT_FLOAT_EQ(G.x[11], 1);
  EXPECT_EQ(G.u[1], 0);
  EXPECT_EQ(G.u[11], 1);
  // The difference equations have condition about n^2; the nodes are known
  // to a few units of that.
  for (int i = 2; i <= 10; ++i) EXPECT_NEAR(G.u[i], std::pow(G.x[i], 3), 100 * 4 * epsilon());
}

Real quadratic_in_u(Real, Real u, Real) { return 1.5f * u * u; }
double quadratic_solution(double x) { return 4 / ((1 + x) * (1 + x)); }
Real bratu(Real, Real u, Real) { return -std::exp(u); }

// Nonlinear problems with known solutions: u'' = 1.5 u^2, u(0) = 4, u(1) = 1
// has u = 4 / (1 + x)^2; Bratu's u'' = -e^u, u(0) = u(1) = 0 has
// u(1/2) = 0.1405392. The error at x = 1/2 falls about fourfold as dx halves.
TEST(Bvp, NonlinearProblemsConvergeAtSecondOrder) {
  const struct {
    const char* name;
    Real ua, ub;
    bvpfun f;
    double middle;
  } problems[] = {
      {"1.5 u^2", 4, 1, quadratic_in_u, quadratic_solution(0.5)},
      {"Bratu", 0, 0, bratu, 0.1405392},
  };
  for (const auto& p : problems) {
    SCOPED_TRACE(p.name);
    double previous = 0;
    for (int n : {9, 19, 39}) {
      grid G(n);
      const int q = 30;
      const int k = bvp(0, 1, p.ua, p.ub, 1e-6f, n, q, G.x, G.u, &G.e, p.f);
      ASSERT_LT(k, q) << "n = " << n;
      const double error = std::fabs(G.u[(n + 3) / 2] - p.middle);
      if (previous > 0) {
        EXPECT_GT(previous / error, 3) << "n = " << n;
        EXPECT_LT(previous / error, 5) << "n = " << n;
      }
      previous = error;
    }
  }
}

Real straight(Real, Real, Real) { return 0; }

TEST(Bvp, ToleranceZeroMakesEveryIteration) {
  grid G(1);
  EXPECT_EQ(bvp(2, 4, 1, 5, 0, 1, 4, G.x, G.u, &G.e, straight), 4);
  EXPECT_EQ(G.x[2], 3);
  EXPECT_FLOAT_EQ(G.u[2], 3);
}

// For n = 1, dx = 1/2, u'' = -8u makes the iteration matrix
// -2 - dx^2 (-8) = 0: the iteration stops at once, keeps its iterate (0
// inside, the end values), reports no convergence through the limit and the
// largest Real.
Real singular_jacobian(Real, Real u, Real) { return -8 * u; }

TEST(Bvp, SingularIterationMatrixStopsAtTheLastIterate) {
  grid G(1);
  EXPECT_EQ(bvp(0, 1, 1, 2, 1e-5f, 1, 12, G.x, G.u, &G.e, singular_jacobian), 12);
  EXPECT_EQ(G.e, FLT_MAX);
  EXPECT_EQ(G.u[1], 1);
  EXPECT_EQ(G.u[2], 0);
  EXPECT_EQ(G.u[3], 2);
}

Real not_a_number(Real, Real, Real) { return NAN; }

TEST(Bvp, NanCorrectionIsNotConvergence) {
  grid G(3);
  EXPECT_EQ(bvp(0, 1, 0, 1, 1e-5f, 3, 7, G.x, G.u, &G.e, not_a_number), 7);
  EXPECT_EQ(G.e, FLT_MAX);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(G.u[i], 0);
}

// An empty interval makes no iteration, but the grid and the end values
// are written as for any other: u holds ua and ub at its ends.
TEST(Bvp, ArgumentsAreReportedEachAndAnEmptyIntervalKeepsItsEnds) {
  auto got = run_console(
      [] {
        grid G(2);
        for (int i = 1; i <= 4; ++i) G.x[i] = G.u[i] = 7;
        const int k = bvp(1, 1, 3, 5, -1, 2, 0, G.x, G.u, &G.e, straight);
        std::printf("|%d x %g %g u %g %g %g e %g", k, double(G.x[1]), double(G.x[4]),
                    double(G.u[1]), double(G.u[2]), double(G.u[4]), double(G.e));
      },
      "c\nc\nc\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(zemik_test::reports(got.out),
            (std::vector<std::string>{"bvp 100 2 1", "bvp 100 5 -1", "bvp 100 7 0"}));
  EXPECT_NE(got.out.find("|0 x 1 1 u 3 0 5 e -1"), std::string::npos) << got.out;

  // q < 1 after a continue still makes one iteration.
  got = run_console(
      [] {
        grid G(3);
        std::printf("|%d", bvp(0, 1, 0, 1, 1e-5f, 3, 0, G.x, G.u, &G.e, six_x));
      },
      "c\n");
  EXPECT_EQ(zemik_test::reports(got.out), (std::vector<std::string>{"bvp 100 7 0"}));
  EXPECT_NE(got.out.find("|1"), std::string::npos);
}

// bvpres reads w from index 0, the left end, to n + 1.
TEST(Bvp, ResidualsOfTheDifferenceEquations) {
  owned<vector> u(vec(5, "0 1 4 9 16")), r(3);
  const vector w(&u[1] + 1);  // w[0] = u[1]
  bvpres(w, 0, 4, 3, r, six_x);
  // (u_{i+1} - 2u_i + u_{i-1}) - dx^2 6 x_i with dx = 1, x_i = i
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(r[i], 2 - 6 * i) << i;
}

}  // namespace
