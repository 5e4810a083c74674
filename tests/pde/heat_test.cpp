// The heat equation: the tridiagonal factor and solve, Crank-Nicolson in one
// dimension and the alternating-direction method in two, against the exact
// discrete solutions of their schemes, steady states and invariants; the
// argument checks and the singular-matrix report.
#include <gtest/gtest.h>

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

const double pi = 3.14159265358979323846;

// -------------------------------------------------------- trifac, trisub

// The tridiagonal matrix (off, centre, off) of order n in three rows.
void constant_rows(matrix A, int n, Real off, Real centre) {
  for (int i = 1; i <= n; ++i) {
    A[1][i] = off;
    A[2][i] = centre;
    A[3][i] = off;
  }
}

// x of M x = r in double by elimination, for M = (off, centre, off).
std::vector<double> solve_double(int n, double off, double centre, vector r) {
  std::vector<double> c(n), d(n), x(n);
  for (int i = 0; i < n; ++i) {
    const double m = centre - (i > 0 ? off * c[i - 1] : 0);
    c[i] = off / m;
    d[i] = (r[i + 1] - (i > 0 ? off * d[i - 1] : 0)) / m;
  }
  for (int i = n - 1; i >= 0; --i) x[i] = d[i] - (i < n - 1 ? c[i] * x[i + 1] : 0);
  return x;
}

// Pivots all below 1: the running product of the pivots falls below
// epsilon/100 though the matrix is far from singular; each pivot is tested
// instead, so the system is solved. The determinant is their product.
TEST(Trisub, SolvesWhenEveryPivotIsSoundThoughTheirProductIsTiny) {
  const int n = 4;
  owned<matrix> A(3, n), B(3, n);
  owned<vector> r(vec(n, "1 2 3 4")), x(vec(n, "7 7 7 7"));
  constant_rows(A, n, -1e-3f, 4e-3f);
  const double d = trifac(A, n, B);
  EXPECT_LT(std::fabs(d), epsilon() / 100);
  double pivots = 1;
  for (int i = 1; i <= n; ++i) pivots *= B[2][i];
  EXPECT_EQ(trisub(B, r, n, x), pivots);
  const auto expected = solve_double(n, -1e-3, 4e-3, r);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], expected[i - 1], 4 * n * epsilon() * 1e3);
}

// 0.5 I of order 1100: the determinant 2^-1100 underflows to 0, the value
// of a refusal, but every pivot is 0.5, so the factors are complete and the
// system is solved (x = 2 r exactly); the pivots tell the two apart.
TEST(Trisub, UnderflowedDeterminantIsNotARefusal) {
  const int n = 1100;
  owned<matrix> A(3, n), B(3, n);
  owned<vector> r(n), x(n);
  constant_rows(A, n, 0, 0.5f);
  for (int i = 1; i <= n; ++i) r[i] = static_cast<Real>(i);
  EXPECT_EQ(trifac(A, n, B), 0);
  for (int i = 1; i <= n; ++i) ASSERT_EQ(B[2][i], 0.5f) << "pivot " << i;
  EXPECT_EQ(trisub(B, r, n, x), 0);
  for (int i = 1; i <= n; ++i) ASSERT_EQ(x[i], 2 * r[i]) << "element " << i;
}

TEST(Trisub, SolutionMayOverwriteTheRightSide) {
  const int n = 5;
  owned<matrix> A(3, n), B(3, n);
  owned<vector> r(vec(n, "1 -2 3 -4 5"));
  constant_rows(A, n, -1, 4);
  trifac(A, n, B);
  const auto expected = solve_double(n, -1, 4, r);
  trisub(B, r, n, r);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(r[i], expected[i - 1], 4 * n * epsilon());
}

