// Every routine of the linear-system family with hostile arguments: counts 0,
// -1 and INT_MAX, NaN and infinite data and tolerances, each report answered
// with c. Each call must return (within the timeout), the child must end
// normally (no crash, and under the sanitizers no report and no leak), and
// where a failure or limit result is defined, that result must come back.
//
// A count of INT_MAX is taken only by routines that get their work space
// before they read the arrays: the first allocation is made to fail, and the
// routine must return its failure result without reading, after a report of
// the true size (never a negative count from a size that overflowed).
#include <gtest/gtest.h>

#include <cfloat>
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

// Arrays for the calls: a well-conditioned 3 x 3 system, the same with a NaN
// and with an infinity, and three-row tridiagonal storage.
struct arrays {
  owned<matrix> A{mat(3, 3, "4 1 0, 1 4 1, 0 1 4"), 3};
  owned<matrix> N{mat(3, 3, "4 nan 0, 1 4 1, 0 1 4"), 3};
  owned<matrix> I{mat(3, 3, "4 1 0, 1 inf 1, 0 1 4"), 3};
  owned<matrix> T{mat(3, 3, "-1 -1 0, 2 2 2, -1 -1 0"), 3};
  owned<matrix> LU{3, 3}, B{3, 3};
  owned<vector> b{vec(3, "1 2 3")}, bn{vec(3, "1 nan 3")}, x{3}, perm{vec(3, "1 2 3")};
};

bool is_nan(Real v) { return std::isnan(v); }

struct hostile {
  const char* what;
  std::function<bool(arrays&)> call;  // true when the result is the documented one
  bool largest = false;               // INT_MAX count: the first allocation fails
};

