// Weighted least-squares polynomials, their orthogonal basis and smoothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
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


using zemik_test::argument_report;

// Twenty points on a wiggly curve with uneven weights, all exact in float.
struct data_set {
  static constexpr int n = 20;
  owned<vector> xs{n}, ys{n}, w{n};
  data_set() {
    for (int j = 1; j <= n; ++j) {
      xs[j] = 0.25f * static_cast<Real>(j - 1) - 1;
      ys[j] = static_cast<Real>(std::sin(3.0 * xs[j]) + 0.5 * xs[j]);
      w[j] = static_cast<Real>(1 + (j % 4));
    }
  }
};

// The weighted least-squares polynomial of degree m computed another way: the
// normal equations in the monomial basis, in long double, by elimination with
// partial pivoting. Returns the coefficients in ascending powers.
std::vector<long double> normal_equations_fit(const data_set& d, int m) {
  const int p = m + 1;
  std::vector<std::vector<long double>> A(p, std::vector<long double>(p + 1, 0));
  for (int j = 1; j <= d.n; ++j) {
    const long double x = d.xs[j], y = d.ys[j], w = d.w[j];
    for (int r = 0; r < p; ++r) {
      for (int c = 0; c < p; ++c) A[r][c] += w * std::pow(x, r + c);
      A[r][p] += w * y * std::pow(x, r);
    }
  }
  for (int k = 0; k < p; ++k) {
    int best = k;
    for (int r = k + 1; r < p; ++r)
      if (std::fabs(A[r][k]) > std::fabs(A[best][k])) best = r;
    std::swap(A[k], A[best]);
    for (int r = k + 1; r < p; ++r) {
      const long double f = A[r][k] / A[k][k];
      for (int c = k; c <= p; ++c) A[r][c] -= f * A[k][c];
    }
  }
  std::vector<long double> a(p);
  for (int r = p - 1; r >= 0; --r) {
    long double s = A[r][p];
    for (int c = r + 1; c < p; ++c) s -= A[r][c] * a[c];
    a[r] = s / A[r][r];
  }
  return a;
}

long double horner(const std::vector<long double>& a, long double x) {
  long double s = 0;
  for (auto c = a.rbegin(); c != a.rend(); ++c) s = s * x + *c;
  return s;
}

TEST(Polyfit, MatchesTheNormalEquationsInLongDouble) {
  data_set d;
  for (int m : {0, 1, 3, 5}) {
    SCOPED_TRACE("degree " + std::to_string(m));
    const auto a = normal_equations_fit(d, m);
    owned<matrix> P(3, m + 1);
    polyfit(0, d.xs, d.ys, d.w, P, d.n, m, 1);
    for (Real x = -1.5f; x <= 4.0f; x += 0.125f)
      EXPECT_NEAR(polyfit(x, d.xs, d.ys, d.w, P, d.n, m, 0), horner(a, x), 64 * epsilon())
          << "x = " << x;
    EXPECT_EQ(P[3][1], 0);  // beta(1)
  }
}

TEST(Polyfit, DegreeZeroIsTheWeightedMean) {
  owned<vector> xs(vec(3, "0 1 2")), ys(vec(3, "1 2 4")), w(vec(3, "1 2 1"));
  owned<matrix> P(3, 1);
  EXPECT_FLOAT_EQ(polyfit(7, xs, ys, w, P, 3, 0, 1), 9.0f / 4);
  EXPECT_FLOAT_EQ(polyfit(-3, xs, ys, w, P, 3, 0, 0), 9.0f / 4);
}

TEST(Polyfit, FullDegreeInterpolates) {
  owned<vector> xs(vec(5, "-1 0 0.5 2 3")), ys(vec(5, "2 -1 0.5 3 1")), w(vec(5, "1 3 1 2 1"));
  owned<matrix> P(3, 5);
  polyfit(0, xs, ys, w, P, 5, 4, 1);
  for (int j = 1; j <= 5; ++j)
    EXPECT_NEAR(polyfit(xs[j], xs, ys, w, P, 5, 4, 0), ys[j], 64 * epsilon()) << j;
}

