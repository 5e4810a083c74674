// Products, extremes, norm, Horner's rule and column copies.
#include <gtest/gtest.h>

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

TEST(Products, SmallCasesByHand) {
  owned<vector> a(vec(3, "1 2 3")), b(vec(3, "4 5 6"));
  EXPECT_EQ(inner(a, b, 3), 32);
  owned<matrix> C(3, 3);
  outer(a, b, 3, C);
  EXPECT_EQ(C[2][3], 12);
  EXPECT_EQ(C[3][1], 12);

  owned<matrix> A(mat(2, 3, "1 2 3 4 5 6"), 2);
  owned<vector> y(2);
  matvec(A, a, 2, 3, y);  // (14, 32)
  EXPECT_EQ(y[1], 14);
  EXPECT_EQ(y[2], 32);
  owned<vector> z(3);
  vecmat(y, A, 2, 3, z);  // 14*(1,2,3) + 32*(4,5,6)
  EXPECT_EQ(z[1], 142);
  EXPECT_EQ(z[2], 188);
  EXPECT_EQ(z[3], 234);

  owned<matrix> T(3, 2);
  transpose(A, 2, 3, T);
  EXPECT_EQ(T[3][1], 3);
  EXPECT_EQ(T[1][2], 4);
  owned<matrix> P(2, 2);
  matmat(A, T, 2, 3, 2, P);  // A A^T = (14 32; 32 77)
  EXPECT_EQ(P[1][1], 14);
  EXPECT_EQ(P[1][2], 32);
  EXPECT_EQ(P[2][1], 32);
  EXPECT_EQ(P[2][2], 77);
}

// Writing into an input is allowed: the transpose, the product A times A and the product A x must
// match the full products, so each routine has to read all of its inputs before it overwrites its
// output.
TEST(Products, OutputMayBeAnInput) {
  owned<matrix> A(mat(2, 2, "1 2 3 4"), 2);
  transpose(A, 2, 2, A);
  EXPECT_EQ(A[1][2], 3);
  EXPECT_EQ(A[2][1], 2);
  matmat(A, A, 2, 2, 2, A);  // (1 3; 2 4)^2 = (7 15; 10 22)
  EXPECT_EQ(A[1][1], 7);
  EXPECT_EQ(A[1][2], 15);
  EXPECT_EQ(A[2][1], 10);
  EXPECT_EQ(A[2][2], 22);
  owned<vector> x(vec(2, "1 1"));
  // With A = (7 15; 10 22) and x = (1, 1) both as input and output, x becomes the row sums (22,
  // 32).
  matvec(A, x, 2, 2, x);
  EXPECT_EQ(x[1], 22);
  EXPECT_EQ(x[2], 32);
}

TEST(Products, SumsRunInIncreasingIndexOrder) {
  // 1e8 + 1 - 1e8 in float: 0 when summed in index order (1 is lost), 1 otherwise.
  owned<vector> a(vec(3, "1e8 1 -1e8")), ones(vec(3, "1 1 1"));
  // Near 1e8 the spacing of floats is 8, so 1e8 + 1 rounds back to 1e8 and the sum in index order
  // ends at 0.
  EXPECT_EQ(inner(a, ones, 3), 0);
  // The same terms along a row (matvec) and down a column (vecmat).
  owned<matrix> R(mat(1, 3, "1e8 1 -1e8"), 1), C(mat(3, 1, "1e8 1 -1e8"), 3);
  owned<vector> y(1);
  matvec(R, ones, 1, 3, y);
  EXPECT_EQ(y[1], 0);
  vecmat(ones, C, 3, 1, y);
  EXPECT_EQ(y[1], 0);
}

