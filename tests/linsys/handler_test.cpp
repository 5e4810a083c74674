// A handler that throws its report, against every report the linear-system
// routines can make: the argument checks at entry, and each allocation of
// work space refused in turn (also the one sr's residual makes after every
// sweep, when x already holds an iterate). The exception must carry the
// report (code, routine, argument), leave nothing allocated (the sanitize
// preset checks for leaks at exit), and leave the outputs as the header
// allows: untouched, except sr's x, which holds the last sweep made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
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

bool same_bits(Real a, Real b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool all_marked(vector v, int n) {
  for (int i = 1; i <= n; ++i)
    if (!same_bits(v[i], mark)) return false;
  return true;
}

bool all_marked(matrix A, int m, int n) {
  for (int i = 1; i <= m; ++i)
    if (!all_marked(A[i], n)) return false;
  return true;
}

// The data of the calls (a well-conditioned system of order 3, rectangular
// ones of 3 by 2 and 2 by 3, tridiagonal storage) and outputs full of mark.
struct arrays {
  owned<matrix> A{mat(3, 3, "4 1 0, 1 4 1, 0 1 4"), 3};
  owned<matrix> A32{mat(3, 2, "1 0, 1 1, 1 2"), 3};
  owned<matrix> A23{mat(2, 3, "1 1 0, 0 1 1"), 2};
  owned<matrix> T{mat(3, 3, "-1 -1 0, 2 2 2, -1 -1 0"), 3};
  owned<vector> b{vec(3, "1 2 3")};
  owned<matrix> LU{mat(3, 3, "7 7 7 7 7 7 7 7 7"), 3};
  owned<matrix> B{mat(3, 3, "7 7 7 7 7 7 7 7 7"), 3};
  owned<vector> perm{vec(3, "7 7 7")};
  owned<vector> x{vec(3, "7 7 7")};
  // Factors of A for lusub, apart from the marked LU.
  owned<matrix> F{3, 3};
  owned<vector> Fperm{3};

  arrays() { lufac(A, 3, F, Fperm); }

  bool inputs_kept() const {
    owned<matrix> A0(mat(3, 3, "4 1 0, 1 4 1, 0 1 4"), 3);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        if (!same_bits(A[i][j], A0[i][j])) return false;
    return b[1] == 1 && b[2] == 2 && b[3] == 3;
  }
};

bool from_allocator(const std::string& routine) {
  return routine == "vec" || routine == "mat" || routine == "cvec" || routine == "cmat";
}

// A starting guess of zeros and the iterate that sr leaves after `sweeps`
// sweeps with no residual formed (the limit ends the loop before it).
void sr_after(arrays& a, int sweeps, vector x) {
  zerovec(x, 3);
  sr(x, a.A, a.b, 1, 0, 3, sweeps);
}

struct report_case {
  const char* what;
  std::function<void(arrays&)> call;
  // The report expected: code, routine and argument. Code 101 stands for
  // every allocation of the call refused in turn (routine: an allocator).
  int code;
  const char* routine;
  int argno;
  Real value;  // the value shown, for code 100
  // The outputs as allowed after the throw; k is the refused allocation.
  std::function<bool(arrays&, int k)> outputs;
};

bool x_kept(arrays& a, int) { return all_marked(a.x, 3); }
bool nothing_out(arrays&, int) { return true; }

const report_case cases[] = {
    // Argument checks at entry.
    {"matnorm n = 0", [](arrays& a) { matnorm(a.A, 0); }, 100, "matnorm", 2, 0, nothing_out},
    {"lufac n = 0", [](arrays& a) { lufac(a.A, 0, a.LU, a.perm); }, 100, "lufac", 2, 0,
     [](arrays& a, int) { return all_marked(a.LU, 3, 3) && all_marked(a.perm, 3); }},
    {"lusub n = -1", [](arrays& a) { lusub(a.F, a.Fperm, a.b, -1, a.x); }, 100, "lusub", 4, -1,
     x_kept},
    {"ludec n = 0", [](arrays& a) { ludec(a.A, a.b, 0, a.x); }, 100, "ludec", 3, 0, x_kept},
    {"det n = 0", [](arrays& a) { det(a.A, 0); }, 100, "det", 2, 0, nothing_out},
    {"inv n = 0", [](arrays& a) { inv(a.A, 0, a.B); }, 100, "inv", 2, 0,
     [](arrays& a, int) { return all_marked(a.B, 3, 3); }},
    {"condnum n = 0", [](arrays& a) { condnum(a.A, 0, 0); }, 100, "condnum", 2, 0, nothing_out},
    {"condnum q = -1", [](arrays& a) { condnum(a.A, 3, -1); }, 100, "condnum", 3, -1,
     nothing_out},
    {"residual n = 0", [](arrays& a) { residual(a.A, a.b, a.x, 0); }, 100, "residual", 4, 0,
     x_kept},
    {"sr alpha < 0", [](arrays& a) { sr(a.x, a.A, a.b, -1, 0, 3, 5); }, 100, "sr", 4, -1, x_kept},
    {"sr tol < 0", [](arrays& a) { sr(a.x, a.A, a.b, 1, -2, 3, 5); }, 100, "sr", 5, -2, x_kept},
    {"sr n = 0", [](arrays& a) { sr(a.x, a.A, a.b, 1, 0, 0, 5); }, 100, "sr", 6, 0, x_kept},
    {"sr m = 0", [](arrays& a) { sr(a.x, a.A, a.b, 1, 0, 3, 0); }, 100, "sr", 7, 0, x_kept},
    {"gensys m = 0", [](arrays& a) { gensys(a.A, a.b, 0, 3, a.x); }, 100, "gensys", 3, 0, x_kept},
    {"gensys n = 0", [](arrays& a) { gensys(a.A, a.b, 3, 0, a.x); }, 100, "gensys", 4, 0, x_kept},
    {"geninv m = 0", [](arrays& a) { geninv(a.A, 0, 3, a.B); }, 100, "geninv", 2, 0,
     [](arrays& a, int) { return all_marked(a.B, 3, 3); }},
    {"geninv n = -1", [](arrays& a) { geninv(a.A, 3, -1, a.B); }, 100, "geninv", 3, -1,
     [](arrays& a, int) { return all_marked(a.B, 3, 3); }},
    {"tridec n = 2", [](arrays& a) { tridec(a.T, a.b, 2, a.x); }, 100, "tridec", 3, 2, x_kept},

    // Work space refused, each allocation in turn.
    {"lufac", [](arrays& a) { lufac(a.A, 3, a.LU, a.perm); }, 101, "", 0, 0,
     [](arrays& a, int) { return all_marked(a.LU, 3, 3) && all_marked(a.perm, 3); }},
    {"lusub", [](arrays& a) { lusub(a.F, a.Fperm, a.b, 3, a.x); }, 101, "", 0, 0, x_kept},
    {"ludec", [](arrays& a) { ludec(a.A, a.b, 3, a.x); }, 101, "", 0, 0, x_kept},
    {"det", [](arrays& a) { det(a.A, 3); }, 101, "", 0, 0, nothing_out},
    {"inv", [](arrays& a) { inv(a.A, 3, a.B); }, 101, "", 0, 0,
     [](arrays& a, int) { return all_marked(a.B, 3, 3); }},
    {"condnum exact", [](arrays& a) { condnum(a.A, 3, 0); }, 101, "", 0, 0, nothing_out},
    {"condnum estimated", [](arrays& a) { condnum(a.A, 3, 4); }, 101, "", 0, 0, nothing_out},
    {"residual", [](arrays& a) { residual(a.A, a.b, a.b, 3); }, 101, "", 0, 0, nothing_out},
    {"sr, after sweep k",
     [](arrays& a) {
       zerovec(a.x, 3);
       sr(a.x, a.A, a.b, 1, 0, 3, 8);
     },
     101, "", 0, 0,
     [](arrays& a, int k) {
       // Each residual takes two allocations (its own vector and matvec's),
       // so refusal k comes after sweep (k + 1) / 2.
       owned<vector> expected(3);
       sr_after(a, (k + 1) / 2, expected);
       for (int i = 1; i <= 3; ++i)
         if (!same_bits(a.x[i], expected[i])) return false;
       return true;
     }},
    {"gensys m > n", [](arrays& a) { gensys(a.A32, a.b, 3, 2, a.x); }, 101, "", 0, 0, x_kept},
    {"gensys m < n", [](arrays& a) { gensys(a.A23, a.b, 2, 3, a.x); }, 101, "", 0, 0, x_kept},
    {"gensys m = n", [](arrays& a) { gensys(a.A, a.b, 3, 3, a.x); }, 101, "", 0, 0, x_kept},
    {"geninv m > n", [](arrays& a) { geninv(a.A32, 3, 2, a.B); }, 101, "", 0, 0,
     [](arrays& a, int) { return all_marked(a.B, 2, 3); }},
    {"geninv m < n", [](arrays& a) { geninv(a.A23, 2, 3, a.B); }, 101, "", 0, 0,
     [](arrays& a, int) { return all_marked(a.B, 3, 2); }},
    {"geninv m = n", [](arrays& a) { geninv(a.A, 3, 3, a.B); }, 101, "", 0, 0,
     [](arrays& a, int) { return all_marked(a.B, 3, 3); }},
    {"tridec", [](arrays& a) { tridec(a.T, a.b, 3, a.x); }, 101, "", 0, 0, x_kept},
};

TEST(LinsysHandler, ThrownReportsLeaveOutputsAsDocumented) {
  for (const report_case& c : cases) {
    if (c.code != 101) {
      SCOPED_TRACE(c.what);
      arrays a;
      const auto r = thrown_by([&] { c.call(a); });
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->code, c.code);
      EXPECT_EQ(r->routine, c.routine);
      EXPECT_EQ(r->argno, c.argno);
      EXPECT_EQ(r->value, c.value);
      EXPECT_TRUE(c.outputs(a, 0));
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
      EXPECT_TRUE(c.outputs(a, k));
      EXPECT_TRUE(a.inputs_kept());
      ASSERT_LT(k, 100);
    }
  }
}

}  // namespace
