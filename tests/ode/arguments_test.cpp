// Argument checks of the integrators, what they leave after a continue, and
// their result when their work space cannot be had.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <functional>
#include <string>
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

// The outputs of a call: x (or x0) of 2 elements, t of 3, X of 2 by 3, e.
struct outputs {
  owned<vector> x{vec(2, "1 1")}, t{vec(3, "9 9 9")};
  owned<matrix> X{mat(2, 3, "9 9 9, 9 9 9"), 2};
  Real e = 9;
  std::string shown() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "x %g %g t %g X %g %g e %g", double(x[1]), double(x[2]),
                  double(t[1]), double(X[1][1]), double(X[2][3]), double(e));
    return buf;
  }
};

const std::string untouched = "x 1 1 t 9 X 9 9 e 9";

struct call_case {
  std::vector<std::string> reported;
  std::function<int(outputs&)> call;
  std::string result;  // "|count|outputs"; outputs only checked where given
};

TEST(Integrators, ArgumentsAreCheckedInOrder) {
  const call_case cases[] = {
      // A count below its minimum: the routine returns at once, outputs untouched.
      {{"rkfstep 100 4 0"},
       [](outputs& o) { return int(rkfstep(o.x, 0, 1, 0, o.x, decay)); }, "|0|" + untouched},
      {{"rkf0 100 4 -1"},
       [](outputs& o) { return rkf0(o.x, 0, 1, -1, -1, 0, &o.e, decay); }, "|0|" + untouched},
      {{"rkf 100 4 0"},
       [](outputs& o) { return rkf(o.x, 0, 1, 0, 1, -1, 0, o.t, o.X, &o.e, decay); },
       "|0|" + untouched},
      {{"rkf 100 5 1"},
       [](outputs& o) { return rkf(o.x, 0, 1, 2, 1, 1e-6f, 10, o.t, o.X, &o.e, decay); },
       "|0|" + untouched},
      {{"bsext0 100 4 0", "bsext0 100 5 -1", "bsext0 100 6 0"},  // every bad argument
       [](outputs& o) { return bsext0(o.x, 0, 1, 0, -1, 0, &o.e, decay); }, "|0|" + untouched},
      {{"bsext 100 5 0"},
       [](outputs& o) { return bsext(o.x, 0, 1, 2, 0, 1e-6f, 10, o.t, o.X, &o.e, decay); },
       "|0|" + untouched},
      {{"stiff0 100 4 0"},
       [](outputs& o) {
         return stiff0(o.x, 0, 1, 0, -1, 0, &o.e, decay, nullptr, nullptr);
       },
       "|0|" + untouched},
      {{"stiff 100 5 1"},
       [](outputs& o) {
         return stiff(o.x, 0, 1, 2, 1, 1e-6f, 10, o.t, o.X, &o.e, decay, nullptr, nullptr);
       },
       "|0|" + untouched},
      // Other arguments: the routine goes on with them.
      {{"rkf0 100 6 0"},  // every retry is refused: one step of the whole interval
       [](outputs& o) { return rkf0(o.x, 0, 1, 2, 1e-6f, 0, &o.e, decay); }, "|0|"},
      {{"rkf0 100 5 -1"},  // no step meets a negative tolerance: one step is used
       [](outputs& o) { return rkf0(o.x, 0, 1, 2, -1, 1000, &o.e, decay); }, "|12|"},
      {{"rkf 100 6 -1"},
       [](outputs& o) { return rkf(o.x, 0, 1, 2, 3, -1, 1000, o.t, o.X, &o.e, decay); },
       "|24|"},
      {{"bsext 100 7 0", "bsext 307"},
       [](outputs& o) { return bsext(o.x, 0, 1, 2, 3, 1e-6f, 0, o.t, o.X, &o.e, decay); },
       "|0|"},
      // No level meets a negative tolerance: the halves are divided until the
      // budget is spent, and the result is the budget.
      {{"stiff0 100 5 -1"},
       [](outputs& o) { return stiff0(o.x, 0, 1, 2, -1, 10000, &o.e, decay, nullptr, nullptr); },
       "|10000|"},
      {{"stiff 100 6 -1", "stiff 307"},
       [](outputs& o) {
         return stiff(o.x, 0, 1, 2, 2, -1, 10000, o.t, o.X, &o.e, decay, nullptr, nullptr);
       },
       "|10000|"},
  };
  for (const call_case& c : cases) {
    SCOPED_TRACE(c.reported[0]);
    const auto got = run_console(
        [&] {
          detail::keep_rkf_step(0);
          outputs o;
          const int k = c.call(o);
          std::printf("|%d|%s", k, o.shown().c_str());
        },
        "cccc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(reports(got.out), c.reported);
    const std::string tail = got.out.substr(got.out.find('|'));
    EXPECT_EQ(tail.substr(0, c.result.size()), c.result);
  }
}

// Work space that cannot be had, at any of the allocations: the result is
// the budget, the estimate the largest Real, and the state untouched.
TEST(Integrators, MissingWorkSpaceIsAFailure) {
  const int q = 5000;
  const struct {
    std::string name;
    std::function<int(outputs&)> call;
  } cases[] = {
      {"rkfstep",
       [](outputs& o) {
         o.e = rkfstep(o.x, 0, 1, 2, o.x, decay);
         return q;
       }},
      {"rkf0", [](outputs& o) { return rkf0(o.x, 0, 1, 2, 1e-6f, q, &o.e, decay); }},
      {"rkf", [](outputs& o) { return rkf(o.x, 0, 1, 2, 3, 1e-6f, q, o.t, o.X, &o.e, decay); }},
      {"bsext0", [](outputs& o) { return bsext0(o.x, 0, 1, 2, 1e-6f, q, &o.e, decay); }},
      {"bsext",
       [](outputs& o) { return bsext(o.x, 0, 1, 2, 3, 1e-6f, q, o.t, o.X, &o.e, decay); }},
      {"stiff0",
       [](outputs& o) { return stiff0(o.x, 0, 1, 2, 1e-6f, q, &o.e, decay, nullptr, nullptr); }},
      {"stiff",
       [](outputs& o) {
         return stiff(o.x, 0, 1, 2, 3, 1e-6f, q, o.t, o.X, &o.e, decay, nullptr, nullptr);
       }},
  };
  for (const auto& c : cases) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(testing::Message() << c.name << ", allocation " << k << " fails");
      const auto got = run_console(
          [&] {
            detail::keep_rkf_step(0);
            outputs o;
            detail::alloc_failure_countdown = k;
            const int count = c.call(o);
            detail::alloc_failure_countdown = 0;
            std::printf("|%d|%s", count, o.shown().c_str());
          },
          "cccc");
      EXPECT_EQ(got.status, 0);
      if (got.out.find("error 101") == std::string::npos) break;  // every allocation passed
      EXPECT_EQ(got.out.substr(got.out.find('|')),
                "|" + std::to_string(q) + "|x 1 1 t 9 X 9 9 e 3.40282e+38");
      ASSERT_LT(k, 60);
    }
  }
}

}  // namespace
