// Allocation, the fill-from-text rule, copies and the argument checks of the
// array routines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "reports.h"
#include "internal.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

std::vector<float> elements(vector v, int n) {
  std::vector<float> out;
  for (int i = 1; i <= n; ++i) out.push_back(v[i]);
  return out;
}

struct fill_case {
  const char* text;
  int n;
  std::vector<float> expected;
};

TEST(Fill, VectorTextRule) {
  const fill_case cases[] = {
      {"", 3, {0, 0, 0}},
      {"1,2", 3, {1, 2, 0}},
      {"1 2 3", 2, {1, 2}},
      {"1,2,3", 3, {1, 2, 3}},
      {"1, 2, 3", 3, {1, 2, 3}},
      {"1,,3", 3, {1, 0, 3}},
      {"1 , 2", 3, {1, 0, 2}},       // the second separator character yields a 0
      {"a1", 2, {0, 1}},             // a character that cannot start a number
      {"1,-10000.0001,1", 3, {1, -10000, 1}},
      {"1e3 2.5e-1", 2, {1000, 0.25f}},
      {"7,", 3, {7, 0, 0}},          // the text ends at the separator
  };
  for (const fill_case& c : cases) {
    SCOPED_TRACE(c.text);
    vector v = vec(c.n, c.text);
    EXPECT_EQ(elements(v, c.n), c.expected);
    freevec(v);
  }
}

TEST(Fill, MatrixTakesOneSequenceRowByRow) {
  matrix A = mat(2, 2, "100 -200, -200 401");
  EXPECT_EQ(A[1][1], 100);
  EXPECT_EQ(A[1][2], -200);
  EXPECT_EQ(A[2][1], -200);
  EXPECT_EQ(A[2][2], 401);
  freemat(A, 2);

  matrix B = mat(2, 3, "1 2 3 4");
  EXPECT_EQ(elements(B[1], 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(elements(B[2], 3), (std::vector<float>{4, 0, 0}));
  freemat(B, 2);
}

TEST(Fill, ComplexElementsTakeTwoNumbers) {
  cvector z = cvec(2, "1 2, 3 4");
  EXPECT_EQ(z[1].re, 1);
  EXPECT_EQ(z[1].im, 2);
  EXPECT_EQ(z[2].re, 3);
  EXPECT_EQ(z[2].im, 4);
  freecvec(z);

  cvector w = cvec(2, "5");  // the text ends after a real part
  EXPECT_EQ(w[1].re, 5);
  EXPECT_EQ(w[1].im, 0);
  EXPECT_EQ(w[2].re, 0);
  EXPECT_EQ(w[2].im, 0);
  freecvec(w);

  cmatrix Z = cmat(2, 2, "1 -1, 2 -2, 3 -3, 4 -4, 9 9");
  EXPECT_EQ(Z[1][2].re, 2);
  EXPECT_EQ(Z[2][1].im, -3);
  EXPECT_EQ(Z[2][2].re, 4);
  EXPECT_EQ(Z[2][2].im, -4);
  freecmat(Z, 2);
}

TEST(Fill, StringVectorDealsOutCharacters) {
  svector S = svec(2, 3, "abcdefgh");
  EXPECT_STREQ(S[1], "abc");
  EXPECT_STREQ(S[2], "def");
  freesvec(S, 2);

  svector T = svec(2, 3, "ab");
  EXPECT_STREQ(T[1], "ab ");
  EXPECT_STREQ(T[2], "   ");
  freesvec(T, 2);
}

TEST(Arrays, CopyZeroAndRowHandles) {
  matrix A = mat(2, 3, "1 2 3 4 5 6");
  matrix B = mat(2, 3, "");
  copymat(A, 2, 3, B);
  EXPECT_EQ(elements(B[2], 3), (std::vector<float>{4, 5, 6}));
  // Swapping row handles swaps rows without moving data.
  std::swap(A[1], A[2]);
  EXPECT_EQ(elements(A[1], 3), (std::vector<float>{4, 5, 6}));
  zeromat(B, 2, 3);
  EXPECT_EQ(elements(B[1], 3), (std::vector<float>{0, 0, 0}));
  vector v = vec(3, "1 2 3"), w = vec(3, "");
  copyvec(v, 3, w);
  EXPECT_EQ(elements(w, 3), (std::vector<float>{1, 2, 3}));
  zerovec(w, 3);
  EXPECT_EQ(elements(w, 3), (std::vector<float>{0, 0, 0}));
  freevec(v);
  freevec(w);
  freemat(A, 2);
  freemat(B, 2);
}

TEST(Arrays, RandomFillIsInRangeAndInStorageOrder) {
  // Both children start from the same generator state and shuffle table, so
  // the matrix must hold the plain draws row by row.
  auto matrix_run = run_console([] {
    matrix A = randmat(3, 4, -1, 1);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j) std::printf("%.9g ", double(A[i][j]));
    freemat(A, 3);
  });
  auto vector_run = run_console([] {
    vector v = randvec(12, -1, 1);
    for (int i = 1; i <= 12; ++i) std::printf("%.9g ", double(v[i]));
    freevec(v);
  });
  auto draws_run = run_console([] {
    for (int i = 1; i <= 12; ++i) std::printf("%.9g ", double(randu(-1, 1)));
  });
  EXPECT_EQ(matrix_run.out, draws_run.out);
  EXPECT_EQ(vector_run.out, draws_run.out);
  std::istringstream values(draws_run.out);
  double x;
  int count = 0;
  while (values >> x) {
    EXPECT_GE(x, -1);
    EXPECT_LE(x, 1);
    ++count;
  }
  EXPECT_EQ(count, 12);
}

// Argument checks: the exact report, and what happens after a continue.
struct check_case {
  const char* name;
  std::function<void()> call;
  std::string report;  // the banner and message line
};

using zemik_test::argument_report;
using zemik_test::error_report;

TEST(Arrays, CountChecksReportThenGoOnSafely) {
  const check_case cases[] = {
      {"vec n=0", [] { freevec(vec(0, "1 2")); }, argument_report("vec", 1, "0")},
      {"cvec n=0", [] { freecvec(cvec(0, "")); }, argument_report("cvec", 1, "0")},
      {"mat m=0", [] { freemat(mat(0, 2, ""), 0); }, argument_report("mat", 1, "0")},
      {"copyvec n=0", [] { copyvec(vector(), 0, vector()); }, argument_report("copyvec", 0, "0")},
      {"copymat n=-2", [] { copymat(matrix(), 1, -2, matrix()); }, argument_report("copymat", 4, "-2")},
      {"zeromat m=0", [] { zeromat(matrix(), 0, 1); }, argument_report("zeromat", 2, "0")},
      {"freemat m=0",  // releases only the handle block
       [] {
         matrix A = mat(1, 1, "");
         vector row = A[1];
         freemat(A, 0);
         freevec(row);
       },
       argument_report("freemat", 2, "0")},
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = run_console(c.call, "ccc");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, c.report.size()), c.report);
  }
}

