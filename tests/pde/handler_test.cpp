// A handler that throws: each report the Poisson, heat and wave solvers can
// make reaches the program as the exception, with the outputs holding only
// what the solvers' documentation allows and the work space released (the
// sanitizer build checks for leaks). The wave solvers' unstable-T report does
// not go through the handler at all.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "console.h"
#include "handler.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::keep;
using zemik_test::owned;
using zemik_test::run_console;
using zemik_test::scoped_handler;
using zemik_test::thrown_report;
using zemik_test::throwing_handler;

namespace {

// What an output holds before the call: any value the solvers would not write.
const Real unwritten = 7777;

Real bump(Real x) { return x * (1 - x); }
Real plate_bump(Real x, Real y) { return x * (1 - x) * y * (1 - y); }

// The largest grid the rows use: time levels by points.
const int levels = 6, points = 4;

struct outputs {
  owned<vector> t{levels}, x{points}, y{points};
  owned<matrix> U{levels, points};
  Real alpha = unwritten;
  outputs() {
    fill(t, levels);
    fill(x, points);
    fill(y, points);
    for (int k = 1; k <= levels; ++k) fill(U[k], points);
  }
  static void fill(vector v, int n) {
    for (int i = 1; i <= n; ++i) v[i] = unwritten;
  }
  static bool untouched(vector v, int n) {
    for (int i = 1; i <= n; ++i)
      if (v[i] != unwritten) return false;
    return true;
  }
  bool all_untouched() const {
    for (int k = 1; k <= levels; ++k)
      if (!untouched(U[k], points)) return false;
    return untouched(t, levels) && untouched(x, points) && untouched(y, points) &&
           alpha == unwritten;
  }
};

// Throws the report numbered at (from 1) and continues past the others, so
// that a throw can come in the middle of a run.
int reports_before_throw = 0;
erraction throw_later(const errreport& r) {
  if (--reports_before_throw == 0) throw thrown_report{keep(r)};
  return errcontinue;
}

// heat1 on two interior points: trifac reports the order once, then trisub
// once per step. Thrown at the third report, in step 2: rows 1 and 2 are
// those of a whole run, the later rows untouched.
bool heat1_history_to_step_two(const outputs& o) {
  owned<vector> t(levels), x(2);
  owned<matrix> U(levels, 2);
  {
    scoped_handler guard(zemik_test::recording_handler);
    heat1(1, 1, levels - 1, 2, 0.25f, 0, 0, t, x, U, bump, nullptr);
  }
  for (int k = 1; k <= levels; ++k)
    if (o.t[k] != t[k]) return false;
  for (int j = 1; j <= 2; ++j) {
    if (o.x[j] != x[j]) return false;
    for (int k = 1; k <= 2; ++k)
      if (o.U[k][j] != U[k][j]) return false;
    for (int k = 3; k <= levels; ++k)
      if (o.U[k][j] != unwritten) return false;
  }
  return true;
}

// heat2 on 2 by 3 interior points: trifac reports the order 2 once, then
// trisub once per column in each step. Thrown in step 2, U is the field
// after one step, bit for bit that of a run of one step of the same length.
bool heat2_field_after_one_step(const outputs& o) {
  owned<vector> x(2), y(3);
  owned<matrix> U(2, 3);
  {
    scoped_handler guard(zemik_test::recording_handler);
    heat2(0.25f, 1, 1, 1, 2, 3, 1, x, y, U, plate_bump, nullptr);
  }
  for (int i = 1; i <= 2; ++i) {
    if (o.x[i] != x[i]) return false;
    for (int j = 1; j <= 3; ++j)
      if (o.U[i][j] != U[i][j]) return false;
  }
  for (int j = 1; j <= 3; ++j)
    if (o.y[j] != y[j]) return false;
  return true;
}

const Real not_a_number = std::nanf("");

const struct row {
  const char* what;
  int throw_at;  // the report thrown, counted from 1
  int code;
  const char* routine;
  int argno;
  std::function<void(outputs&)> call;
  std::function<bool(const outputs&)> left;  // what the outputs may hold
} rows[] = {
    {"poisson without length", 1, 100, "poisson", 1,
     [](outputs& o) { poisson(0, 1, 4, 4, 10, 1e-5f, &o.alpha, o.x, o.y, o.U, nullptr, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"poisson negative tolerance", 1, 100, "poisson", 6,
     [](outputs& o) { poisson(1, 1, 4, 4, 10, -1, &o.alpha, o.x, o.y, o.U, nullptr, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"trifac of order 2", 1, 100, "trifac", 2,
     [](outputs& o) {
       const matrix U = o.U;
       trifac(U, 2, matrix(U.data() + 3));  // the factors into rows 4 to 6
     },
     [](const outputs& o) { return o.all_untouched(); }},
    {"trisub of order 0", 1, 100, "trisub", 3, [](outputs& o) { trisub(o.U, o.t, 0, o.x); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"heat1 weight above 1", 1, 100, "heat1", 6,
     [](outputs& o) { heat1(1, 1, 5, 4, 1, 2, 0, o.t, o.x, o.U, bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    // A NaN diffusivity passes the checks and makes every pivot NaN.
    {"heat1 singular", 1, 312, "heat1", 0,
     [](outputs& o) { heat1(1, 1, 5, 4, not_a_number, 0, 0, o.t, o.x, o.U, bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"heat1 order below 3, at the factorisation", 1, 100, "trifac", 2,
     [](outputs& o) { heat1(1, 1, 5, 2, 0.25f, 0, 0, o.t, o.x, o.U, bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"heat1 order below 3, in step 2", 3, 100, "trisub", 3,
     [](outputs& o) { heat1(1, 1, 5, 2, 0.25f, 0, 0, o.t, o.x, o.U, bump, nullptr); },
     heat1_history_to_step_two},
    {"heat2 no time steps", 1, 100, "heat2", 4,
     [](outputs& o) { heat2(1, 1, 1, 0, 4, 4, 1, o.x, o.y, o.U, plate_bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"heat2 singular", 1, 312, "heat2", 0,
     [](outputs& o) { heat2(1, 1, 1, 3, 4, 4, not_a_number, o.x, o.y, o.U, plate_bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    // Reports: trifac once, then three per step; the fifth is step 2's first.
    {"heat2 order below 3, in step 2", 5, 100, "trisub", 3,
     [](outputs& o) { heat2(0.75f, 1, 1, 3, 2, 3, 1, o.x, o.y, o.U, plate_bump, nullptr); },
     heat2_field_after_one_step},
    {"wave1 without time steps", 1, 100, "wave1", 3,
     [](outputs& o) { wave1(1, 1, 0, 4, 1, o.t, o.x, o.U, bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    {"wave2 one time step", 1, 100, "wave2", 4,
     [](outputs& o) { wave2(1, 1, 1, 1, 4, 4, 1, o.x, o.y, o.U, plate_bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
    // Levels with a border cannot have INT_MAX + 1 rows; T = 0 is stable.
    {"wave2 grid beyond any level", 1, 101, "wave2", 0,
     [](outputs& o) { wave2(0, 1, 1, 2, INT_MAX - 1, 4, 1, o.x, o.y, o.U, plate_bump, nullptr); },
     [](const outputs& o) { return o.all_untouched(); }},
};

TEST(PdeHandler, ThrowingHandlerGetsEachReportAndOutputsHoldWhatIsAllowed) {
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    outputs o;
    reports_before_throw = c.throw_at;
    scoped_handler guard(c.throw_at == 1 ? throwing_handler : throw_later);
    try {
      c.call(o);
      ADD_FAILURE() << "no report";
    } catch (const thrown_report& thrown) {
      EXPECT_EQ(thrown.report.code, c.code);
      EXPECT_EQ(thrown.report.routine, c.routine);
      EXPECT_EQ(thrown.report.argno, c.argno);
    }
    EXPECT_TRUE(c.left(o));
  }
}

// An unstable T ends the program with its own framed report, whatever the
// installed handler would do: the throwing handler is never asked (an
// exception would end the child with a signal, not status 1).
TEST(PdeHandler, UnstableWaveEndsTheProgramWithoutAskingTheHandler) {
  const struct {
    const char* routine;
    std::function<void()> call;
  } cases[] = {
      {"wave1",
       [] {
         outputs o;
         wave1(4, 1, 2, 4, 1, o.t, o.x, o.U, bump, nullptr);
       }},
      {"wave2",
       [] {
         outputs o;
         wave2(4, 1, 1, 2, 4, 4, 1, o.x, o.y, o.U, plate_bump, nullptr);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routine);
    const auto got = run_console([&] {
      scoped_handler guard(throwing_handler);
      c.call();
      std::printf("returned");
    });
    EXPECT_EQ(got.status, 1);
    EXPECT_NE(got.out.find(std::string("function ") + c.routine + " is too"), std::string::npos)
        << got.out;
    EXPECT_EQ(got.out.find("returned"), std::string::npos);
  }
}

}  // namespace