// Ties keep the earliest position: the minimum 1 of (3, 1, 1) is reported at k = 2, not 3, and the
// 9 of (1 9; 9 -4) at (1, 2) rather than (2, 1), as a scan row by row finds it.
TEST(Extremes, FirstPositionWins) {
  int k = 0, i = 0, j = 0;
  owned<vector> a(vec(3, "3 1 1")), b(vec(3, "5 2 5"));
  EXPECT_EQ(minvec(a, 3, &k), 1);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(maxvec(b, 3, &k), 5);
  EXPECT_EQ(k, 1);
  owned<matrix> A(mat(2, 2, "1 9 9 -4"), 2);
  EXPECT_EQ(maxmat(A, 2, 2, &i, &j), 9);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(minmat(A, 2, 2, &i, &j), -4);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 2);
}

TEST(NormAndPolynomial, Values) {
  owned<vector> x(vec(2, "-3 2")), zero(3);
  // The norm of (-3, 2) is 3, the largest magnitude, and the zero vector gives 0.
  EXPECT_EQ(vecnorm(x, 2), 3);
  EXPECT_EQ(vecnorm(zero, 3), 0);
  owned<vector> p(vec(3, "1 2 3"));
  // p[1] is the constant term: 1 + 2x + 3x^2 gives 6 at 1, 1 at 0 and 1 - 4 + 12 = 9 at -2, and
  // degree 0 gives p[1] alone.
  EXPECT_EQ(polynom(1, p, 2), 6);
  EXPECT_EQ(polynom(0, p, 2), 1);
  EXPECT_EQ(polynom(2, p, 0), 1);
  EXPECT_EQ(polynom(-2, p, 2), 9);
}

TEST(Columns, PutAndGet) {
  owned<matrix> A(2, 3);
  owned<vector> x(vec(2, "7 8")), y(2);
  // Column 3 takes x, so A[i][3] = x[i], and getcol reads the same elements back.
  putcol(A, 2, 3, 3, x);
  EXPECT_EQ(A[1][3], 7);
  EXPECT_EQ(A[2][3], 8);
  getcol(A, 2, 3, 3, y);
  EXPECT_EQ(y[2], 8);
}

