// Newton's method for nonlinear systems and the difference Jacobian.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

// x^2 + y^2 = 4 and x = y: the solution (sqrt 2, sqrt 2).
void circle_line(vector x, int, vector y) {
  y[1] = x[1] * x[1] + x[2] * x[2] - 4;
  y[2] = x[1] - x[2];
}
void circle_line_jacobian(vector x, int, matrix A) {
  A[1][1] = 2 * x[1];
  A[1][2] = 2 * x[2];
  A[2][1] = 1;
  A[2][2] = -1;
}

TEST(Newton, CircleAndLineWithAndWithoutJacobian) {
  for (sysjacfun J : {sysjacfun(circle_line_jacobian), sysjacfun(nullptr)}) {
    SCOPED_TRACE(J ? "exact Jacobian" : "difference Jacobian");
    owned<vector> x(vec(2, "2 1"));
    const int steps = newton(x, 1e-6f, 2, 20, circle_line, J);
    // Quadratic convergence from a start at distance 0.6: a handful of steps.
    EXPECT_LE(steps, 6);
    EXPECT_NEAR(x[1], std::sqrt(2.0), 4 * epsilon());
    EXPECT_NEAR(x[2], std::sqrt(2.0), 4 * epsilon());
  }
}

// B x - c with B = [4 1 0; 1 3 1; 0 1 2], c chosen so that x = (1, 2, 3):
// Newton's method is exact for a linear system.
void linear(vector x, int, vector y) {
  y[1] = 4 * x[1] + x[2] - 6;
  y[2] = x[1] + 3 * x[2] + x[3] - 10;
  y[3] = x[2] + 2 * x[3] - 8;
}
void linear_jacobian(vector, int, matrix A) {
  const Real B[3][3] = {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) A[i][j] = B[i - 1][j - 1];
}

TEST(Newton, LinearSystemInOneStep) {
  // Rounding of a residual whose terms are about 10: a few eps times that.
  const Real rounding = 40 * epsilon();
  owned<vector> x(vec(3, "0 0 0")), y(3);
  EXPECT_EQ(newton(x, rounding, 3, 10, linear, linear_jacobian), 1);
  linear(x, 3, y);
  EXPECT_LE(vecnorm(y, 3), rounding);
  // The difference Jacobian of a linear map is exact up to rounding of the
  // differences, relative error about eps / sqrt(eps): the first step lands
  // that close to the solution.
  owned<vector> z(vec(3, "0 0 0"));
  newton(z, 0, 3, 1, linear, nullptr);
  const double near = 8 * std::sqrt(epsilon()) * 3;
  EXPECT_NEAR(z[1], 1, near);
  EXPECT_NEAR(z[2], 2, near);
  EXPECT_NEAR(z[3], 3, near);
}

void square_minus_two(vector x, int, vector y) { y[1] = x[1] * x[1] - 2; }
void twice(vector x, int, matrix A) { A[1][1] = 2 * x[1]; }

TEST(Newton, IteratesForTheSquareRootOfTwo) {
  // x <- x - (x^2 - 2) / 2x from 1: 3/2, 17/12, 577/408 in exact arithmetic.
  // With the exact derivative each float iterate is within a few roundings
  // of these; the difference Jacobian adds a relative error of about
  // eps / sqrt(eps) to the derivative, so to each step.
  const double exact[] = {1, 1.5, 17.0 / 12, 577.0 / 408};
  for (sysjacfun J : {sysjacfun(twice), sysjacfun(nullptr)}) {
    for (int m = 1; m <= 3; ++m) {
      SCOPED_TRACE(testing::Message() << (J ? "exact" : "difference") << " Jacobian, m = " << m);
      owned<vector> x(vec(1, "1"));
      EXPECT_EQ(newton(x, 1e-5f, 1, m, square_minus_two, J), m);
      const double step = std::fabs(exact[m] - exact[m - 1]);
      const double near = 8 * epsilon() + (J ? 0 : 4 * std::sqrt(epsilon()) * step);
      EXPECT_NEAR(x[1], exact[m], near);
    }
    // The third iterate's residual, about 6e-6, ends the run.
    owned<vector> x(vec(1, "1"));
    EXPECT_EQ(newton(x, 1e-5f, 1, 10, square_minus_two, J), 3);
  }
}

