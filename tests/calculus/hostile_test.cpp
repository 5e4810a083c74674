// Every differentiation and quadrature routine under hostile arguments: sizes
// 0, -1 and INT_MAX, NaN and infinite data and tolerances, integrands that
// return NaN; continue is answered at every report. Each call must return,
// exit 0 (no crash, and under the sanitizers no report and no leak) and give
// its documented failure or limit result where one is defined.
//
// A count of INT_MAX panels or samples is a valid call of 2^31 evaluations:
// there the integrand stops the run after a thousand calls, having checked
// each abscissa, and the loops' end at INT_MAX is tested on their own (see the
// midpoint and Monte Carlo tests). montecarlo's n is the length of the
// caller's a and b, which a larger n would read past: it has no INT_MAX case.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

const Real nan = std::nanf("");
const Real inf = INFINITY;

std::string shown(double v) {
  if (std::isnan(v)) return "nan";
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

Real square(Real x) { return x * x; }
Real not_a_number(Real) { return nan; }
Real cube_vec(vector x, int n) { return x[1] * x[n]; }
Real not_a_number_vec(vector, int) { return nan; }

// Thrown by the integrands below after a thousand calls, to end a run of
// INT_MAX panels or samples; the work arrays are released on the way out.
struct stopped {};
int calls_left = 0;
bool abscissae_in_range = true;
Real stopping(Real x) {
  if (!(x >= 0 && x <= 1)) abscissae_in_range = false;
  if (--calls_left == 0) throw stopped{};
  return 1;
}
Real stopping_vec(vector x, int n) { return stopping(x[n]); }

struct hostile {
  const char* name;
  std::function<std::string()> call;
  int reports;         // the number of reports made
  const char* result;  // the result as shown
};

TEST(CalculusHostile, EveryRoutineReturnsItsDocumentedResult) {
  const auto romberg_k = [](Real a, Real b, Real tol, int n, realfun f) {
    int k = -1;
    const Real r = romberg(a, b, tol, n, &k, f);
    return shown(r) + " k " + std::to_string(k);
  };
  const auto box = [](int n, int m, vecfun f, Real corner) {
    owned<vector> a(vec(2, "0 0")), b(vec(2, "1 1"));
    b[2] = corner;
    return shown(montecarlo(a, b, n, m, f));
  };
  const auto until_stopped = [](const std::function<void()>& run) -> std::string {
    calls_left = 1000;
    abscissae_in_range = true;
    try {
      run();
    } catch (const stopped&) {
      return abscissae_in_range ? "stopped" : "abscissa outside [a, b]";
    }
    return "returned";
  };
  const hostile cases[] = {
      // deriv: no formula for q, so 0; a NaN or infinite step or point gives NaN.
      {"deriv q 0", [] { return shown(deriv(1, 0.1f, 0, 0, 0, square)); }, 1, "0"},
      {"deriv q -1", [] { return shown(deriv(1, 0.1f, -1, 1, 0, square)); }, 1, "0"},
      {"deriv q INT_MAX", [] { return shown(deriv(1, 0.1f, INT_MAX, -1, 0, square)); }, 1, "0"},
      {"deriv q INT_MAX extrap", [] { return shown(deriv(1, 0.1f, INT_MAX, 0, 1, square)); }, 2, "0"},
      {"deriv h -1", [] { return shown(deriv(1, -1, 3, 0, 0, square)); }, 1, "2"},
      {"deriv h NaN", [] { return shown(deriv(1, nan, 3, 0, 1, square)); }, 0, "nan"},
      {"deriv h inf", [] { return shown(deriv(1, inf, 3, 0, 0, square)); }, 0, "nan"},
      {"deriv x NaN", [] { return shown(deriv(nan, 0.1f, 5, 0, 1, square)); }, 0, "nan"},
      {"deriv f NaN", [] { return shown(deriv(1, 0.1f, 4, 1, 1, not_a_number)); }, 0, "nan"},
      // deriv2 forces q into range and checks nothing.
      {"deriv2 q INT_MAX", [] { return shown(deriv2(1, 0.25f, INT_MAX, 0, 0, square)); }, 0, "2"},
      {"deriv2 q -1", [] { return shown(deriv2(1, 0.25f, -1, -1, 1, square)); }, 0, "2"},
      {"deriv2 h 0", [] { return shown(std::isfinite(deriv2(1, 0, 3, 0, 0, square))); }, 0, "0"},
      {"deriv2 h NaN", [] { return shown(deriv2(1, nan, 3, 1, 1, square)); }, 0, "nan"},
      {"deriv2 f NaN", [] { return shown(deriv2(1, 0.1f, 5, 0, 1, not_a_number)); }, 0, "nan"},
      // The fixed rules: no panels, no rule (0); NaN ends or values give NaN.
      {"trapint n 0", [] { return shown(trapint(0, 1, 0, square)); }, 1, "0"},
      {"trapint n -1", [] { return shown(trapint(0, 1, -1, square)); }, 1, "0"},
      {"trapint n INT_MAX",
       [&] { return until_stopped([] { trapint(0, 1, INT_MAX, stopping); }); }, 0, "stopped"},
      {"trapint a NaN", [] { return shown(trapint(nan, 1, 4, square)); }, 0, "nan"},
      {"trapint b inf", [] { return shown(trapint(0, inf, 4, square)); }, 0, "inf"},
      {"trapint f NaN", [] { return shown(trapint(0, 1, 4, not_a_number)); }, 0, "nan"},
      {"simpson n 0", [] { return shown(simpson(0, 1, 0, square)); }, 1, "0"},
      {"simpson n -1", [] { return shown(simpson(0, 1, -1, square)); }, 1, "0"},
      {"simpson n INT_MAX",
       [&] { return until_stopped([] { simpson(0, 1, INT_MAX, stopping); }); }, 1, "stopped"},
      {"simpson f NaN", [] { return shown(simpson(0, 1, 4, not_a_number)); }, 0, "nan"},
      {"midpoint n 0", [] { return shown(midpoint(0, 1, 0, square)); }, 1, "0"},
      {"midpoint n -1", [] { return shown(midpoint(0, 1, -1, square)); }, 1, "0"},
      {"midpoint n INT_MAX",
       [&] { return until_stopped([] { midpoint(0, 1, INT_MAX, stopping); }); }, 0, "stopped"},
      {"midpoint b NaN", [] { return shown(midpoint(0, nan, 3, square)); }, 0, "nan"},
      // romberg: 0 with k = 0 where no table is defined, the one-panel
      // trapezoid for one row, k = n (not converged) for a tolerance never
      // met: NaN, negative, or a NaN table.
      {"romberg n 0", [&] { return romberg_k(0, 1, 1e-4f, 0, square); }, 1, "0 k 0"},
      {"romberg n -1", [&] { return romberg_k(0, 1, 1e-4f, -1, square); }, 1, "0 k 0"},
      {"romberg n INT_MAX", [&] { return romberg_k(0, 1, 1e-4f, INT_MAX, square); }, 1, "0 k 0"},
      {"romberg n 1", [&] { return romberg_k(0, 1, 1e-4f, 1, square); }, 1, "0.5 k 1"},
      {"romberg tol NaN", [&] { return romberg_k(0, 1, nan, 6, square); }, 0, "0.333333 k 6"},
      {"romberg tol -1", [&] { return romberg_k(0, 1, -1, 5, square); }, 1, "0.333333 k 5"},
      {"romberg tol inf", [&] { return romberg_k(0, 1, inf, 10, square); }, 0, "0.333333 k 4"},
      {"romberg f NaN", [&] { return romberg_k(0, 1, 1e-4f, 10, not_a_number); }, 0, "nan k 10"},
      {"romberg a NaN", [&] { return romberg_k(nan, 1, 1e-4f, 10, square); }, 0, "nan k 10"},
      {"romberg b inf", [&] { return romberg_k(0, inf, 1e-4f, 7, square); }, 0, "nan k 7"},
      // gausquad: no rule outside 1..10, so 0.
      {"gausquad n 0", [] { return shown(gausquad(0, 1, 0, square)); }, 1, "0"},
      {"gausquad n -1", [] { return shown(gausquad(0, 1, -1, square)); }, 1, "0"},
      {"gausquad n INT_MAX", [] { return shown(gausquad(0, 1, INT_MAX, square)); }, 1, "0"},
      {"gausquad f NaN", [] { return shown(gausquad(0, 1, 5, not_a_number)); }, 0, "nan"},
      {"gausquad a inf", [] { return shown(gausquad(-inf, 1, 5, square)); }, 0, "nan"},
      // montecarlo: no point or no sample, so 0.
      {"montecarlo n 0", [&] { return box(0, 10, cube_vec, 1); }, 1, "0"},
      {"montecarlo n -1", [&] { return box(-1, 10, cube_vec, 1); }, 1, "0"},
      {"montecarlo m 0", [&] { return box(2, 0, cube_vec, 1); }, 1, "0"},
      {"montecarlo m -1 n 0", [&] { return box(0, -1, cube_vec, 1); }, 2, "0"},
      {"montecarlo m INT_MAX",
       [&] { return until_stopped([&] { box(2, INT_MAX, stopping_vec, 1); }); }, 0, "stopped"},
      {"montecarlo corner NaN", [&] { return box(2, 10, cube_vec, nan); }, 0, "nan"},
      {"montecarlo f NaN", [&] { return box(2, 10, not_a_number_vec, 1); }, 0, "nan"},
  };
  for (const hostile& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = run_console([&] { std::printf("|%s", c.call().c_str()); },
                                 std::string(10, 'c'), 20);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out).size(), static_cast<size_t>(c.reports)) << got.out;
    const auto bar = got.out.rfind('|');
    if (bar == std::string::npos) {
      ADD_FAILURE() << "no result: " << got.out;
      continue;
    }
    EXPECT_EQ(got.out.substr(bar + 1), c.result);
  }
}

}  // namespace