TEST(Trisub, NegligiblePivotRefusesAndLeavesX) {
  const struct {
    const char* name;
    Real first, last;
  } cases[] = {{"first pivot zero", 0, 2}, {"last pivot negligible", 2, 0.5f + 1e-10f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = 3;
    owned<matrix> A(3, n), B(3, n);
    owned<vector> r(vec(n, "1 1 1")), x(vec(n, "7 7 7"));
    constant_rows(A, n, 1, 2);
    A[2][1] = c.first;
    A[2][n] = c.last;  // with first = 2: pivots 2, 1.5, last - 2/3
    if (c.first == 0) {
      EXPECT_EQ(trifac(A, n, B), 0);
    } else {
      trifac(A, n, B);
      B[2][n] = 1e-10f;  // a last pivot trifac does not test
    }
    EXPECT_EQ(trisub(B, r, n, x), 0);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(x[i], 7);
  }
}

TEST(Trisub, CountsBelowThreeAreReportedAndStillSolved) {
  auto got = run_console(
      [] {
        owned<matrix> A(mat(3, 2, "0 0, 4 4, 1 0"), 3), B(3, 2);
        A[1][1] = 1;
        owned<vector> r(vec(2, "5 5")), x(2);
        const double d = trifac(A, 2, B);
        const double s = trisub(B, r, 2, x);
        std::printf("|%g %g %g %g", d, s, double(x[1]), double(x[2]));
        owned<vector> y(vec(1, "7"));
        std::printf("|%g %g", trisub(B, r, 0, y), double(y[1]));  // nothing is read
      },
      "c\nc\nc\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(zemik_test::reports(got.out),
            (std::vector<std::string>{"trifac 100 2 2", "trisub 100 3 2", "trisub 100 3 0"}));
  EXPECT_NE(got.out.find("|15 15 1 1"), std::string::npos) << got.out;
  EXPECT_NE(got.out.find("|0 7"), std::string::npos) << got.out;
}

// ------------------------------------------------------------------ heat1

struct history {
  int m, n;
  owned<vector> t, x;
  owned<matrix> U;
  history(int m_, int n_) : m(m_), n(n_), t{m_ + 1}, x{n_}, U{m_ + 1, n_} {}
};

Real sine_mode(Real x) { return static_cast<Real>(std::sin(pi * x)); }

// With fixed zero ends the sine mode is an eigenvector of the scheme: each
// step multiplies it by G = (2 - lambda mu) / (2 + lambda mu), with
// mu = 4 sin^2(pi dx / 2). The reference takes dx, dt and lambda as the
// routine forms them in single precision and the rest in double.
TEST(Heat1, SineModeDecaysByTheSchemeFactor) {
  const Real T = 0.5f, a = 1, beta = 1;
  const int m = 50, n = 9;
  history H(m, n);
  heat1(T, a, m, n, beta, 0, 0, H.t, H.x, H.U, sine_mode, nullptr);
  const Real dt = T / m, dx = a / (n + 1);
  const double lambda = static_cast<Real>(beta * dt / (dx * dx));
  const double mu = 4 * std::pow(std::sin(pi * dx / 2), 2);
  const double G = (2 - lambda * mu) / (2 + lambda * mu);
  EXPECT_EQ(H.t[1], 0);
  EXPECT_FLOAT_EQ(H.t[m + 1], T);
  for (int k = 1; k <= m + 1; ++k) {
    // Rounding of a few units per step, accumulated over the steps.
    const double tolerance = 8 * k * epsilon();
    for (int j = 1; j <= n; ++j)
      ASSERT_NEAR(H.U[k][j], std::pow(G, k - 1) * std::sin(pi * H.x[j]), tolerance)
          << "row " << k << ", point " << j;
  }
}

Real flux_end_data(Real, int k) { return k == 1 ? 1.0f : 0.5f; }  // u(0) = 1, u_x(a) = 0.5

// A value at x = 0 and a flux at x = a: the steady state is 1 + 0.5 x, which
// the one-sided end difference holds exactly, so the history ends there.
TEST(Heat1, ValueAndFluxEndsReachTheLinearSteadyState) {
  const int m = 1000, n = 9;
  history H(m, n);
  heat1(10, 1, m, n, 1, 0, 1, H.t, H.x, H.U, nullptr, flux_end_data);
  // The steady state solves a discrete Laplacian with a flux end, whose
  // condition grows as n^2: rounding of a few units is amplified that much.
  const double tolerance = 4 * n * n * epsilon() * 1.5;
  for (int j = 1; j <= n; ++j) EXPECT_NEAR(H.U[m + 1][j], 1 + 0.5 * H.x[j], tolerance);
}

Real hump(Real x) { return x * x * (1 - x) + 1; }

// Insulated ends, u_x = 0 at both: the sum of the interior values is kept
// by the scheme.
TEST(Heat1, InsulatedEndsKeepTheSum) {
  const int m = 200, n = 20;
  history H(m, n);
  heat1(2, 1, m, n, 1, 1, 1, H.t, H.x, H.U, hump, nullptr);
  double first = 0;
  for (int j = 1; j <= n; ++j) first += H.U[1][j];
  for (int k = 2; k <= m + 1; ++k) {
    double sum = 0;
    for (int j = 1; j <= n; ++j) sum += H.U[k][j];
    ASSERT_NEAR(sum, first, 4 * n * k * epsilon()) << "row " << k;
  }
  // and the field flattens towards the mean
  for (int j = 1; j <= n; ++j) EXPECT_NEAR(H.U[m + 1][j], first / n, 1e-3);
}

TEST(Heat1, WithoutDataEveryRowIsZero) {
  history H(5, 4);
  for (int k = 1; k <= 6; ++k)
    for (int j = 1; j <= 4; ++j) H.U[k][j] = 7;
  heat1(1, 1, 5, 4, 1, 0.5f, 0.5f, H.t, H.x, H.U, nullptr, nullptr);
  for (int k = 1; k <= 6; ++k)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(H.U[k][j], 0);
}

Real end_values(Real, int k) { return k == 1 ? 1.0f : 3.0f; }

// One interior point: its row carries both end corrections. With the values
// 1 and 3 at the ends the point settles at 2; the tridiagonal routines report
// the order below 3 once for the factorisation and once per step.
TEST(Heat1, OneInteriorPointTakesBothEnds) {
  const int m = 40;
  auto got = run_console(
      [] {
        history H(m, 1);
        heat1(4, 1, m, 1, 1, 0, 0, H.t, H.x, H.U, nullptr, end_values);
        std::printf("|%.6f", double(H.U[m + 1][1]));
      },
      [] {
        std::string answers;
        for (int i = 0; i <= m; ++i) answers += "c\n";
        return answers;
      }());
  EXPECT_EQ(got.status, 0);
  const auto seen = zemik_test::reports(got.out);
  ASSERT_EQ(seen.size(), static_cast<size_t>(m + 1));
  EXPECT_EQ(seen.front(), "trifac 100 2 1");
  EXPECT_EQ(seen.back(), "trisub 100 3 1");
  EXPECT_NE(got.out.find("|2.000000"), std::string::npos) << got.out.substr(got.out.size() - 40);
}

// ------------------------------------------------------------------ heat2

struct field {
  int n, p;
  owned<vector> x, y;
  owned<matrix> U;
  field(int n_, int p_) : n(n_), p(p_), x{n_}, y{p_}, U{n_, p_} {}
};

Real plate_mode(Real x, Real y) {
  return static_cast<Real>(std::sin(pi * x / 2) * std::sin(pi * y));
}

// The separable mode sin(pi x / a) sin(pi y / b) on a = 2, b = 1 is an
// eigenvector of both half steps: each full step multiplies it by
//   (1 - lx mx)(1 - ly my) / ((1 + ly my)(1 + lx mx)),
// m = 4 sin^2(pi d / 2 length) in each direction.
TEST(Heat2, SeparableModeDecaysByTheProductOfTheFactors) {
  const Real T = 0.1f, a = 2, b = 1, beta = 1;
  const int m = 20, n = 15, p = 9;
  field P(n, p);
  heat2(T, a, b, m, n, p, beta, P.x, P.y, P.U, plate_mode, nullptr);
  const Real dt = T / m, dx = a / (n + 1), dy = b / (p + 1);
  const double lx = static_cast<Real>(dt / 2 * beta / (dx * dx));
  const double ly = static_cast<Real>(dt / 2 * beta / (dy * dy));
  const double mx = 4 * std::pow(std::sin(pi * dx / (2 * a)), 2);
  const double my = 4 * std::pow(std::sin(pi * dy / (2 * b)), 2);
  const double G = (1 - lx * mx) * (1 - ly * my) / ((1 + ly * my) * (1 + lx * mx));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= p; ++j)
      EXPECT_NEAR(P.U[i][j], std::pow(G, m) * plate_mode(P.x[i], P.y[j]), 16 * m * epsilon())
          << i << ", " << j;
}

