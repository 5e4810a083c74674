// pipe_friction run as a user runs it: the whole console output and the exit
// status. The Colebrook equation iterated in double to a fixed point gives
// f = 0.031569, 0.020120, 0.016858, 0.016369 for Re = 1e4 .. 1e7, and the
// fully rough limit 1 / (2 log10(3.7 / 0.00045))^2 = 0.0163.
#include <gtest/gtest.h>

#include <string>

#include "console.h"

using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

const std::string table = R"(
Colebrook friction factor, commercial steel pipe, e/D = 0.00045
Columns: Re, f by secant, f in double, secant steps

                          1           2           3           4
                  ┌────────────────────────────────────────────────┐
                  │      1e+04     0.03157     0.03157           3 │
Friction factor = │      1e+05     0.02012     0.02012           3 │
                  │      1e+06     0.01686     0.01686           2 │
                  │      1e+07     0.01637     0.01637           2 │
                  └────────────────────────────────────────────────┘
)";

TEST(PipeFriction, WholeOutput) {
  for (const char* input : {"", "\n", "x\n"}) {
    SCOPED_TRACE(input);
    temp_dir dir;
    auto r = run_program(std::string(ZEMIK_BIN_DIR) + "/pipe_friction", input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, table + menu);
  }
}

}  // namespace
