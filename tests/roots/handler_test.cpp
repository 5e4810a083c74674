// The root finders under a handler that throws each report as an exception:
// the exception must leave the routine with the report that was made (code,
// routine, argument number), the outputs holding only what the routine's
// manual allows (untouched where it says so), and, under the sanitizers,
// nothing leaked. Besides the argument reports at entry, the cases include
// reports made after f was called (no bracket) and allocation failures in
// the middle of a run, with other work arrays already held: the third array
// of polyroot, laguerre's second, and jacobian's second while newton calls
// it with its own three arrays held.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "handler.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::scoped_handler;
using zemik_test::thrown_report;

namespace {

Real square_minus_2(Real x) { return x * x - 2; }
Real square_plus_1(Real x) { return x * x + 1; }
Real square_plus_1_k(Real x, int k) { return k == 0 ? x * x + 1 : 2 * x; }
complex z_square_plus_1(complex z) {
  const complex w = cmul(z, z);
  return {w.re + 1, w.im};
}
void circle(vector x, int, vector y) {
  y[1] = x[1] * x[1] + x[2] * x[2] - 4;
  y[2] = x[1] * x[2] - 1;
}

const Real mark = 7;  // what the outputs hold before the call

// The outputs a case may write, all set to mark beforehand.
struct outputs {
  Real x = mark;
  complex z = {mark, mark};
  owned<vector> v{vec(4, "7 7 7 7")};
  owned<cvector> c{cvec(4, "7 7 7 7 7 7 7 7")};
  owned<matrix> A{mat(2, 2, "7 7, 7 7"), 2};
  Real r1 = mark, r0 = mark;
  // Input: x^3 - 6x^2 + 11x - 6, made before any allocation is set to fail.
  owned<vector> cubic{vec(4, "-6 11 -6 1")};

