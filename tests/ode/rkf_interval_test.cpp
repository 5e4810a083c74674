// Runge-Kutta-Fehlberg across whole intervals: every call returns, no step
// or stage passes the end, the state is the one at the end, and the step a
// call keeps is the next call's first trial.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "problems.h"

using namespace zemik;
using namespace ode_test;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// The range of times at which f was called.
double lowest_t, highest_t;

// x' = 5 t^4. The fifth-order result of a step integrates polynomials of
// degree 4 exactly and the embedded fourth-order one does not, so the steps
// are controlled (or rejected at tol = 0) while x(t) = x0 + t^5 - t0^5 is
// reproduced to rounding: a state returned for any time but t1 shows.
void quartic(Real t, vector, int, vector dx) {
  const double td = t;
  lowest_t = std::fmin(lowest_t, td);
  highest_t = std::fmax(highest_t, td);
  dx[1] = r(5 * td * td * td * td);
}

// Whether t0 + (t1 - t0) misses t1 in float, so that an interval's
// one-step cover has to be made to end on t1.
bool sum_misses(Real t0, Real t1) {
  volatile Real span = t1 - t0;
  volatile Real end = t0 + span;
  return end != t1;
}

TEST(RkfInterval, EveryCallEndsAtItsEnd) {
  const struct {
    const char* what;
    Real t0, t1, tol;
    int q;
    Real kept;   // the step kept from an earlier call
    int m;       // 0: one call of rkf0; else rkf with m samples
    int count;   // the count expected, or 0 where only count <= q is known
    bool misses; // t0 + (t1 - t0) misses t1
  } cases[] = {
      {"forward, the sum short of t1, tol 0", 0.264f, 1.39f, 0, 600, 0, 0, 6, true},
      {"forward, the sum past t1, tol 0", 0.496f, 1.87f, 0, 600, 0, 0, 6, true},
      {"forward, the sum short of t1, tol 1e-5, q of three tries", 0.277f, 1.42f, 1e-5f, 18,
       0, 0, 0, true},
      {"forward, long, q of one try", 0, 10.05f, 1e-5f, 6, 0, 0, 6, false},
      {"forward, tol 0, after a kept step short of t1", 0.0676827f, 9.1428576f, 0, 600, 0.5f, 0,
       12, false},
      {"forward, long, tol 1e-5, q of three tries", 0.0676827f, 9.1428576f, 1e-5f, 18, 0, 0, 0,
       false},
      {"backward, the sum short of t1, tol 0", 136.428574f, 0.0620675832f, 0, 600, 0, 0, 6,
       true},
      {"backward, the sum short of t1, tol 1e-5, q of three tries", 136.428574f, 0.0620675832f,
       1e-5f, 18, 0, 0, 0, true},
      {"backward, tol 0, after a kept step of -0", 2.2f, 0.7f, 0, 600, -0.0f, 0, 6, true},
      {"backward, tol 0, after a kept step short of t1", 2.2f, 0.7f, 0, 600, -0.5f, 0, 12, true},
      {"backward, tol 1e-5, q of one try, after a kept step", 1.3f, 0.1f, 1e-5f, 6, -0.25f, 0,
       6, true},
      {"backward near zero, hmin underflows", 0, -1e-40f, 1e-5f, 600, 0, 0, 6, false},
      {"backward near zero after a kept step of 0", 0, -1e-40f, 0, 600, 0, 0, 6, false},
      {"rkf backward near zero, hmin underflows", 0, -1e-39f, 1e-5f, 600, 0, 5, 0, false},
      {"rkf forward, tol 0", 0.264f, 1.39f, 0, 600, 0, 4, 0, false},
      {"rkf backward, tol 1e-5, q of three tries", 2.2f, 0.7f, 1e-5f, 18, 0, 4, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.misses) {
      ASSERT_TRUE(sum_misses(c.t0, c.t1));
    }
    const auto got = run_console(
        [&] {
          lowest_t = INFINITY;
          highest_t = -INFINITY;
          detail::keep_rkf_step(c.kept);
          owned<vector> x(vec(1, "1"));
          Real e = -1, end = c.t1;
          int count;
          if (c.m == 0) {
            count = rkf0(x, c.t0, c.t1, 1, c.tol, c.q, &e, quartic);
          } else {
            owned<vector> x0(vec(1, "1")), t(c.m);
            owned<matrix> X(1, c.m);
            count = rkf(x0, c.t0, c.t1, 1, c.m, c.tol, c.q, t, X, &e, quartic);
            x[1] = X[1][c.m];
            end = t[c.m];
          }
          std::printf("|%d %a %a %a %a %a", count, double(x[1]), double(e),
                      lowest_t, highest_t, double(end));
        },
        std::string(400, 'c'), 10);
    int count = 0;
    double x = 0, e = 0, lo = 0, hi = 0, end = 0;
    if (got.status != 0 || got.out.rfind('|') == std::string::npos ||
        std::sscanf(got.out.c_str() + got.out.rfind('|'), "|%d %lg %lg %lg %lg %lg", &count,
                    &x, &e, &lo, &hi, &end) != 6) {
      ADD_FAILURE() << "the call did not return (status " << got.status << ")";
      continue;  // to the other cases
    }
    // rkf's last sample time is t0 + (m - 1)(t1 - t0)/(m - 1), which may be
    // a rounding away from t1: its state is the one at that time.
    const double t0 = c.t0, t1 = c.m == 0 ? c.t1 : end;
    EXPECT_EQ(end, t1);
    EXPECT_NEAR(end, c.t1, 4 * epsilon() * std::fabs(t1));
    EXPECT_GE(lo, std::fmin(t0, t1)) << "a stage before the interval";
    EXPECT_LE(hi, std::fmax(t0, t1)) << "a stage past the interval";
    EXPECT_TRUE(std::isfinite(e));
    if (c.count > 0) {
      EXPECT_EQ(count, c.count);
    }
    EXPECT_LE(count, c.m == 0 ? c.q : c.q * (c.m - 1));
    EXPECT_GE(count, 6);
    // Each step adds a rounding of the state's size, and each stage time
    // one of t's: the largest state on the path bounds both, with a
    // margin for the count of steps.
    const double exact = 1 + std::pow(t1, 5) - std::pow(t0, 5);
    const double path = 1 + std::pow(std::fmax(std::fabs(t0), std::fabs(t1)), 5);
    const double steps_rounding = 256 * epsilon();
    EXPECT_NEAR(x, exact, steps_rounding * path);
  }
}

