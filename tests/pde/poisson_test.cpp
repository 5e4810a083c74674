// Poisson's equation by over-relaxation: exactness on quadratics, the
// relaxation parameter, the stopping rule, the user functions' points and
// the argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

// A rectangle's grid with its outputs; the matrix starts filled with 7 to
// show what poisson writes.
struct grid {
  int m, n;
  vector x, y;
  matrix u;
  Real alpha = -1;
  grid(int m_, int n_) : m(m_), n(n_), x(vec(m_, "")), y(vec(n_, "")), u(mat(m_, n_, "")) {
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) u[i][j] = 7;
  }
  ~grid() {
    freevec(x);
    freevec(y);
    freemat(u, m);
  }
  int solve(Real a, Real b, int q, Real tol, realfun2 f, realfun2 g) {
    return poisson(a, b, m, n, q, tol, &alpha, x, y, u, f, g);
  }
};

// u = x^2 - xy + 2y^2 + 1 has u_xx + u_yy = 6, and the five-point formula is
// exact for quadratics: the discrete solution is u itself at the nodes.
double quadratic(double x, double y) { return x * x - x * y + 2 * y * y + 1; }
Real quadratic_boundary(Real x, Real y) { return static_cast<Real>(quadratic(x, y)); }
Real six(Real, Real) { return 6; }

TEST(Poisson, ReproducesAQuadraticOnGridsOfEveryShape) {
  const struct {
    Real a, b;
    int m, n;
  } grids[] = {{2, 1, 9, 5}, {1, 2, 5, 9}, {2, 1, 1, 4}, {2, 1, 4, 1}};
  const Real tol = 1e-5f;
  for (const auto& s : grids) {
    SCOPED_TRACE(std::to_string(s.m) + " x " + std::to_string(s.n));
    grid G(s.m, s.n);
    const int sweeps = G.solve(s.a, s.b, 500, tol, six, quadratic_boundary);
    EXPECT_LT(sweeps, 500);
    double worst = 0;
    for (int i = 1; i <= s.m; ++i) {
      EXPECT_FLOAT_EQ(G.x[i], i * s.a / (s.m + 1));
      for (int j = 1; j <= s.n; ++j)
        worst = std::fmax(worst, std::fabs(G.u[i][j] - quadratic(G.x[i], G.y[j])));
    }
    for (int j = 1; j <= s.n; ++j) EXPECT_FLOAT_EQ(G.y[j], j * s.b / (s.n + 1));
    // The last change is below tol; the error left is a few such changes.
    EXPECT_LT(worst, 4 * tol);
  }
}

TEST(Poisson, SweepsFallAsTheToleranceLoosens) {
  int previous = 1000;
  for (Real tol : {1e-5f, 1e-4f, 1e-3f, 1e-2f}) {
    grid G(15, 12);
    const int sweeps = G.solve(2, 1, 1000, tol, six, quadratic_boundary);
    EXPECT_LT(sweeps, previous) << "tol = " << tol;
    previous = sweeps;
  }
}

// alpha = 2 / (1 + sqrt(1 - rho^2)) with rho the gamma-weighted mean of
// cos(pi/m) and cos(pi/n), gamma = dx^2/dy^2; taken here in double.
double expected_alpha(double a, double b, int m, int n) {
  const double pi = 3.14159265358979323846;
  const double dx = a / (m + 1), dy = b / (n + 1), gamma = dx * dx / (dy * dy);
  const double rho = (std::cos(pi / m) + gamma * std::cos(pi / n)) / (1 + gamma);
  return 2 / (1 + std::sqrt(1 - rho * rho));
}

TEST(Poisson, RelaxationParameterDependsOnTheGridAlone) {
  {
    grid G(20, 20);
    G.solve(3, 3, 1, 1e-5f, nullptr, nullptr);
    EXPECT_NEAR(G.alpha, 2 / (1 + std::sin(3.14159265358979 / 20)), 4 * epsilon());
    EXPECT_NEAR(G.alpha, 1.729, 0.001);
    const Real first = G.alpha;
    G.alpha = 0;
    G.solve(3, 3, 500, 1e-5f, six, quadratic_boundary);
    EXPECT_EQ(G.alpha, first);
  }
  grid G(7, 30);
  G.solve(1, 5, 1, 1, nullptr, nullptr);
  EXPECT_NEAR(G.alpha, expected_alpha(1, 5, 7, 30), 4 * epsilon());
}

// The sweep written plainly, row by row over a bordered array, with the same
// update term for term: poisson must give the same bits after the same
// number of sweeps, whatever order it visits independent nodes in.
Real wavy_source(Real x, Real y) { return x * y - 1; }
Real wavy_boundary(Real x, Real y) { return x - 2 * y + x * y; }

