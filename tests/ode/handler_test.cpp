// A handler that throws: each report the integrators and the boundary-value
// solver can make reaches the program as the exception, with the outputs
// holding only what the routines' documentation allows, the work space
// released (the sanitizer build checks for leaks), and rkf0's kept step left
// usable.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// What an output holds before the call: any value the routines would not write.
const Real unwritten = 7777;

void decay(Real, vector x, int n, vector dx) {
  for (int i = 1; i <= n; ++i) dx[i] = -x[i];
}
Real growth(Real, Real u, Real) { return 4 * u; }

// The outputs a call may write, all unwritten, and a state x = (1, 1).
struct outputs {
  owned<vector> x{2}, y{2}, t{5}, u{11}, w{11};
  owned<matrix> X{2, 5};
  Real e = unwritten;
  outputs() {
    fill(y, 2);
    fill(t, 5);
    fill(u, 11);
    fill(w, 11);
    for (int i = 1; i <= 2; ++i) fill(X[i], 5);
    x[1] = x[2] = 1;
  }
  static void fill(vector v, int n) {
    for (int i = 1; i <= n; ++i) v[i] = unwritten;
  }
  bool untouched(vector v, int n) const {
    for (int i = 1; i <= n; ++i)
      if (v[i] != unwritten) return false;
    return true;
  }
  bool state_as_given() const { return x[1] == 1 && x[2] == 1; }
  // The samplers' outputs at a 307 from the second sample: t whole, column
  // 1 the start, column 2 written, the later columns untouched.
  bool sampled_to_second() const {
    for (int k = 1; k <= 5; ++k)
      if (t[k] != static_cast<Real>(k - 1) / 4) return false;
    for (int i = 1; i <= 2; ++i) {
      if (X[i][1] != 1 || X[i][2] == unwritten) return false;
      for (int k = 3; k <= 5; ++k)
        if (X[i][k] != unwritten) return false;
    }
    return true;
  }
};

const struct row {
  const char* what;
  int code;
  const char* routine;
  int argno;
  std::function<void(outputs&)> call;
  std::function<bool(const outputs&)> left;  // what the outputs may hold
} rows[] = {
    {"rkfstep without equations", 100, "rkfstep", 4,
     [](outputs& o) { rkfstep(o.x, 0, 1, 0, o.y, decay); },
     [](const outputs& o) { return o.untouched(o.y, 2); }},
    {"rkf0 without equations", 100, "rkf0", 4,
     [](outputs& o) { rkf0(o.x, 0, 1, 0, 1e-5f, 100, &o.e, decay); },
     [](const outputs& o) { return o.state_as_given() && o.e == unwritten; }},
    {"rkf0 negative tolerance", 100, "rkf0", 5,
     [](outputs& o) { rkf0(o.x, 0, 1, 2, -1, 100, &o.e, decay); },
     [](const outputs& o) { return o.state_as_given() && o.e == unwritten; }},
    // tol = 0 proposes a step of 0 after the first, reported after that step.
    {"rkf0 minimum step", 311, "rkf0", 0,
     [](outputs& o) { rkf0(o.x, 0, 1, 2, 0, 1000, &o.e, decay); },
     [](const outputs& o) { return o.state_as_given(); }},
    {"rkf without samples", 100, "rkf", 5,
     [](outputs& o) { rkf(o.x, 0, 1, 2, 1, 1e-5f, 100, o.t, o.X, &o.e, decay); },
     [](const outputs& o) { return o.untouched(o.t, 5) && o.e == unwritten; }},
    // A budget of one step: the first interval spends it.
    {"rkf budget", 307, "rkf", 0,
     [](outputs& o) { rkf(o.x, 0, 1, 2, 5, 1e-5f, 12, o.t, o.X, &o.e, decay); },
     [](const outputs& o) { return o.sampled_to_second(); }},
    {"bsext0 every bad argument, the first thrown", 100, "bsext0", 4,
     [](outputs& o) { bsext0(o.x, 0, 1, 0, -1, 0, &o.e, decay); },
     [](const outputs& o) { return o.state_as_given() && o.e == unwritten; }},
    {"bsext budget", 307, "bsext", 0,
     [](outputs& o) { bsext(o.x, 0, 1, 2, 5, 1e-5f, 1, o.t, o.X, &o.e, decay); },
     [](const outputs& o) { return o.sampled_to_second(); }},
    {"stiff0 negative budget", 100, "stiff0", 6,
     [](outputs& o) { stiff0(o.x, 0, 1, 2, 1e-4f, -1, &o.e, decay, nullptr, nullptr); },
     [](const outputs& o) { return o.state_as_given() && o.e == unwritten; }},
    // n^2 Reals for n = INT_MAX cannot be counted in bytes.
    {"stiff0 work space", 101, "stiff0", 0,
     [](outputs& o) { stiff0(o.x, 0, 1, INT_MAX, 1e-4f, 100, &o.e, decay, nullptr, nullptr); },
     [](const outputs& o) { return o.state_as_given() && o.e == unwritten; }},
    {"stiff budget", 307, "stiff", 0,
     [](outputs& o) { stiff(o.x, 0, 1, 2, 5, 1e-4f, 1, o.t, o.X, &o.e, decay, nullptr, nullptr); },
     [](const outputs& o) { return o.sampled_to_second(); }},
    {"bvp equal ends", 100, "bvp", 2,
     [](outputs& o) { bvp(1, 1, 0, 1, 1e-5f, 9, 20, o.u, o.w, &o.e, growth); },
     [](const outputs& o) {
       return o.untouched(o.u, 11) && o.untouched(o.w, 11) && o.e == unwritten;
     }},
    {"bvp without a grid", 100, "bvp", 6,
     [](outputs& o) { bvp(0, 1, 0, 1, 1e-5f, 0, 20, o.u, o.w, &o.e, growth); },
     [](const outputs& o) {
       return o.untouched(o.u, 11) && o.untouched(o.w, 11) && o.e == unwritten;
     }},
};