// The times at which f is called, in order.
std::vector<double> call_times;
void recorded_decay(Real t, vector x, int n, vector dx) {
  call_times.push_back(t);
  decay(t, x, n, dx);
}

// A call whose budget ran out with its last step rejected hands the step
// that step proposed, 0.8 (tol / E)^(1/5) with E its estimate (the state is
// below 1, so the tolerance is absolute), to the next call as its first
// trial; a call that ends on an accepted step hands nothing on, and the
// call after it tries its whole interval first.
TEST(RkfInterval, StepKeptFromOneCallIsTheNextCallsFirstTrial) {
  detail::keep_rkf_step(0);
  owned<vector> x(vec(1, "1"));
  const Real tol = 1e-5f;
  Real e = 0;
  ASSERT_EQ(rkf0(x, 0, 1, 1, tol, 6, &e, decay), 6);  // one try, rejected, used
  ASSERT_GT(e, tol);
  const double proposed = 0.8 * std::pow(double(tol) / e, 0.2);
  ASSERT_LT(proposed, 1);  // shorter than the next interval

  const auto first_trial_end = [&](Real t0, Real t1) {
    call_times.clear();
    rkf0(x, t0, t1, 1, tol, 100000, &e, recorded_decay);
    return call_times.size() >= 6 ? call_times[4] : -1.0;  // stage 5 is at the step's end
  };
  // The float rounding of the proposal and of t0 + h.
  const double rounding = 4 * epsilon() * 2;
  EXPECT_NEAR(first_trial_end(1, 2), 1 + proposed, rounding);
  EXPECT_NEAR(first_trial_end(2, 3), 3, rounding);
  detail::keep_rkf_step(0);
}

// With a zero estimate the step would grow without bound; it grows at most
// fivefold per accepted step, each step ending where the next one starts.
void recorded_zero(Real t, vector, int n, vector dx) {
  call_times.push_back(t);
  for (int i = 1; i <= n; ++i) dx[i] = 0;
}

TEST(RkfInterval, StepGrowsAtMostFivefold) {
  detail::keep_rkf_step(0.01f);
  owned<vector> x(vec(1, "1"));
  Real e = -1;
  call_times.clear();
  EXPECT_EQ(rkf0(x, 0, 10, 1, 1e-5f, 100000, &e, recorded_zero), 6 * 6);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(x[1], 1);
  // Steps 0.01, 0.05, 0.25, 1.25, 6.25 and the remaining 2.19, read from
  // the first and fifth stages (at the step's start and end).
  const double expected[] = {0.01, 0.05, 0.25, 1.25, 6.25, 10 - 7.81};
  ASSERT_EQ(call_times.size(), 36u);
  for (int s = 0; s < 6; ++s)
    EXPECT_NEAR(call_times[6 * s + 4] - call_times[6 * s], expected[s], 1e-5) << "step " << s;
  detail::keep_rkf_step(0);
}

}  // namespace
