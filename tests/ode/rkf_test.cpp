// Runge-Kutta-Fehlberg: the embedded pair's orders, step-size control over
// one interval, the step kept between calls, and sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "problems.h"
#include "reports.h"

using namespace zemik;
using namespace ode_test;
using zemik_test::owned;
using zemik_test::reports;
using zemik_test::run_console;

namespace {

// Every test starts without a kept step, whatever ran before it.
class Rkf : public testing::Test {
 protected:
  void SetUp() override { detail::keep_rkf_step(0); }
  void TearDown() override { detail::keep_rkf_step(0); }
};

// The times at which f is called, in order.
std::vector<double> call_times;
void recorded_decay(Real t, vector x, int n, vector dx) {
  call_times.push_back(t);
  decay(t, x, n, dx);
}

// x' = c t^d: the fifth-order result integrates polynomials up to degree 4
// exactly, the embedded fourth-order one up to degree 3, so the estimate
// vanishes to rounding there.
int degree = 0;
void power_of_t(Real t, vector, int, vector dx) {
  dx[1] = r((degree + 1) * std::pow(static_cast<double>(t), degree));
}

TEST_F(Rkf, StepIsExactForLowDegreePolynomials) {
  const Real t0 = 0.5f, t1 = 1.25f;
  const double rounding = 16 * epsilon();
  for (degree = 0; degree <= 4; ++degree) {
    SCOPED_TRACE(testing::Message() << "x' = (d + 1) t^d, d = " << degree);
    owned<vector> x(vec(1, "2")), y(1);
    const Real E = rkfstep(x, t0, t1, 1, y, power_of_t);
    const double want = 2 + std::pow(double(t1), degree + 1) - std::pow(double(t0), degree + 1);
    EXPECT_NEAR(y[1], want, rounding * std::fabs(want));
    if (degree <= 3)
      EXPECT_LE(E, rounding * std::fabs(want));
    else
      EXPECT_GT(E, 1e-4);  // the fourth-order result is not exact
    EXPECT_EQ(x[1], 2);
  }
  // y may be x.
  owned<vector> x(vec(1, "2"));
  degree = 2;
  rkfstep(x, t0, t1, 1, x, power_of_t);
  EXPECT_NEAR(x[1], 2 + 1.25 * 1.25 * 1.25 - 0.125, rounding * 4);
}

// dx/dt = -x over [0, 1] at tol 1e-5 on a fresh call: the whole interval is
// tried and rejected, then four steps of about 0.28, 0.30, 0.31 and 0.10.
TEST_F(Rkf, DecayTakesItsDocumentedSteps) {
  owned<vector> x(vec(1, "1"));
  Real e = -1;
  call_times.clear();
  EXPECT_EQ(rkf0(x, 0, 1, 1, 1e-5f, 100000, &e, recorded_decay), 30);
  ASSERT_EQ(call_times.size(), 30u);
  std::vector<double> starts;  // first stage of each attempt
  for (size_t i = 0; i < call_times.size(); i += 6) starts.push_back(call_times[i]);
  const double expected[] = {0, 0, 0.28, 0.58, 0.89};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(starts[i], expected[i], 0.01) << "attempt " << i;
  EXPECT_NEAR(x[1], std::exp(-1.0), 2e-6);
  EXPECT_NEAR(e, 2.6e-6, 0.2e-6);
}

TEST_F(Rkf, ZeroDerivativeCoversEachIntervalInOneStep) {
  struct local {
    static void zero(Real, vector, int n, vector dx) {
      for (int i = 1; i <= n; ++i) dx[i] = 0;
    }
  };
  const int n = 3, m = 5;
  owned<vector> x0(vec(n, "1 -2 3")), t(m);
  owned<matrix> X(n, m);
  Real e = -1;
  EXPECT_EQ(rkf(x0, 0, 1, n, m, 1e-6f, 1000, t, X, &e, local::zero), 6 * n * (m - 1));
  EXPECT_EQ(e, 0);
  for (int k = 1; k <= m; ++k) {
    EXPECT_FLOAT_EQ(t[k], 0.25f * static_cast<Real>(k - 1));
    for (int i = 1; i <= n; ++i) EXPECT_EQ(X[i][k], x0[i]);
  }
}

// A step kept from an earlier call: used when it points the way of the new
// interval (its first trial is that step), replaced by the whole interval
// when it points against it, so the call still ends at t1.
TEST_F(Rkf, KeptStepAgainstTheIntervalIsNotUsed) {
  const struct {
    Real kept, t0, t1;
    double first_trial;
  } cases[] = {
      {0.25f, 0, 1, 0.25},   // same direction: unchanged
      {0.25f, 1, 0, -1},     // a forward step before a backward call
      {-0.25f, 0, 1, 1},     // a backward step before a forward call
      {-0.25f, 1, 0, -0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kept " << c.kept << ", [" << c.t0 << ", " << c.t1 << "]");
    detail::keep_rkf_step(c.kept);
    owned<vector> x(vec(1, "1"));
    Real e = 0;
    call_times.clear();
    rkf0(x, c.t0, c.t1, 1, 1e-6f, 100000, &e, recorded_decay);
    ASSERT_GE(call_times.size(), 6u);
    EXPECT_NEAR(call_times[4], c.t0 + c.first_trial, 1e-6);  // stage 5 is at the step's end
    EXPECT_NEAR(x[1], std::exp(double(c.t0) - c.t1), 50 * 1e-6 * std::exp(1.0));
    EXPECT_NEAR(call_times[call_times.size() - 2], c.t1, 1e-6);  // the last step ends at t1
  }
  // A forward call and the backward call after it bring x back.
  detail::keep_rkf_step(0);
  owned<vector> x(vec(1, "1"));
  Real e = 0;
  rkf0(x, 0, 2, 1, 1e-6f, 100000, &e, decay);
  rkf0(x, 2, 0, 1, 1e-6f, 100000, &e, decay);
  EXPECT_NEAR(x[1], 1, 100 * 1e-6);
}

// With a budget of one attempt nothing is retried: the rejected whole-
// interval step is used, the result is q, and no report is made for it.
TEST_F(Rkf, BudgetStopsRetries) {
  owned<vector> x(vec(2, "1 1")), y(2);
  Real e = 0;
  const auto got = run_console([&] {
    std::printf("|%d", rkf0(x, 0, 1, 2, 1e-9f, 12, &e, decay));
  });
  EXPECT_EQ(got.out, "|12");
  // The same in this process, compared with the single step it takes.
  detail::keep_rkf_step(0);
  EXPECT_EQ(rkf0(x, 0, 1, 2, 1e-9f, 12, &e, decay), 12);
  owned<vector> x0(vec(2, "1 1"));
  const Real E = rkfstep(x0, 0, 1, 2, y, decay);
  EXPECT_EQ(x[1], y[1]);
  EXPECT_EQ(e, E);
}

// Steps that cannot shrink below the minimum are reported (311), once per
// step, and the integration goes on with the step taken.
TEST_F(Rkf, MinimumStepIsReported) {
  const struct {
    const char* what;
    Real t0, t1, tol;
    int count;
  } cases[] = {
      {"tol = 0", 0, 1, 0, 6},
      {"empty interval away from 0", 2, 2, 1e-6f, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = run_console(
        [&] {
          owned<vector> x(vec(1, "1"));
          Real e = 0;
          detail::keep_rkf_step(0);
          std::printf("|%d", rkf0(x, c.t0, c.t1, 1, c.tol, 1000, &e, decay));
        },
        "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(reports(got.out), std::vector<std::string>{"rkf0 311"});
    EXPECT_NE(got.out.find("Minimum step size of h = "), std::string::npos);
    EXPECT_EQ(got.out.substr(got.out.rfind('|')), "|" + std::to_string(c.count));
  }
}

// rkf reports each sub-interval once the total has reached q and goes on.
TEST_F(Rkf, SamplerReportsTheBudgetAndGoesOn) {
  const auto got = run_console(
      [] {
        const int m = 4;
        owned<vector> x0(vec(1, "1")), t(m);
        owned<matrix> X(1, m);
        Real e = 0;
        detail::keep_rkf_step(0);
        const int total = rkf(x0, 0, 3, 1, m, 1e-6f, 6, t, X, &e, decay);
        // One unretried step per sub-interval of 1: the single steps, in turn.
        owned<vector> y(vec(1, "1"));
        for (int k = 2; k <= m; ++k) {
          rkfstep(y, t[k - 1], t[k], 1, y, decay);
          if (X[1][k] != y[1]) std::printf("|column %d differs", k);
        }
        std::printf("|%d", total);
      },
      "ccc");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(reports(got.out), (std::vector<std::string>{"rkf 307", "rkf 307", "rkf 307"}));
  EXPECT_EQ(got.out.substr(got.out.rfind('|')), "|18");
}

}  // namespace
