// Every partial-differential-equation routine under hostile arguments: sizes
// 0, -1 and INT_MAX, NaN and infinite data and tolerances, user functions
// that return NaN; continue is answered at every report. Each call must
// return (or, for an unstable wave, end the program with status 1 after its
// report), exit 0 otherwise (no crash, and under the sanitizers no report and
// no leak) and give its documented failure or limit result where one is
// defined.
//
// The grid sizes are the dimensions of the caller's arrays, which a larger
// size would run past: INT_MAX appears only where the routine refuses it
// before touching them (heat1's and wave1's m, wave2's bordered levels), as a
// limit (poisson's q), or with an unstable T. heat2's m = INT_MAX steps run,
// and its boundary function stops them after a thousand calls.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "pde/pde_internal.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

const Real nan = std::nanf("");
const Real inf = INFINITY;
const Real sentinel = 7;

Real nan2(Real, Real) { return nan; }
Real nan1(Real) { return nan; }
Real nan_end(Real, int) { return nan; }
Real nan_edge(Real, Real, Real) { return nan; }
Real bump(Real x, Real y) { return x * y; }
Real bump1(Real x) { return x * (1 - x); }

struct stopped {};
int calls_left = 0;
Real stopping_edge(Real, Real, Real) {
  if (--calls_left == 0) throw stopped{};
  return 1;
}

// Arrays of 4 x 4 (5 x 4 for the histories, 3 x 4 for the tridiagonal
// routines) filled with the sentinel, and what became of them.
struct arrays {
  owned<vector> t{5}, x{4}, y{4}, r{4};
  owned<matrix> U{5, 4}, A{3, 4}, B{3, 4};
  arrays() {
    for (int i = 1; i <= 5; ++i) {
      t[i] = sentinel;
      for (int j = 1; j <= 4; ++j) U[i][j] = sentinel;
    }
    for (int i = 1; i <= 4; ++i) x[i] = y[i] = r[i] = sentinel;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j) A[i][j] = B[i][j] = sentinel;
  }
  // "untouched" when t, x, y and U still hold the sentinel, else U(2, 2).
  std::string outputs() const {
    bool same = true;
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 4; ++j) same = same && U[i][j] == sentinel;
    for (int i = 1; i <= 4; ++i) same = same && x[i] == sentinel && y[i] == sentinel;
    same = same && t[1] == sentinel;
    if (same) return "untouched";
    return std::isnan(U[2][2]) ? "nan" : "written";
  }
};

std::string shown(double v) {
  if (std::isnan(v)) return "nan";
  char s[32];
  std::snprintf(s, sizeof s, "%g", v);
  return s;
}

struct hostile {
  const char* name;
  std::function<std::string(arrays&)> call;
  int reports;         // the number of reports made
  int status;          // 1: an unstable wave ends the program
  const char* result;  // what the body returned ("" when the program ends)
};

