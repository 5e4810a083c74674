// A handler that throws each report out of the differentiation and
// integration routines: the report thrown is the one the routine makes, the
// integrand has not been called, romberg's row count holds what the routine
// had written, and (under the sanitizers) no work array is lost.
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
using zemik_test::throwing_handler;

namespace {

int calls = 0;
Real square(Real x) {
  ++calls;
  return x * x;
}
Real box_square(vector x, int) {
  ++calls;
  return x[1] * x[1];
}

// The next allocation of the library fails: the work of the routine
// cannot be had.
void fail_next_allocation() { detail::alloc_failure_countdown = 1; }

TEST(CalculusHandler, ThrowsTheReportBeforeTheIntegrandIsCalled) {
  constexpr int untouched = -7;
  const struct {
    const char* name;
    std::function<void(int* k)> call;
    int code;
    const char* routine;
    int argno;
    int k;  // romberg's *k after the throw (untouched elsewhere)
  } cases[] = {
      {"deriv h = 0", [](int*) { deriv(1, 0, 3, 0, 0, square); }, 100, "deriv", 2, untouched},
      {"deriv central 4 points", [](int*) { deriv(1, 0.1f, 4, 0, 0, square); }, 100, "deriv", 3,
       untouched},
      {"deriv extrapolating without a formula", [](int*) { deriv(1, 0.1f, 1, 1, 1, square); },
       100, "deriv", 3, untouched},
      {"trapint n = 0", [](int*) { trapint(0, 1, 0, square); }, 100, "trapint", 4, untouched},
      {"simpson odd n", [](int*) { simpson(0, 1, 3, square); }, 100, "simpson", 4, untouched},
      {"midpoint n = -1", [](int*) { midpoint(0, 1, -1, square); }, 100, "midpoint", 4,
       untouched},
      {"romberg tol < 0", [](int* k) { romberg(0, 1, -1, 5, k, square); }, 100, "romberg", 3,
       untouched},
      {"romberg n = 11", [](int* k) { romberg(0, 1, 1e-4f, 11, k, square); }, 100, "romberg", 4,
       untouched},
      {"romberg without its table",
       [](int* k) {
         fail_next_allocation();
         romberg(0, 1, 1e-4f, 5, k, square);
       },
       101, "mat", 0, 0},
      {"gausquad n = 11", [](int*) { gausquad(0, 1, 11, square); }, 100, "gausquad", 4,
       untouched},
      {"montecarlo n = 0",
       [](int*) {
         owned<vector> a(vec(1, "0")), b(vec(1, "1"));
         montecarlo(a, b, 0, 10, box_square);
       },
       100, "Monte-Carlo", 4, untouched},
      {"montecarlo m = 0",
       [](int*) {
         owned<vector> a(vec(1, "0")), b(vec(1, "1"));
         montecarlo(a, b, 1, 0, box_square);
       },
       100, "Monte-Carlo", 5, untouched},
      {"montecarlo without its point",
       [](int*) {
         owned<vector> a(vec(1, "0")), b(vec(1, "1"));
         fail_next_allocation();
         montecarlo(a, b, 1, 10, box_square);
       },
       101, "vec", 0, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int k = untouched;
    calls = 0;
    try {
      const scoped_handler guard(throwing_handler);
      c.call(&k);
      ADD_FAILURE() << "nothing thrown";
    } catch (const thrown_report& t) {
      EXPECT_EQ(t.report.code, c.code);
      EXPECT_EQ(t.report.routine, c.routine);
      EXPECT_EQ(t.report.argno, c.argno);
    }
    detail::alloc_failure_countdown = 0;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(k, c.k);
  }
}

}  // namespace
