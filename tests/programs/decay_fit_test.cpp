// decay_fit run as a user runs it: the whole transcript with Enter at each
// menu and with no input at all, and the exit status.
#include <gtest/gtest.h>

#include <string>

#include "console.h"

using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

// The fitted V0 and tau beside the 12 V and 3.5 s the readings were made
// from: readings rounded to 1 mV leave the fit within the four digits shown.
const std::string transcript =
    "\n"
    "Capacitor discharge: V(t) = V0 exp(-t / tau) fitted to 12 readings\n"
    "Rows: V0 (V), tau (s). Columns: fitted, made from\n"
    "\n"
    "                  1           2\n"
    "          ┌────────────────────────┐\n"
    "V0, tau = │         12          12 │\n"
    "          │        3.5         3.5 │\n"
    "          └────────────────────────┘\n" +
    menu +
    "\n"
    "RMS error of the fit (V) = 0.0002433\n" +
    menu;

TEST(DecayFit, Transcript) {
  for (const char* input : {"\n\n", ""}) {
    SCOPED_TRACE(input);
    temp_dir dir;
    const auto r = run_program(std::string(ZEMIK_BIN_DIR) + "/decay_fit", input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, transcript);
  }
}

}  // namespace
