// Worked examples of the eigenvalue routines, their argument checks and
// messages, and the sound behaviour chosen where a plain reading of the
// method would divide by zero, run past an array or pass a failure for a
// result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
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

const double eps = epsilon();

// Results of order one that pass through a few roundings (a square root, a
// division and an addition of the shift and its removal).
const double few_roundings = 8 * eps;

// Values left untouched by a routine keep this.
constexpr Real sentinel = 7;

std::vector<double> flatten(cvector z, int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) {
    v.push_back(z[i].re);
    v.push_back(z[i].im);
  }
  return v;
}

// The pairs (re, im) in increasing order, for results compared as a set.
std::vector<double> as_set(cvector z, int n) {
  std::vector<std::pair<double, double>> s;
  for (int i = 1; i <= n; ++i) s.emplace_back(z[i].re, z[i].im);
  std::sort(s.begin(), s.end());
  std::vector<double> v;
  for (auto& p : s) {
    v.push_back(p.first);
    v.push_back(p.second);
  }
  return v;
}

// Rows then columns.
std::vector<double> flatten(matrix A, int m, int n) {
  std::vector<double> v;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) v.push_back(A[i][j]);
  return v;
}

std::vector<double> flatten(cmatrix A, int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      v.push_back(A[i][j].re);
      v.push_back(A[i][j].im);
    }
  return v;
}

void fill(cvector z, int n, Real x) {
  for (int i = 1; i <= n; ++i) z[i] = {x, x};
}
void fill(cmatrix Z, int n, Real x) {
  for (int i = 1; i <= n; ++i) fill(Z[i], n, x);
}

