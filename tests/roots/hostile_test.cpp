// Every public routine of the root finders with hostile arguments: sizes 0,
// -1 and INT_MAX, NaN and infinite data and tolerances, callbacks that
// return NaN, limits of INT_MAX, and continue answered at every report. Each
// call must return (no hang), its child must exit 0 (no crash; under the
// sanitizers no report and no leak), and where a failure or limit result is
// defined it must be the one returned.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

const Real nan = std::numeric_limits<Real>::quiet_NaN();
const Real inf = std::numeric_limits<Real>::infinity();
const int big = INT_MAX;

Real line(Real x) { return x - 1; }
Real nan_f(Real) { return nan; }
Real line_k(Real x, int k) { return k == 0 ? x - 1 : 1; }
Real nan_k(Real, int) { return nan; }
complex line_c(complex z) { return {z.re - 1, z.im}; }
complex nan_c(complex) { return {nan, nan}; }
void line_sys(vector x, int n, vector y) {
  for (int i = 1; i <= n; ++i) y[i] = x[i] - 1;
}
void unit_jac(vector, int n, matrix A) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = i == j ? 1 : 0;
}
void nan_sys(vector, int n, vector y) {
  for (int i = 1; i <= n; ++i) y[i] = nan;
}

// The work arrays a routine would need for a size of INT_MAX are refused
// (the first allocation fails), so the run shows the refusal path without
// asking the system for gigabytes.
template <class Call>
auto with_first_allocation_refused(Call call) {
  detail::alloc_failure_countdown = 1;
  const auto result = call();
  detail::alloc_failure_countdown = 0;
  return result;
}

bool untouched(complex z) { return z.re == 9 && z.im == 9; }

struct row {
  const char* what;
  std::function<bool()> call;  // true when the result is the one stated in its name
};