TEST(Polyfit, ScalingTheWeightsLeavesTheFit) {
  data_set d;
  owned<vector> w3(d.n);
  for (int j = 1; j <= d.n; ++j) w3[j] = 3 * d.w[j];
  owned<matrix> P(3, 4), P3(3, 4);
  for (Real x = -1; x <= 4; x += 0.5f)
    EXPECT_NEAR(polyfit(x, d.xs, d.ys, d.w, P, d.n, 3, 1),
                polyfit(x, d.xs, d.ys, w3, P3, d.n, 3, 1), 16 * epsilon());
}

// The basis of a fit record is orthogonal under the weighted sum over the
// data: sum w p(i) p(k) vanishes, to rounding, beside the square sums.
TEST(Orthpoly, BasisIsOrthogonalOverTheData) {
  data_set d;
  const int m = 5;
  owned<matrix> P(3, m + 1);
  polyfit(0, d.xs, d.ys, d.w, P, d.n, m, 1);
  for (int i = 0; i <= m; ++i)
    for (int k = 0; k < i; ++k) {
      double cross = 0, si = 0, sk = 0;
      for (int j = 1; j <= d.n; ++j) {
        const double pi = orthpoly(d.xs[j], P, m, i), pk = orthpoly(d.xs[j], P, m, k);
        cross += d.w[j] * pi * pk;
        si += d.w[j] * pi * pi;
        sk += d.w[j] * pk * pk;
      }
      EXPECT_LT(std::fabs(cross) / std::sqrt(si * sk), 64 * epsilon()) << i << ", " << k;
    }
  EXPECT_EQ(orthpoly(0.5f, P, m, 1), 0.5f - P[2][1]);
}

TEST(Orthpoly, DegreeZeroReadsNothing) { EXPECT_EQ(orthpoly(3, matrix(), 2, 0), 1); }

TEST(Orthpoly, DegreesOutsideTheRecordAreReported) {
  // After the report, the degree of the record is shown under the label
  // "m = " (the display adds its own " = ").
  const std::string show_m =
      "\nm =  = 2\n\nSave, Append, Print, eXit, press Enter to continue ... ";
  const struct {
    int m, k;
    std::string out;
  } cases[] = {
      {-1, 0, argument_report("orthpoly", 3, "-1") + "|1"},
      {2, -1, argument_report("orthpoly", 4, "-1") + show_m + "|0"},
      {2, 3, argument_report("orthpoly", 4, "3") + show_m + "|1"},  // the record's last column
      {2, 5, argument_report("orthpoly", 4, "5") + show_m + "|0"},  // past the record: nothing read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    auto got = run_console(
        [&] {
          owned<matrix> P(3, 3);
          std::printf("|%g", orthpoly(1, P, c.m, c.k));
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, c.out);
  }
}