std::vector<double> operator+(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct example {
  const char* name;
  std::function<std::vector<double>()> run;
  std::vector<double> expected;
  double tol;  // absolute, per element
};

TEST(Examples, WorkedExamples) {
  const double s2 = std::sqrt(0.5);
  const example examples[] = {
      {"blockeig of a rotation by pi/2",
       [] {
         owned<matrix> A(mat(2, 2, "0 -1, 1 0"), 2);
         owned<cvector> z(2);
         blockeig(A, 1, z);
         return flatten(z, 2);
       },
       {0, 1, 0, -1},
       0},
      {"blockeig of diag(2, 3): larger root first",
       [] {
         owned<matrix> A(mat(3, 3, "9 9 9, 9 2 0, 9 0 3"), 3);  // block at k = 2
         owned<cvector> z(2);
         blockeig(A, 2, z);
         return flatten(z, 2);
       },
       {3, 0, 2, 0},
       0},
      {"house of a Hessenberg matrix: H = A, P = I",
       [] {
         owned<matrix> A(mat(4, 4, "1 2 3 4, 5 6 7 8, 0 9 1 2, 0 0 3 4"), 4);
         owned<matrix> H(4, 4), P(4, 4);
         house(A, 4, H, P);
         return flatten(H, 4, 4) + flatten(P, 4, 4);
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 1, 2, 0, 0, 3, 4,
        1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
       0},
      {"qr of diag(1, 2, 3): one step, sorted",
       [] {
         owned<matrix> A(mat(3, 3, "1 0 0, 0 2 0, 0 0 3"), 3);
         owned<cvector> z(3);
         const int r = qr(A, 3, 10, 1e-6f, z);
         return std::vector<double>{static_cast<double>(r)} + flatten(z, 3);
       },
       {0, 3, 0, 2, 0, 1, 0},
       few_roundings},
      // The companion matrix of x^3 - 1 is a permutation, hence normal: a
      // perturbation E (the deflated element, below tol, and rounding)
      // moves its eigenvalues by at most ||E||.
      {"qr of the companion matrix of x^3 - 1, as a set",
       [] {
         owned<matrix> A(mat(3, 3, "0 0 1, 1 0 0, 0 1 0"), 3);
         owned<cvector> z(3);
         // Ordinary shifts cannot move its corner (eigenvalue 0 twice, as far
         // from every root); the exceptional shift after five quiet steps
         // does, and the rest converges in a few steps more.
         const int r = qr(A, 3, 100, 1e-6f, z);
         return std::vector<double>{r <= 12 ? 1.0 : 0.0} + as_set(z, 3);
       },
       {1, -0.5, -std::sqrt(0.75), -0.5, std::sqrt(0.75), 1, 0},
       2e-6 + few_roundings},
      {"jacobi of [2 1; 1 2]: one rotation by theta = pi/2",
       [] {
         owned<matrix> A(mat(2, 2, "2 1, 1 2"), 2), V(2, 2);
         owned<vector> d(2);
         const int r = jacobi(A, 2, 10, 1e-5f, d, V);
         return std::vector<double>{static_cast<double>(r), d[1], d[2]} + flatten(V, 2, 2);
       },
       {1, 3, 1, s2, -s2, s2, s2},
       few_roundings},
      {"jacobi of diag(1, -3, 2): no rotation, sorted by magnitude",
       [] {
         owned<matrix> A(mat(3, 3, "1 0 0, 0 -3 0, 0 0 2"), 3), V(3, 3);
         owned<vector> d(3);
         const int r = jacobi(A, 3, 10, 1e-5f, d, V);
         return std::vector<double>{static_cast<double>(r), d[1], d[2], d[3]} + flatten(V, 3, 3);
       },
       {0, -3, 2, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0},
       0},
      {"jacobi with tol = 0 makes all m rotations",
       [] {
         owned<matrix> A(mat(2, 2, "5 0, 0 1"), 2), V(2, 2);
         owned<vector> d(2);
         const int r = jacobi(A, 2, 6, 0, d, V);
         return std::vector<double>{static_cast<double>(r), d[1], d[2]};
       },
       {6, 5, 1},
       0},
      {"danilevsky of [2 1; 1 2]: Frobenius row (4, -3), vectors (1, 1), (-1, 1)",
       [] {
         owned<matrix> A(mat(2, 2, "2 1, 1 2"), 2);
         owned<cvector> z(2);
         owned<cmatrix> V(2, 2);
         const int r = danilevsky(A, 2, 10, 1e-6f, z, V);
         return std::vector<double>{static_cast<double>(r)} + flatten(z, 2) + flatten(V, 2);
       },
       {0, 3, 0, 1, 0, 1, 0, -1, 0, 1, 0, 1, 0},
       few_roundings},
      {"danilevsky of diag(1, 2) and of an upper triangular matrix: -1, nothing written",
       [] {
         std::vector<double> v;
         for (const char* text : {"1 0 0, 0 2 0, 0 0 1", "1 2 3, 0 4 5, 0 0 6"}) {
           const int n = 3;
           owned<matrix> A(mat(n, n, text), n);
           owned<cvector> z(n);
           owned<cmatrix> V(n, n);
           fill(z, n, sentinel);
           fill(V, n, sentinel);
           const int r = danilevsky(A, n, 10, 1e-6f, z, V);
           bool untouched = true;
           for (double x : flatten(z, n) + flatten(V, n)) untouched = untouched && x == sentinel;
           v.push_back(r);
           v.push_back(untouched);
         }
         owned<matrix> D(mat(2, 2, "1 0, 0 2"), 2);
         owned<cvector> z(2);
         owned<cmatrix> V(2, 2);
         fill(z, 2, sentinel);
         fill(V, 2, sentinel);
         v.push_back(danilevsky(D, 2, 10, 1e-6f, z, V));
         return v + flatten(z, 2) + flatten(V, 2);
       },
       {-1, 1, -1, 1, -1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
       0},
      {"leverrier of [1 2; 3 4]: x^2 - 5x - 2",
       [] {
         owned<matrix> A(mat(2, 2, "1 2, 3 4"), 2);
         owned<vector> c(3);
         leverrier(A, 2, c);
         return std::vector<double>{c[1], c[2], c[3]};
       },
       {-2, -5, 1},
       0},
      {"leverrier of the identity of order 4: (x - 1)^4",
       [] {
         owned<matrix> A(mat(4, 4, "1 0 0 0, 0 1 0 0, 0 0 1 0, 0 0 0 1"), 4);
         owned<vector> c(5);
         leverrier(A, 4, c);
         return std::vector<double>{c[1], c[2], c[3], c[4], c[5]};
       },
       {1, -4, 6, -4, 1},
       0},
      {"roots of 2 - 3x + x^2 and of 1 + x^2, by decreasing magnitude",
       [] {
         owned<vector> a(vec(3, "2 -3 1")), b(vec(3, "1 0 1"));
         owned<cvector> z(2), w(2);
         const int r = roots(a, 1e-6f, 2, 10, z);
         const int s = roots(b, 1e-6f, 2, 10, w);
         return std::vector<double>{static_cast<double>(r)} + flatten(z, 2) +
                std::vector<double>{static_cast<double>(s)} + flatten(w, 2);
       },
       {0, 2, 0, 1, 0, 0, 0, 1, 0, -1},
       0},
      // The error shrinks by 3 per step: after the stop at tol = 1e-6 the
      // vector's small component is below 1e-6 and lambda is exact to
      // rounding.
      {"powereig on diag(3, 1) from (1, 1), direct and inverse",
       [] {
         owned<matrix> A(mat(2, 2, "3 0, 0 1"), 2);
         owned<vector> x(vec(2, "1 1")), y(vec(2, "1 1"));
         Real large = 0, small = 0;
         const int k = powereig(A, 2, 1e-6f, 100, 1, &large, x);
         const int l = powereig(A, 2, 1e-6f, 100, 0, &small, y);
         return std::vector<double>{k < 100 && k > 5 ? 1.0 : 0.0, large, x[1], x[2],
                                    l < 100 && l > 5 ? 1.0 : 0.0, small, y[1], y[2]};
       },
       {1, 3, 1, 0, 1, 1, 0, 1},
       1e-6},
  };
  for (const example& e : examples) {
    SCOPED_TRACE(e.name);
    const std::vector<double> got = e.run();
    ASSERT_EQ(got.size(), e.expected.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], e.expected[i], e.tol) << "element " << i;
  }
}

TEST(Examples, PowereigOnASingularMatrixSaysSoAndWaits) {
  const auto r = run_console(
      [] {
        owned<matrix> A(mat(2, 2, "1 2, 2 4"), 2);
        owned<vector> x(vec(2, "0.5 -1"));
        Real lambda = sentinel;
        const int k = powereig(A, 2, 1e-6f, 50, 0, &lambda, x);
        std::printf("|%d %g %g %g", k, static_cast<double>(lambda), static_cast<double>(x[1]),
                    static_cast<double>(x[2]));
      },
      "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\nThe matrix in powereig is singular.\n\nPress Enter to continue ... |0 0 0.5 -1");
}

// ---- argument checks: the first bad argument is reported, with the number
// each routine shows; after a continue a count below its minimum returns at
// once and writes nothing.

struct check_case {
  const char* what;
  std::function<int(matrix, vector, cvector, cmatrix)> call;
  std::vector<std::string> reports;
  int result;
  bool untouched;  // all outputs keep the sentinel
};

TEST(Arguments, ReportsResultsAndUntouchedOutputs) {
  const check_case cases[] = {
      {"house n",
       [](matrix A, vector, cvector, cmatrix) {
         house(A, 0, A, A);
         return 0;
       },
       {"house 100 2 0"},
       0,
       true},
      {"qr n",
       [](matrix A, vector, cvector z, cmatrix) { return qr(A, -1, 5, 0, z); },
       {"qr 100 2 -1"},
       0,
       true},
      {"qr m",
       [](matrix A, vector, cvector z, cmatrix) { return qr(A, 1, 0, -1, z); },
       {"qr 100 3 0"},
       0,
       false},
      {"qr tol",
       [](matrix A, vector, cvector z, cmatrix) { return qr(A, 1, 3, -0.5f, z); },
       {"qr 100 4 -0.5"},
       0,
       false},
      {"jacobi n, shown as 3",
       [](matrix A, vector d, cvector, cmatrix) { return jacobi(A, 0, 0, 0, d, A); },
       {"jacobi 100 3 0"},
       0,
       true},
      {"jacobi m, shown as 4",
       [](matrix A, vector d, cvector, cmatrix) {
         owned<matrix> V(2, 2);
         return jacobi(A, 2, -2, 0, d, V);
       },
       {"jacobi 100 4 -2"},
       0,
       false},
      {"danilevsky n",
       [](matrix A, vector, cvector z, cmatrix V) { return danilevsky(A, 0, 0, -1, z, V); },
       {"danilevsky 100 2 0"},
       -1,
       true},
      {"danilevsky m",
       [](matrix A, vector, cvector z, cmatrix V) { return danilevsky(A, 1, 0, -1, z, V); },
       {"danilevsky 100 3 0"},
       1,
       false},
      // The eigenvalues come from qr, which does not report m a second time.
      {"danilevsky m, n = 2",
       [](matrix A, vector, cvector z, cmatrix V) { return danilevsky(A, 2, 0, 0.1f, z, V); },
       {"danilevsky 100 3 0"},
       0,
       false},
      {"danilevsky tol",
       [](matrix A, vector, cvector z, cmatrix V) { return danilevsky(A, 1, 2, -1, z, V); },
       {"danilevsky 100 4 -1"},
       1,
       false},
      {"leverrier n",
       [](matrix A, vector c, cvector, cmatrix) {
         leverrier(A, 0, c);
         return 0;
       },
       {"leverrier 100 2 0"},
       0,
       true},
      {"roots n",
       [](matrix, vector a, cvector z, cmatrix) { return roots(a, 0, 0, 5, z); },
       {"roots 100 3 0"},
       0,
       true},
      // roots leaves tol and m to qr, which reports them under its own name.
      {"roots m, reported by qr",
       [](matrix, vector a, cvector z, cmatrix) { return roots(a, 0.001f, 1, 0, z); },
       {"qr 100 3 0"},
       0,
       false},
      {"powereig n",
       [](matrix A, vector x, cvector, cmatrix) {
         Real l = sentinel;
         powereig(A, 0, -1, 0, 1, &l, x);
         return l == sentinel ? 0 : 1;
       },
       {"powereig 100 2 0"},
       0,
       true},
      {"powereig tol",
       [](matrix A, vector x, cvector, cmatrix) {
         Real l;
         return powereig(A, 1, -1, 0, 1, &l, x);
       },
       {"powereig 100 3 -1"},
       1,
       false},
      {"powereig m",
       [](matrix A, vector x, cvector, cmatrix) {
         Real l;
         return powereig(A, 1, 0, 0, 1, &l, x);
       },
       {"powereig 100 4 0"},
       1,
       false},
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_console(
        [&] {
          owned<matrix> A(2, 2);
          owned<vector> v(3);
          owned<cvector> z(2);
          owned<cmatrix> V(2, 2);
          for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j) A[i][j] = sentinel;
          for (int i = 1; i <= 3; ++i) v[i] = sentinel;
          fill(z, 2, sentinel);
          fill(V, 2, sentinel);
          const int result = c.call(A, v, z, V);
          bool untouched = true;
          for (double x : flatten(A, 2, 2) + flatten(z, 2) + flatten(V, 2))
            untouched = untouched && x == sentinel;
          for (int i = 1; i <= 3; ++i) untouched = untouched && v[i] == sentinel;
          std::printf("|%d %d", result, untouched ? 1 : 0);
        },
        "c\nc\nc\nc\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(zemik_test::reports(r.out), c.reports);
    const std::string tail = r.out.substr(r.out.rfind('|') + 1);
    if (c.untouched)
      EXPECT_EQ(tail, std::to_string(c.result) + " 1");
    else
      EXPECT_EQ(tail.substr(0, tail.find(' ')), std::to_string(c.result));
  }
}

TEST(Arguments, RootsReportsANegligibleLeadingCoefficientAndFails) {
  // After a continue the companion matrix holds infinities: qr sees them
  // and returns the limit, which the caller reads as a failure.
  const auto r = run_console(
      [] {
        owned<vector> a(vec(3, "2 -3 1e-9"));
        owned<cvector> z(2);
        std::printf("|%d", roots(a, 1e-6f, 2, 25, z));
        owned<vector> b(vec(4, "1 2 3 0"));
        owned<cvector> w(3);
        std::printf("|%d", roots(b, 1e-6f, 3, 25, w));
      },
      "c\nc\n");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> expected = {"roots 304", "roots 304"};
  EXPECT_EQ(zemik_test::reports(r.out), expected);
  EXPECT_NE(r.out.find("The polynomial is not of degree 2. ***"), std::string::npos);
  EXPECT_NE(r.out.find("The polynomial is not of degree 3. ***"), std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.rfind('|') + 1), "25");
}

TEST(Arguments, JacobiReportsEachUnequalPairOnceThenComputes) {
  const auto r = run_console(
      [] {
        // Pairs (1,2), (1,3), (2,3) all differ; a difference of 1e-10 is
        // below epsilon / 100 and passes.
        owned<matrix> A(mat(3, 3, "1 2 3, 4 5 6, 7 8 9"), 3), V(3, 3);
        owned<vector> d(3);
        std::printf("|%d", jacobi(A, 3, 100, 1e-5f, d, V) > 0 ? 1 : 0);
        owned<matrix> B(mat(2, 2, "1 0.5, 0.5 1"), 2);
        B[2][1] = 0.5f + 1e-10f;
        std::printf("|%d", jacobi(B, 2, 100, 1e-5f, d, V));
      },
      "c\nc\nc\n");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> expected = {"jacobi 306", "jacobi 306", "jacobi 306"};
  EXPECT_EQ(zemik_test::reports(r.out), expected);
  EXPECT_NE(r.out.find("Arguments one is not symmetric. ***"), std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.rfind("|1|")), "|1|1");
}