// Exact solutions whose four edges all differ: the steady states u = x, y
// and 1 + x + 2y, and u = 1 + x + 2y + t + (x^2 + y^2) / (4 beta), which
// grows with t (u_t = 1 = beta (u_xx + u_yy)). The differences in x and y
// are exact on quadratics and each half step is exact for a solution linear
// in t, so the scheme keeps each at every step up to rounding. An edge taken
// from the opposite side, or at the wrong time, misses by O(lambda).
const double heat_beta = 0.5;
int solution = 0;
double exact_heat(double t, double x, double y) {
  switch (solution) {
    case 0: return x;
    case 1: return y;
    case 2: return 1 + x + 2 * y;
    default: return 1 + x + 2 * y + t + (x * x + y * y) / (4 * heat_beta);
  }
}
Real exact_start(Real x, Real y) { return static_cast<Real>(exact_heat(0, x, y)); }
Real exact_edges(Real t, Real x, Real y) { return static_cast<Real>(exact_heat(t, x, y)); }

TEST(Heat2, ExactSolutionsWithDifferentEdgesAreKept) {
  const Real T = 0.5f, a = 2, b = 1;
  const int m = 10, n = 7, p = 4;  // dx = 0.25, dy = 0.2
  const char* names[] = {"u = x", "u = y", "u = 1 + x + 2y", "u = 1 + x + 2y + t + (x^2 + y^2) / 2"};
  for (solution = 0; solution < 4; ++solution) {
    SCOPED_TRACE(names[solution]);
    field P(n, p);
    heat2(T, a, b, m, n, p, static_cast<Real>(heat_beta), P.x, P.y, P.U, exact_start,
          exact_edges);
    // Values up to 8; a few roundings of that size per half step, carried
    // through the stable solves.
    const double tolerance = 8 * m * epsilon() * 8;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= p; ++j)
        EXPECT_NEAR(P.U[i][j], exact_heat(T, P.x[i], P.y[j]), tolerance) << i << ", " << j;
  }
}

