// Hostile arguments for the stiff solver and its helpers: sizes 0, -1 and
// INT_MAX, NaN and infinite data, tolerances and times, and user functions
// that return NaN, with every report answered c. Each call must return (no
// hang), leave the child that runs them with status 0 (no crash, and under
// the sanitizers no report and no leak) and give the failure result where
// one is defined.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "console.h"
#include "owned.h"
#include "problems.h"

using namespace zemik;
using ode_test::decay;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

const Real nan_value = std::nanf("");
const Real inf_value = INFINITY;

void nan_f(Real, vector, int n, vector dx) {
  for (int i = 1; i <= n; ++i) dx[i] = nan_value;
}
void nan_jacobian(Real, vector, int n, matrix A) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k) A[i][k] = nan_value;
}
void nan_dt(Real, vector, int n, vector v) {
  for (int i = 1; i <= n; ++i) v[i] = nan_value;
}
void decay_jacobian(Real, vector, int n, matrix A) {
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= n; ++k) A[i][k] = i == k ? -1.0f : 0.0f;
}

// The arrays of a call: x of 2 elements, t of 3, X of 2 by 3, A of 2 by 2.
struct arrays {
  owned<vector> x{vec(2, "1 1")}, t{vec(3, "0 0 0")}, v{vec(2, "0 0")};
  owned<matrix> X{mat(2, 3, ""), 2}, A{mat(2, 2, ""), 2};
  Real e = 0;
};

const int q = 200000;
// What a call must return: the budget (the documented failure), the count
// 0 of a size below its minimum, or any count (no failure is defined).
const int any = INT_MIN;