TEST(Checks, ArgumentNumbersAndSafeContinue) {
  struct check {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  const check checks[] = {
      {"putcol k=n+1",
       [] {
         owned<matrix> A(2, 2);
         owned<vector> x(vec(2, "1 2"));
         putcol(A, 2, 2, 3, x);
       },
       "function putcol.\n    Argument 4 out of range. The value was 3."},
      {"inner n=0", [] { std::printf("[%g]", double(inner(vector(), vector(), 0))); },
       "function inner.\n    Argument 3 out of range. The value was 0."},
      {"polynom n=-1", [] { std::printf("[%g]", double(polynom(1, vector(), -1))); },
       "function polynom.\n    Argument 3 out of range. The value was -1."},
      {"matmat p=0",
       [] {
         owned<matrix> A(mat(1, 1, "2"), 1);
         matmat(A, A, 1, 0, 1, A);
         std::printf("[%g]", double(A[1][1]));
       },
       "function matmat.\n    Argument 5 out of range. The value was 0."},
      {"maxmat n=0",
       [] {
         int i, j;
         std::printf("[%g]", double(maxmat(matrix(), 1, 0, &i, &j)));
       },
       "function maxmat.\n    Argument 3 out of range. The value was 0."},
  };
  for (const check& c : checks) {
    SCOPED_TRACE(c.name);
    // The single "c" answers the report's prompt with continue; status 0 means the child ended
    // normally, and only the presence of the message line is checked here.
    auto r = run_console(c.call, "c");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(Checks, ReportSequencesAndResultsAfterContinue) {
  // Every report a call makes, in order; a routine with a work array shows
  // the allocator's and the copy's own reports of the same count after its own.
  struct check {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> sequence;
    const char* printed;  // what the call prints after the last continue
  };
  // Transposing allocates an n by m work matrix, so with m = 0 the allocator reports its argument
  // 2, and with n = 0 its argument 1, before the copy reports the same counts.
  const check checks[] = {
      {"transpose m=0", [] { transpose(matrix(), 0, 1, matrix()); },
       {"transpose 100 3 0", "mat 100 2 0", "copymat 100 4 0"}, ""},
      {"transpose n=0", [] { transpose(matrix(), 1, 0, matrix()); },
       {"transpose 100 4 0", "mat 100 1 0", "copymat 100 3 0"}, ""},
      {"outer n=0", [] { outer(vector(), vector(), 0, matrix()); }, {"outer 100 4 0"}, ""},
      {"vecmat n=0", [] { vecmat(vector(), matrix(), 1, 0, vector()); },
       {"vecmat 100 5 0", "vec 100 1 0", "copyvec 100 0 0"}, ""},
      {"vecmat m=-1",
       [] {
         owned<vector> y(vec(1, "7"));
         vecmat(vector(), matrix(), -1, 1, y);
         // After the report of a negative m the output is zeroed, so the 7 in y prints as 0; no
         // work vector is allocated.
         std::printf("[%g]", double(y[1]));
       },
       {"vecmat 100 4 -1"}, "[0]"},
      {"matvec m=0", [] { matvec(matrix(), vector(), 0, 1, vector()); },
       {"matvec 100 4 0", "vec 100 1 0", "copyvec 100 0 0"}, ""},
      {"matvec n=0",
       [] {
         owned<vector> y(vec(1, "7"));
         matvec(matrix(), vector(), 1, 0, y);
         // With n = 0 the output is zeroed as well, and no work vector is allocated.
         std::printf("[%g]", double(y[1]));
       },
       {"matvec 100 5 0"}, "[0]"},
      {"matmat all 0", [] { matmat(matrix(), matrix(), 0, 0, 0, matrix()); },
       {"matmat 100 4 0", "matmat 100 5 0", "matmat 100 6 0", "mat 100 1 0", "mat 100 2 0",
        "copymat 100 3 0", "copymat 100 4 0"},
       ""},
      {"minvec n=0",
       [] {
         int k = 9;
         const Real v = minvec(vector(), 0, &k);
         // On an empty count the search returns 0 and sets the position to 1, overwriting the 9.
         std::printf("[%g %d]", double(v), k);
       },
       {"minvec 100 2 0"}, "[0 1]"},
      {"maxvec n=-1",
       [] {
         int k = 9;
         const Real v = maxvec(vector(), -1, &k);
         std::printf("[%g %d]", double(v), k);
       },
       {"maxvec 100 2 -1"}, "[0 1]"},
      {"minmat m=n=0",
       [] {
         int i = 9, j = 9;
         const Real v = minmat(matrix(), 0, 0, &i, &j);
         // Both counts are reported before the call returns 0 at position (1, 1).
         std::printf("[%g %d %d]", double(v), i, j);
       },
       {"minmat 100 2 0", "minmat 100 3 0"}, "[0 1 1]"},
      {"vecnorm n=0", [] { std::printf("[%g]", double(vecnorm(vector(), 0))); },
       {"vecnorm 100 2 0"}, "[0]"},
      {"putcol m=n=0 k=1", [] { putcol(matrix(), 0, 0, 1, vector()); },
       {"putcol 100 2 0", "putcol 100 3 0", "putcol 100 4 1"}, ""},
      {"getcol k=0",
       [] {
         owned<matrix> A(mat(2, 2, "1 2 3 4"), 2);
         owned<vector> x(vec(2, "5 6"));
         getcol(A, 2, 2, 0, x);
         // k = 0 leaves x as it was, so 5 and 6 are printed unchanged.
         std::printf("[%g %g]", double(x[1]), double(x[2]));
       },
       {"getcol 100 4 0"}, "[5 6]"},
  };
  for (const check& c : checks) {
    SCOPED_TRACE(c.name);
    // Each expected report gets one "c", so every prompt is answered with continue and the call
    // runs to its end.
    auto r = run_console(c.call, std::string(c.sequence.size(), 'c'));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(zemik_test::reports(r.out), c.sequence);
    // The tail is whatever follows the last prompt's "... ", which is empty when the call prints
    // nothing after its reports.
    const std::string tail = r.out.substr(r.out.rfind("... ") + 4);
    EXPECT_EQ(tail, c.printed);
  }
}

}  // namespace