// Each call states the result it must give; "returns" alone means that no
// result is defined beyond returning.
const row rows[] = {
    // ---- quadratic formula and synthetic division
    {"quadratic, NaN coefficients: returns",
     [] { owned<vector> a(vec(3, "")); owned<cvector> c(2);
       a[1] = a[2] = a[3] = nan; quadratic(a, c); return true; }},
    {"quadratic, infinite coefficients: returns",
     [] { owned<vector> a(vec(3, "")); owned<cvector> c(2);
       a[1] = a[3] = 1; a[2] = inf; quadratic(a, c); return true; }},
    {"syndiv, n = 0: 0", [] { owned<vector> a(vec(3, "1 2 3")), b(3);
       return syndiv(a, 1, 0, b) == 0; }},
    {"syndiv, n = -1: 0", [] { owned<vector> a(vec(3, "1 2 3")), b(3);
       return syndiv(a, 1, -1, b) == 0; }},
    {"syndiv, n = INT_MAX: 0", [] { owned<vector> a(vec(3, "1 2 3")), b(3);
       return syndiv(a, 1, big, b) == 0; }},
    {"syndiv, NaN root: NaN remainder", [] { owned<vector> a(vec(3, "1 2 3")), b(3);
       return std::isnan(syndiv(a, nan, 2, b)); }},
    {"syndiv2, n = 0, -1 and INT_MAX: b untouched",
     [] { owned<vector> a(vec(4, "1 2 3 4")), b(vec(3, "9 9 9")); Real r1 = 9, r0 = 9;
       for (int n : {0, -1, big}) syndiv2(a, 1, 1, n, b, &r1, &r0);
       return b[1] == 9 && r1 == 9 && r0 == 9; }},
    {"syndiv2, infinite factor: returns",
     [] { owned<vector> a(vec(4, "1 2 3 4")), b(3); Real r1, r0;
       syndiv2(a, inf, -inf, 3, b, &r1, &r0); return true; }},

    // ---- scalar finders: exact roots with a limit of INT_MAX end at once
    {"bisect, m = INT_MAX: 1",
     [] { Real x; return bisect(0, 2, 0, big, &x, line) == 1 && x == 1; }},
    {"falsepos, m = INT_MAX: 1",
     [] { Real x; return falsepos(0, 2, 0, big, &x, line) == 1 && x == 1; }},
    {"secant, m = INT_MAX: 1",
     [] { Real x; return secant(0, 3, 0, big, &x, line) == 1 && x == 1; }},
    {"muller, m = INT_MAX: 1",
     [] { complex z; return muller({0, 0}, {3, 0}, {2, 0}, 0, big, &z, line_c) == 1; }},
    {"aitken, m = INT_MAX: 1", [] { Real x; return aitken(5, 1, 0, big, 1, &x, line) == 1; }},
    {"Newton1, m = INT_MAX: 1", [] { Real x; return Newton1(5, 0, big, &x, line_k) == 1; }},
    // ---- callbacks returning NaN, with a limit of INT_MAX: the limit
    {"bisect, f NaN: INT_MAX", [] { Real x; return bisect(0, 2, 0, big, &x, nan_f) == big; }},
    {"falsepos, f NaN: INT_MAX", [] { Real x; return falsepos(0, 2, 0, big, &x, nan_f) == big; }},
    {"secant, f NaN: INT_MAX", [] { Real x; return secant(0, 3, 0, big, &x, nan_f) == big; }},
    {"muller, f NaN: INT_MAX",
     [] { complex z; return muller({0, 0}, {3, 0}, {2, 0}, 0, big, &z, nan_c) == big; }},
    {"aitken, f NaN: INT_MAX", [] { Real x; return aitken(5, 1, 0, big, 1, &x, nan_f) == big; }},
    {"Newton1, f NaN: INT_MAX", [] { Real x; return Newton1(5, 0, big, &x, nan_k) == big; }},
    // ---- NaN and infinite data
    {"bisect on (-inf, inf): INT_MAX",
     [] { Real x; return bisect(-inf, inf, 0, big, &x, line) == big; }},
    {"bisect on (NaN, 2): INT_MAX", [] { Real x; return bisect(nan, 2, 0, big, &x, line) == big; }},
    {"falsepos on (-inf, inf): INT_MAX",
     [] { Real x; return falsepos(-inf, inf, 0, big, &x, line) == big; }},
    {"secant from inf: INT_MAX", [] { Real x; return secant(inf, 3, 0, big, &x, line) == big; }},
    {"secant from NaN: INT_MAX",
     [] { Real x; return secant(3, nan, 0, big, &x, line) == big; }},
    {"muller from NaN: INT_MAX",
     [] { complex z; return muller({nan, 0}, {3, 0}, {2, 0}, 0, big, &z, line_c) == big; }},
    {"aitken, alpha NaN: INT_MAX",
     [] { Real x; return aitken(5, nan, 0, big, 0, &x, line) == big; }},
    {"Newton1 from inf: INT_MAX", [] { Real x; return Newton1(inf, 0, big, &x, line_k) == big; }},
    // ---- tolerances: NaN is reported and never met; inf is met at once
    {"bisect, tol NaN: m", [] { Real x; return bisect(0, 2, nan, 7, &x, line) == 7; }},
    {"secant, tol NaN: m", [] { Real x; return secant(0, 3, nan, 7, &x, line) == 7; }},
    {"muller, tol NaN: m",
     [] { complex z; return muller({0, 0}, {3, 0}, {2, 0}, nan, 7, &z, line_c) == 7; }},
    {"aitken, tol NaN: m", [] { Real x; return aitken(5, 1, nan, 7, 1, &x, line) == 7; }},
    {"Newton1, tol NaN: m", [] { Real x; return Newton1(5, nan, 7, &x, line_k) == 7; }},
    {"falsepos, tol inf: 1", [] { Real x; return falsepos(0, 3, inf, 7, &x, line) == 1; }},
    // ---- limits below 1: reported; a step that fails returns the limit
    {"secant, m = -1, f NaN: -1", [] { Real x; return secant(0, 3, 0, -1, &x, nan_f) == -1; }},
    {"Newton1, m = 0: one step", [] { Real x; return Newton1(5, 0, 0, &x, line_k) == 1; }},

    // ---- laguerre and polyroot
    {"laguerre, n = 0, -1 and INT_MAX: 0, root untouched",
     [] { owned<vector> a(vec(4, "-1 0 0 1")); complex r{9, 9};
       for (int n : {0, -1, big})
         if (laguerre({0, 0}, 0, 5, a, n, &r) != 0) return false;
       return untouched(r); }},
    {"laguerre, NaN coefficients: m",
     [] { owned<vector> a(vec(4, "")); complex r;
       for (int i = 1; i <= 4; ++i) a[i] = nan;
       return laguerre({0, 0}, 0, 5, a, 3, &r) == 5; }},
    {"laguerre, infinite coefficient: returns",
     [] { owned<vector> a(vec(4, "-1 0 0 1")); complex r; a[2] = inf;
       const int k = laguerre({0, 0}, 0, 5, a, 3, &r); return k >= 1 && k <= 5; }},
    {"laguerre, m = INT_MAX: converges",
     [] { owned<vector> a(vec(4, "-6 11 -6 1")); complex r;
       return laguerre({0, 0}, 1e-5f, big, a, 3, &r) < 50; }},
    {"laguerre, NaN start: m",
     [] { owned<vector> a(vec(4, "-6 11 -6 1")); complex r;
       return laguerre({nan, 0}, 1e-5f, 5, a, 3, &r) == 5; }},
    {"laguerre, tol NaN: m",
     [] { owned<vector> a(vec(4, "-6 11 -6 1")); complex r;
       return laguerre({0, 0}, nan, 5, a, 3, &r) == 5; }},
    {"polyroot, n = 0, -1 and INT_MAX: 0, c untouched",
     [] { owned<vector> a(vec(4, "-1 0 0 1")); owned<cvector> c(3); c[1] = {9, 9};
       for (int n : {0, -1, big})
         if (polyroot(a, 0, n, 5, c) != 0) return false;
       return untouched(c[1]); }},
    {"polyroot, NaN coefficients: m",
     [] { owned<vector> a(vec(4, "")); owned<cvector> c(3);
       for (int i = 1; i <= 4; ++i) a[i] = nan;
       return polyroot(a, 0, 3, 5, c) == 5; }},
    {"polyroot, infinite and zero leading coefficients: returns",
     [] { owned<vector> a(vec(5, "1 2 3 0 0")); owned<cvector> c(4);
       polyroot(a, 0, 4, 5, c); a[5] = inf; polyroot(a, 0, 4, 5, c); return true; }},
    {"polyroot, m = INT_MAX: converges",
     [] { owned<vector> a(vec(4, "-6 11 -6 1")); owned<cvector> c(3);
       return polyroot(a, 1e-5f, 3, big, c) < 50; }},

    // ---- newton and jacobian
    {"newton, n = 0 and -1: 0, x untouched",
     [] { owned<vector> x(vec(1, "9"));
       return newton(x, 0, 0, 5, line_sys, nullptr) == 0 &&
              newton(x, 0, -1, 5, line_sys, nullptr) == 0 && x[1] == 9; }},
    {"newton, n = INT_MAX, work space refused: m, x untouched",
     [] { owned<vector> x(vec(1, "9"));
       return with_first_allocation_refused(
                  [&] { return newton(x, 0, big, 5, line_sys, nullptr); }) == 5 && x[1] == 9; }},
    {"newton, F NaN: INT_MAX",
     [] { owned<vector> x(vec(2, "0 0")); return newton(x, 0, 2, big, nan_sys, nullptr) == big; }},
    {"newton from NaN: INT_MAX",
     [] { owned<vector> x(vec(2, "")); x[1] = x[2] = nan;
       return newton(x, 0, 2, big, line_sys, unit_jac) == big; }},
    {"newton, m = INT_MAX: 1",
     [] { owned<vector> x(vec(2, "5 -3")); return newton(x, 0, 2, big, line_sys, unit_jac) == 1; }},
    {"newton, tol NaN: m",
     [] { owned<vector> x(vec(2, "5 -3")); return newton(x, nan, 2, 7, line_sys, unit_jac) == 7; }},
    {"jacobian, n = 0, -1 and INT_MAX (work space refused): A untouched",
     [] { owned<vector> x(vec(1, "1")); owned<matrix> A(mat(1, 1, "9"), 1);
       jacobian(x, 0, A, line_sys);
       jacobian(x, -1, A, line_sys);
       with_first_allocation_refused([&] { jacobian(x, big, A, line_sys); return 0; });
       return A[1][1] == 9; }},
    {"jacobian, F NaN: NaN entries",
     [] { owned<vector> x(vec(2, "1 2")); owned<matrix> A(2, 2);
       jacobian(x, 2, A, nan_sys); return std::isnan(A[1][1]) && std::isnan(A[2][2]); }},
};

TEST(RootsHostile, EveryRoutineReturnsItsFailureResult) {
  std::string answers;
  for (int i = 0; i < 20; ++i) answers += "c\n";
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(
        [&r] {
          if (!r.call()) std::exit(3);
        },
        answers, 20);
    EXPECT_EQ(out.status, 0) << out.out;
  }
}

}  // namespace
