// Every eigenvalue routine with hostile arguments: orders 0 and -1, limits
// 0, -1 and INT_MAX, NaN and infinite data and tolerances, each run in a
// child that answers c at every report. Each call must return (no hang,
// within the timeout), end the child normally (no crash, and under the
// sanitizers no report and no leak) and give its failure or limit result
// where one is defined. INT_MAX is given as a limit, not as an order: an
// order promises arrays of that many elements, which no test can hold.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

const Real nan = std::numeric_limits<Real>::quiet_NaN();
const Real inf = std::numeric_limits<Real>::infinity();

// The arrays every call may use: order 4, filled with x (or a general
// matrix when x is 1), a NaN at (4, 1) when asked.
struct arrays {
  explicit arrays(Real x) {
    for (int i = 1; i <= 4; ++i) {
      for (int j = 1; j <= 4; ++j) A[i][j] = x == 1 ? static_cast<Real>((i * j) % 5 + (i == j)) : x;
      v[i] = 1;
    }
    v[5] = 1;
  }
  owned<matrix> A{4, 4};
  owned<matrix> M{4, 4};
  owned<vector> v{5};
  owned<cvector> z{4};
  owned<cmatrix> V{4, 4};
};

struct hostile {
  const char* what;
  Real fill;  // the data: 1 for an ordinary matrix, else NaN or inf everywhere
  std::function<int(arrays&)> call;
  int expected;  // the failure or limit result; kAny where none is defined
};

constexpr int kAny = INT_MIN;

