// pendulum_period run as a user runs it: the whole transcript with Enter at
// each menu and with no input at all, the exit status, and the period it
// shows against the series of the complete elliptic integral.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "console.h"

using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

const std::string transcript =
    "\n"
    "Pendulum of length 1 m swinging to 120 degrees\n"
    "\n"
    "Small-angle period 2 pi sqrt(L / g) (s) = 2.006\n" +
    menu +
    "\n"
    "Period by the arithmetic-geometric mean (s) = 2.754\n" +
    menu +
    "\n"
    "Rows: midpoint 100 panels, midpoint 10000 panels, Gauss-Legendre 10 points,\n"
    "Romberg after the substitution (7 rows). Columns: period (s), error (s)\n"
    "\n"
    "            1           2\n"
    "    ┌────────────────────────┐\n"
    "    │      2.669    -0.08497 │\n"
    "T = │      2.746   -0.008481 │\n"
    "    │      2.638     -0.1165 │\n"
    "    │      2.754  -6.284e-08 │\n"
    "    └────────────────────────┘\n" +
    menu;

TEST(PendulumPeriod, Transcript) {
  for (const char* input : {"\n\n\n", ""}) {
    SCOPED_TRACE(input);
    temp_dir dir;
    const auto r =
        run_program(std::string(ZEMIK_BIN_DIR) + "/pendulum_period", input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, transcript);
  }
}

// The period shown, 2.754 s, from K(k) = pi/2 sum ((2j)! / (2^(2j) j!^2))^2 k^(2j),
// k = sin 60 degrees, summed until the terms no longer count.
TEST(PendulumPeriod, ShownPeriodMatchesTheSeries) {
  const double pi = 3.14159265358979323846;
  const double k2 = 0.75;  // sin^2(60 degrees)
  double term = 1, sum = 1;
  for (int j = 1; j < 2000; ++j) {
    const double ratio = (2.0 * j - 1) / (2.0 * j);
    term *= ratio * ratio * k2;
    sum += term;
  }
  const double period = 4 * std::sqrt(1 / 9.81) * pi / 2 * sum;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.4g", period);
  EXPECT_NE(transcript.find(std::string("(s) = ") + shown + "\n"), std::string::npos) << shown;
}

}  // namespace
