// thermocouple_fit run as a user runs it: the whole console output and the
// exit status. The table's last column is the quadratic from the normal
// equations in double; the same fit in exact rational arithmetic gives
// -0.1019, 4.0525, 8.2069, ..., 41.449 and an RMS deviation of 0.10997 mV.
#include <gtest/gtest.h>

#include <string>

#include "console.h"

using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

const std::string table = R"(
Type K thermocouple: least-squares quadratic E(T)
Columns: T (C), table E (mV), polyfit, normal equations in double

                      1           2           3           4
              ┌────────────────────────────────────────────────┐
              │          0           0     -0.1019     -0.1019 │
              │        100       4.096       4.052       4.052 │
              │        200       8.138       8.207       8.207 │
              │        300       12.21       12.36       12.36 │
              │        400        16.4       16.52       16.52 │  5
Calibration = │        500       20.64       20.67       20.67 │
              │        600       24.91       24.83       24.83 │
              │        700       29.13       28.98       28.98 │
              │        800       33.28       33.14       33.14 │
              │        900       37.33       37.29       37.29 │ 10
              │       1000       41.28       41.45       41.45 │
              └────────────────────────────────────────────────┘
)";
// The two curves agree to the rounding of a Real near 41 (about 4e-6).
const std::string difference = "\nLargest difference of the two curves (mV) = 3.219e-06\n";
const std::string rms = "\nRMS deviation of the fit from the table (mV) = 0.11\n";

TEST(ThermocoupleFit, WholeOutput) {
  struct run_case {
    const char* name;
    const char* input;
    std::string expected;
  };
  const run_case cases[] = {
      {"no input at all", "", table + menu + difference + menu + rms + menu},
      {"Enter at every menu", "\n\n\n", table + menu + difference + menu + rms + menu},
      {"x at the first menu", "x\n", table + menu},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(std::string(ZEMIK_BIN_DIR) + "/thermocouple_fit", c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
  }
}

}  // namespace