TEST(OdeHandler, ThrowingHandlerGetsEachReportAndOutputsHoldWhatIsAllowed) {
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    detail::keep_rkf_step(0);
    outputs o;
    scoped_handler guard(throwing_handler);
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
  detail::keep_rkf_step(0);
}

// The bits of a state and an estimate, so that two runs compare exactly.
std::uint64_t bits(Real x, Real e) {
  std::uint32_t a, b;
  std::memcpy(&a, &x, sizeof a);
  std::memcpy(&b, &e, sizeof b);
  return (std::uint64_t{a} << 32) | b;
}

// A throw at 311 reports hmin = eps max(|t0|, |t1|) and leaves the kept step
// at the one the call began with (its whole interval, after a fresh start):
// the next call integrates exactly as after keeping that step by hand, and
// to the tolerance.
TEST(OdeHandler, ThrowAtMinimumStepLeavesAUsableKeptStep) {
  detail::keep_rkf_step(0);
  owned<vector> x(1);
  x[1] = 1;
  Real e = 0;
  {
    scoped_handler guard(throwing_handler);
    try {
      rkf0(x, 0, 1, 1, 0, 1000, &e, decay);
      ADD_FAILURE() << "no report";
    } catch (const thrown_report& thrown) {
      EXPECT_EQ(thrown.report.code, 311);
      EXPECT_EQ(thrown.report.value, epsilon());
    }
  }
  x[1] = 1;
  const int after_throw = rkf0(x, 0, 2, 1, 1e-5f, 100000, &e, decay);
  const std::uint64_t thrown_bits = bits(x[1], e);
  // The solution e^-2, to the tolerance summed over a few steps.
  const double tolerance = 10 * 1e-5;
  EXPECT_NEAR(x[1], std::exp(-2.0), tolerance);

  detail::keep_rkf_step(1);
  x[1] = 1;
  EXPECT_EQ(rkf0(x, 0, 2, 1, 1e-5f, 100000, &e, decay), after_throw);
  EXPECT_EQ(bits(x[1], e), thrown_bits);
  detail::keep_rkf_step(0);
}

}  // namespace