// Difference steps scaled with max(1, |x_j|): at 1e4 an absolute step of
// sqrt(eps) = 3.5e-4 is below half an ulp (4.9e-4) and would not move x.
void square(vector x, int, vector y) { y[1] = x[1] * x[1]; }
void square_minus(vector x, int, vector y) { y[1] = x[1] * x[1] - 1.44e8f; }

TEST(Jacobian, StepScalesWithTheCoordinate) {
  for (Real at : {0.5f, 1e4f, -3e5f}) {
    SCOPED_TRACE(at);
    owned<vector> x(1);
    owned<matrix> A(1, 1);
    x[1] = at;
    jacobian(x, 1, A, square);
    EXPECT_EQ(x[1], at);  // x is only read
    // Central differences are exact for a quadratic up to the rounding of
    // f(x +- h), about eps x^2 against 2 h x with h = sqrt(eps) |x|.
    EXPECT_NEAR(A[1][1], 2.0 * at, 4 * std::sqrt(epsilon()) * std::fabs(2.0 * at));
  }
  owned<vector> x(vec(1, "1.5e4"));
  // A residual within a few roundings of x^2 = 1.44e8 (eps x^2 is about 17).
  const Real tol = 4 * epsilon() * 1.44e8f;
  EXPECT_LT(newton(x, tol, 1, 40, square_minus, nullptr), 40);
  EXPECT_NEAR(x[1], 1.2e4, 8 * epsilon() * 1.2e4);
}

// A coupled nonlinear system for n = 2 or 3 that records every point it is
// evaluated at: F_i = x_i x_(i+1) + x_i^3 / 3 + sum_k x_k, indices modulo n.
std::vector<std::vector<Real>>* evaluation_points = nullptr;
void coupled(vector x, int n, vector y) {
  std::vector<Real> point;
  for (int i = 1; i <= n; ++i) point.push_back(x[i]);
  evaluation_points->push_back(point);
  Real sum = 0;
  for (int k = 1; k <= n; ++k) sum += x[k];
  for (int i = 1; i <= n; ++i) y[i] = x[i] * x[i % n + 1] + x[i] * x[i] * x[i] / 3 + sum;
}
double coupled_derivative(const std::vector<double>& x, int i, int j) {  // 1-based i, j
  const int n = static_cast<int>(x.size()), next = i % n + 1;
  double d = 1;
  if (j == i) d += x[next - 1] + x[i - 1] * x[i - 1];
  if (j == next) d += x[i - 1];
  return d;
}

// Column j comes from f at x + h_j e_j and x - h_j e_j, in that order, with
// h_j = sqrt(eps) max(1, |x_j|): each point differs from x in coordinate j
// alone, so a coordinate left perturbed (or restored by subtracting the
// step, which need not give x_j back) shows in a later point.
TEST(Jacobian, EvaluationPointsAndColumns) {
  struct row {
    const char* what;
    std::vector<double> x;  // exact in float
  };
  const row rows[] = {
      {"n = 2 near 1", {0.75, -1.25}},
      {"n = 3 with a large and a zero coordinate", {3000.5, 0, -0.1}},
      {"n = 3, steps that do not cancel exactly", {1.1, 2.3, -7.7}},
  };
  const double h = std::sqrt(static_cast<double>(epsilon()));
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int n = static_cast<int>(r.x.size());
    owned<vector> x(n);
    owned<matrix> A(n, n);
    std::vector<double> xf;  // x as stored
    for (int i = 1; i <= n; ++i) xf.push_back(x[i] = static_cast<Real>(r.x[i - 1]));
    std::vector<std::vector<Real>> points;
    evaluation_points = &points;
    jacobian(x, n, A, coupled);
    evaluation_points = nullptr;
    ASSERT_EQ(points.size(), static_cast<std::size_t>(2 * n));
    for (int j = 1; j <= n; ++j) {
      const double hj = h * std::fmax(1, std::fabs(xf[j - 1]));
      for (int side = 0; side < 2; ++side) {
        const std::vector<Real>& w = points[2 * (j - 1) + side];
        SCOPED_TRACE(testing::Message() << "column " << j << (side == 0 ? " +h" : " -h"));
        for (int i = 1; i <= n; ++i) {
          if (i != j) {
            EXPECT_EQ(w[i - 1], x[i]) << "coordinate " << i;
          }
        }
        // x_j +- h_j rounded to a Real.
        const double moved = (side == 0 ? 1 : -1) * (w[j - 1] - xf[j - 1]);
        EXPECT_NEAR(moved, hj, epsilon() * std::fabs(xf[j - 1]) + 1e-3 * hj);
      }
      // Central differences: the third derivative's term h^2 |x_j| and the
      // rounding of F over the step, eps |F| / h_j.
      for (int i = 1; i <= n; ++i) {
        double size = 0;
        for (double v : xf) size += std::fabs(v);
        size += std::pow(std::fabs(xf[i - 1]), 3) + std::fabs(xf[i - 1] * xf[i % n]);
        const double near = 4 * epsilon() * size / hj + hj * hj;
        EXPECT_NEAR(A[i][j], coupled_derivative(xf, i, j), near) << "A[" << i << "][" << j << "]";
      }
    }
    for (int i = 1; i <= n; ++i) EXPECT_EQ(x[i], xf[i - 1]);  // x is only read
  }
}

