// Argument checks of the linear-system routines: each bad count is reported
// once, with its own position, and only the first of several is reported.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

TEST(Arguments, FirstBadCountIsReportedOnce) {
  struct row {
    const char* name;
    std::function<void(matrix, vector)> call;
    int argno;
    const char* value;
  };
  const row rows[] = {
      {"matnorm", [](matrix A, vector) { matnorm(A, 0); }, 2, "0"},
      {"lufac", [](matrix A, vector v) { lufac(A, -1, A, v); }, 2, "-1"},
      {"lusub", [](matrix A, vector v) { lusub(A, v, v, 0, v); }, 4, "0"},
      {"ludec", [](matrix A, vector v) { ludec(A, v, 0, v); }, 3, "0"},
      {"det", [](matrix A, vector) { det(A, 0); }, 2, "0"},
      {"inv", [](matrix A, vector) { inv(A, 0, A); }, 2, "0"},
      {"condnum", [](matrix A, vector) { condnum(A, 0, -1); }, 2, "0"},
      {"condnum", [](matrix A, vector) { condnum(A, 2, -1); }, 3, "-1"},
      {"residual", [](matrix A, vector v) { residual(A, v, v, 0); }, 4, "0"},
      {"sr", [](matrix A, vector v) { sr(v, A, v, -1, -1, 0, 0); }, 4, "-1"},
      {"sr", [](matrix A, vector v) { sr(v, A, v, 1, -0.5f, 0, 0); }, 5, "-0.5"},
      {"sr", [](matrix A, vector v) { sr(v, A, v, 1, 0.1f, 0, 0); }, 6, "0"},
      {"sr", [](matrix A, vector v) { sr(v, A, v, 1, 0.1f, 2, 0); }, 7, "0"},
      {"gensys", [](matrix A, vector v) { gensys(A, v, 0, 0, v); }, 3, "0"},
      {"gensys", [](matrix A, vector v) { gensys(A, v, 2, -2, v); }, 4, "-2"},
      {"geninv", [](matrix A, vector) { geninv(A, -1, 0, A); }, 2, "-1"},
      {"geninv", [](matrix A, vector) { geninv(A, 2, 0, A); }, 3, "0"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.name << ", argument " << r.argno);
    const auto out = run_console(
        [&] {
          // The arrays are built in the child for each row, so a routine that writes into them
          // cannot affect another row.
          owned<matrix> A(mat(2, 2, "4 1, 1 3"), 2);
          owned<vector> v(vec(2, "1 2"));
          r.call(A, v);
        },
        "c");
    EXPECT_EQ(out.status, 0);
    // An exact match means only the first bad argument is reported. condnum(A, 0, -1) has two bad
    // counts, yet only position 2 may appear.
    EXPECT_EQ(out.out, zemik_test::argument_report(r.name, r.argno, std::string(r.value)));
  }
}

}  // namespace