  bool untouched() const {
    for (int i = 1; i <= 4; ++i)
      if (v[i] != mark || c[i].re != mark || c[i].im != mark) return false;
    for (int i = 1; i <= 2; ++i)
      if (A[i][1] != mark || A[i][2] != mark) return false;
    return x == mark && z.re == mark && z.im == mark && r1 == mark && r0 == mark;
  }
};

struct report_case {
  const char* what;
  int code;
  const char* routine;
  int argno;
  int fail_allocation;  // the allocation made to fail, 0 for none
  std::function<void(outputs&)> call;
  errhandler handler = zemik_test::throwing_handler;
};

const report_case cases[] = {
    {"bisect, b below a", 100, "bisect", 2, 0,
     [](outputs& o) { bisect(2, 1, 1e-5f, 20, &o.x, square_minus_2); }},
    {"bisect, no sign change", 305, "bisect", 0, 0,
     [](outputs& o) { bisect(0, 1, 1e-5f, 20, &o.x, square_plus_1); }},
    {"falsepos, no sign change", 305, "falsepos", 0, 0,
     [](outputs& o) { falsepos(-1, 1, 1e-5f, 20, &o.x, square_plus_1); }},
    {"falsepos, m = 0", 100, "falsepos", 4, 0,
     [](outputs& o) { falsepos(0, 2, 1e-5f, 0, &o.x, square_minus_2); }},
    {"secant, equal guesses", 310, "secant", 0, 0,
     [](outputs& o) { secant(1, 1, 1e-5f, 20, &o.x, square_minus_2); }},
    {"secant, negative tol", 100, "secant", 3, 0,
     [](outputs& o) { secant(1, 2, -1, 20, &o.x, square_minus_2); }},
    {"muller, x1 = x0", 310, "muller", 0, 0,
     [](outputs& o) { muller({0, 0}, {0, 0}, {1, 0}, 1e-5f, 20, &o.z, z_square_plus_1); }},
    {"muller, x2 = x1", 310, "muller", 0, 0,
     [](outputs& o) { muller({0, 0}, {1, 0}, {1, 0}, 1e-5f, 20, &o.z, z_square_plus_1); }},
    {"muller, m = 0", 100, "muller", 5, 0,
     [](outputs& o) { muller({0, 0}, {1, 0}, {2, 0}, 1e-5f, 0, &o.z, z_square_plus_1); }},
    {"aitken, accel = 2", 100, "aitken", 5, 0,
     [](outputs& o) { aitken(1, 0.1f, 1e-5f, 20, 2, &o.x, square_minus_2); }},
    {"Newton1, negative tol", 100, "Newton1", 2, 0,
     [](outputs& o) { Newton1(1, -1, 20, &o.x, square_plus_1_k); }},
    {"quadratic, no x^2", 304, "quadratic", 2, 0,
     [](outputs& o) {
       owned<vector> a(vec(3, "1 2 0"));  // 1 + 2x
       quadratic(a, o.c);
     }},
    {"syndiv, degree 1", 100, "syndiv", 3, 0,
     [](outputs& o) {
       owned<vector> a(vec(2, "1 2"));
       o.x = syndiv(a, 1, 1, o.v);
     }},
    {"syndiv2, degree 2", 100, "syndiv2", 4, 0,
     [](outputs& o) {
       owned<vector> a(vec(3, "1 2 3"));
       syndiv2(a, 1, 1, 2, o.v, &o.r1, &o.r0);
     }},
    {"laguerre, degree 0", 100, "laguerre", 5, 0,
     [](outputs& o) { o.x = static_cast<Real>(laguerre({0, 0}, 1e-5f, 20, o.cubic, 0, &o.z)); }},
    {"laguerre, second work array", 101, "vec", 0, 2,
     [](outputs& o) { o.x = static_cast<Real>(laguerre({0, 0}, 1e-5f, 20, o.cubic, 3, &o.z)); }},
    {"polyroot, degree 0", 100, "polyroot", 3, 0,
     [](outputs& o) { o.x = static_cast<Real>(polyroot(o.cubic, 1e-5f, 0, 20, o.c)); }},
    {"polyroot, leading coefficient 0", 304, "polyroot", 3, 0,
     [](outputs& o) {
       owned<vector> a(vec(4, "1 0 1 0"));
       o.x = static_cast<Real>(polyroot(a, 1e-5f, 3, 20, o.c));
     }},
    // Past the first 304, a root of +-1 is found and removed; the quotient
    // of degree 2 keeps the leading 1e-9, and the quadratic formula reports
    // it again with one root of the three found.
    {"polyroot, past a continue: the quadratic formula's report", 304, "quadratic", 2, 0,
     [](outputs& o) {
       owned<vector> a(vec(4, "1 0 -1 1e-9"));  // 1 - x^2 + 1e-9 x^3
       o.x = static_cast<Real>(polyroot(a, 1e-5f, 3, 20, o.c));
     },
     zemik_test::throw_second},
    {"polyroot, fourth work array", 101, "vec", 0, 4,
     [](outputs& o) { o.x = static_cast<Real>(polyroot(o.cubic, 1e-5f, 3, 20, o.c)); }},
    {"newton, n = 0", 100, "newton", 3, 0,
     [](outputs& o) { o.x = static_cast<Real>(newton(o.v, 1e-5f, 0, 20, circle, nullptr)); }},
    {"newton, negative tol", 100, "newton", 2, 0,
     [](outputs& o) { o.x = static_cast<Real>(newton(o.v, -1, 2, 20, circle, nullptr)); }},
    // y, delta, then A (a row block and two rows): its second row.
    {"newton, a row of its matrix", 101, "mat", 0, 5,
     [](outputs& o) { o.x = static_cast<Real>(newton(o.v, 1e-5f, 2, 20, circle, nullptr)); }},
    // newton's 5 allocations, jacobian's copy of x, then its first value.
    {"newton, inside jacobian", 101, "vec", 0, 7,
     [](outputs& o) { o.x = static_cast<Real>(newton(o.v, 1e-5f, 2, 20, circle, nullptr)); }},
    {"jacobian, its third work array", 101, "vec", 0, 3,
     [](outputs& o) { jacobian(o.v, 2, o.A, circle); }},
};

TEST(Handler, AThrownReportLeavesEveryRootFinderWithItsOutputsUntouched) {
  for (const report_case& c : cases) {
    SCOPED_TRACE(c.what);
    outputs o;
    const scoped_handler guard(c.handler);
    bool thrown = false;
    try {
      const zemik_test::refused_allocation fail(c.fail_allocation);
      c.call(o);
    } catch (const thrown_report& t) {
      thrown = true;
      EXPECT_EQ(t.report.code, c.code);
      EXPECT_EQ(t.report.routine, c.routine);
      EXPECT_EQ(t.report.argno, c.argno);
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(o.untouched());
  }
}

}  // namespace