TEST(StiffHostile, EveryCallReturnsItsFailureResult) {
  const struct {
    std::string name;
    std::function<int(arrays&)> call;
    int result;
  } cases[] = {
      {"stiff0 n = 0",
       [](arrays& a) { return stiff0(a.x, 0, 1, 0, 1e-4f, q, &a.e, decay, nullptr, nullptr); }, 0},
      {"stiff0 n = -1",
       [](arrays& a) { return stiff0(a.x, 0, 1, -1, 1e-4f, q, &a.e, decay, nullptr, nullptr); }, 0},
      {"stiff0 n = INT_MAX",
       [](arrays& a) {
         return stiff0(a.x, 0, 1, INT_MAX, 1e-4f, q, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff0 q = 0",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, 1e-4f, 0, &a.e, decay, nullptr, nullptr); }, 0},
      {"stiff0 q = -1",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, 1e-4f, -1, &a.e, decay, nullptr, nullptr); },
       -1},
      {"stiff0 q = INT_MAX, tol NaN",
       [](arrays& a) {
         return stiff0(a.x, 0, 1, 2, nan_value, INT_MAX, &a.e, decay, nullptr, nullptr);
       },
       INT_MAX},
      {"stiff0 tol NaN",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, nan_value, q, &a.e, decay, nullptr, nullptr); },
       q},
      {"stiff0 tol -1",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, -1, q, &a.e, decay, nullptr, nullptr); }, q},
      {"stiff0 tol infinite",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, inf_value, q, &a.e, decay, nullptr, nullptr); },
       any},
      {"stiff0 x NaN",
       [](arrays& a) {
         a.x[1] = nan_value;
         return stiff0(a.x, 0, 1, 2, 1e-4f, q, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff0 x infinite",
       [](arrays& a) {
         a.x[2] = inf_value;
         return stiff0(a.x, 0, 1, 2, 1e-4f, q, &a.e, decay, decay_jacobian, nullptr);
       },
       q},
      {"stiff0 t1 NaN",
       [](arrays& a) {
         return stiff0(a.x, 0, nan_value, 2, 1e-4f, q, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff0 t1 infinite",
       [](arrays& a) {
         return stiff0(a.x, 0, inf_value, 2, 1e-4f, q, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff0 f NaN",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, 1e-4f, q, &a.e, nan_f, nullptr, nullptr); }, q},
      {"stiff0 J NaN",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, 1e-4f, q, &a.e, decay, nan_jacobian, nullptr); },
       q},
      {"stiff0 D NaN",
       [](arrays& a) { return stiff0(a.x, 0, 1, 2, 1e-4f, q, &a.e, decay, nullptr, nan_dt); }, q},
      {"stiff n = 0",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 0, 3, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       0},
      {"stiff n = -1",
       [](arrays& a) {
         return stiff(a.x, 0, 1, -1, 3, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       0},
      {"stiff n = INT_MAX",
       [](arrays& a) {
         return stiff(a.x, 0, 1, INT_MAX, 3, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff m = 0",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 0, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       0},
      {"stiff m = -1",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, -1, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       0},
      {"stiff q = 0",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 3, 1e-4f, 0, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       0},
      {"stiff q = -1",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 3, 1e-4f, -1, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       -1},
      {"stiff tol NaN",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 3, nan_value, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff tol infinite",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 3, inf_value, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       any},
      {"stiff x0 NaN",
       [](arrays& a) {
         a.x[2] = nan_value;
         return stiff(a.x, 0, 1, 2, 3, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff t1 infinite",
       [](arrays& a) {
         return stiff(a.x, 0, inf_value, 2, 3, 1e-4f, q, a.t, a.X, &a.e, decay, nullptr, nullptr);
       },
       q},
      {"stiff f NaN",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 3, 1e-4f, q, a.t, a.X, &a.e, nan_f, nullptr, nullptr);
       },
       q},
      {"stiff J NaN",
       [](arrays& a) {
         return stiff(a.x, 0, 1, 2, 3, 1e-4f, q, a.t, a.X, &a.e, decay, nan_jacobian, nullptr);
       },
       q},
      // The helpers make no checks: sizes below 1 do nothing. (INT_MAX would
      // promise arrays of that length, which a caller cannot pass here.)
      {"odejac n = 0",
       [](arrays& a) {
         odejac(0, a.x, 0, a.A, decay);
         return 0;
       },
       0},
      {"odejac n = -1",
       [](arrays& a) {
         odejac(0, a.x, -1, a.A, decay);
         return 0;
       },
       0},
      {"odejac f NaN",
       [](arrays& a) {
         odejac(0, a.x, 2, a.A, nan_f);
         return 0;
       },
       0},
      {"odedt n = -1",
       [](arrays& a) {
         odedt(0, a.x, -1, a.v, decay);
         return 0;
       },
       0},
      {"odedt t NaN",
       [](arrays& a) {
         odedt(nan_value, a.x, 2, a.v, decay);
         return 0;
       },
       0},
      {"idsub n = -1",
       [](arrays& a) {
         idsub(a.A, -1, 1);
         return 0;
       },
       0},
      {"idsub h NaN",
       [](arrays& a) {
         idsub(a.A, 2, nan_value);
         return 0;
       },
       0},
  };
  // One child runs the whole table (a child per case costs a leak check
  // each under the sanitizers); each call prints "[name|result|" when it
  // returns, so a crash or hang shows after the last case that returned.
  std::string answers;
  for (int i = 0; i < 200; ++i) answers += "c\n";
  const auto got = run_console(
      [&] {
        for (const auto& c : cases) {
          arrays a;
          const int result = c.call(a);
          std::printf("[%s|%d|\n", c.name.c_str(), result);
        }
      },
      answers, 120);
  EXPECT_EQ(got.status, 0) << got.out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto at = got.out.find("[" + c.name + "|");
    ASSERT_NE(at, std::string::npos) << "no return; output:\n" << got.out;
    const auto end = got.out.find('\n', at);
    const std::string result = got.out.substr(at + c.name.size() + 2, end - at - c.name.size() - 2);
    if (c.result != any) {
      EXPECT_EQ(result, std::to_string(c.result) + "|");
    }
  }
}

}  // namespace