const hostile cases[] = {
    {"rowscale n = 0", [](arrays& a) { return rowscale(a.A, 0, 0) == 1; }},
    {"rowscale n = -1", [](arrays& a) { return rowscale(a.A, -1, 4) == 1; }},
    {"rowscale NaN", [](arrays& a) { return rowscale(a.N, 3, 3) == 1; }},
    {"matnorm n = 0", [](arrays& a) { return matnorm(a.A, 0) == 0; }},
    {"matnorm n = -1", [](arrays& a) { return matnorm(a.A, -1) == 0; }},
    {"matnorm inf", [](arrays& a) { return std::isinf(matnorm(a.I, 3)); }},
    {"lufac n = 0", [](arrays& a) { return lufac(a.A, 0, a.LU, a.perm) == 0; }},
    {"lufac n = -1", [](arrays& a) { return lufac(a.A, -1, a.LU, a.perm) == 0; }},
    {"lufac n = INT_MAX", [](arrays& a) { return lufac(a.A, INT_MAX, a.LU, a.perm) == 0; }, true},
    {"lufac NaN", [](arrays& a) { return is_nan(lufac(a.N, 3, a.LU, a.perm)); }},
    {"lufac inf", [](arrays& a) { return (lufac(a.I, 3, a.LU, a.perm), true); }},
    {"lusub n = 0", [](arrays& a) { return lusub(a.A, a.perm, a.b, 0, a.x) == 0; }},
    {"lusub n = -1", [](arrays& a) { return lusub(a.A, a.perm, a.b, -1, a.x) == 0; }},
    {"lusub n = INT_MAX", [](arrays& a) { return lusub(a.A, a.perm, a.b, INT_MAX, a.x) == 0; },
     true},
    {"lusub NaN", [](arrays& a) { return lusub(a.N, a.perm, a.bn, 3, a.x) == 1; }},
    {"ludec n = 0", [](arrays& a) { return ludec(a.A, a.b, 0, a.x) == 0; }},
    {"ludec n = -1", [](arrays& a) { return ludec(a.A, a.b, -1, a.x) == 0; }},
    {"ludec n = INT_MAX", [](arrays& a) { return ludec(a.A, a.b, INT_MAX, a.x) == 0; }, true},
    {"ludec NaN", [](arrays& a) { return (ludec(a.N, a.bn, 3, a.x), true); }},
    {"ludec inf", [](arrays& a) { return (ludec(a.I, a.b, 3, a.x), true); }},
    {"det n = 0", [](arrays& a) { return det(a.A, 0) == 0; }},
    {"det n = -1", [](arrays& a) { return det(a.A, -1) == 0; }},
    {"det n = INT_MAX", [](arrays& a) { return det(a.A, INT_MAX) == 0; }, true},
    {"det NaN", [](arrays& a) { return is_nan(det(a.N, 3)); }},
    {"inv n = 0", [](arrays& a) { return inv(a.A, 0, a.B) == 0; }},
    {"inv n = -1", [](arrays& a) { return inv(a.A, -1, a.B) == 0; }},
    {"inv n = INT_MAX", [](arrays& a) { return inv(a.A, INT_MAX, a.B) == 0; }, true},
    {"inv inf", [](arrays& a) { return (inv(a.I, 3, a.B), true); }},
    {"condnum n = 0", [](arrays& a) { return condnum(a.A, 0, 0) == FLT_MAX; }},
    {"condnum n = -1", [](arrays& a) { return condnum(a.A, -1, 3) == FLT_MAX; }},
    {"condnum q = -1", [](arrays& a) { return std::isfinite(condnum(a.A, 3, -1)); }},
    {"condnum NaN, q = INT_MAX", [](arrays& a) { return condnum(a.N, 3, INT_MAX) == FLT_MAX; }},
    {"condnum inf, q = 0", [](arrays& a) { return condnum(a.I, 3, 0) >= FLT_MAX; }},
    {"condnum inf, q = 5", [](arrays& a) { return condnum(a.I, 3, 5) >= FLT_MAX; }},
    {"residual n = 0", [](arrays& a) { return residual(a.A, a.b, a.x, 0) == 0; }},
    {"residual n = -1", [](arrays& a) { return residual(a.A, a.b, a.x, -1) == 0; }},
    {"residual n = INT_MAX", [](arrays& a) { return residual(a.A, a.b, a.x, INT_MAX) == FLT_MAX; },
     true},
    {"residual NaN", [](arrays& a) { return is_nan(residual(a.A, a.bn, a.x, 3)); }},
    {"sr n = 0", [](arrays& a) { return sr(a.x, a.A, a.b, 1, 1e-5f, 0, 10) == 0; }},
    {"sr n = -1", [](arrays& a) { return sr(a.x, a.A, a.b, 1, 1e-5f, -1, 10) == 0; }},
    {"sr m = 0", [](arrays& a) { return sr(a.x, a.A, a.b, 1, 1e-5f, 3, 0) == 1; }},
    {"sr m = -1", [](arrays& a) { return sr(a.x, a.A, a.b, 1, 1e-5f, 3, -1) == 1; }},
    {"sr alpha = -1", [](arrays& a) { return sr(a.x, a.A, a.b, -1, 1e-5f, 3, 20) == 20; }},
    {"sr alpha NaN",
     [](arrays& a) { return sr(a.x, a.A, a.b, std::nanf(""), 1e-5f, 3, INT_MAX) == INT_MAX; }},
    {"sr tol NaN", [](arrays& a) { return sr(a.x, a.A, a.b, 1, std::nanf(""), 3, 50) == 50; }},
    {"sr tol inf", [](arrays& a) { return sr(a.x, a.A, a.b, 1, INFINITY, 3, 50) == 1; }},
    {"sr NaN, m = INT_MAX",
     [](arrays& a) { return sr(a.x, a.N, a.b, 1, 1e-5f, 3, INT_MAX) == INT_MAX; }},
    {"sr inf, m = INT_MAX",
     [](arrays& a) { return sr(a.x, a.I, a.b, 1, 1e-5f, 3, INT_MAX) == INT_MAX; }},
    {"gensys m = 0", [](arrays& a) { return gensys(a.A, a.b, 0, 3, a.x) == 0; }},
    {"gensys n = -1", [](arrays& a) { return gensys(a.A, a.b, 3, -1, a.x) == 0; }},
    {"gensys m = INT_MAX", [](arrays& a) { return gensys(a.A, a.b, INT_MAX, 3, a.x) == 0; }, true},
    {"gensys n = INT_MAX", [](arrays& a) { return gensys(a.A, a.b, 3, INT_MAX, a.x) == 0; }, true},
    {"gensys NaN, m > n", [](arrays& a) { return (gensys(a.N, a.bn, 3, 2, a.x), true); }},
    {"gensys NaN, m < n", [](arrays& a) { return (gensys(a.N, a.bn, 2, 3, a.x), true); }},
    {"geninv m = -1", [](arrays& a) { return geninv(a.A, -1, 3, a.B) == 0; }},
    {"geninv n = 0", [](arrays& a) { return geninv(a.A, 3, 0, a.B) == 0; }},
    {"geninv m = INT_MAX", [](arrays& a) { return geninv(a.A, INT_MAX, 3, a.B) == 0; }, true},
    {"geninv inf", [](arrays& a) { return (geninv(a.I, 3, 2, a.B), true); }},
    {"tridec n = 0", [](arrays& a) { return tridec(a.T, a.b, 0, a.x) == 0; }},
    {"tridec n = -1", [](arrays& a) { return tridec(a.T, a.b, -1, a.x) == 0; }},
    {"tridec n = INT_MAX", [](arrays& a) { return tridec(a.T, a.b, INT_MAX, a.x) == 0; }, true},
    {"tridec NaN", [](arrays& a) { return std::fabs(tridec(a.T, a.bn, 3, a.x) - 4) < 1e-5f; }},
    {"tridec NaN diagonal",
     [](arrays& a) {
       a.T[2][2] = std::nanf("");
       return is_nan(tridec(a.T, a.b, 3, a.x));
     }},
};

TEST(Hostile, EveryRoutineReturnsWithItsFailureResult) {
  std::string answers;
  for (int k = 0; k < 50; ++k) answers += "c\n";
  for (const hostile& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = run_console(
        [&] {
          arrays a;
          if (c.largest) detail::alloc_failure_countdown = 1;
          const bool documented = c.call(a);
          detail::alloc_failure_countdown = 0;
          if (!documented) std::exit(3);
        },
        answers, 20);
    EXPECT_EQ(got.status, 0) << got.out;
    // A size computed without overflow is never negative.
    EXPECT_EQ(got.out.find("allocate -"), std::string::npos) << got.out;
    if (c.largest) {
      EXPECT_NE(got.out.find("error 101"), std::string::npos) << got.out;
    }
  }
}

}  // namespace
