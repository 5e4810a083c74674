// The fitting routines under a handler that throws each report as an
// exception: the exception must leave the routine with the report that was
// made (code, routine, argument number), the outputs holding only what the
// routine's manual allows (c, P and s untouched in every case here), and,
// under the sanitizers, nothing leaked. Coincident abscissae in piece and
// bilin end the program after the report in the console dialogue; with a
// throwing handler the exception leaves the routine instead and the program
// goes on. The allocation failures come in the middle of a run, with other
// work arrays held: a row of spline's work matrix, the tridiagonal solver's
// second array behind it, and polyfit's work matrix inside smooth.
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

const Real mark = 7;  // what the outputs hold before the call

struct data {
  // Input, made before any allocation is set to fail.
  owned<vector> xs{vec(4, "0 1 2 3")}, ys{vec(4, "1 3 2 5")}, w{vec(4, "1 1 1 1")};
  owned<vector> xs_falling{vec(4, "0 2 1 3")}, xs_double_first{vec(4, "0 0 1 2")};
  owned<matrix> Z{mat(4, 4, "1 2 3 4, 5 6 7 8, 9 1 2 3, 4 5 6 7"), 4};
  // Outputs.
  owned<vector> c{vec(4, "7 7 7 7")}, s{vec(4, "7 7 7 7")};
  owned<matrix> P{mat(3, 4, "7 7 7 7, 7 7 7 7, 7 7 7 7"), 3};
  Real result = mark;

  bool untouched() const {
    for (int i = 1; i <= 4; ++i) {
      if (c[i] != mark || s[i] != mark) return false;
      for (int r = 1; r <= 3; ++r)
        if (P[r][i] != mark) return false;
    }
    return true;
  }
};

struct report_case {
  const char* what;
  int code;  // 0: no report, the call returns
  const char* routine;
  int argno;
  int fail_allocation;  // the allocation made to fail, 0 for none
  std::function<void(data&)> call;
  errhandler handler = zemik_test::throwing_handler;
  const char* printed = "";  // what the call writes to the console
};

const report_case cases[] = {
    {"piece, coincident ends of the interval used", 309, "piece", 0, 0,
     [](data& d) { d.result = piece(-1, d.xs_double_first, d.ys, 4); }},
    {"piece, n = 1", 100, "piece", 4, 0, [](data& d) { d.result = piece(1, d.xs, d.ys, 1); }},
    {"bilin, coincident ends of the cell used", 309, "bilin", 0, 0,
     [](data& d) { d.result = bilin(1, -1, d.xs, d.xs_double_first, d.Z, 4, 4); }},
    {"bilin, m = 1", 100, "bilin", 6, 0,
     [](data& d) { d.result = bilin(1, 1, d.xs, d.ys, d.Z, 1, 4); }},
    {"spline, n = 2", 100, "spline", 5, 0,
     [](data& d) { d.result = spline(0.5f, d.xs, d.ys, d.c, 2, 1); }},
    {"spline, n = 2 past a continue: the solver's own check", 100, "tridec", 3, 0,
     [](data& d) { d.result = spline(0.5f, d.xs, d.ys, d.c, 2, 1); }, zemik_test::throw_second},
    {"spline, abscissae not increasing (no report)", 0, "", 0, 0,
     [](data& d) {
       d.result = spline(0.5f, d.xs_falling, d.ys, d.c, 4, 1);
       EXPECT_EQ(d.result, 0);
       d.result = mark;
     },
     zemik_test::throwing_handler,
     "\nThe independent variables in spline must be\nstrictly increasing.\n"},
    // The row block, then rows 1 and 2 of the five.
    {"spline, a row of its work matrix", 101, "mat", 0, 3,
     [](data& d) { d.result = spline(0.5f, d.xs, d.ys, d.c, 4, 1); }},
    // The work matrix (1 + 5 allocations), then the solver's two arrays.
    {"spline, the solver's second array", 101, "vec", 0, 8,
     [](data& d) { d.result = spline(0.5f, d.xs, d.ys, d.c, 4, 1); }},
    {"polyfit, n = 0", 100, "polyfit", 6, 0,
     [](data& d) { d.result = polyfit(1, d.xs, d.ys, d.w, d.P, 0, 1, 1); }},
    {"polyfit, degree n", 100, "polyfit", 7, 0,
     [](data& d) { d.result = polyfit(1, d.xs, d.ys, d.w, d.P, 4, 4, 1); }},
    {"polyfit, its work matrix", 101, "mat", 0, 2,
     [](data& d) { d.result = polyfit(1, d.xs, d.ys, d.w, d.P, 4, 3, 1); }},
    // The report comes before m is shown, so nothing is written.
    {"orthpoly, k = m + 1", 100, "orthpoly", 4, 0,
     [](data& d) { d.result = orthpoly(1, d.P, 3, 4); }},
    {"orthpoly, m = -1", 100, "orthpoly", 3, 0,
     [](data& d) { d.result = orthpoly(1, d.P, -1, 0); }},
    {"smooth, n = 0", 100, "smooth", 3, 0, [](data& d) { smooth(d.xs, d.ys, 0, 0, d.s); }},
    {"smooth, degree n", 100, "smooth", 4, 0, [](data& d) { smooth(d.xs, d.ys, 4, 4, d.s); }},
    // The weights, then the record's row block and its first row.
    {"smooth, a row of its record", 101, "mat", 0, 3,
     [](data& d) { smooth(d.xs, d.ys, 4, 1, d.s); }},
    // The weights and the record (1 + 1 + 3), then polyfit's work matrix.
    {"smooth, polyfit's work matrix inside it", 101, "mat", 0, 7,
     [](data& d) { smooth(d.xs, d.ys, 4, 1, d.s); }},
};

TEST(Handler, AThrownReportLeavesEveryFittingRoutineWithItsOutputsUntouched) {
  for (const report_case& c : cases) {
    SCOPED_TRACE(c.what);
    data d;
    const scoped_handler guard(c.handler);
    bool thrown = false;
    testing::internal::CaptureStdout();
    try {
      const zemik_test::refused_allocation fail(c.fail_allocation);
      c.call(d);
    } catch (const thrown_report& t) {
      thrown = true;
      EXPECT_EQ(t.report.code, c.code);
      EXPECT_EQ(t.report.routine, c.routine);
      EXPECT_EQ(t.report.argno, c.argno);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(thrown, c.code != 0);
    EXPECT_TRUE(d.untouched());
    EXPECT_EQ(d.result, mark);
  }
}

}  // namespace
