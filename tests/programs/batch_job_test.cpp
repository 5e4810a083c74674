// batch_job runs to its end with no console input, its own handler logging
// the report of the damaged job; the console dialogue would have ended it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console.h"
#include "reports.h"
#include "zemik.h"

using zemik_test::run_console;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

// The node temperatures lie on the straight line between the ends:
// 0..100 over 4 intervals gives 25, 50, 75; 10..60 over 5 gives 20..50.
const std::string expected =
    "Rod with 3 nodes, ends at 0 and 100:\n"
    "  node 1: 25 (straight line: 25)\n"
    "  node 2: 50 (straight line: 50)\n"
    "  node 3: 75 (straight line: 75)\n"
    "Rod with 0 nodes, ends at 20 and 50:\n"
    "  logged: error 100 in ludec, argument 3\n"
    "  not solved\n"
    "Rod with 4 nodes, ends at 10 and 60:\n"
    "  node 1: 20 (straight line: 20)\n"
    "  node 2: 30 (straight line: 30)\n"
    "  node 3: 40 (straight line: 40)\n"
    "  node 4: 50 (straight line: 50)\n"
    "2 of 3 jobs solved.\n";

TEST(BatchJob, ContinuesPastTheReportWithoutConsoleInput) {
  temp_dir dir;
  auto r = run_program(std::string(ZEMIK_BIN_DIR) + "/batch_job", "", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
}

// The damaged job without the program's handler: the dialogue asks, finds
// the end of input, and ends the run with status 1 before the job is done.
TEST(BatchJob, TheConsoleDialogueWouldHaveEndedIt) {
  auto r = run_console([] {
    using namespace zemik;
    Real a[] = {2}, b[] = {20}, t[] = {0};
    vector row(a);
    ludec(matrix(&row), vector(b), 0, vector(t));
    std::printf("not solved\n");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, zemik_test::argument_report("ludec", 3, "0"));
}

}  // namespace
