// The samplers against closed-form solutions: smooth, oscillatory, backward
// and stiff problems, and the global error falling with the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "internal.h"
#include "owned.h"
#include "problems.h"

using namespace zemik;
using namespace ode_test;
using zemik_test::owned;

namespace {

const double pi = 3.14159265358979323846;

struct problem {
  std::string name;
  odefun f;
  jacfun J;
  odefun D;
  int n;
  double x0[3];
  Real t0, t1;
  int m;
  std::function<double(double t, int i)> exact;
  bool stiff;  // only for the stiff solver
};

const problem problems[] = {
    {"oscillator over [0, 20 pi]", oscillator, nullptr, nullptr, 2, {1, 0}, 0, r(20 * pi), 41,
     [](double t, int i) { return i == 1 ? std::cos(t) : -std::sin(t); }, false},
    {"x' = x cos t over [0, 6]", cosine_growth, nullptr, nullptr, 1, {1}, 0, 6, 13,
     [](double t, int) { return std::exp(std::sin(t)); }, false},
    {"x' = -x backward over [1, 0]", decay, nullptr, nullptr, 1, {1}, 1, 0, 5,
     [](double t, int) { return std::exp(1 - t); }, false},
    {"x' = x cos t backward over [6, 0]", cosine_growth, nullptr, nullptr, 1,
     {std::exp(std::sin(6.0))}, 6, 0, 7, [](double t, int) { return std::exp(std::sin(t)); },
     false},
    {"linear stiff system over [0, 2]", stiff_linear, stiff_linear_jacobian, nullptr, 2, {2, 0},
     0, 2, 11,
     [](double t, int i) { return std::exp(-t) + (i == 1 ? 1 : -1) * std::exp(-1000 * t); },
     true},
    {"forced stiff x' = -1000 (x - cos t) - sin t over [0, 2]", stiff_forced,
     stiff_forced_jacobian, stiff_forced_dt, 1, {1}, 0, 2, 5,
     [](double t, int) { return std::cos(t); }, true},
};

// The largest error over the samples, relative to max(1, |x|) as the
// integrators measure it.
double worst_error(const problem& p, Real tol, const sampler& s, bool user_derivatives,
                   int* count) {
  owned<vector> x0(p.n), t(p.m);
  owned<matrix> X(p.n, p.m);
  for (int i = 1; i <= p.n; ++i) x0[i] = r(p.x0[i - 1]);
  Real e = 0;
  *count = s.run(x0, p.t0, p.t1, p.n, p.m, tol, 10000000, t, X, &e, p.f,
                 user_derivatives ? p.J : nullptr, user_derivatives ? p.D : nullptr);
  double worst = 0;
  for (int k = 1; k <= p.m; ++k)
    for (int i = 1; i <= p.n; ++i) {
      const double want = p.exact(t[k], i);
      worst = std::fmax(worst, std::fabs(X[i][k] - want) / std::fmax(1, std::fabs(want)));
    }
  return worst;
}

// The integrators hold the local error of each step (rkf) or sub-interval
// (bsext, stiff) to tol; the global error adds those local errors up over
// the run, so it is bounded by a modest multiple of tol.
constexpr double global_factor = 50;
// Below this, float rounding of the states dominates any tolerance.
const double rounding_floor = 64 * epsilon();
// A hundred-fold smaller tolerance must cut the global error at least this
// much (a fourth-order method would give about 40), down to the floor.
constexpr double least_gain = 5;

TEST(Samplers, FollowClosedFormSolutions) {
  for (const problem& p : problems)
    for (const sampler& s : samplers)
      for (bool user : {false, true}) {
        if (p.stiff && s.name != "stiff") continue;
        if (user && (s.name != "stiff" || p.J == nullptr)) continue;
        SCOPED_TRACE(p.name + ", " + s.name + (user ? " with J and D" : ""));
        int coarse_count = 0, fine_count = 0;
        const double coarse = worst_error(p, 1e-4f, s, user, &coarse_count);
        const double fine = worst_error(p, 1e-6f, s, user, &fine_count);
        EXPECT_LE(coarse, global_factor * 1e-4);
        EXPECT_LE(fine, global_factor * 1e-6);
        EXPECT_LE(fine, std::fmax(coarse / least_gain, rounding_floor));
        EXPECT_GE(fine_count, coarse_count);
      }
}

// The oscillator keeps its energy x1^2 + x2^2 = 1 and its phase: after ten
// periods x is back at (1, 0).
TEST(Samplers, OscillatorKeepsEnergyAndPhase) {
  const Real tol = 1e-6f;
  const int m = 201;
  for (const sampler& s : samplers) {
    SCOPED_TRACE(s.name);
    owned<vector> x0(vec(2, "1 0")), t(m);
    owned<matrix> X(2, m);
    Real e = 0;
    s.run(x0, 0, r(20 * pi), 2, m, tol, 10000000, t, X, &e, oscillator, nullptr, nullptr);
    for (int k = 1; k <= m; ++k) {
      const double energy = double(X[1][k]) * X[1][k] + double(X[2][k]) * X[2][k];
      ASSERT_NEAR(energy, 1, 2 * global_factor * tol) << "t = " << t[k];
    }
    EXPECT_NEAR(std::atan2(-X[2][m], X[1][m]), 0, global_factor * tol);
    EXPECT_LE(e, tol);
  }
}

// Robertson's problem over [0, 40] in sub-intervals of 1, with the user's
// Jacobian and without: the published values, and the sum of the
// components, which the equations keep at 1. The error test is absolute for
// states below 1, so x2 (about 1e-5) is only held to tol absolutely; it
// agrees far better, and is checked relative to its size.
TEST(Stiff, RobertsonAtForty) {
  const Real tol = 1e-6f;
  const double x2_relative = 1e-2;
  const int m = 41;
  for (jacfun J : {jacfun(nullptr), jacfun(robertson_jacobian)}) {
    SCOPED_TRACE(J ? "user Jacobian" : "difference Jacobian");
    owned<vector> x0(vec(3, "1 0 0")), t(m);
    owned<matrix> X(3, m);
    Real e = 0;
    const int q = 10000000;
    EXPECT_LT(stiff(x0, 0, 40, 3, m, tol, q, t, X, &e, robertson, J, nullptr), q);
    EXPECT_NEAR(X[1][m], robertson_40[0], global_factor * tol);
    EXPECT_NEAR(X[2][m], robertson_40[1], x2_relative * robertson_40[1]);
    EXPECT_NEAR(X[3][m], robertson_40[2], global_factor * tol);
    for (int k = 1; k <= m; ++k)
      EXPECT_NEAR(double(X[1][k]) + X[2][k] + X[3][k], 1, global_factor * tol);
  }
}

// The times at which f was called, over a whole sampling run.
double latest_call, earliest_call;
void timed_decay(Real t, vector x, int n, vector dx) {
  latest_call = std::fmax(latest_call, double(t));
  earliest_call = std::fmin(earliest_call, double(t));
  decay(t, x, n, dx);
}
void decay_jacobian(Real, vector, int n, matrix A) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k) A[i][k] = i == k ? -1 : 0;
}
void no_time_dependence(Real, vector, int n, vector v) {
  for (int i = 1; i <= n; ++i) v[i] = 0;
}