TEST(Arrays, CheckOrderOfTheMatrixAllocators) {
  // m is checked before n; the random fillers report before the allocator,
  // which checks the same counts again; the release routines check m.
  struct check {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> sequence;
  };
  const check checks[] = {
      {"mat m=n=0", [] { freemat(mat(0, 0, ""), 0); },
       {"mat 100 1 0", "mat 100 2 0", "freemat 100 2 0"}},
      {"cmat n=0", [] { freecmat(cmat(2, 0, "1 2"), 2); }, {"cmat 100 2 0"}},
      {"freecmat m=0",  // releases only the handle block
       [] {
         cmatrix Z = cmat(1, 1, "");
         cvector row = Z[1];
         freecmat(Z, 0);
         freecvec(row);
       },
       {"freecmat 100 2 0"}},
      {"randmat m=n=0", [] { freemat(randmat(0, 0, 0, 1), 0); },
       {"randmat 100 1 0", "randmat 100 2 0", "mat 100 1 0", "mat 100 2 0", "freemat 100 2 0"}},
      {"svec m=n=0", [] { freesvec(svec(0, 0, "ab"), 0); },
       {"svec 100 1 0", "svec 100 2 0", "freesvec 100 2 0"}},
      {"svec n=-2",  // a string of n + 1 = -1 characters cannot be had
       [] { std::printf("[%d]", bool(svec(1, -2, "ab"))); },
       {"svec 100 2 -2", "svec 101"}},
      {"cvec n=-1", [] { std::printf("[%d]", bool(cvec(-1, ""))); }, {"cvec 100 1 -1", "cvec 101"}},
  };
  for (const check& c : checks) {
    SCOPED_TRACE(c.name);
    auto r = run_console(c.call, std::string(c.sequence.size(), 'c'));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(zemik_test::reports(r.out), c.sequence);
  }
}

TEST(Arrays, RandvecReportsBeforeVec) {
  auto r = run_console([] { freevec(randvec(0, 0, 1)); }, "cc");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, argument_report("randvec", 1, "0") + argument_report("vec", 1, "0"));
}

TEST(Arrays, NegativeCountFailsAllocationWithByteCount) {
  auto r = run_console(
      [] {
        vector v = vec(-3, "");
        std::printf("[%s]", v ? "handle" : "null");
      },
      "cc");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, argument_report("vec", 1, "-3") +
                       error_report(101, "vec",
                                    "Insufficient memory. Attempt to allocate -12 bytes. ***\n") +
                       "[null]");
}

TEST(Arrays, FailedRowAllocationReturnsNullWithoutLeaking) {
  auto r = run_console(
      [] {
        detail::alloc_failure_countdown = 3;  // the block, row 1, then row 2 fails
        matrix A = mat(4, 5, "");
        std::printf("[%s]", A ? "handle" : "null");
      },
      "c");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\n*** ZEMIK error 101 in function mat.\n    Insufficient memory. Attempt to allocate "
            "20 bytes. ***\n\nEnter x to exit, or c to continue ... [null]");
}

// The widest string has n + 1 characters counted without overflow: the
// report shows the true byte count (the string is made to fail here rather
// than fill 2 GiB).
TEST(Arrays, WidestStringSizeDoesNotOverflow) {
  auto r = run_console(
      [] {
        detail::alloc_failure_countdown = 2;  // the handle block, then the string fails
        svector S = svec(1, 2147483647, "");
        std::printf("[%s]", S ? "handle" : "null");
      },
      "c");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, error_report(101, "svec",
                                "Insufficient memory. Attempt to allocate 2147483648 bytes. ***\n") +
                       "[null]");
}

TEST(Arrays, EmptyAllocationsAreValidHandles) {
  auto r = run_console(
      [] {
        vector v = vec(0, "");
        matrix A = mat(0, 3, "");
        std::printf("[%d%d]", bool(v), bool(A));
        freevec(v);
        freemat(A, 0);
      },
      "ccc");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("[11]"), std::string::npos);
}

}  // namespace
