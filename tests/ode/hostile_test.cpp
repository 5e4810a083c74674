// Hostile arguments for the non-stiff integrators, the difference helpers
// and the boundary-value solver: sizes 0, -1 and INT_MAX, NaN and infinite
// data, ends and tolerances, and right-hand sides that return NaN or blow
// up, with every report answered c. Each call returns, the child exits 0
// (under the sanitizers without a report or a leak), and the result is the
// documented failure or limit where one is defined.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "problems.h"

#if defined(__SANITIZE_ADDRESS__)
#define ODE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ODE_TEST_ASAN 1
#endif
#endif

#ifdef ODE_TEST_ASAN
// An array of INT_MAX elements must fail to be had, as it does where memory
// is bounded, rather than be zeroed page by page: allocations above 2 GB
// return null.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1:max_allocation_size_mb=2048";
}
#endif

using namespace zemik;
using namespace ode_test;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Bounds the child's memory, so that an array of INT_MAX elements cannot be
// had (the allocator's report, answered c, and the failure result follow).
void bound_memory() {
#ifndef ODE_TEST_ASAN
  const rlimit two_gb{2UL << 30, 2UL << 30};
  setrlimit(RLIMIT_AS, &two_gb);
#endif
}

// "%g", with every NaN shown as "nan" whatever its sign.
std::string shown(double v) {
  if (std::isnan(v)) return "nan";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

void nan_rhs(Real, vector, int n, vector dx) {
  for (int i = 1; i <= n; ++i) dx[i] = NAN;
}
void square(Real, vector x, int n, vector dx) {  // x' = x^2 blows up at t = 1 from 1
  for (int i = 1; i <= n; ++i) dx[i] = x[i] * x[i];
}
Real nan_bvp(Real, Real, Real) { return NAN; }
Real zero_bvp(Real, Real, Real) { return 0; }

const int q = 5000;
const std::string Q = std::to_string(q), no_estimate = shown(FLT_MAX);

// One call with its outputs: x (2 entries), t and u (3), v (2), X (2 by 3),
// A (2 by 2), e.
struct io {
  owned<vector> x{vec(2, "1 1")}, t{vec(3, "9 9 9")}, u{vec(3, "9 9 9")}, v{vec(2, "9 9")};
  owned<matrix> X{mat(2, 3, "9 9 9, 9 9 9"), 2}, A{mat(2, 2, "9 9, 9 9"), 2};
  Real e = 9;
  // "count x1 e"
  std::string result(int count) const {
    return std::to_string(count) + " " + shown(x[1]) + " " + shown(e);
  }
};

struct hostile_case {
  const char* what;
  std::function<std::string(io&)> call;
  std::string expected;  // what call returns
};

TEST(Hostile, EveryRoutineReturnsItsFailureResult) {
  const Real inf = INFINITY, nan = NAN;
  const hostile_case cases[] = {
      // rkfstep: the count of equations; a right-hand side that returns NaN.
      {"rkfstep n = 0", [](io& o) { return shown(rkfstep(o.x, 0, 1, 0, o.x, decay)); }, "0"},
      {"rkfstep n = -1", [](io& o) { return shown(rkfstep(o.x, 0, 1, -1, o.x, decay)); }, "0"},
      {"rkfstep n = INT_MAX",
       [](io& o) { return shown(rkfstep(o.x, 0, 1, INT_MAX, o.x, decay)); }, no_estimate},
      {"rkfstep f NaN", [](io& o) { return shown(rkfstep(o.x, 0, 1, 2, o.x, nan_rhs)); }, "nan"},

      // rkf0: sizes, then the failure result q for every non-finite input.
      {"rkf0 n = 0", [](io& o) { return o.result(rkf0(o.x, 0, 1, 0, 1e-5f, q, &o.e, decay)); },
       "0 1 9"},
      {"rkf0 n = -1", [](io& o) { return o.result(rkf0(o.x, 0, 1, -1, 1e-5f, q, &o.e, decay)); },
       "0 1 9"},
      {"rkf0 n = INT_MAX",
       [](io& o) { return o.result(rkf0(o.x, 0, 1, INT_MAX, 1e-5f, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"rkf0 q = INT_MAX",  // a budget that is never reached: 30 as for q = 100000
       [](io& o) { return std::to_string(rkf0(o.x, 0, 1, 1, 1e-5f, INT_MAX, &o.e, decay)); },
       "30"},
      {"rkf0 q = -1", [](io& o) { return std::to_string(rkf0(o.x, 0, 1, 1, 1e-5f, -1, &o.e, decay)); },
       "-1"},
      {"rkf0 tol NaN", [=](io& o) { return o.result(rkf0(o.x, 0, 1, 2, nan, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"rkf0 tol inf: the first step is accepted",
       [=](io& o) { return std::to_string(rkf0(o.x, 0, 1, 2, inf, q, &o.e, decay)); }, "12"},
      {"rkf0 t1 NaN", [=](io& o) { return o.result(rkf0(o.x, 0, nan, 2, 1e-5f, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"rkf0 t0 -inf",
       [=](io& o) { return o.result(rkf0(o.x, -inf, 0, 2, 1e-5f, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"rkf0 t1 - t0 overflows",
       [](io& o) { return o.result(rkf0(o.x, -3e38f, 3e38f, 2, 1e-5f, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"rkf0 x NaN",
       [=](io& o) {
         o.x[2] = nan;
         return o.result(rkf0(o.x, 0, 1, 2, 1e-5f, q, &o.e, decay));
       },
       Q + " 1 " + no_estimate},
      {"rkf0 x inf",
       [=](io& o) {
         o.x[1] = inf;
         return o.result(rkf0(o.x, 0, 1, 2, 1e-5f, q, &o.e, decay));
       },
       Q + " inf " + no_estimate},
      {"rkf0 f NaN", [](io& o) { return o.result(rkf0(o.x, 0, 1, 2, 1e-5f, q, &o.e, nan_rhs)); },
       Q + " nan nan"},
      {"rkf0 x' = x^2 past its pole",
       [](io& o) { return o.result(rkf0(o.x, 0, 2, 1, 1e-5f, q, &o.e, square)).substr(0, Q.size()); },
       Q},

      // rkf: sizes, and non-finite ends: every interval fails and is reported.
      {"rkf n = 0",
       [](io& o) { return o.result(rkf(o.x, 0, 1, 0, 3, 1e-5f, q, o.t, o.X, &o.e, decay)); },
       "0 1 9"},
      {"rkf n = INT_MAX",
       [](io& o) { return o.result(rkf(o.x, 0, 1, INT_MAX, 3, 1e-5f, q, o.t, o.X, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"rkf m = 0",
       [](io& o) { return o.result(rkf(o.x, 0, 1, 2, 0, 1e-5f, q, o.t, o.X, &o.e, decay)); },
       "0 1 9"},
      {"rkf m = -1",
       [](io& o) { return o.result(rkf(o.x, 0, 1, 2, -1, 1e-5f, q, o.t, o.X, &o.e, decay)); },
       "0 1 9"},
      {"rkf t1 NaN: q per interval, not capped",
       [=](io& o) { return o.result(rkf(o.x, 0, nan, 2, 3, 1e-5f, q, o.t, o.X, &o.e, decay)); },
       std::to_string(2 * q) + " 1 " + no_estimate},
      {"rkf f NaN",
       [](io& o) {
         return std::to_string(rkf(o.x, 0, 1, 2, 3, 1e-5f, q, o.t, o.X, &o.e, nan_rhs));
       },
       std::to_string(2 * q)},

      // bsext0 and bsext.
      {"bsext0 n = 0", [](io& o) { return o.result(bsext0(o.x, 0, 1, 0, 1e-5f, q, &o.e, decay)); },
       "0 1 9"},
      {"bsext0 n = -1",
       [](io& o) { return o.result(bsext0(o.x, 0, 1, -1, 1e-5f, q, &o.e, decay)); }, "0 1 9"},
      {"bsext0 n = INT_MAX",
       [](io& o) { return o.result(bsext0(o.x, 0, 1, INT_MAX, 1e-5f, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"bsext0 tol NaN",
       [=](io& o) { return o.result(bsext0(o.x, 0, 1, 2, nan, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"bsext0 t1 inf",
       [=](io& o) { return o.result(bsext0(o.x, 0, inf, 2, 1e-5f, q, &o.e, decay)); },
       Q + " 1 " + no_estimate},
      {"bsext0 x NaN",
       [=](io& o) {
         o.x[1] = nan;
         return o.result(bsext0(o.x, 0, 1, 2, 1e-5f, q, &o.e, decay));
       },
       Q + " nan " + no_estimate},
      {"bsext0 f NaN",
       [](io& o) { return o.result(bsext0(o.x, 0, 1, 2, 1e-5f, q, &o.e, nan_rhs)); },
       Q + " nan nan"},
      {"bsext0 x' = x^2 past its pole: not converged to inf",
       [](io& o) { return o.result(bsext0(o.x, 0, 2, 1, 1e-5f, q, &o.e, square)); },
       Q + " inf inf"},
      {"bsext n = INT_MAX",
       [](io& o) {
         return o.result(bsext(o.x, 0, 1, INT_MAX, 3, 1e-5f, q, o.t, o.X, &o.e, decay));
       },
       Q + " 1 " + no_estimate},
      {"bsext m = -1",
       [](io& o) { return o.result(bsext(o.x, 0, 1, 2, -1, 1e-5f, q, o.t, o.X, &o.e, decay)); },
       "0 1 9"},
      {"bsext t0 NaN: stops at the first interval",
       [=](io& o) {
         const std::string r = o.result(bsext(o.x, nan, 1, 2, 3, 1e-5f, q, o.t, o.X, &o.e, decay));
         return r + " " + shown(o.X[1][3]);
       },
       Q + " 1 " + no_estimate + " 9"},

      // The difference helpers have no checks and no failure result: they
      // return without touching anything for n below 1 or without work space.
      {"odejac n = 0",
       [](io& o) {
         odejac(0, o.x, 0, o.A, decay);
         return shown(o.A[1][1]);
       },
       "9"},
      {"odejac n = -1",
       [](io& o) {
         odejac(0, o.x, -1, o.A, decay);
         return shown(o.A[1][1]);
       },
       "9"},
      {"odejac n = INT_MAX",
       [](io& o) {
         odejac(0, o.x, INT_MAX, o.A, decay);
         return shown(o.A[1][1]);
       },
       "9"},
      {"odejac x NaN: NaN where the difference reaches it",
       [=](io& o) {
         o.x[1] = nan;
         odejac(0, o.x, 2, o.A, decay);
         return shown(o.A[1][1]) + " " + (std::isfinite(o.A[2][2]) ? "finite" : "not") + " " +
                shown(o.x[1]);
       },
       "nan finite nan"},
      {"odedt n = -1",
       [](io& o) {
         odedt(0, o.x, -1, o.v, decay);
         return shown(o.v[1]);
       },
       "9"},
      {"odedt n = INT_MAX",
       [](io& o) {
         odedt(0, o.x, INT_MAX, o.v, decay);
         return shown(o.v[1]);
       },
       "9"},
      {"odedt t inf",
       [=](io& o) {
         odedt(inf, o.x, 2, o.v, cosine_growth);
         return shown(o.v[1]);
       },
       "nan"},

      // bvp: sizes, limits and non-finite data; x and u are given n + 2 = 3.
      {"bvp n = 0",
       [](io& o) { return std::to_string(bvp(0, 1, 0, 1, 1e-5f, 0, 10, o.t, o.t, &o.e, zero_bvp)); },
       "0"},
      {"bvp n = -1",
       [](io& o) {
         return std::to_string(bvp(0, 1, 0, 1, 1e-5f, -1, 10, o.t, o.t, &o.e, zero_bvp));
       },
       "0"},
      {"bvp n = INT_MAX: x and u could not hold n + 2",
       [](io& o) {
         const int k = bvp(0, 1, 0, 1, 1e-5f, INT_MAX, 10, o.t, o.t, &o.e, zero_bvp);
         return std::to_string(k) + " " + shown(o.t[1]);
       },
       "0 9"},
      {"bvp n = INT_MAX - 2: no work space",
       [](io& o) {
         const int k = bvp(0, 1, 0, 1, 1e-5f, INT_MAX - 2, 10, o.t, o.t, &o.e, zero_bvp);
         return std::to_string(k) + " " + shown(o.t[1]);
       },
       "0 9"},
      {"bvp q = -1: one iteration",
       [](io& o) {
         return std::to_string(bvp(0, 1, 0, 1, 1e-5f, 1, -1, o.t, o.u, &o.e, zero_bvp));
       },
       "1"},
      {"bvp q = INT_MAX",
       [](io& o) {
         return std::to_string(bvp(0, 1, 0, 1, 1e-5f, 1, INT_MAX, o.t, o.u, &o.e, zero_bvp));
       },
       "2"},
      {"bvp tol NaN: never converged",
       [=](io& o) {
         return std::to_string(bvp(0, 1, 0, 1, nan, 1, 7, o.t, o.u, &o.e, zero_bvp));
       },
       "7"},
      {"bvp b NaN",
       [=](io& o) {
         const int k = bvp(0, nan, 0, 1, 1e-5f, 1, 7, o.t, o.u, &o.e, zero_bvp);
         return std::to_string(k) + " " + shown(o.e);
       },
       "7 " + no_estimate},
      {"bvp ua inf",
       [=](io& o) {
         const int k = bvp(0, 1, inf, 1, 1e-5f, 1, 7, o.t, o.u, &o.e, zero_bvp);
         return std::to_string(k) + " " + shown(o.e) + " " + shown(o.u[1]) + " " +
                shown(o.u[3]);
       },
       "7 " + no_estimate + " inf 1"},
      {"bvp f NaN",
       [](io& o) {
         const int k = bvp(0, 1, 0, 1, 1e-5f, 1, 7, o.t, o.u, &o.e, nan_bvp);
         return std::to_string(k) + " " + shown(o.e);
       },
       "7 " + no_estimate},
      {"bvpres n = -1",
       [](io& o) {
         bvpres(o.t, 0, 1, -1, o.v, zero_bvp);
         return shown(o.v[1]);
       },
       "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = run_console(
        [&] {
          bound_memory();
          detail::keep_rkf_step(0);
          io o;
          const std::string r = c.call(o);
          std::printf("|%s|", r.c_str());
        },
        std::string(200, 'c'), 20);
    EXPECT_EQ(got.status, 0) << got.out.substr(0, 400);
    const auto end = got.out.rfind('|');
    const auto start = end == std::string::npos ? end : got.out.rfind('|', end - 1);
    if (start == std::string::npos) {
      ADD_FAILURE() << "no result: " << got.out.substr(0, 400);
      continue;
    }
    EXPECT_EQ(got.out.substr(start + 1, end - start - 1), c.expected);
  }
}

}  // namespace
