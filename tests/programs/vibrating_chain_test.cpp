// vibrating_chain run as a user runs it: the whole console output and the
// exit status. For 6 masses and k/m = 400 s^-2 the natural frequencies are
// 40 sin(j pi / 14) rad/s: 8.901, 17.36, 24.94, 31.27, 36.04, 38.997 for
// j = 1..6, and the fundamental mode is sin(i pi / 7) / sin(3 pi / 7):
// 0.4450, 0.8019, 1, 1, 0.8019, 0.4450.
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "transcripts.h"

using zemik_test::file_exists;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string chain = std::string(ZEMIK_BIN_DIR) + "/vibrating_chain";

const std::string frequencies = R"(
Chain of 6 masses, k = 400 N/m, m = 1 kg, fixed ends
Columns: j, omega_j by jacobi, 2 sqrt(k/m) sin(j pi/(2(n+1))) (rad/s)

                1           2           3
        ┌────────────────────────────────────┐
        │          6          39          39 │
        │          5       36.04       36.04 │
omega = │          4       31.27       31.27 │
        │          3       24.94       24.94 │
        │          2       17.36       17.36 │
        │          1       8.901       8.901 │
        └────────────────────────────────────┘
)";

// About one unit in the last place of single precision.
const std::string difference = R"(
Largest relative difference = 1.22e-07
)";

const std::string mode = R"(
Columns: mass i, fundamental mode by jacobi, sin(i pi/(n+1))

               1           2
       ┌────────────────────────┐
       │      0.445       0.445 │
       │     0.8019      0.8019 │
mode = │          1           1 │
       │          1           1 │
       │     0.8019      0.8019 │
       │      0.445       0.445 │
       └────────────────────────┘
)";

TEST(VibratingChain, Transcripts) {
  using transcripts::menu;
  const std::string whole = frequencies + menu + difference + menu + mode + menu;
  struct run_case {
    const char* name;
    const char* input;
    std::string expected;
  };
  const run_case cases[] = {
      {"Enter at every menu", "\n\n\n", whole},
      {"no input at all", "", whole},
      {"x at the second menu", "\nx\n", frequencies + menu + difference + menu},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(chain, c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_FALSE(file_exists(dir.file("prn")));
  }
}

}  // namespace
