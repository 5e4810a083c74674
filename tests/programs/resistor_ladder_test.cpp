// resistor_ladder run as a user runs it: the whole console output and the
// exit status. The bit currents of an R-2R ladder halve from 2.5 mA
// (Vref / 4R with Vref = 10 V, R = 1 kohm) down to 2.5 / 128 = 0.01953 mA;
// the solved column must show the same figures.
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "transcripts.h"

using zemik_test::file_exists;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string ladder = std::string(ZEMIK_BIN_DIR) + "/resistor_ladder";

const std::string currents = R"(
R-2R ladder, R = 1000 ohm, Vref = 10 V
Columns: bit k, current in its 2R by ludec, Vref/(2^(k+1) R) (mA)

            1           2           3
    ┌────────────────────────────────────┐
    │          1         2.5         2.5 │
    │          2        1.25        1.25 │
    │          3       0.625       0.625 │
I = │          4      0.3125      0.3125 │
    │          5      0.1562      0.1562 │
    │          6     0.07812     0.07812 │
    │          7     0.03906     0.03906 │
    │          8     0.01953     0.01953 │
    └────────────────────────────────────┘
)";

// A few units in the last place of single precision, from a system of
// order 8; the condition number 8.344 = ||G|| ||G^-1||, ||G|| = 4.5 mS.
const std::string figures = std::string(R"(
Largest relative difference = 7.629e-07
)") + transcripts::menu + R"(
Condition number of G = 8.344
)" + transcripts::menu + R"(
Residual |i - G v| (A) = 9.313e-10
)" + transcripts::menu;

TEST(ResistorLadder, Transcripts) {
  struct run_case {
    const char* name;
    const char* input;
    std::string expected;
  };
  const run_case cases[] = {
      {"Enter at every menu", "\n\n\n\n", currents + transcripts::menu + figures},
      {"no input at all", "", currents + transcripts::menu + figures},
      {"x at the first menu", "x\n", currents + transcripts::menu},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(ladder, c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_FALSE(file_exists(dir.file("prn")));
  }
}

}  // namespace
