// A handler that throws its report, against every report the eigenvalue
// routines can make: the argument checks at entry (a NaN tol among them),
// the reports made further on (jacobi's 306 for a matrix that is not
// symmetric, roots' 304 for a negligible leading coefficient, qr's checks of
// the limit and tolerance that roots passes on after its companion matrix is
// made), and each allocation of work space refused in turn. The exception
// must carry the report (code, routine, argument), leave nothing allocated
// (the sanitize preset checks for leaks at exit), and leave the outputs as
// the header allows: untouched, except house's H and P, which hold A and the
// identity once work space is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "handler.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::kept_report;
using zemik_test::owned;
using zemik_test::refused_allocation;
using zemik_test::scoped_handler;
using zemik_test::thrown_by;
using zemik_test::thrown_report;

namespace {

// What the outputs hold before each call; a changed element shows a write.
constexpr Real mark = 7;
const Real nan = std::numeric_limits<Real>::quiet_NaN();

bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool all_marked(vector v, int n) {
  for (int i = 1; i <= n; ++i)
    if (!same_bits(v[i], mark)) return false;
  return true;
}

bool all_marked(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    if (!all_marked(A[i], n)) return false;
  return true;
}

bool all_marked(cvector z, int n) {
  for (int i = 1; i <= n; ++i)
    if (!same_bits(z[i].re, mark) || !same_bits(z[i].im, mark)) return false;
  return true;
}

bool all_marked(cmatrix V, int n) {
  for (int i = 1; i <= n; ++i)
    if (!all_marked(V[i], n)) return false;
  return true;
}

// The data of the calls (a symmetric matrix of order 4, one that is not
// symmetric, a cubic) and outputs full of mark.
struct arrays {
  static constexpr const char* sym = "4 1 0 2, 1 3 1 0, 0 1 2 1, 2 0 1 5";
  owned<matrix> S{mat(4, 4, sym), 4};
  owned<matrix> G{mat(4, 4, "1 2 0 3, 4 1 2 0, 0 3 1 2, 1 0 2 4"), 4};
  owned<vector> a{vec(4, "-6 11 -6 1")};  // (x - 1)(x - 2)(x - 3)
  owned<vector> a0{vec(4, "-6 11 -6 0")};  // not of degree 3
  owned<vector> c{vec(5, "7 7 7 7 7")};
  owned<vector> d{vec(4, "7 7 7 7")};
  owned<vector> x{vec(4, "7 7 7 7")};
  owned<matrix> H{mat(4, 4, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7"), 4};
  owned<matrix> P{mat(4, 4, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7"), 4};
  owned<matrix> V{mat(4, 4, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7"), 4};
  owned<cvector> z{4};
  owned<cmatrix> W{4, 4};
  Real lambda = mark;

  arrays() {
    for (int i = 1; i <= 4; ++i) {
      z[i] = {mark, mark};
      for (int j = 1; j <= 4; ++j) W[i][j] = {mark, mark};
    }
  }

  bool inputs_kept() const {
    owned<matrix> S0(mat(4, 4, sym), 4);
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j)
        if (!same_bits(S[i][j], S0[i][j])) return false;
    return a[1] == -6 && a[4] == 1;
  }
};

bool from_allocator(const std::string& routine) {
  return routine == "vec" || routine == "mat" || routine == "cvec" || routine == "cmat";
}

struct report_case {
  const char* what;
  std::function<void(arrays&)> call;
  // The report expected: code, routine and argument. Code 101 stands for
  // every allocation of the call refused in turn (routine: an allocator).
  int code;
  const char* routine;
  int argno;
  Real value;  // the value shown (codes 100, 304, 306)
  std::function<bool(arrays&)> outputs;  // the outputs as allowed after the throw
};

bool z_kept(arrays& a) { return all_marked(a.z, 4); }
bool c_kept(arrays& a) { return all_marked(a.c, 5); }
bool power_kept(arrays& a) { return all_marked(a.x, 4) && same_bits(a.lambda, mark); }
bool jacobi_kept(arrays& a) { return all_marked(a.d, 4) && all_marked(a.V, 4); }
bool danilevsky_kept(arrays& a) { return all_marked(a.z, 4) && all_marked(a.W, 4); }
bool house_kept(arrays& a) { return all_marked(a.H, 4) && all_marked(a.P, 4); }

// house without work space: H a copy of A, P the identity.
bool house_started(arrays& a) {
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j)
      if (!same_bits(a.H[i][j], a.S[i][j]) || a.P[i][j] != (i == j ? 1 : 0)) return false;
  return true;
}

const report_case cases[] = {
    // Argument checks at entry, and the reports further on.
    {"leverrier n = 0", [](arrays& a) { leverrier(a.S, 0, a.c); }, 100, "leverrier", 2, 0, c_kept},
    {"roots n = 0", [](arrays& a) { roots(a.a, 1e-5f, 0, 90, a.z); }, 100, "roots", 3, 0, z_kept},
    {"roots, leading coefficient 0",
     [](arrays& a) { roots(a.a0, 1e-5f, 3, 90, a.z); }, 304, "roots", 3, 0, z_kept},
    {"roots m = 0, checked by qr", [](arrays& a) { roots(a.a, 1e-5f, 3, 0, a.z); }, 100, "qr", 3,
     0, z_kept},
    {"roots tol < 0, checked by qr", [](arrays& a) { roots(a.a, -1, 3, 90, a.z); }, 100, "qr", 4,
     -1, z_kept},
    {"powereig n = 0", [](arrays& a) { powereig(a.S, 0, 1e-5f, 90, 1, &a.lambda, a.x); }, 100,
     "powereig", 2, 0, power_kept},
    {"powereig tol NaN", [](arrays& a) { powereig(a.S, 4, nan, 90, 1, &a.lambda, a.x); }, 100,
     "powereig", 3, nan, power_kept},
    {"powereig m = 0", [](arrays& a) { powereig(a.S, 4, 1e-5f, 0, 0, &a.lambda, a.x); }, 100,
     "powereig", 4, 0, power_kept},
    {"unitmat n = 0", [](arrays& a) { unitmat(a.P, 0); }, 100, "zeromat", 2, 0, house_kept},
    {"house n = 0", [](arrays& a) { house(a.S, 0, a.H, a.P); }, 100, "house", 2, 0, house_kept},
    {"qr n = 0", [](arrays& a) { qr(a.G, 0, 90, 1e-5f, a.z); }, 100, "qr", 2, 0, z_kept},
    {"qr m = 0", [](arrays& a) { qr(a.G, 4, 0, 1e-5f, a.z); }, 100, "qr", 3, 0, z_kept},
    {"qr tol NaN", [](arrays& a) { qr(a.G, 4, 90, nan, a.z); }, 100, "qr", 4, nan, z_kept},
    {"jacobi n = 0", [](arrays& a) { jacobi(a.S, 0, 90, 1e-5f, a.d, a.V); }, 100, "jacobi", 3, 0,
     jacobi_kept},
    {"jacobi m = 0", [](arrays& a) { jacobi(a.S, 4, 0, 1e-5f, a.d, a.V); }, 100, "jacobi", 4, 0,
     jacobi_kept},
    {"jacobi, not symmetric", [](arrays& a) { jacobi(a.G, 4, 90, 1e-5f, a.d, a.V); }, 306,
     "jacobi", 0, 0, jacobi_kept},
    {"danilevsky n = 0", [](arrays& a) { danilevsky(a.G, 0, 90, 1e-5f, a.z, a.W); }, 100,
     "danilevsky", 2, 0, danilevsky_kept},
    {"danilevsky m = 0", [](arrays& a) { danilevsky(a.G, 4, 0, 1e-5f, a.z, a.W); }, 100,
     "danilevsky", 3, 0, danilevsky_kept},
    {"danilevsky tol NaN", [](arrays& a) { danilevsky(a.G, 4, 90, nan, a.z, a.W); }, 100,
     "danilevsky", 4, nan, danilevsky_kept},

    // Work space refused, each allocation in turn.
    {"leverrier", [](arrays& a) { leverrier(a.S, 4, a.c); }, 101, "", 0, 0, c_kept},
    {"roots", [](arrays& a) { roots(a.a, 1e-5f, 3, 90, a.z); }, 101, "", 0, 0, z_kept},
    {"powereig direct", [](arrays& a) { powereig(a.S, 4, 1e-5f, 90, 1, &a.lambda, a.x); }, 101,
     "", 0, 0, power_kept},
    {"powereig inverse", [](arrays& a) { powereig(a.S, 4, 1e-5f, 90, 0, &a.lambda, a.x); }, 101,
     "", 0, 0, power_kept},
    {"house", [](arrays& a) { house(a.S, 4, a.H, a.P); }, 101, "", 0, 0, house_started},
    {"qr", [](arrays& a) { qr(a.G, 4, 90, 1e-5f, a.z); }, 101, "", 0, 0, z_kept},
    {"jacobi", [](arrays& a) { jacobi(a.S, 4, 90, 1e-5f, a.d, a.V); }, 101, "", 0, 0,
     jacobi_kept},
    {"danilevsky", [](arrays& a) { danilevsky(a.G, 4, 90, 1e-5f, a.z, a.W); }, 101, "", 0, 0,
     danilevsky_kept},
};

bool same_value(Real a, Real b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST(EigenHandler, ThrownReportsLeaveOutputsAsDocumented) {
  for (const report_case& c : cases) {
    if (c.code != 101) {
      SCOPED_TRACE(c.what);
      arrays a;
      const auto r = thrown_by([&] { c.call(a); });
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->code, c.code);
      EXPECT_EQ(r->routine, c.routine);
      EXPECT_EQ(r->argno, c.argno);
      EXPECT_TRUE(same_value(r->value, c.value)) << r->value;
      EXPECT_TRUE(c.outputs(a));
      EXPECT_TRUE(a.inputs_kept());
      continue;
    }
    // Refuse allocation 1, 2, ... until the call needs no more.
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << c.what << ", allocation " << k << " refused");
      arrays a;
      std::optional<kept_report> r;
      {
        refused_allocation fail(k);
        r = thrown_by([&] { c.call(a); });
      }
      if (!r) break;
      EXPECT_EQ(r->code, 101);
      EXPECT_TRUE(from_allocator(r->routine)) << r->routine;
      EXPECT_EQ(r->argno, 0);
      EXPECT_TRUE(c.outputs(a));
      EXPECT_TRUE(a.inputs_kept());
      ASSERT_LT(k, 100);
    }
  }
}

}  // namespace
