// Piecewise-linear, spline and bilinear interpolation: values at and between
// the knots, extrapolation, and the abscissae they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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


// A message given as "code text".
std::string report(const char* fname, const std::string& message) {
  return zemik_test::error_report(std::stoi(message.substr(0, 3)), fname, message.substr(4));
}
const std::string not_increasing =
    "309 The independent variables must be strictly increasing. ***\n";

TEST(Piece, KnotsSegmentsAndBothEnds) {
  owned<vector> xs(vec(3, "1 2 4")), ys(vec(3, "1 3 4"));
  const struct {
    Real x, expected;
  } cases[] = {
      {1, 1}, {2, 3}, {4, 4},  // knots
      {1.5f, 2}, {3, 3.5f},    // inside
      {0, -1}, {6, 5},         // along the end segments
  };
  for (const auto& c : cases) EXPECT_EQ(piece(c.x, xs, ys, 3), c.expected) << "x = " << c.x;
}

TEST(Piece, CoincidentAbscissaeEndTheProgramOnlyWhereUsed) {
  const struct {
    const char* xs;
    Real x;
    int status;
  } cases[] = {
      {"1 1 2", 0.5f, 1},  // the first interval is used: fatal even after c
      {"1 2 2", 3, 1},     // a point beyond the last knot uses the last interval
      {"1 2 2", 1.5f, 0},  // coincident elsewhere: unnoticed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xs);
    auto got = run_console(
        [&] {
          owned<vector> xs(vec(3, c.xs)), ys(vec(3, "1 2 3"));
          std::printf("|%g", piece(c.x, xs, ys, 3));
        },
        "c");
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, c.status == 1 ? report("piece", not_increasing) : "|1.5");
  }
}

// The interval is the first whose right end is at or beyond x, whatever the
// order of the abscissae; coincident ends of that interval are fatal.
TEST(Piece, AbscissaeOutOfOrderUseTheFirstIntervalReachingX) {
  const struct {
    const char* xs;
    Real x;
    const char* out;
    int status;
  } cases[] = {
      {"0 2 1 3", 1.5f, "|7.5", 0},  // [0, 2] holds 1.5 before [1, 3] does
      {"0 2 1 3", 2.5f, "|27.5", 0}, // past 2 and past 1: [1, 3]
      {"1 1 0 5", 0.5f, nullptr, 1},  // the first interval reaches 0.5 and is empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xs);
    auto got = run_console(
        [&] {
          owned<vector> xs(vec(4, c.xs)), ys(vec(4, "0 10 20 30"));
          std::printf("|%g", piece(c.x, xs, ys, 4));
        },
        "c");
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, c.out != nullptr ? std::string(c.out) : report("piece", not_increasing));
  }
}

// The interval search against a plain scan from the left, on long rows of
// knots in random order (the search passes over blocks of knots), with NaN
// knots and points, and points on the knots.
TEST(Piece, IntervalIsThatOfAScanFromTheLeft) {
  constexpr unsigned seed = 20261212;
  std::mt19937 random(seed);
  for (int n : {2, 3, 17, 18, 33, 40, 100}) {
    std::vector<Real> knots(n);
    for (int k = 0; k < n; ++k) knots[k] = static_cast<Real>(4 * k);  // distinct
    std::shuffle(knots.begin(), knots.end(), random);
    if (n > 20) knots[n / 2] = NAN;
    owned<vector> xs(n), ys(n);
    for (int k = 1; k <= n; ++k) {
      xs[k] = knots[k - 1];
      ys[k] = static_cast<Real>(k);
    }
    for (int p = -2; p <= 4 * n + 2; ++p) {
      const Real x = p == 4 * n + 2 ? NAN : static_cast<Real>(p);
      int k = 1;  // the scan: advance while x > xs(k+1) and k < n-1
      while (x > xs[k + 1] && k < n - 1) ++k;
      if (std::isnan(xs[k]) || std::isnan(xs[k + 1])) continue;
      const Real t = (x - xs[k]) / (xs[k + 1] - xs[k]);
      const Real expected = (1 - t) * ys[k] + t * ys[k + 1];
      const Real got = piece(x, xs, ys, n);
      EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
          << "seed " << seed << ", n " << n << ", x " << x << ": " << got << " against "
          << expected;
    }
  }
}

TEST(Piece, TooFewPointsAreReported) {
  auto got = run_console(
      [] {
        owned<vector> xs(vec(1, "1")), ys(vec(1, "5"));
        std::printf("|%g", piece(1, xs, ys, 1));  // no interval: 0
      },
      "c");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, report("piece", "100 Argument 4 out of range. The value was 1. ***\n") + "|0");
}