TEST(Arguments, JacobiSymmetryThresholdIsEpsilonOverAHundred) {
  // A(2, 1) = A(1, 2) + delta: a pair is reported when delta exceeds
  // epsilon / 100, strictly.
  struct row {
    double delta_in_eps;
    int reports;
  };
  for (row r : {row{0.02, 1}, row{0.01, 0}, row{0.005, 0}}) {
    SCOPED_TRACE(r.delta_in_eps);
    const auto out = run_console(
        [&] {
          owned<matrix> A(mat(2, 2, "1 0, 0 2"), 2), V(2, 2);
          owned<vector> d(2);
          A[2][1] = static_cast<Real>(r.delta_in_eps) * epsilon();
          jacobi(A, 2, 10, 1e-5f, d, V);
        },
        "c\n");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(zemik_test::reports(out.out).size(), static_cast<size_t>(r.reports));
  }
}

// ---- sound behaviour where the method as written would fail

TEST(Decisions, BlockeigSeparatesCloseEigenvaluesWithoutCancellation) {
  // b^2 - 4c would cancel to the rounding of the trace's square here; the
  // reference roots of x^2 - t x + c are taken in long double from the
  // float elements.
  struct row {
    const char* block;
  };
  for (row r : {row{"1 1e-4, 1e-4 1"}, row{"1.0002 1e-4, -1e-4 1.0001"},
                row{"3 1e-5, 2e-5 3"}, row{"-7 0.5, -0.5 -7"}}) {
    SCOPED_TRACE(r.block);
    owned<matrix> A(mat(2, 2, r.block), 2);
    owned<cvector> z(2);
    blockeig(A, 1, z);
    const long double a = A[1][1], b = A[1][2], c = A[2][1], d = A[2][2];
    const long double t = a + d, det = a * d - b * c, disc = t * t - 4 * det;
    const long double root = std::sqrt(std::fabs(disc));
    const double expected[2][2] = {
        {static_cast<double>(disc < 0 ? t / 2 : (t + root) / 2),
         static_cast<double>(disc < 0 ? root / 2 : 0)},
        {static_cast<double>(disc < 0 ? t / 2 : (t - root) / 2),
         static_cast<double>(disc < 0 ? -root / 2 : 0)}};
    const double scale = std::fabs(static_cast<double>(t));
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(z[i + 1].re, expected[i][0], few_roundings * scale) << i;
      EXPECT_NEAR(z[i + 1].im, expected[i][1], few_roundings * scale) << i;
    }
  }
}

