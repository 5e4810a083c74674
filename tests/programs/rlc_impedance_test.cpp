// rlc_impedance run as a user runs it: the whole transcript with Enter (or
// the end of input) at every menu, and eXit at the first.
#include <gtest/gtest.h>

#include <string>

#include "console.h"

using zemik_test::file_exists;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

// The figures worked by hand from the closed form, R = 10, sqrt(L / C) = 100:
// f0 = 1 / (2 pi 1e-4) = 1591.55 Hz; at k f0 the reactance is 100 (k - 1/k),
// -375, -150, 0, 150, 375 ohm; |Z| = sqrt(100 + X^2) = 375.13, 150.33, 10;
// the phase atan(X / 10) = -88.47, -86.19, 0 degrees; I(f0) = 1 / R = 0.1 A.
const std::string heading = "\nSeries RLC circuit: R = 10 ohm, L = 10 mH, C = 1 uF\n";
const std::string f0 = "\nresonant frequency f0 (Hz) = 1592\n";
const std::string impedances =
    "\n"
    "                                        ┌────────────────────────┐\n"
    "                                        │         10       -375j │\n"
    "                                        │         10       -150j │\n"
    "Z at f0/4, f0/2, f0, 2 f0, 4 f0 (ohm) = │         10         +0j │\n"
    "                                        │         10       +150j │\n"
    "                                        │         10       +375j │\n"
    "                                        └────────────────────────┘\n";
const std::string table =
    "\nColumns: f (Hz), |Z|, |Z| closed form, phase (deg), phase closed form\n"
    "\n"
    "              1           2           3           4           5\n"
    "      ┌────────────────────────────────────────────────────────────┐\n"
    "      │      397.9       375.1       375.1      -88.47      -88.47 │\n"
    "      │      795.8       150.3       150.3      -86.19      -86.19 │\n"
    "RLC = │       1592          10          10           0           0 │\n"
    "      │       3183       150.3       150.3       86.19       86.19 │\n"
    "      │       6366       375.1       375.1       88.47       88.47 │\n"
    "      └────────────────────────────────────────────────────────────┘\n";
const std::string current = "\nI at f0 from 1 V (A) = 0.1+0j\n";

TEST(RlcImpedance, Transcripts) {
  const std::string whole = heading + f0 + menu + impedances + menu + table + menu + current + menu;
  const struct {
    const char* name;
    const char* input;
    std::string expected;
  } cases[] = {
      {"Enter at every menu", "\n\n\n\n", whole},
      {"no input at all", "", whole},
      {"x at the first menu", "x\n", heading + f0 + menu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(std::string(ZEMIK_BIN_DIR) + "/rlc_impedance", c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_FALSE(file_exists(dir.file("prn")));
  }
}

}  // namespace