// The natural cubic spline computed another way, in double: the slopes m(k)
// at the knots solve
//   h(k) m(k-1) + 2 (h(k-1) + h(k)) m(k) + h(k-1) m(k+1) = 3 (h(k) d(k-1) + h(k-1) d(k))
// with 2 m(1) + m(2) = 3 d(1) and m(n-1) + 2 m(n) = 3 d(n-1) (zero second
// derivative at the ends), and each piece is the Hermite cubic.
struct reference_spline {
  std::vector<double> x, y, m;

  reference_spline(const std::vector<double>& xs, const std::vector<double>& ys)
      : x(xs), y(ys), m(xs.size()) {
    const int n = static_cast<int>(x.size());
    std::vector<std::vector<double>> A(n, std::vector<double>(n + 1, 0));
    auto h = [&](int k) { return x[k + 1] - x[k]; };
    auto d = [&](int k) { return (y[k + 1] - y[k]) / h(k); };
    A[0][0] = 2, A[0][1] = 1, A[0][n] = 3 * d(0);
    A[n - 1][n - 2] = 1, A[n - 1][n - 1] = 2, A[n - 1][n] = 3 * d(n - 2);
    for (int k = 1; k < n - 1; ++k) {
      A[k][k - 1] = h(k);
      A[k][k] = 2 * (h(k - 1) + h(k));
      A[k][k + 1] = h(k - 1);
      A[k][n] = 3 * (h(k) * d(k - 1) + h(k - 1) * d(k));
    }
    for (int p = 0; p < n; ++p)  // Gaussian elimination; the matrix is dominant
      for (int r = p + 1; r < n; ++r) {
        const double f = A[r][p] / A[p][p];
        for (int c = p; c <= n; ++c) A[r][c] -= f * A[p][c];
      }
    for (int r = n - 1; r >= 0; --r) {
      double s = A[r][n];
      for (int c = r + 1; c < n; ++c) s -= A[r][c] * m[c];
      m[r] = s / A[r][r];
    }
  }

  double operator()(double t) const {
    int k = 0;
    while (k + 2 < static_cast<int>(x.size()) && t > x[k + 1]) ++k;
    const double h = x[k + 1] - x[k], s = (t - x[k]) / h;
    const double h00 = (1 + 2 * s) * (1 - s) * (1 - s), h10 = s * (1 - s) * (1 - s);
    const double h01 = s * s * (3 - 2 * s), h11 = s * s * (s - 1);
    return h00 * y[k] + h10 * h * m[k] + h01 * y[k + 1] + h11 * h * m[k + 1];
  }
};

TEST(Spline, MatchesANaturalSplineComputedAnotherWay) {
  const std::vector<double> X = {0, 0.5, 1.25, 2, 3, 3.5, 4.75, 6};
  const std::vector<double> Y = {1, 2.5, 0.5, -1, 0, 2, 1.5, -0.5};
  const reference_spline ref(X, Y);
  const int n = static_cast<int>(X.size());
  owned<vector> xs(n), ys(n), c(n);
  for (int k = 1; k <= n; ++k) {
    xs[k] = static_cast<Real>(X[k - 1]);
    ys[k] = static_cast<Real>(Y[k - 1]);
  }
  spline(0, xs, ys, c, n, 1);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[n], 0);

  // Knots, points between them and points beyond both ends (the end cubics
  // continued), all from the stored coefficients.
  const Real tolerance = 32 * epsilon() * 2.5f;
  double worst = 0;
  for (Real t = -1; t <= 7; t += 0.125f) {
    const double error = std::fabs(spline(t, xs, ys, c, n, 0) - ref(t));
    worst = std::fmax(worst, error);
    EXPECT_LT(error, tolerance) << "t = " << t;
  }
  for (int k = 1; k <= n; ++k) EXPECT_NEAR(spline(xs[k], xs, ys, c, n, 0), ys[k], tolerance);
  RecordProperty("worst error in eps", std::to_string(worst / epsilon()));
}

// The coefficient phase refused: the result is 0 and c keeps what it held.
TEST(Spline, RefusedCoefficientPhaseLeavesC) {
  const std::string order = "\nThe independent variables in spline must be\nstrictly increasing.\n";
  const struct {
    const char* name;
    const char* xs;
    int n;
    std::string out;
  } cases[] = {
      {"decreasing", "1 3 2 4", 4, order + "|0 9"},
      {"equal", "1 2 2 4", 4, order + "|0 9"},
      // Spacings so small that a pivot of the system is negligible: the
      // system is not solved, so there is nothing to evaluate.
      {"unsolvable", "0 1e-10 2e-10 3e-10", 4, "|0 9"},
      {"a single knot", "1 2 3 4", 1,
       report("spline", "100 Argument 5 out of range. The value was 1. ***\n") + "|0 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = run_console(
        [&] {
          owned<vector> xs(vec(4, c.xs)), ys(vec(4, "1 2 3 4")), cs(vec(4, "9 9 9 9"));
          const Real value = spline(xs[2] / 2, xs, ys, cs, c.n, 1);  // before c is read
          std::printf("|%g %g", value, cs[2]);
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, c.out);
  }
}

// Two knots are refused, but after a continue they still make a spline: the
// solver of the system reports its own size in turn, then gives c = 0 and
// the curve is the straight line through the two points.
TEST(Spline, TwoKnotsGoOnAsAStraightLine) {
  auto got = run_console(
      [] {
        owned<vector> xs(vec(2, "1 3")), ys(vec(2, "1 5")), c(vec(2, "9 9"));
        const Real value = spline(2.5f, xs, ys, c, 2, 1);
        std::printf("|%g %g %g", value, c[1], c[2]);
      },
      "cc");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, report("spline", "100 Argument 5 out of range. The value was 2. ***\n") +
                         report("tridec", "100 Argument 3 out of range. The value was 2. ***\n") +
                         "|4 0 0");
}