TEST(Polyfit, CountsAreChecked) {
  const struct {
    int n, m, init;
    std::string out;
  } cases[] = {
      {0, 0, 1, argument_report("polyfit", 6, "0") + "|0"},
      // Evaluation from a stored record needs no points: the straight line
      // fitted to the three points below, at their mean abscissa.
      {0, 1, 0, argument_report("polyfit", 6, "0") + "|2.33333"},
      {3, -1, 1, argument_report("polyfit", 7, "-1") + "|0"},
      // A degree at or above the number of points determines no fit: refused
      // at once with 0, the record neither written nor read (the record below
      // has 4 columns; m = INT_MAX would run far past it).
      {3, 3, 1, argument_report("polyfit", 7, "3") + "|0|7"},
      {3, 3, 0, argument_report("polyfit", 7, "3") + "|0|7"},
      {3, INT_MAX, 1, argument_report("polyfit", 7, "2.14748e+09") + "|0|7"},
      {3, INT_MAX, 0, argument_report("polyfit", 7, "2.14748e+09") + "|0|7"},
      // No points and a degree no record can have (m + 1 columns).
      {0, INT_MAX, 0, argument_report("polyfit", 6, "0") + "|0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    auto got = run_console(
        [&] {
          owned<vector> xs(vec(3, "0 1 2")), ys(vec(3, "1 2 4")), w(vec(3, "1 1 1"));
          owned<matrix> P(3, 4);
          if (c.init == 0 && c.m < 3) polyfit(0, xs, ys, w, P, 3, c.m, 1);
          if (c.m >= 3)
            for (int j = 1; j <= 4; ++j) P[1][j] = P[2][j] = P[3][j] = 7;
          const Real v = polyfit(1, xs, ys, w, P, c.n, c.m, c.init);
          std::printf("|%g", v);
          if (c.m >= 3 && c.n >= 1) {
            bool kept = true;
            for (int j = 1; j <= 4; ++j) kept = kept && P[1][j] == 7 && P[2][j] == 7 && P[3][j] == 7;
            std::printf("|%d", kept ? 7 : 0);
          }
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, c.out);
  }
}

TEST(Smooth, DegreesZeroAndOneGiveTheMeanAndTheLeastSquaresLine) {
  owned<vector> xs(vec(5, "0 1 2 3 5")), ys(vec(5, "1 3 2 5 4")), s(5);
  smooth(xs, ys, 5, 0, s);
  for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(s[i], 3);

  // The line from the closed form: slope Sxy / Sxx about the means.
  double mx = 11.0 / 5, my = 3, sxy = 0, sxx = 0;
  for (int i = 1; i <= 5; ++i) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) * (xs[i] - mx);
  }
  smooth(xs, ys, 5, 1, s);
  for (int i = 1; i <= 5; ++i)
    EXPECT_NEAR(s[i], my + sxy / sxx * (xs[i] - mx), 16 * epsilon()) << i;
}

// Both counts are checked; after a continue nothing is fitted and s stays as
// it was. A degree at or above the number of points is refused at once: no
// record of m + 1 columns, no report from polyfit at every point.
TEST(Smooth, BadCountsAreReportedAndRefused) {
  const struct {
    int n, m;
    std::vector<std::string> reports;
  } cases[] = {
      {0, 0, {"smooth 100 3 0", "smooth 100 4 0"}},
      {6, 6, {"smooth 100 4 6"}},
      {6, 30000000, {"smooth 100 4 3e+07"}},
      {6, INT_MAX, {"smooth 100 4 2.14748e+09"}},
      {6, -1, {"smooth 100 4 -1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n << ", m = " << c.m);
    auto got = run_console(
        [&] {
          owned<vector> xs(vec(6, "0 1 2 3 4 5")), ys(vec(6, "1 3 2 5 4 6")),
              s(vec(6, "7 7 7 7 7 7"));
          smooth(xs, ys, c.n, c.m, s);
          for (int i = 1; i <= 6; ++i) std::printf("|%g", s[i]);
        },
        "cccccccccc", 20);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.reports);
    EXPECT_NE(got.out.find("|7|7|7|7|7|7"), std::string::npos);
  }
}

// A record of degree INT_MAX is read up to the polynomial asked for (degree
// 2 here): m + 1 is never formed.
TEST(Orthpoly, RecordOfTheLargestDegree) {
  owned<matrix> P(mat(3, 3, "0 0 0, 1 2 0, 0 3 0"), 3);  // alpha 1, 2; beta(2) = 3
  // p1(5) = 5 - 1 = 4, p2(5) = (5 - 2) 4 - 3 * 1 = 9.
  EXPECT_EQ(orthpoly(5, P, INT_MAX, 2), 9);
  EXPECT_EQ(orthpoly(5, P, INT_MAX, 1), 4);
}

}  // namespace