TEST(PdeHostile, EveryRoutineReturnsItsDocumentedResult) {
  // poisson's count of sweeps and what it wrote.
  const auto sweeps = [](arrays& w, int m, int n, int q, Real tol, realfun2 f, realfun2 g) {
    Real alpha = sentinel;
    const int k = poisson(1, 1, m, n, q, tol, &alpha, w.x, w.y, w.U, f, g);
    return std::to_string(k) + " " + w.outputs();
  };
  const auto heat1_run = [](arrays& w, Real T, int m, int n, Real beta, Real c, realfun f,
                            heatfun1 g) {
    heat1(T, 1, m, n, beta, c, 0.5f, w.t, w.x, w.U, f, g);
    return w.outputs();
  };
  const auto heat2_run = [](arrays& w, Real T, int m, int n, int p, Real beta, realfun2 f,
                            heatfun2 g) {
    heat2(T, 1, 1, m, n, p, beta, w.x, w.y, w.U, f, g);
    return w.outputs();
  };
  const auto wave1_run = [](arrays& w, Real T, int m, int n, Real beta, realfun f) {
    wave1(T, 1, m, n, beta, w.t, w.x, w.U, f, nullptr);
    return w.outputs();
  };
  const auto wave2_run = [](arrays& w, Real T, int m, int n, int p, Real beta, realfun2 f) {
    wave2(T, 1, 1, m, n, p, beta, w.x, w.y, w.U, f, nullptr);
    return w.outputs();
  };
  const hostile cases[] = {
      // poisson: no grid, 0 sweeps and nothing written; a NaN change or a
      // tolerance never met runs to the limit q.
      {"poisson m 0", [&](arrays& w) { return sweeps(w, 0, 4, 5, 1e-3f, bump, bump); }, 1, 0, "0 untouched"},
      {"poisson n -1", [&](arrays& w) { return sweeps(w, 4, -1, 5, 1e-3f, bump, bump); }, 1, 0, "0 untouched"},
      {"poisson q -1", [&](arrays& w) { return sweeps(w, 4, 4, -1, 1e-3f, nullptr, nullptr); }, 1, 0, "1 written"},
      {"poisson q INT_MAX", [&](arrays& w) { return sweeps(w, 4, 4, INT_MAX, 1e-3f, nullptr, nullptr); }, 0, 0, "1 written"},
      {"poisson tol NaN", [&](arrays& w) { return sweeps(w, 4, 4, 6, nan, bump, bump); }, 0, 0, "6 written"},
      {"poisson tol -1", [&](arrays& w) { return sweeps(w, 4, 4, 6, -1, bump, bump); }, 1, 0, "6 written"},
      {"poisson tol inf", [&](arrays& w) { return sweeps(w, 4, 4, 6, inf, bump, bump); }, 0, 0, "1 written"},
      {"poisson f NaN", [&](arrays& w) { return sweeps(w, 4, 4, 9, 1e-3f, nan2, bump); }, 0, 0, "9 nan"},
      {"poisson g NaN", [&](arrays& w) { return sweeps(w, 4, 4, 9, 1e-3f, bump, nan2); }, 0, 0, "9 nan"},
      // trifac and trisub: below order 1 nothing is read or written and 0 is
      // returned; a NaN or zero pivot is refused by trisub, x untouched.
      {"trifac n 0", [](arrays& w) { const double d = trifac(w.A, 0, w.B); return shown(d) + " " + shown(w.B[2][1]); }, 1, 0, "0 7"},
      {"trifac n -1", [](arrays& w) { const double d = trifac(w.A, -1, w.B); return shown(d) + " " + shown(w.B[2][1]); }, 1, 0, "0 7"},
      {"trifac NaN pivot", [](arrays& w) { w.A[2][2] = nan; return shown(trifac(w.A, 4, w.B)); }, 0, 0, "nan"},
      {"trisub n 0", [](arrays& w) { const double d = trisub(w.B, w.r, 0, w.x); return shown(d) + " " + w.outputs(); }, 1, 0, "0 untouched"},
      {"trisub n -1", [](arrays& w) { const double d = trisub(w.B, w.r, -1, w.x); return shown(d) + " " + w.outputs(); }, 1, 0, "0 untouched"},
      {"trisub NaN pivot",
       [](arrays& w) { w.B[2][3] = nan; const double d = trisub(w.B, w.r, 4, w.x); return shown(d) + " " + w.outputs(); }, 0, 0, "0 untouched"},
      {"trisub inf pivot",
       [](arrays& w) { w.B[2][1] = inf; const double d = trisub(w.B, w.r, 4, w.x); return shown(d) + " " + w.outputs(); }, 0, 0, "inf written"},
      {"trisub NaN data",
       [](arrays& w) { w.r[2] = nan; const double d = trisub(w.B, w.r, 4, w.x); return shown(d) + " " + shown(w.x[4]); }, 0, 0, "2401 nan"},
      // heat1: no grid, or a history whose last row no handle reaches:
      // nothing written; a matrix that is not finite is singular (312).
      {"heat1 m 0", [&](arrays& w) { return heat1_run(w, 1, 0, 4, 1, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 m -1", [&](arrays& w) { return heat1_run(w, 1, -1, 4, 1, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 m INT_MAX", [&](arrays& w) { return heat1_run(w, 1, INT_MAX, 4, 1, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 n 0", [&](arrays& w) { return heat1_run(w, 1, 4, 0, 1, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 n -1", [&](arrays& w) { return heat1_run(w, 1, 4, -1, 1, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 T NaN", [&](arrays& w) { return heat1_run(w, nan, 4, 4, 1, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 beta inf", [&](arrays& w) { return heat1_run(w, 1, 4, 4, inf, 0.5f, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 c NaN", [&](arrays& w) { return heat1_run(w, 1, 4, 4, 1, nan, bump1, nullptr); }, 1, 0, "untouched"},
      {"heat1 f NaN", [&](arrays& w) { return heat1_run(w, 1, 4, 4, 1, 0.5f, nan1, nullptr); }, 0, 0, "nan"},
      {"heat1 g NaN", [&](arrays& w) { return heat1_run(w, 1, 4, 4, 1, 0.5f, bump1, nan_end); }, 0, 0, "nan"},
      // heat2 likewise; m = INT_MAX steps run until the edges stop them.
      {"heat2 m 0", [&](arrays& w) { return heat2_run(w, 1, 0, 4, 4, 1, bump, nullptr); }, 1, 0, "untouched"},
      {"heat2 m -1", [&](arrays& w) { return heat2_run(w, 1, -1, 4, 4, 1, bump, nullptr); }, 1, 0, "untouched"},
      {"heat2 n 0", [&](arrays& w) { return heat2_run(w, 1, 4, 0, 4, 1, bump, nullptr); }, 1, 0, "untouched"},
      {"heat2 p -1", [&](arrays& w) { return heat2_run(w, 1, 4, 4, -1, 1, bump, nullptr); }, 1, 0, "untouched"},
      {"heat2 m INT_MAX",
       [&](arrays& w) {
         calls_left = 1000;
         try {
           heat2_run(w, 1, INT_MAX, 4, 4, 1, bump, stopping_edge);
         } catch (const stopped&) {
           return std::string("stopped");
         }
         return std::string("returned");
       },
       0, 0, "stopped"},
      {"heat2 T NaN", [&](arrays& w) { return heat2_run(w, nan, 4, 4, 4, 1, bump, nullptr); }, 1, 0, "untouched"},
      {"heat2 beta inf", [&](arrays& w) { return heat2_run(w, 1, 4, 4, 4, inf, bump, nullptr); }, 1, 0, "untouched"},
      {"heat2 f NaN", [&](arrays& w) { return heat2_run(w, 1, 4, 4, 4, 1, nan2, nullptr); }, 0, 0, "nan"},
      {"heat2 g NaN", [&](arrays& w) { return heat2_run(w, 1, 4, 4, 4, 1, bump, nan_edge); }, 0, 0, "nan"},
      // wave1: no grid, or no row m + 1: nothing written; a T past the bound
      // ends the program after the stability report.
      {"wave1 m 0", [&](arrays& w) { return wave1_run(w, 1, 0, 4, 1, bump1); }, 1, 0, "untouched"},
      {"wave1 m -1", [&](arrays& w) { return wave1_run(w, 1, -1, 4, 1, bump1); }, 1, 0, "untouched"},
      {"wave1 m INT_MAX", [&](arrays& w) { return wave1_run(w, 1, INT_MAX, 4, 1, bump1); }, 1, 0, "untouched"},
      {"wave1 n 0", [&](arrays& w) { return wave1_run(w, 1, 4, 0, 1, bump1); }, 1, 0, "untouched"},
      {"wave1 n -1", [&](arrays& w) { return wave1_run(w, 1, 4, -1, 1, bump1); }, 1, 0, "untouched"},
      {"wave1 T inf", [&](arrays& w) { return wave1_run(w, inf, 4, 4, 1, bump1); }, 0, 1, ""},
      {"wave1 f NaN", [&](arrays& w) { return wave1_run(w, 0.5f, 4, 4, 1, nan1); }, 0, 0, "nan"},
      // A NaN T or beta passes the checks and the stability test (no
      // comparison with NaN holds): the call returns with NaN outputs.
      {"wave1 T NaN", [&](arrays& w) { return wave1_run(w, nan, 4, 4, 1, bump1); }, 0, 0, "nan"},
      {"wave1 beta NaN", [&](arrays& w) { return wave1_run(w, 0.5f, 4, 4, nan, bump1); }, 0, 0, "nan"},
      // wave2: no grid or fewer than two steps: nothing written; bordered
      // levels beyond INT_MAX rows or columns are work space it cannot have.
      {"wave2 m 1", [&](arrays& w) { return wave2_run(w, 1, 1, 4, 4, 1, bump); }, 1, 0, "untouched"},
      {"wave2 m -1", [&](arrays& w) { return wave2_run(w, 1, -1, 4, 4, 1, bump); }, 1, 0, "untouched"},
      {"wave2 n 0", [&](arrays& w) { return wave2_run(w, 1, 4, 0, 4, 1, bump); }, 1, 0, "untouched"},
      {"wave2 p -1", [&](arrays& w) { return wave2_run(w, 1, 4, 4, -1, 1, bump); }, 1, 0, "untouched"},
      {"wave2 n INT_MAX", [&](arrays& w) { return wave2_run(w, 0, 4, INT_MAX, 4, 1, bump); }, 1, 0, "untouched"},
      {"wave2 p INT_MAX", [&](arrays& w) { return wave2_run(w, 0, 4, 4, INT_MAX, 1, bump); }, 1, 0, "untouched"},
      {"wave2 m INT_MAX unstable", [&](arrays& w) { return wave2_run(w, 1e30f, INT_MAX, 4, 4, 1, bump); }, 0, 1, ""},
      {"wave2 T inf", [&](arrays& w) { return wave2_run(w, inf, 4, 4, 4, 1, bump); }, 0, 1, ""},
      {"wave2 f NaN", [&](arrays& w) { return wave2_run(w, 0.1f, 4, 4, 4, 1, nan2); }, 0, 0, "nan"},
      {"wave2 T NaN", [&](arrays& w) { return wave2_run(w, nan, 4, 4, 4, 1, bump); }, 0, 0, "nan"},
      {"wave2 beta NaN", [&](arrays& w) { return wave2_run(w, 0.1f, 4, 4, 4, nan, bump); }, 0, 0, "nan"},
  };
  for (const hostile& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = run_console(
        [&] {
          arrays w;
          const std::string result = c.call(w);
          std::printf("|%s", result.c_str());
        },
        std::string(10, 'c'), 20);
    EXPECT_EQ(got.status, c.status) << got.out;
    EXPECT_EQ(zemik_test::reports(got.out).size(), static_cast<size_t>(c.reports)) << got.out;
    if (c.status == 0) {
      const auto bar = got.out.rfind('|');
      if (bar == std::string::npos) {
      ADD_FAILURE() << "no result: " << got.out;
      continue;
    }
      EXPECT_EQ(got.out.substr(bar + 1), c.result);
    } else {
      EXPECT_NE(got.out.find("The maximum stable value is T = "), std::string::npos) << got.out;
    }
  }
}

// The spacing of a grid of INT_MAX interior points is length / 2^31: the
// count points + 1 is formed in 64 bits.
TEST(PdeHostile, SpacingOfTheLargestGrid) {
  EXPECT_EQ(zemik::detail::grid_spacing(1, INT_MAX), std::ldexp(1.0f, -31));
  EXPECT_EQ(zemik::detail::grid_spacing(3, 2), 1);
}

}  // namespace