TEST(Decisions, MaxoffReadsNothingOutsideTheMatrix) {
  struct row {
    const char* A;
    int n, p, q;
  };
  const row rows[] = {
      {"5", 1, 1, 1},                       // 1 by 1: no element above the diagonal
      {"0 -2 2, 2 0 -2, -2 2 0", 3, 1, 2},  // equal magnitudes: the first stays
      {"0 1 -3, 1 0 3, 3 3 0", 3, 1, 3},    // the first of two equal maxima
      {"9 1 2, 1 9 5, 2 -5 9", 3, 2, 3},    // the diagonal is not looked at
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.A);
    owned<matrix> A(mat(r.n, r.n, r.A), r.n);  // rows of exactly n elements
    int p = 0, q = 0;
    maxoff(A, r.n, &p, &q);
    EXPECT_EQ(p, r.p);
    EXPECT_EQ(q, r.q);
  }
}

TEST(Decisions, PowereigWithANullImageReturnsLambdaZeroAndKeepsTheVector) {
  // A y = 0: normalising x = A y would divide by zero and leave NaNs; the
  // pair (0, y) is an exact eigenpair.
  struct row {
    const char* A;
    const char* x;
    int steps;
    Real x1, x2;
  };
  const row rows[] = {
      {"0 0, 0 0", "1 2", 1, 1, 2},
      {"0 1, 0 0", "0 1", 1, 1, 0},  // nilpotent: A (0, 1) = (1, 0), then A (1, 0) = 0
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.A);
    owned<matrix> A(mat(2, 2, r.A), 2);
    owned<vector> x(vec(2, r.x));
    Real lambda = sentinel;
    EXPECT_EQ(powereig(A, 2, 1e-6f, 50, 1, &lambda, x), r.steps);
    EXPECT_EQ(lambda, 0);
    EXPECT_EQ(x[1], r.x1);
    EXPECT_EQ(x[2], r.x2);
  }
}

