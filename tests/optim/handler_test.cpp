// A handler that throws each report out of the minimisation routines: the
// report thrown is the one the routine makes, at entry or in the middle of a
// run (work that cannot be had after other work was made, the final penalty
// run of anneal with its box lent to boxcon), and the outputs hold only what
// the routine's documentation allows. Under the sanitizers no work array may
// be lost and no box may be left behind.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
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
using zemik_test::throwing_handler;

namespace {

// (x1 - 1)^2 + 10 (x2 - x1^2)^2, one equality and one inequality.
Real valley(vector x, int) {
  const Real a = x[1] - 1, b = x[2] - x[1] * x[1];
  return a * a + 10 * b * b;
}
void valley_gradient(vector x, int, vector g) {
  const Real b = x[2] - x[1] * x[1];
  g[1] = 2 * (x[1] - 1) - 40 * x[1] * b;
  g[2] = 20 * b;
}
void sum_one(vector x, int, int, vector u) { u[1] = x[1] + x[2] - 1; }
void below_two(vector x, int, int, vector v) { v[1] = 2 - x[1]; }

// The next k-th allocation of the library fails.
void fail_allocation(int k) { detail::alloc_failure_countdown = k; }

// Continues past anneal's own reports and throws any other: the reports of
// its final penalty run, made while its box is lent to boxcon.
erraction throw_past_anneal(const errreport& r) {
  if (std::string(r.routine) == "anneal") return errcontinue;
  return throwing_handler(r);
}

constexpr Real untouched = -7;
constexpr int untouched_int = -7;

// The caller's data: the start (-1.2, 1), the direction (1, 0), the box
// [-2, 2]^2, and every output a sentinel.
struct state {
  owned<vector> x{vec(2, "-1.2 1")};
  owned<vector> d{vec(2, "1 0")};
  owned<vector> g{vec(2, "-7 -7")};
  owned<vector> lo{vec(2, "-2 -2")}, hi{vec(2, "2 2")};
  Real a = untouched, b = untouched, c = untouched, s = untouched;
  int err = untouched_int, count = untouched_int;
};

bool x_untouched(const state& st) { return st.x[1] == -1.2f && st.x[2] == 1.0f; }
bool inside_box(const state& st) {
  return std::fabs(st.x[1]) <= 2 && std::fabs(st.x[2]) <= 2;
}

TEST(OptimHandler, ThrowsTheReportAndLeavesOnlyWhatTheRoutineAllows) {
  const struct {
    const char* name;
    std::function<void(state&)> call;
    int code;
    const char* routine;
    int argno;
    std::function<bool(const state&)> outputs_allowed;
    errhandler handler = throwing_handler;
  } cases[] = {
      {"bracket mu < 0",
       [](state& t) {
         bracket(1, t.x, t.d, -1, 2, 0, 0, &t.a, &t.b, &t.c, &t.err, valley, nullptr, nullptr);
       },
       100, "bracket", 4,
       [](const state& t) {
         return t.a == untouched && t.b == untouched && t.c == untouched &&
                t.err == untouched_int && x_untouched(t);
       }},
      {"bracket without its trial point",
       [](state& t) {
         fail_allocation(1);
         bracket(1, t.x, t.d, 0, 2, 0, 0, &t.a, &t.b, &t.c, &t.err, valley, nullptr, nullptr);
       },
       101, "vec", 0,
       [](const state& t) { return t.a == untouched && t.err == 1 && x_untouched(t); }},
      {"golden tol = 0",
       [](state& t) { golden(t.x, t.d, 0, 1, 0, 0, 2, 0, 0, &t.s, valley, nullptr, nullptr); },
       100, "golden", 5, [](const state& t) { return t.s == untouched && x_untouched(t); }},
      {"bisectd n = 0",
       [](state& t) {
         bisectd(t.x, t.d, 0, 1, 1e-3f, 0, 0, 0, 0, &t.s, valley, valley_gradient, nullptr,
                 nullptr);
       },
       100, "bisectd", 7, [](const state& t) { return t.s == untouched && x_untouched(t); }},
      {"bisectd: inequality work made, the search's not",
       [](state& t) {
         fail_allocation(2);
         bisectd(t.x, t.d, 0, 1, 1e-3f, 1, 2, 0, 1, &t.s, valley, nullptr, nullptr, below_two);
       },
       101, "mat", 0, [](const state& t) { return t.s == untouched && x_untouched(t); }},
      {"penfunc: equality work made, inequality work not",
       [](state& t) {
         fail_allocation(2);
         penfunc(t.x, 1, 2, 1, 1, valley, sum_one, below_two);
       },
       101, "vec", 0, x_untouched},
      {"pengrad without its constraint work",
       [](state& t) {
         fail_allocation(1);
         pengrad(t.x, 1, 2, 1, 0, t.g, valley, sum_one, nullptr);
       },
       101, "vec", 0,
       [](const state& t) { return t.g[1] == untouched && t.g[2] == untouched && x_untouched(t); }},
      {"conjgrad m = 0",
       [](state& t) { conjgrad(t.x, 1e-3f, 2, 0, 2, &t.count, valley, valley_gradient); }, 100,
       "conjgrad", 4, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"conjgrad: two of its four work vectors made",
       [](state& t) {
         fail_allocation(4);
         conjgrad(t.x, 1e-3f, 2, 50, 2, &t.count, valley, valley_gradient);
       },
       101, "mat", 0, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"dfp r > n", [](state& t) { dfp(t.x, 1e-3f, 2, 50, 3, &t.count, valley, nullptr); }, 100,
       "dfp", 5, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"dfp: work vectors made, the first row of H not",
       [](state& t) {
         fail_allocation(11);  // 1 + 8 for the vectors, 1 for H's row block, then its row 1
         dfp(t.x, 1e-3f, 2, 50, 2, &t.count, valley, valley_gradient);
       },
       101, "mat", 0, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"penalty mu < 0",
       [](state& t) { penalty(t.x, 1e-3f, -1, 2, 1, 1, 50, &t.count, valley, sum_one, below_two); },
       100, "penalty", 3, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"penalty: constraint and search work made, H not",
       [](state& t) {
         fail_allocation(12);  // u, v, 1 + 8 for the vectors, then H's row block
         penalty(t.x, 1e-3f, 1, 2, 1, 1, 50, &t.count, valley, sum_one, below_two);
       },
       101, "mat", 0, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"anneal r = 1",
       [](state& t) { anneal(t.x, 0, 10, 1e-3f, 1e-3f, 1, 1, 2, 50, t.lo, t.hi, &t.count, valley); },
       100, "anneal", 6, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"anneal bound below its lower bound",
       [](state& t) {
         t.hi[2] = -3;
         anneal(t.x, 0, 10, 1e-3f, 1e-3f, 0.5f, 1, 2, 50, t.lo, t.hi, &t.count, valley);
       },
       100, "anneal", 11, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      {"anneal with more variables than box constraints can count",
       [](state& t) {
         anneal(t.x, 0, 10, 1e-3f, 1e-3f, 0.5f, 1, INT_MAX / 2 + 1, 50, t.lo, t.hi, &t.count,
                valley);
       },
       101, "anneal", 0, [](const state& t) { return t.count == 0 && x_untouched(t); }},
      // The final run's reports come while the box is lent to boxcon: x holds
      // the best point of the annealing, in the box, and *count is not yet set.
      {"anneal: the final run without its box constraint values",
       [](state& t) {
         randinit(3);
         fail_allocation(6);  // 1 + 4 for anneal's vectors, then penalty's 2n values
         anneal(t.x, 0, 10, 1e-3f, 1e-3f, 0.5f, 1, 2, 50, t.lo, t.hi, &t.count, valley);
       },
       101, "vec", 0, [](const state& t) { return t.count == 0 && inside_box(t); }},
      {"anneal m = 0, continued, then the final run's report",
       [](state& t) {
         randinit(3);
         anneal(t.x, 0, 10, 1e-3f, 1e-3f, 0.5f, 1, 2, 0, t.lo, t.hi, &t.count, valley);
       },
       100, "penalty", 7, [](const state& t) { return t.count == 0 && inside_box(t); },
       throw_past_anneal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state st;
    try {
      const scoped_handler guard(c.handler);
      c.call(st);
      ADD_FAILURE() << "nothing thrown";
    } catch (const thrown_report& t) {
      EXPECT_EQ(t.report.code, c.code);
      EXPECT_EQ(t.report.routine, c.routine);
      EXPECT_EQ(t.report.argno, c.argno);
    }
    detail::alloc_failure_countdown = 0;
    EXPECT_TRUE(c.outputs_allowed(st)) << "x = (" << st.x[1] << ", " << st.x[2] << ")";
    // No box is left lent: outside anneal nothing is violated.
    owned<vector> v(vec(4, "-7 -7 -7 -7"));
    boxcon(st.x, 2, 4, v);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(v[i], 0) << "v(" << i << ")";
  }
}

// An objective that itself runs anneal, during the final run of an outer
// anneal, whose inner call ends in a thrown report: the outer box must be
// the one boxcon sees again.
TEST(OptimHandler, AnnealPutsTheOuterBoxBackWhenItsFinalRunThrows) {
  owned<vector> inner_lo(vec(1, "10")), inner_hi(vec(1, "20"));
  int nested = 0;
  Real at = 0, seen_lower = 0, seen_upper = 0;
  const auto objective = [&](vector z, int) {
    owned<vector> v(2);
    boxcon(z, 1, 2, v);
    if (nested == 0 && (v[1] != 0 || v[2] != 0)) {  // the outer final run has begun
      ++nested;
      owned<vector> y(vec(1, "15"));
      int count = 0;
      try {
        const scoped_handler guard(throwing_handler);
        fail_allocation(6);  // 1 + 4 for the inner anneal's vectors, then its 2 box values
        anneal(y, 0, 10, 1e-3f, 1e-3f, 0.5f, 1, 1, 20, inner_lo, inner_hi, &count,
               [](vector w, int) { return (w[1] - 12) * (w[1] - 12); });
        ADD_FAILURE() << "the inner anneal threw nothing";
      } catch (const thrown_report& t) {
        EXPECT_EQ(t.report.code, 101);
      }
      detail::alloc_failure_countdown = 0;
      boxcon(z, 1, 2, v);
      at = z[1];
      seen_lower = v[1];
      seen_upper = v[2];
    }
    return (z[1] - 1) * (z[1] - 1);
  };
  owned<vector> x(vec(1, "0.5")), lo(vec(1, "-1")), hi(vec(1, "3"));
  int count = 0;
  randinit(5);
  anneal(x, 0, 10, 1e-3f, 1e-3f, 0.5f, 1, 1, 20, lo, hi, &count, objective);
  ASSERT_EQ(nested, 1);
  // boxcon's values after the inner throw are the outer box's: z - (-1), 3 - z.
  EXPECT_EQ(seen_lower, at + 1);
  EXPECT_EQ(seen_upper, 3 - at);
}

// An objective of the program's own that throws in the middle of a
// difference gradient: the coordinate it was stepping is put back.
TEST(OptimHandler, PengradPutsTheCoordinateBackWhenTheObjectiveThrows) {
  struct stop {};
  for (int throw_at : {1, 2, 3, 4}) {
    SCOPED_TRACE(throw_at);
    owned<vector> x(vec(2, "-1.2 1")), g(2);
    int calls = 0;
    const auto f = [&](vector y, int n) {
      if (++calls == throw_at) throw stop{};
      return valley(y, n);
    };
    EXPECT_THROW(pengrad(x, 0, 2, 0, 0, g, f, nullptr, nullptr), stop);
    EXPECT_EQ(x[1], -1.2f);
    EXPECT_EQ(x[2], 1.0f);
  }
}

}  // namespace