Real three(Real, Real) { return 3; }
Real three_on_edges(Real, Real, Real) { return 3; }

TEST(Heat2, ConstantFieldIsKeptAlsoWhenTheSpacingsDiffer) {
  field P(7, 4);  // dx = 0.25, dy = 0.2
  heat2(1, 2, 1, 10, 7, 4, 0.5f, P.x, P.y, P.U, three, three_on_edges);
  for (int i = 1; i <= 7; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_NEAR(P.U[i][j], 3, 3 * 16 * epsilon());
}

TEST(Heat2, TimeZeroReturnsTheInitialValues) {
  field P(3, 5);
  heat2(0, 1, 1, 4, 3, 5, 1, P.x, P.y, P.U, plate_mode, three_on_edges);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(P.U[i][j], plate_mode(P.x[i], P.y[j]));
}

// The x-direction systems are solved all at once, row by row; a plain
// column-by-column solve with trisub gives the same bits.
TEST(Heat2, ColumnSolvesMatchOneSystemAtATime) {
  const int n = 6, p = 5, m = 3;
  const Real T = 0.3f, a = 1.5f, b = 1, beta = 0.7f;
  field P(n, p);
  heat2(T, a, b, m, n, p, beta, P.x, P.y, P.U, plate_mode, three_on_edges);
  // The plain transcription of the documented steps.
  const Real dt = T / m, dx = a / (n + 1), dy = b / (p + 1);
  const Real lx = dt / 2 * beta / (dx * dx), ly = dt / 2 * beta / (dy * dy);
  owned<matrix> A(3, n), Fx(3, n), Ay(3, p), Fy(3, p), U(n, p), W(n, p);
  constant_rows(Ay, p, -ly, 1 + 2 * ly);
  trifac(Ay, p, Fy);
  constant_rows(A, n, -lx, 1 + 2 * lx);
  trifac(A, n, Fx);
  owned<vector> r(n > p ? n : p), s(n > p ? n : p);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= p; ++j) U[i][j] = plate_mode(P.x[i], P.y[j]);
  for (int step = 0; step < m; ++step) {
    const Real t_old = step * dt, t_new = (step + 1) * dt, t_half = (t_old + t_new) / 2;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= p; ++j) {
        const Real before = i > 1 ? U[i - 1][j] : three_on_edges(t_old, 0, P.y[j]);
        const Real after = i < n ? U[i + 1][j] : three_on_edges(t_old, a, P.y[j]);
        r[j] = lx * before + (1 - 2 * lx) * U[i][j] + lx * after;
      }
      r[1] = r[1] + ly * three_on_edges(t_half, P.x[i], 0);
      r[p] = r[p] + ly * three_on_edges(t_half, P.x[i], b);
      trisub(Fy, r, p, s);
      for (int j = 1; j <= p; ++j) W[i][j] = s[j];
    }
    for (int j = 1; j <= p; ++j) {
      for (int i = 1; i <= n; ++i) {
        const Real before = j > 1 ? W[i][j - 1] : three_on_edges(t_half, P.x[i], 0);
        const Real after = j < p ? W[i][j + 1] : three_on_edges(t_half, P.x[i], b);
        r[i] = ly * before + (1 - 2 * ly) * W[i][j] + ly * after;
      }
      r[1] = r[1] + lx * three_on_edges(t_new, 0, P.y[j]);
      r[n] = r[n] + lx * three_on_edges(t_new, a, P.y[j]);
      trisub(Fx, r, n, s);
      for (int i = 1; i <= n; ++i) U[i][j] = s[i];
    }
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= p; ++j) EXPECT_EQ(P.U[i][j], U[i][j]) << i << ", " << j;
}