// Checks H = P^T A P, P^T P = I and the Hessenberg form, in double.
void expect_similar_hessenberg(matrix A, matrix H, matrix P, int n, double tol) {
  double sim = 0, orth = 0, below = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0, o = 0;
      for (int k = 1; k <= n; ++k) {
        o += static_cast<double>(P[k][i]) * P[k][j];
        for (int l = 1; l <= n; ++l) s += static_cast<double>(P[k][i]) * A[k][l] * P[l][j];
      }
      sim = std::max(sim, std::fabs(s - H[i][j]));
      orth = std::max(orth, std::fabs(o - (i == j ? 1 : 0)));
      if (i > j + 1) below = std::max(below, std::fabs(static_cast<double>(H[i][j])));
      EXPECT_TRUE(std::isfinite(H[i][j]) && std::isfinite(P[i][j])) << i << ", " << j;
    }
  EXPECT_LE(sim, tol);
  EXPECT_LE(orth, 16 * n * eps);
  EXPECT_LE(below, tol);
}

TEST(Decisions, HouseSkipsAZeroColumnAndScalesATinyOne) {
  // The matrix fails the Hessenberg test through column 2, while column 1 is
  // zero below its subdiagonal (no reflector: the step is skipped) or so
  // small that its squares underflow (the reflector of the scaled column).
  struct row {
    const char* what;
    Real a21;
  };
  for (row r : {row{"exact zeros", 0}, row{"squares underflow", 1e-30f}}) {
    SCOPED_TRACE(r.what);
    owned<matrix> A(mat(4, 4, "1 2 3 4, 0 5 6 7, 0 8 9 10, 0 11 12 13"), 4), H(4, 4), P(4, 4);
    for (int i = 2; i <= 4; ++i) A[i][1] = r.a21;
    house(A, 4, H, P);
    // 16 n eps ||A|| for the two reflections actually made (||A|| = 46).
    expect_similar_hessenberg(A, H, P, 4, 16 * 4 * eps * 46);
  }
}

