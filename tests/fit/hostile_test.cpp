// Every curve-fitting routine with hostile arguments: counts 0, -1 and
// INT_MAX, NaN and infinite data, each report answered with c. Each call
// must return (within the timeout), the child must end normally (no crash,
// and under the sanitizers no report and no leak), and where a failure
// result is defined, that result must come back. (Coincident abscissae, which
// end the program by design, are tested with piece and bilin themselves.)
//
// An INT_MAX count of points is taken only where the routine gets its work
// space before it reads the data: the first allocation is made to fail and
// the routine must return without reading. A degree of INT_MAX is taken
// where the record is not read up to it.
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

struct arrays {
  owned<vector> xs{vec(4, "0 1 2 3")}, ys{vec(4, "1 3 2 5")}, w{vec(4, "1 1 1 1")};
  owned<vector> xn{vec(4, "0 nan 2 3")}, yi{vec(4, "1 inf 2 5")}, c{4}, s{vec(4, "7 7 7 7")};
  owned<matrix> P{3, 4}, Z{mat(4, 4, "1 2 3 4, 5 6 7 8, 9 1 2 3, 4 5 6 7"), 4};
};

bool untouched(vector s) { return s[1] == 7 && s[2] == 7 && s[3] == 7 && s[4] == 7; }

struct hostile {
  const char* what;
  std::function<bool(arrays&)> call;  // true when the result is the documented one
  bool largest = false;               // INT_MAX count: the first allocation fails
};

const Real nan = std::nanf("");

const hostile cases[] = {
    {"piece n = 0", [](arrays& a) { return piece(1, a.xs, a.ys, 0) == 0; }},
    {"piece n = -1", [](arrays& a) { return piece(1, a.xs, a.ys, -1) == 0; }},
    {"piece x NaN", [](arrays& a) { return std::isnan(piece(nan, a.xs, a.ys, 4)); }},
    {"piece xs NaN", [](arrays& a) { return (piece(2.5f, a.xn, a.ys, 4), true); }},
    {"piece ys inf", [](arrays& a) { return std::isinf(piece(1.5f, a.xs, a.yi, 4)); }},
    {"spline n = 0", [](arrays& a) { return spline(1, a.xs, a.ys, a.c, 0, 1) == 0; }},
    {"spline n = -1", [](arrays& a) { return spline(1, a.xs, a.ys, a.c, -1, 1) == 0; }},
    {"spline n = INT_MAX", [](arrays& a) { return spline(1, a.xs, a.ys, a.c, INT_MAX, 1) == 0; },
     true},
    {"spline xs NaN", [](arrays& a) { return spline(1, a.xn, a.ys, a.c, 4, 1) == 0; }},
    {"spline ys inf", [](arrays& a) { return (spline(1, a.xs, a.yi, a.c, 4, 1), true); }},
    {"spline x NaN", [](arrays& a) { return std::isnan(spline(nan, a.xs, a.ys, a.c, 4, 1)); }},
    {"polyfit n = 0", [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, 0, 1, 1) == 0; }},
    {"polyfit n = -1", [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, -1, 1, 1) == 0; }},
    {"polyfit n = INT_MAX",
     [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, INT_MAX, 1, 1) == 0; }, true},
    {"polyfit m = -1", [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, 4, -1, 1) == 0; }},
    {"polyfit m = INT_MAX, n = 0",
     [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, 0, INT_MAX, 1) == 0; }},
    {"polyfit m = INT_MAX, n = 4",
     [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, 4, INT_MAX, 1) == 0; }},
    {"polyfit m = n, stored record",
     [](arrays& a) { return polyfit(1, a.xs, a.ys, a.w, a.P, 4, 4, 0) == 0; }},
    {"polyfit weights NaN",
     [](arrays& a) { return std::isnan(polyfit(1, a.xs, a.ys, a.xn, a.P, 4, 2, 1)); }},
    {"polyfit ys inf", [](arrays& a) { return (polyfit(1, a.xs, a.yi, a.w, a.P, 4, 2, 1), true); }},
    {"orthpoly m = -1", [](arrays& a) { return orthpoly(1, a.P, -1, 0) == 1; }},
    {"orthpoly k = -1", [](arrays& a) { return orthpoly(1, a.P, 2, -1) == 0; }},
    {"orthpoly k = INT_MAX", [](arrays& a) { return orthpoly(1, a.P, 2, INT_MAX) == 0; }},
    {"orthpoly m = INT_MAX",
     [](arrays& a) { return orthpoly(2, a.P, INT_MAX, 1) == 2 - a.P[2][1]; }},
    {"orthpoly x NaN", [](arrays& a) { return std::isnan(orthpoly(nan, a.P, 2, 2)); }},
    {"smooth n = 0", [](arrays& a) { return (smooth(a.xs, a.ys, 0, 0, a.s), untouched(a.s)); }},
    {"smooth n = -1", [](arrays& a) { return (smooth(a.xs, a.ys, -1, 0, a.s), untouched(a.s)); }},
    {"smooth n = INT_MAX",
     [](arrays& a) { return (smooth(a.xs, a.ys, INT_MAX, 1, a.s), untouched(a.s)); }, true},
    {"smooth m = -1", [](arrays& a) { return (smooth(a.xs, a.ys, 4, -1, a.s), untouched(a.s)); }},
    {"smooth m = INT_MAX",
     [](arrays& a) { return (smooth(a.xs, a.ys, 4, INT_MAX, a.s), untouched(a.s)); }},
    {"smooth ys inf", [](arrays& a) { return (smooth(a.xs, a.yi, 4, 1, a.s), true); }},
    {"bilin m = 0", [](arrays& a) { return bilin(1, 1, a.xs, a.ys, a.Z, 0, 4) == 0; }},
    {"bilin n = -1", [](arrays& a) { return bilin(1, 1, a.xs, a.ys, a.Z, 4, -1) == 0; }},
    {"bilin x NaN", [](arrays& a) { return std::isnan(bilin(nan, 1, a.xs, a.xs, a.Z, 4, 4)); }},
    {"bilin Z inf",
     [](arrays& a) {
       a.Z[2][2] = INFINITY;
       return std::isinf(bilin(1.5f, 1.5f, a.xs, a.xs, a.Z, 4, 4));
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
          // A fit record of degree 2 to read from.
          polyfit(0, a.xs, a.ys, a.w, a.P, 4, 2, 1);
          if (c.largest) detail::alloc_failure_countdown = 1;
          const bool documented = c.call(a);
          detail::alloc_failure_countdown = 0;
          if (!documented) std::exit(3);
        },
        answers, 20);
    EXPECT_EQ(got.status, 0) << got.out;
    EXPECT_EQ(got.out.find("allocate -"), std::string::npos) << got.out;
    if (c.largest) {
      EXPECT_NE(got.out.find("error 101"), std::string::npos) << got.out;
    }
  }
}

}  // namespace