// On these grids t0 + (m - 1)(t1 - t0)/(m - 1) rounds past t1 in float. The
// last sample is t1 itself, no call of f passes it, and the last column is
// the state there. (The stiff solver is given J and D: its difference time
// derivative reaches past the interval by design.)
TEST(Samplers, LastSampleIsTheEndAndNoCallPassesIt) {
  const struct {
    Real t0, t1;
    int m;
  } grids[] = {{0, 10, 40}, {2.2f, 0.7f, 22}};
  for (const auto& g : grids)
    for (const sampler& s : samplers) {
      SCOPED_TRACE(s.name + " over [" + std::to_string(g.t0) + ", " + std::to_string(g.t1) +
                   "], m = " + std::to_string(g.m));
      {
        volatile Real dt = (g.t1 - g.t0) / static_cast<Real>(g.m - 1);
        volatile Real last = g.t0 + static_cast<Real>(g.m - 1) * dt;
        ASSERT_TRUE(g.t1 > g.t0 ? last > g.t1 : last < g.t1) << "the grid no longer shows it";
      }
      owned<vector> x0(vec(1, "1")), t(g.m);
      owned<matrix> X(1, g.m);
      Real e = 0;
      latest_call = -INFINITY;
      earliest_call = INFINITY;
      detail::keep_rkf_step(0);
      const int count = s.run(x0, g.t0, g.t1, 1, g.m, 1e-5f, 10000000, t, X, &e, timed_decay,
                              decay_jacobian, no_time_dependence);
      EXPECT_LT(count, 10000000);
      EXPECT_EQ(t[g.m], g.t1);
      EXPECT_LE(latest_call, std::fmax(g.t0, g.t1));
      EXPECT_GE(earliest_call, std::fmin(g.t0, g.t1));
      // The sampled error bound of the accuracy table above.
      EXPECT_NEAR(X[1][g.m], std::exp(double(g.t0) - double(g.t1)), global_factor * 1e-5);
    }
}

}  // namespace