TEST(Decisions, HouseOfASymmetricMatrixIsTridiagonal) {
  const int n = 6;
  owned<matrix> A(n, n), H(n, n), P(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = static_cast<Real>((i * j) % 5) - 2 + (i == j ? 3 : 0);
  house(A, n, H, P);
  expect_similar_hessenberg(A, H, P, n, 16 * n * eps * 20);
  for (int i = 1; i <= n; ++i)
    for (int j = i + 2; j <= n; ++j) EXPECT_NEAR(H[i][j], 0, 16 * n * eps * 20) << i << ", " << j;
}

TEST(Decisions, QrThatCannotFinishReturnsTheLimitAndLeavesTheRestUnwritten) {
  // x^8 - 1: the cyclic companion matrix needs more than two steps (its
  // corner block has the eigenvalue 0 twice, equidistant from all eight
  // roots of unity). With m = 1 the second step is the last allowed.
  randinit(2024);
  owned<vector> a(9);
  a[1] = -1;
  a[9] = 1;
  owned<cvector> z(8);
  fill(z, 8, sentinel);
  EXPECT_EQ(roots(a, 1e-6f, 8, 1, z), 1);
  int untouched = 0;
  for (int i = 1; i <= 8; ++i) untouched += z[i].re == sentinel && z[i].im == sentinel;
  EXPECT_GE(untouched, 2);
}

TEST(Decisions, DanilevskyRescalesOnlyAVectorWhosePowersOverflow) {
  // lambda = 1e13 with n = 4: lambda^3 = 1e39 overflows, so the vector
  // (lambda^3, lambda^2, lambda, 1) would hold an infinity and S y NaNs. It
  // is divided by |lambda|^3, and is then close to e1, the eigenvector.
  owned<matrix> A(mat(4, 4, "1e13 1 0 0, 1 1 1 0, 0 1 2 1, 0 0 1 3"), 4);
  owned<cvector> z(4);
  owned<cmatrix> V(4, 4);
  randinit(5);
  ASSERT_LT(danilevsky(A, 4, 200, 1e-3f, z, V), 200);
  EXPECT_NEAR(z[1].re, 1e13, 1e13 * few_roundings);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_TRUE(std::isfinite(V[r][1].re) && V[r][1].im == 0) << r;
    EXPECT_NEAR(V[r][1].re, r == 1 ? 1 : 0, few_roundings) << r;
  }
  // Every vector, rescaled or not, is an eigenvector: its residual is at the
  // rounding level of the matrix (largest row sum 1e13 + 1).
  for (int i = 1; i <= 4; ++i) {
    double r = 0, size = 0;
    for (int row = 1; row <= 4; ++row) {
      double re = 0, im = 0;
      for (int j = 1; j <= 4; ++j) {
        re += static_cast<double>(A[row][j]) * V[j][i].re;
        im += static_cast<double>(A[row][j]) * V[j][i].im;
      }
      re -= static_cast<double>(z[i].re) * V[row][i].re - static_cast<double>(z[i].im) * V[row][i].im;
      im -= static_cast<double>(z[i].re) * V[row][i].im + static_cast<double>(z[i].im) * V[row][i].re;
      r = std::max(r, std::hypot(re, im));
      size = std::max(size, static_cast<double>(cmag(V[row][i])));
    }
    EXPECT_LE(r, 8 * 4 * eps * 1e13 * size) << i;
  }
}

TEST(Decisions, NaNNeverPassesForConvergence) {
  // A NaN in the matrix: qr and jacobi stop and return the limit at once
  // (a million steps would not end within the timeout), powereig too.
  const auto r = run_console(
      [] {
        const int n = 12, m = 1000000;
        owned<matrix> A(n, n), V(n, n);
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j) A[i][j] = static_cast<Real>(1 + (i * j) % 7);
        A[n][1] = std::numeric_limits<Real>::quiet_NaN();
        A[1][n] = A[n][1];
        owned<cvector> z(n);
        owned<vector> d(n), x(n);
        x[1] = 1;
        Real lambda;
        std::printf("%d %d %d", qr(A, n, m, 1e-6f, z) == m, jacobi(A, n, m, 1e-6f, d, V) == m,
                    powereig(A, n, 1e-6f, m, 1, &lambda, x) == m);
      },
      "", 10);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1 1 1");
}

}  // namespace
