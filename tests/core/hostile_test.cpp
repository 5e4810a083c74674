// Every routine of the core family (arrays, arithmetic, complex numbers,
// random numbers, the range check) with hostile arguments: counts 0, -1 and
// INT_MAX, NaN and infinite data, each report answered with c. Each call must
// return (within the timeout), the child must end normally (no crash, and
// under the sanitizers no report and no leak), and where a result is defined
// after a continue (a null handle, 0, outputs untouched), it must come back.
//
// A count of INT_MAX is taken only where the routine allocates before it
// reads: the first allocation is made to fail, and the report must show the
// true size in bytes (never a negative one from an overflowed size).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Built fresh in each child. y and B are filled with 7 so that any write to an output shows. vn
// holds a NaN in its second element, and z holds a NaN and an infinity.
struct arrays {
  owned<vector> v{vec(3, "1 2 3")}, vn{vec(3, "1 nan 3")}, y{vec(3, "7 7 7")};
  owned<matrix> A{mat(3, 3, "1 2 3, 4 5 6, 7 8 9"), 3}, B{mat(3, 3, "7 7 7, 7 7 7, 7 7 7"), 3};
  owned<cvector> z{cvec(3, "1 0, nan 1, 0 inf")};
};

// True when all three elements (indices start at 1) still hold 7, meaning the routine stored
// nothing.
bool sevens(vector y) { return y[1] == 7 && y[2] == 7 && y[3] == 7; }
bool sevens(matrix B) { return sevens(B[1]) && sevens(B[2]) && sevens(B[3]); }

// A handle made by an allocator, released again; true when it is null.
bool null_vector(vector v) { return detail::release(v.data()), !v; }
// The comma operator releases the data block first, then reports whether the handle was null. A
// null handle makes the release a no-op for the case.
bool null_cvector(cvector v) { return detail::release(v.data()), !v; }
template <class M>
bool null_matrix(M A, int m) {
  // A negative row count is clamped to 0, so discard_rows is never asked to walk negative rows.
  detail::discard_rows(A, m > 0 ? m : 0);
  return !A;
}

// One call with hostile arguments. The lambda's bool is checked in the child, and largest marks
// the INT_MAX cases whose first allocation is made to fail.
struct hostile {
  const char* what;
  std::function<bool(arrays&)> call;  // true when the result is the documented one
  bool largest = false;               // INT_MAX count: the first allocation fails
};

const Real nan = std::nanf("");
const complex cnan = {nan, 0};