// ------------------------------------------------------ argument checks

TEST(HeatArguments, FirstBadArgumentIsReportedAndEmptyGridsReturnAtOnce) {
  const struct {
    const char* name;
    std::function<void(history&, field&)> call;
    std::vector<std::string> sequence;
  } cases[] = {
      {"heat1 T", [](history& H, field&) { heat1(0, 1, 3, 3, 1, 0, 0, H.t, H.x, H.U, nullptr, nullptr); },
       {"heat1 100 1 0"}},
      {"heat1 c, d", [](history& H, field&) { heat1(1, 1, 3, 3, 1, 2, -1, H.t, H.x, H.U, nullptr, nullptr); },
       {"heat1 100 6 2"}},
      {"heat1 n", [](history& H, field&) { heat1(1, 1, 3, 0, 1, 0, 0, H.t, H.x, H.U, nullptr, nullptr); },
       {"heat1 100 4 0"}},
      {"heat1 m", [](history& H, field&) { heat1(1, 1, -1, 3, 1, 0, 0, H.t, H.x, H.U, nullptr, nullptr); },
       {"heat1 100 3 -1"}},
      {"heat2 T", [](history&, field& P) { heat2(-1, 1, 1, 2, 3, 3, 1, P.x, P.y, P.U, nullptr, nullptr); },
       {"heat2 100 1 -1"}},
      {"heat2 p", [](history&, field& P) { heat2(1, 1, 1, 2, 3, 0, 1, P.x, P.y, P.U, nullptr, nullptr); },
       {"heat2 100 6 0"}},
      {"heat2 beta", [](history&, field& P) { heat2(1, 1, 1, 2, 3, 3, 0, P.x, P.y, P.U, nullptr, nullptr); },
       {"heat2 100 7 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = run_console(
        [&] {
          history H(3, 3);
          field P(3, 3);
          for (int k = 1; k <= 4; ++k) H.t[k] = 7;
          for (int i = 1; i <= 3; ++i) {
            H.x[i] = P.x[i] = P.y[i] = 7;
            for (int j = 1; j <= 3; ++j) H.U[i][j] = P.U[i][j] = 7;
          }
          c.call(H, P);
          // Empty grids leave everything as it was.
          if (std::string(c.name) == "heat1 n" || std::string(c.name) == "heat1 m" ||
              std::string(c.name) == "heat2 p")
            std::printf("|%g %g %g %g", double(H.t[1]), double(H.x[1]), double(H.U[1][1]),
                        double(P.U[1][1]));
        },
        "c\nc\n");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.sequence);
    if (got.out.find('|') != std::string::npos) {
      EXPECT_NE(got.out.find("|7 7 7 7"), std::string::npos);
    }
  }
}

// beta = -1 (reported, then continued) gives lambda = -1 and a zero first
// pivot: the singular matrix is reported and heat1 returns with its outputs
// untouched.
TEST(HeatArguments, SingularMatrixIsReportedAndNothingIsWritten) {
  auto got = run_console(
      [] {
        history H(4, 3);
        H.t[1] = 7;
        H.x[1] = 7;
        H.U[1][1] = 7;
        heat1(0.25f, 1, 4, 3, -1, 0, 0, H.t, H.x, H.U, hump, nullptr);
        std::printf("|%g %g %g", double(H.t[1]), double(H.x[1]), double(H.U[1][1]));
      },
      "c\nc\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(zemik_test::reports(got.out),
            (std::vector<std::string>{"heat1 100 5 -1", "heat1 312"}));
  EXPECT_NE(got.out.find("Coefficient matrix is singular. ***\n"), std::string::npos);
  EXPECT_NE(got.out.find("|7 7 7"), std::string::npos);
}

}  // namespace