TEST(Hostile, EveryRoutineReturnsItsFailureOrLimitWithoutCrashOrHang) {
  const hostile cases[] = {
      // orders 0 and -1: reported, nothing computed
      {"unitmat n = 0", 1, [](arrays& a) { unitmat(a.M, 0); return 0; }, 0},
      {"blockeig NaN block", nan, [](arrays& a) { blockeig(a.A, 1, a.z); return 0; }, 0},
      {"blockeig inf block", inf, [](arrays& a) { blockeig(a.A, 1, a.z); return 0; }, 0},
      {"house n = 0", 1, [](arrays& a) { house(a.A, 0, a.M, a.M); return 0; }, 0},
      {"house n = -1", 1, [](arrays& a) { house(a.A, -1, a.M, a.M); return 0; }, 0},
      {"house NaN", nan, [](arrays& a) { house(a.A, 4, a.M, a.A); return 0; }, 0},
      {"qr n = 0", 1, [](arrays& a) { return qr(a.A, 0, 10, 1e-5f, a.z); }, 0},
      {"qr n = -1", 1, [](arrays& a) { return qr(a.A, -1, 10, 1e-5f, a.z); }, 0},
      {"qr m = 0", 1, [](arrays& a) { return qr(a.A, 4, 0, 1e-5f, a.z); }, 0},
      {"qr m = -1", 1, [](arrays& a) { return qr(a.A, 4, -1, 1e-5f, a.z); }, 0},
      {"qr NaN data, m = INT_MAX", nan,
       [](arrays& a) { return qr(a.A, 4, INT_MAX, 1e-5f, a.z); }, INT_MAX},
      {"qr inf data, m = INT_MAX", inf,
       [](arrays& a) { return qr(a.A, 4, INT_MAX, 1e-5f, a.z); }, INT_MAX},
      // Orders 1 and 2 make no step, but a NaN or infinity must not pass
      // for a converged result there either.
      {"qr NaN 1 by 1", nan, [](arrays& a) { return qr(a.A, 1, 50, 1e-5f, a.z); }, 50},
      {"qr inf 2 by 2", inf, [](arrays& a) { return qr(a.A, 2, 50, 1e-5f, a.z); }, 50},
      {"qr NaN tol 2 by 2", 1, [](arrays& a) { return qr(a.A, 2, 50, nan, a.z); }, 50},
      {"roots of degree 2, inf coefficient", 1,
       [](arrays& a) {
         a.v[1] = inf;
         return roots(a.v, 1e-5f, 2, 50, a.z);
       },
       50},
      {"danilevsky NaN 2 by 2", nan,
       [](arrays& a) { return danilevsky(a.A, 2, 50, 1e-5f, a.z, a.V); }, 50},
      {"jacobi NaN 1 by 1", nan, [](arrays& a) { return jacobi(a.A, 1, 50, 1e-5f, a.v, a.M); }, 50},
      {"qr NaN tol, m = INT_MAX", 1, [](arrays& a) { return qr(a.A, 4, INT_MAX, nan, a.z); },
       INT_MAX},
      {"qr inf tol", 1, [](arrays& a) { return qr(a.A, 4, INT_MAX, inf, a.z); }, 0},
      {"maxoff n = -1", nan,
       [](arrays& a) {
         int p = 0, q = 0;
         maxoff(a.A, -1, &p, &q);
         return 10 * p + q;
       },
       11},
      {"jacobi n = 0", 1, [](arrays& a) { return jacobi(a.A, 0, 10, 1e-5f, a.v, a.M); }, 0},
      {"jacobi n = -1", 1, [](arrays& a) { return jacobi(a.A, -1, 10, 1e-5f, a.v, a.M); }, 0},
      {"jacobi m = -1", 1, [](arrays& a) { return jacobi(a.A, 4, -1, 1e-5f, a.v, a.M); }, kAny},
      {"jacobi NaN data, m = INT_MAX", nan,
       [](arrays& a) { return jacobi(a.A, 4, INT_MAX, 1e-5f, a.v, a.M); }, INT_MAX},
      {"jacobi inf data, m = INT_MAX", inf,
       [](arrays& a) { return jacobi(a.A, 4, INT_MAX, 1e-5f, a.v, a.M); }, INT_MAX},
      {"jacobi NaN tol, m = INT_MAX", 1,
       [](arrays& a) { return jacobi(a.A, 4, INT_MAX, nan, a.v, a.M); }, INT_MAX},
      {"danilevsky n = 0", 1, [](arrays& a) { return danilevsky(a.A, 0, 10, 1e-5f, a.z, a.V); },
       -1},
      {"danilevsky n = -1", 1,
       [](arrays& a) { return danilevsky(a.A, -1, 10, 1e-5f, a.z, a.V); }, -1},
      {"danilevsky m = -1", 1, [](arrays& a) { return danilevsky(a.A, 4, -1, 1e-5f, a.z, a.V); },
       0},
      {"danilevsky NaN data, m = INT_MAX", nan,
       [](arrays& a) { return danilevsky(a.A, 4, INT_MAX, 1e-5f, a.z, a.V); }, INT_MAX},
      {"danilevsky inf data, m = INT_MAX", inf,
       [](arrays& a) { return danilevsky(a.A, 4, INT_MAX, 1e-5f, a.z, a.V); }, INT_MAX},
      {"danilevsky NaN tol, m = INT_MAX", 1,
       [](arrays& a) { return danilevsky(a.A, 4, INT_MAX, nan, a.z, a.V); }, INT_MAX},
      {"leverrier n = 0", 1, [](arrays& a) { leverrier(a.A, 0, a.v); return 0; }, 0},
      {"leverrier n = -1", 1, [](arrays& a) { leverrier(a.A, -1, a.v); return 0; }, 0},
      {"leverrier NaN", nan, [](arrays& a) { leverrier(a.A, 4, a.v); return 0; }, 0},
      {"roots n = 0", 1, [](arrays& a) { return roots(a.v, 1e-5f, 0, 10, a.z); }, 0},
      {"roots n = -1", 1, [](arrays& a) { return roots(a.v, 1e-5f, -1, 10, a.z); }, 0},
      {"roots NaN coefficients, m = INT_MAX", 1,
       [](arrays& a) {
         for (int i = 1; i <= 5; ++i) a.v[i] = nan;
         return roots(a.v, 1e-5f, 4, INT_MAX, a.z);
       },
       INT_MAX},
      {"roots NaN tol, m = INT_MAX", 1, [](arrays& a) { return roots(a.v, nan, 4, INT_MAX, a.z); },
       INT_MAX},
      {"powereig n = 0", 1,
       [](arrays& a) {
         Real l;
         return powereig(a.A, 0, 1e-5f, 10, 1, &l, a.v);
       },
       0},
      {"powereig n = -1", 1,
       [](arrays& a) {
         Real l;
         return powereig(a.A, -1, 1e-5f, 10, 0, &l, a.v);
       },
       0},
      {"powereig NaN data, m = INT_MAX", nan,
       [](arrays& a) {
         Real l;
         return powereig(a.A, 4, 1e-5f, INT_MAX, 1, &l, a.v);
       },
       INT_MAX},
      {"powereig inverse, inf data, m = INT_MAX", inf,
       [](arrays& a) {
         Real l;
         return powereig(a.A, 4, 1e-5f, INT_MAX, 0, &l, a.v);
       },
       kAny},
      {"powereig NaN tol, m = INT_MAX", 1,
       [](arrays& a) {
         Real l;
         return powereig(a.A, 4, nan, INT_MAX, 1, &l, a.v);
       },
       INT_MAX},
      // A y = (NaN, 0): vecnorm passes over the NaN, which must not make
      // the image look like A y = 0 with lambda = 0.
      {"powereig on [NaN 1; 0 0] from (1, 1)", 1,
       [](arrays& a) {
         a.M[1][1] = nan;
         a.M[1][2] = 1;
         a.M[2][1] = a.M[2][2] = 0;
         Real l;
         return powereig(a.M, 2, 1e-5f, 50, 1, &l, a.v);
       },
       50},
      {"powereig NaN start vector", 1,
       [](arrays& a) {
         Real l;
         for (int i = 1; i <= 4; ++i) a.v[i] = nan;
         return powereig(a.A, 4, 1e-5f, 1000, 1, &l, a.v) > 0 && std::isfinite(l) ? 1 : 0;
       },
       1},
  };
  std::string answers;
  for (int i = 0; i < 40; ++i) answers += "c\n";
  for (const hostile& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = run_console(
        [&] {
          arrays a(c.fill);
          std::printf("|%d", c.call(a));
        },
        answers, 20);
    ASSERT_EQ(r.status, 0);
    if (c.expected != kAny) {
      EXPECT_EQ(r.out.substr(r.out.rfind('|') + 1), std::to_string(c.expected));
    }
  }
}

}  // namespace