// Each lambda returns true only when the routine gave its documented result after a continue. For
// example, vec with n = 0 must still return a handle, while n = -1 must return null.
const hostile cases[] = {
    {"vec n = 0", [](arrays&) { return !null_vector(vec(0, "1 2")); }},
    {"vec n = -1", [](arrays&) { return null_vector(vec(-1, "")); }},
    {"vec n = INT_MAX", [](arrays&) { return null_vector(vec(INT_MAX, "")); }, true},
    {"cvec n = -1", [](arrays&) { return null_cvector(cvec(-1, "")); }},
    {"cvec n = INT_MAX", [](arrays&) { return null_cvector(cvec(INT_MAX, "")); }, true},
    {"mat m = 0", [](arrays&) { return !null_matrix(mat(0, 3, ""), 0); }},
    {"mat n = -1", [](arrays&) { return null_matrix(mat(3, -1, ""), 3); }},
    {"mat m = INT_MAX", [](arrays&) { return null_matrix(mat(INT_MAX, 3, ""), 0); }, true},
    {"cmat n = -1", [](arrays&) { return null_matrix(cmat(2, -1, ""), 2); }},
    {"cmat n = INT_MAX", [](arrays&) { return null_matrix(cmat(2, INT_MAX, ""), 0); }, true},
    {"svec n = -1",
     [](arrays&) {
       // A width of -1 still gives two strings, and the first must come back empty. They are freed
       // with the row count 2 so that nothing leaks.
       svector S = svec(2, -1, "ab");
       const bool empty = S && S[1][0] == '\0';
       freesvec(S, 2);
       return empty;
     }},
    {"svec m = -1", [](arrays&) { return !svec(-1, 3, ""); }},
    {"svec n = INT_MAX", [](arrays&) { return !svec(1, INT_MAX, ""); }, true},
    {"randvec n = -1", [](arrays&) { return null_vector(randvec(-1, 0, 1)); }},
    {"randvec n = INT_MAX", [](arrays&) { return null_vector(randvec(INT_MAX, 0, 1)); }, true},
    {"randvec NaN bounds",
     [](arrays&) {
       // A NaN lower bound must carry into the drawn values rather than being replaced.
       vector r = randvec(2, nan, 1);
       const bool ok = std::isnan(r[1]);
       freevec(r);
       return ok;
     }},
    {"randmat m = 0", [](arrays&) { return !null_matrix(randmat(0, 2, 0, 1), 0); }},
    {"randmat n = INT_MAX", [](arrays&) { return null_matrix(randmat(2, INT_MAX, 0, 1), 0); },
     true},
    {"freemat m = 0",
     [](arrays&) {
       matrix A = mat(1, 1, "");
       vector row = A[1];
       // With m = 0 freemat releases only the row block, so the row is freed separately to keep
       // the leak check quiet.
       freemat(A, 0);  // the row block only
       freevec(row);
       return true;
     }},
    {"freecmat m = -1",
     [](arrays&) {
       cmatrix Z = cmat(1, 1, "");
       cvector row = Z[1];
       // As above, a count of -1 releases only the row block of the complex matrix.
       freecmat(Z, -1);
       freecvec(row);
       return true;
     }},
    {"freesvec m = 0",
     [](arrays&) {
       svector S = svec(1, 2, "");
       char* s = S[1];
       // The row block goes with a count of 0, and the one string is released on its own.
       freesvec(S, 0);
       detail::release(s);
       return true;
     }},
    {"zerovec n = -1", [](arrays& a) { return zerovec(a.y, -1), sevens(a.y); }},
    {"zeromat m = 0", [](arrays& a) { return zeromat(a.B, 0, 3), sevens(a.B); }},
    {"copyvec n = 0", [](arrays& a) { return copyvec(a.v, 0, a.y), sevens(a.y); }},
    {"copymat n = -1", [](arrays& a) { return copymat(a.A, 3, -1, a.B), sevens(a.B); }},
    {"transpose m = 0", [](arrays& a) { return transpose(a.A, 0, 3, a.B), sevens(a.B); }},
    {"transpose n = -1", [](arrays& a) { return transpose(a.A, 3, -1, a.B), sevens(a.B); }},
    {"transpose m = INT_MAX",
     [](arrays& a) { return transpose(a.A, INT_MAX, 3, a.B), sevens(a.B); }, true},
    {"inner n = 0", [](arrays& a) { return inner(a.v, a.v, 0) == 0; }},
    {"inner n = -1", [](arrays& a) { return inner(a.v, a.v, -1) == 0; }},
    {"inner NaN", [](arrays& a) { return std::isnan(inner(a.v, a.vn, 3)); }},
    {"outer n = -1", [](arrays& a) { return outer(a.v, a.v, -1, a.B), sevens(a.B); }},
    {"vecmat m = 0", [](arrays& a) { return vecmat(a.v, a.A, 0, 3, a.y), true; }},
    {"vecmat n = INT_MAX", [](arrays& a) { return vecmat(a.v, a.A, 3, INT_MAX, a.y), sevens(a.y); },
     true},
    {"matvec n = -1", [](arrays& a) { return matvec(a.A, a.v, 3, -1, a.y), true; }},
    {"matvec m = INT_MAX", [](arrays& a) { return matvec(a.A, a.v, INT_MAX, 3, a.y), sevens(a.y); },
     true},
    {"matvec NaN", [](arrays& a) { return matvec(a.A, a.vn, 3, 3, a.y), std::isnan(a.y[1]); }},
    {"matmat p = 0", [](arrays& a) { return matmat(a.A, a.A, 3, 0, 3, a.B), true; }},
    {"matmat n = -1", [](arrays& a) { return matmat(a.A, a.A, 3, 3, -1, a.B), sevens(a.B); }},
    {"matmat m = INT_MAX",
     [](arrays& a) { return matmat(a.A, a.A, INT_MAX, 3, 3, a.B), sevens(a.B); }, true},
    {"matmat inf",
     [](arrays& a) {
       // B[1][1] sums inf·inf with finite products, so it must come out infinite.
       a.A[1][1] = INFINITY;
       return matmat(a.A, a.A, 3, 3, 3, a.B), std::isinf(a.B[1][1]);
     }},
    {"minvec n = 0",
     [](arrays& a) {
       // k starts at 9 so that the test sees the routine set the index to 1 for an empty vector.
       int k = 9;
       return minvec(a.v, 0, &k) == 0 && k == 1;
     }},
    {"maxvec n = -1",
     [](arrays& a) {
       int k = 9;
       return maxvec(a.v, -1, &k) == 0 && k == 1;
     }},
    {"maxvec NaN",
     [](arrays& a) {
       // Over 1, NaN, 3 the NaN is passed over, and the largest value 3 at position 3 is returned.
       int k = 9;
       return maxvec(a.vn, 3, &k) == 3 && k == 3;
     }},
    {"minmat m = 0",
     [](arrays& a) {
       int i = 9, j = 9;
       return minmat(a.A, 0, 3, &i, &j) == 0 && i == 1 && j == 1;
     }},
    {"maxmat n = -1",
     [](arrays& a) {
       int i = 9, j = 9;
       return maxmat(a.A, 3, -1, &i, &j) == 0 && i == 1 && j == 1;
     }},
    {"vecnorm n = 0", [](arrays& a) { return vecnorm(a.v, 0) == 0; }},
    {"vecnorm n = -1", [](arrays& a) { return vecnorm(a.v, -1) == 0; }},
    {"polynom n = -1", [](arrays& a) { return polynom(2, a.v, -1) == 0; }},
    {"polynom x NaN", [](arrays& a) { return std::isnan(polynom(nan, a.v, 2)); }},
    {"putcol k = 0", [](arrays& a) { return putcol(a.B, 3, 3, 0, a.v), sevens(a.B); }},
    {"putcol k = INT_MAX", [](arrays& a) { return putcol(a.B, 3, 3, INT_MAX, a.v), sevens(a.B); }},
    {"getcol k = -1", [](arrays& a) { return getcol(a.A, 3, 3, -1, a.y), sevens(a.y); }},
    {"getcol n = 0", [](arrays& a) { return getcol(a.A, 3, 0, 1, a.y), sevens(a.y); }},
    {"cadd, cmul NaN",
     [](arrays&) {
       return std::isnan(cadd(cnan, cmplx(1, 2)).re) && std::isnan(cmul(cnan, cmplx(1, 2)).re);
     }},
    {"cdiv by 0", [](arrays&) { return !std::isfinite(cdiv(cmplx(1, 1), cmplx(0, 0)).re); }},
    {"cdiv by NaN", [](arrays&) { return std::isnan(cdiv(cmplx(1, 1), cnan).re); }},
    {"cmag inf", [](arrays&) { return std::isinf(cmag(cmplx(INFINITY, 1))); }},
    {"cangle, csqroot NaN",
     [](arrays&) { return std::isnan(cangle(cnan)) && std::isnan(csqroot(cnan).re); }},
    {"cexpon inf", [](arrays&) { return (cexpon(cmplx(INFINITY, 1)), true); }},
    {"cpoly n = -1", [](arrays& a) { return cpoly(cmplx(1, 1), a.v, -1).re == 0; }},
    {"cpoly NaN", [](arrays& a) { return std::isnan(cpoly(cnan, a.v, 2).re); }},
    {"csort n = 0", [](arrays& a) { return csort(a.z, 0), a.z[1].re == 1; }},
    {"csort n = -1", [](arrays& a) { return csort(a.z, -1), a.z[1].re == 1; }},
    {"csort NaN, inf", [](arrays& a) { return csort(a.z, 3), std::isinf(a.z[1].im); }},
    {"randint, randinit INT_MAX",
     [](arrays&) { return randint(INT_MAX) == 1 && randinit(INT_MAX) == 1 && randint(0) > 0; }},
    {"randinit INT_MIN", [](arrays&) { return randinit(INT_MIN) > 0; }},
    {"randu NaN", [](arrays&) { return std::isnan(randu(nan, 1)); }},
    {"randg inf", [](arrays&) { return (randg(0, INFINITY), true); }},
    {"checkrange x NaN", [](arrays&) { return checkrange(nan, 0, 1, 1, "f") == 1; }},
    {"checkrange lo NaN", [](arrays&) { return checkrange(0.5f, nan, 1, 1, "f") == 1; }},
};

TEST(Hostile, EveryRoutineReturnsWithItsFailureResult) {
  std::string answers;
  // Fifty answers of c cover every report a single case can raise, so no case reaches end of input
  // and exits.
  for (int k = 0; k < 50; ++k) answers += "c\n";
  for (const hostile& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = run_console(
        [&] {
          arrays a;
          // The countdown is set only after the arrays are built, so the routine's own first
          // allocation is the one that fails, not the fixtures'.
          if (c.largest) detail::alloc_failure_countdown = 1;
          const bool documented = c.call(a);
          detail::alloc_failure_countdown = 0;
          // Status 3 marks a wrong result, distinct from the exit status 1 the reporter uses and
          // from crashes. The test expects status 0 and prints the output on failure.
          if (!documented) std::exit(3);
        },
        answers, 20);
    EXPECT_EQ(got.status, 0) << got.out;
    // An INT_MAX count must produce error 101 quoting a positive byte count. A "-" after
    // "allocate" would mean the size had overflowed.
    if (c.largest) {
      EXPECT_NE(got.out.find("error 101"), std::string::npos) << got.out;
      EXPECT_EQ(got.out.find("allocate -"), std::string::npos) << got.out;
    }
  }
}

}  // namespace