TEST(Poisson, SameBitsAsAPlainRowByRowSweep) {
  const int m = 7, n = 5, q = 6;  // an odd m leaves a row without a partner
  const Real a = 2, b = 3;
  grid G(m, n);
  EXPECT_EQ(G.solve(a, b, q, 0, wavy_source, wavy_boundary), q);

  const Real dx = a / (m + 1), dy = b / (n + 1), dx2 = dx * dx, dy2 = dy * dy;
  const Real c = 2 * (dx2 + dy2), alpha = G.alpha;
  std::vector<std::vector<Real>> v(m + 2, std::vector<Real>(n + 2));
  for (int i = 0; i <= m + 1; ++i)
    for (int j = 0; j <= n + 1; ++j) {
      const bool edge = i == 0 || i == m + 1 || j == 0 || j == n + 1;
      v[i][j] = edge ? wavy_boundary(i == m + 1 ? a : i * dx, j == n + 1 ? b : j * dy) : 0;
    }
  // The initial guess: the mean of g over the boundary, corners included.
  Real start =
      wavy_boundary(0, 0) + wavy_boundary(0, b) + wavy_boundary(a, 0) + wavy_boundary(a, b);
  for (int i = 1; i <= m; ++i) start = start + v[i][0] + v[i][n + 1];
  for (int j = 1; j <= n; ++j) start = start + v[0][j] + v[m + 1][j];
  start = start / static_cast<Real>(2 * (m + n) + 4);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) v[i][j] = start;
  for (int k = 0; k < q; ++k)
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        Real delta =
            alpha * ((dy2 * (v[i - 1][j] + v[i + 1][j]) + dx2 * (v[i][j - 1] + v[i][j + 1])) / c -
                     v[i][j]);
        delta = delta - alpha * dx2 * dy2 * wavy_source(G.x[i], G.y[j]) / c;
        v[i][j] = v[i][j] + delta;
      }
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) EXPECT_EQ(G.u[i][j], v[i][j]) << i << ", " << j;
}

Real two_and_a_half(Real, Real) { return 2.5f; }
Real not_a_number(Real, Real) { return std::numeric_limits<Real>::quiet_NaN(); }

TEST(Poisson, StoppingRule) {
  const struct {
    const char* name;
    int q;
    Real tol;
    realfun2 f, g;
    int sweeps;
    Real value;  // at every node
  } cases[] = {
      {"nothing to solve", 50, 1e-6f, nullptr, nullptr, 1, 0},
      {"constant boundary", 50, 1e-5f, nullptr, two_and_a_half, 1, 2.5f},
      {"tol 0 never converges", 7, 0, nullptr, nullptr, 7, 0},
      {"NaN changes never converge", 9, 1, not_a_number, nullptr, 9, NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid G(6, 4);
    EXPECT_EQ(G.solve(3, 2, c.q, c.tol, c.f, c.g), c.sweeps);
    for (int i = 1; i <= G.m; ++i)
      for (int j = 1; j <= G.n; ++j) {
        if (std::isnan(c.value))
          EXPECT_TRUE(std::isnan(G.u[i][j]));
        else
          EXPECT_NEAR(G.u[i][j], c.value, 4 * epsilon() * c.value);
      }
    EXPECT_FLOAT_EQ(G.x[6], 3 * 6.0f / 7);  // written even after one sweep
    EXPECT_FLOAT_EQ(G.y[4], 2 * 4.0f / 5);
  }
}

// f is asked only at interior nodes and g only on the boundary; g afresh for
// every boundary neighbour of every sweep, after the 2(m + n) + 4 points of
// the initial mean.
int f_calls = 0, g_calls = 0, misplaced = 0;
const Real side_a = 3, side_b = 2;
Real counting_f(Real x, Real y) {
  ++f_calls;
  if (!(0 < x && x < side_a && 0 < y && y < side_b)) ++misplaced;
  return 1;
}
Real counting_g(Real x, Real y) {
  ++g_calls;
  if (!(x == 0 || x == side_a || y == 0 || y == side_b)) ++misplaced;
  return x + y;
}

TEST(Poisson, UserFunctionsAreAskedWhereTheyApply) {
  const int m = 5, n = 3, q = 4;
  f_calls = g_calls = misplaced = 0;  // counted afresh on every run of the test
  grid G(m, n);
  EXPECT_EQ(G.solve(side_a, side_b, q, 0, counting_f, counting_g), q);
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(f_calls, q * m * n);
  EXPECT_EQ(g_calls, 2 * (m + n) + 4 + q * 2 * (m + n));
}

TEST(Poisson, FirstBadArgumentIsReported) {
  const struct {
    Real a, b;
    int m, n, q;
    Real tol;
    int argno;
    const char* value;
    const char* after;  // sweeps and u(1, 1)
  } cases[] = {
      {-1, -1, 0, 0, 0, -1, 1, "-1", "|0 7"},  // only the first is reported; no grid
      {1, 0, 3, 3, 5, 1e-4f, 2, "0", "|5 nan"},  // no height: every change NaN
      {1, 1, 0, 3, 5, 1e-4f, 3, "0", "|0 7"},    // no grid: nothing done
      {1, 1, 3, -2, 5, 1e-4f, 4, "-2", "|0 7"},
      {1, 1, 3, 3, 0, 1e-4f, 5, "0", "|1 0"},    // still one sweep
      {1, 1, 3, 3, 6, -1, 6, "-1", "|6 0"},      // never converges
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argno);
    auto got = run_console(
        [&] {
          grid G(3, 3);
          const int sweeps =
              poisson(c.a, c.b, c.m, c.n, c.q, c.tol, &G.alpha, G.x, G.y, G.u, nullptr, nullptr);
          std::printf("|%d %g", sweeps, std::fabs(G.u[1][1]));
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out,
              zemik_test::argument_report("poisson", c.argno, std::string(c.value)) + c.after);
  }
}

}  // namespace