// x^3 - 3x + 3 from 1.5: the first step lands on x = 1, where the Jacobian
// 3x^2 - 3 is 0. The singular solve leaves the correction as it was, so the
// step repeats it and the run goes on to the real root instead of ending at
// x = 1.
int singular_jacobians = 0;
void cubic(vector x, int, vector y) { y[1] = (x[1] * x[1] - 3) * x[1] + 3; }
void cubic_jacobian(vector x, int, matrix A) {
  A[1][1] = 3 * x[1] * x[1] - 3;
  if (A[1][1] == 0) ++singular_jacobians;
}
void imaginary(vector x, int, vector y) { y[1] = x[1] * x[1] + 1; }
void log_system(vector x, int, vector y) { y[1] = std::log(x[1]); }
void log_jacobian(vector x, int, matrix A) { A[1][1] = 1 / x[1]; }

TEST(Newton, SingularJacobianAndNonFiniteResidual) {
  const int m = 50;
  const Real tol = 1e-5f;
  // The same rule in double: the count and the root it reaches.
  double xd = 1.5, dd = 0, yd = (xd * xd - 3) * xd + 3;
  int reference_steps = 0;
  do {
    const double jd = 3 * xd * xd - 3;
    if (jd != 0) dd = yd / jd;
    xd -= dd;
    yd = (xd * xd - 3) * xd + 3;
    ++reference_steps;
  } while (std::fabs(yd) > tol && reference_steps < m);
  for (int i = 0; i < 20; ++i) xd -= ((xd * xd - 3) * xd + 3) / (3 * xd * xd - 3);

  owned<vector> x(vec(1, "1.5"));
  singular_jacobians = 0;
  const int steps = newton(x, tol, 1, m, cubic, cubic_jacobian);
  EXPECT_EQ(singular_jacobians, 1);
  // The iterates before the root are sensitive to rounding; one step either
  // way is allowed.
  EXPECT_NEAR(steps, reference_steps, 1);
  EXPECT_LT(steps, m);
  // |F| <= tol within tol / |F'| of the root, plus rounding.
  EXPECT_NEAR(x[1], xd, tol / (3 * xd * xd - 3) + 4 * epsilon() * std::fabs(xd));
  // Singular at the start: no correction yet, so x never moves.
  owned<vector> z(vec(1, "0"));
  EXPECT_EQ(newton(z, 1e-6f, 1, 12, imaginary, nullptr), 12);
  EXPECT_EQ(z[1], 0);
  // From 3 the step leaves the domain of log: NaN is not convergence.
  owned<vector> w(vec(1, "3"));
  EXPECT_EQ(newton(w, 1e-6f, 1, 12, log_system, log_jacobian), 12);
}

TEST(Newton, ArgumentChecks) {
  struct row {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> want;
  };
  const row rows[] = {
      {"tol", [] { owned<vector> x(vec(1, "1")); newton(x, -1, 1, 3, square_minus_two, nullptr); },
       {"newton 100 2 -1"}},
      {"n below 1 returns at once, x untouched",
       [] { owned<vector> x(vec(1, "1"));
         if (newton(x, 0, 0, 3, square_minus_two, nullptr) != 0 || x[1] != 1) std::exit(3); },
       {"newton 100 3 0"}},
      {"m", [] { owned<vector> x(vec(1, "1")); newton(x, 0, 1, 0, square_minus_two, nullptr); },
       {"newton 100 4 0"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(r.call, "ccc");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(zemik_test::reports(out.out), r.want);
  }
}

}  // namespace