// With init zero nothing is checked or solved: zero second derivatives give
// the piecewise-linear interpolant.
TEST(Spline, InitZeroEvaluatesFromC) {
  owned<vector> xs(vec(4, "1 2 4 5")), ys(vec(4, "1 3 4 0")), c(4);
  for (Real t : {0.5f, 1.5f, 2.0f, 3.0f, 4.5f, 6.0f})
    EXPECT_FLOAT_EQ(spline(t, xs, ys, c, 4, 0), piece(t, xs, ys, 4)) << t;
}

// z = 1 + 2x + 3y + 4xy is bilinear, so the interpolant reproduces it in
// every cell; at a node it returns the node's value exactly.
TEST(Bilin, ReproducesABilinearFunction) {
  const int m = 4, n = 3;
  owned<vector> xs(vec(m, "0 1 2.5 4")), ys(vec(n, "0 0.5 2"));
  owned<matrix> Z(m, n);
  auto z = [](double x, double y) { return 1 + 2 * x + 3 * y + 4 * x * y; };
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) Z[i][j] = static_cast<Real>(z(xs[i], ys[j]));
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) EXPECT_EQ(bilin(xs[i], ys[j], xs, ys, Z, m, n), Z[i][j]);
  for (Real x = -0.5f; x <= 4.5f; x += 0.25f)
    for (Real y = -0.25f; y <= 2.25f; y += 0.125f)
      EXPECT_NEAR(bilin(x, y, xs, ys, Z, m, n), z(x, y), 16 * epsilon() * 60)
          << x << ", " << y;
}

TEST(Bilin, CoincidentGridLinesEndTheProgramOnlyWhereUsed) {
  const struct {
    const char *xs, *ys;
    Real x, y;
    int status;
  } cases[] = {
      {"0 0 1", "0 1 2", -1, 0.5f, 1},   // x cell
      {"0 1 2", "0 1 1", 0.5f, 1.5f, 1}, // y cell
      {"0 1 1", "0 1 2", 0.5f, 0.5f, 0}, // unused cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xs + std::string(" / ") + c.ys);
    auto got = run_console(
        [&] {
          owned<vector> xs(vec(3, c.xs)), ys(vec(3, c.ys));
          owned<matrix> Z(mat(3, 3, "1 1 1 1 1 1 1 1 1"), 3);
          std::printf("|%g", bilin(c.x, c.y, xs, ys, Z, 3, 3));
        },
        "c");
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, c.status == 1 ? report("bilin", not_increasing) : "|1");
  }
}

TEST(Bilin, GridLinesOutOfOrderUseTheFirstCellReachingThePoint) {
  // xs = (0, 2, 1, 3): x = 1.5 lies in [0, 2] first; z = x + 10 y on the cell.
  auto got = run_console([] {
    owned<vector> xs(vec(4, "0 2 1 3")), ys(vec(2, "0 1"));
    owned<matrix> Z(mat(4, 2, "0 10, 2 12, 1 11, 3 13"), 4);
    std::printf("|%g", bilin(1.5f, 0.5f, xs, ys, Z, 4, 2));
  });
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "|6.5");
  got = run_console(
      [] {
        owned<vector> xs(vec(4, "1 1 0 5")), ys(vec(2, "0 1"));
        owned<matrix> Z(4, 2);
        std::printf("|%g", bilin(0.5f, 0.5f, xs, ys, Z, 4, 2));
      },
      "c");
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, report("bilin", not_increasing));
}

TEST(Bilin, BothDimensionsAreChecked) {
  auto got = run_console(
      [] {
        owned<vector> xs(1), ys(1);
        owned<matrix> Z(1, 1);
        std::printf("|%g", bilin(0, 0, xs, ys, Z, 1, 0));
      },
      "cc");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, report("bilin", "100 Argument 6 out of range. The value was 1. ***\n") +
                         report("bilin", "100 Argument 7 out of range. The value was 0. ***\n") +
                         "|0");
}

}  // namespace
