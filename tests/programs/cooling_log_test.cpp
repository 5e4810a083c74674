// cooling_log run as a user runs it: the whole console output, the exit
// status, the data file and the two plot scripts it writes, the sampled law
// against Newton's law of cooling evaluated here in double, and the data
// file loaded into Octave where it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "console.h"
#include "octave.h"
#include "owned.h"
#include "transcripts.h"
#include "zemik.h"

using zemik_test::file_exists;
using zemik_test::owned;
using zemik_test::read_file;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string cooling_log = std::string(ZEMIK_BIN_DIR) + "/cooling_log";
using transcripts::menu;

// The law T(t) = Ta + (T0 - Ta) exp(-k t) through the first and the last
// reading (85 C at 0 min, 47.7 C at 20 min, room at 22 C).
double law(double t) {
  const double k = std::log(63 / (static_cast<double>(47.7f) - 22)) / 20;
  return 22 + 63 * std::exp(-k * t);
}

// The figures in the files are written with six significant digits and the
// program rounds the law once to a Real: a relative 5e-6 from the printing,
// less than 1e-7 from the rounding.
constexpr double printed_tolerance = 1e-5;

const std::string first_part =
    "\nA cooling cup: readings (C) beside Newton's law of cooling\n"
    "\nk (1/min) = 0.04483\n" +
    menu;

const std::string table =
    "\nColumns: t (min), measured, law, measured - law\n"
    "\n"
    "            1           2           3           4\n"
    "    ┌────────────────────────────────────────────────┐\n"
    "    │          0          85          85           0 │\n"
    "    │          2        79.8        79.6       0.203 │\n"
    "    │          4        74.3       74.66     -0.3574 │\n"
    "    │          6        70.2       70.14     0.05864 │\n"
    "    │          8        66.3       66.01      0.2873 │  5\n"
    "T = │         10          62       62.24      -0.238 │\n"
    "    │         12        58.8       58.79     0.01285 │\n"
    "    │         14        55.5       55.63     -0.1322 │\n"
    "    │         16        52.9       52.75      0.1522 │\n"
    "    │         18        49.8       50.11     -0.3108 │ 10\n"
    "    │         20        47.7        47.7           0 │\n"
    "    └────────────────────────────────────────────────┘\n" +
    menu;

const std::string announcements =
    "\nMatlab plot file cooling_measured.m created.\n"
    "\nMatlab plot file cooling_law.m created.\n";

const char* const data_file =
    "11;\n4;\ncooling = [\n"
    "0 85 85 0\n"
    "2 79.8 79.597 0.203011\n"
    "4 74.3 74.6574 -0.357353\n"
    "6 70.2 70.1414 0.0586395\n"
    "8 66.3 66.0127 0.287346\n"
    "10 62 62.238 -0.238041\n"
    "12 58.8 58.7871 0.0128517\n"
    "14 55.5 55.6322 -0.132206\n"
    "16 52.9 52.7478 0.152161\n"
    "18 49.8 50.1108 -0.310844\n"
    "20 47.7 47.7 0\n"
    "];\n";

const char* const measured_script =
    "clear x y\n"
    "11;\nx = [\n0\n2\n4\n6\n8\n10\n12\n14\n16\n18\n20\n];\n"
    "11;\ny = [\n85\n79.8\n74.3\n70.2\n66.3\n62\n58.8\n55.5\n52.9\n49.8\n47.7\n];\n"
    "plot(x,y)\n"
    "title('Measured temperature of a cup')\n"
    "xlabel('t (min)')\n"
    "ylabel('T (C)')\n"
    "box on\n";

const char* const law_script_end =
    "plot(x,y)\n"
    "title('Newton law of cooling')\n"
    "xlabel('t (min)')\n"
    "ylabel('T (C)')\n"
    "box on\n";

TEST(CoolingLog, TranscriptsAndFiles) {
  const struct {
    const char* name;
    const char* input;
    std::string expected;
    bool files;
  } cases[] = {
      {"Enter at both menus", "\n\n", first_part + table + announcements, true},
      {"no input at all", "", first_part + table + announcements, true},
      {"x at the first menu", "x\n", first_part, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    const auto r = run_program(cooling_log, c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_FALSE(file_exists(dir.file("prn")));
    if (!c.files) {
      EXPECT_FALSE(file_exists(dir.file("cooling_data.m")));
      continue;
    }
    EXPECT_EQ(read_file(dir.file("cooling_data.m")), data_file);
    EXPECT_EQ(read_file(dir.file("cooling_measured.m")), measured_script);
    const std::string law_script = read_file(dir.file("cooling_law.m"));
    const std::string end = law_script_end;
    ASSERT_GT(law_script.size(), end.size());
    EXPECT_EQ(law_script.substr(law_script.size() - end.size()), end);
  }
}

// The law's script samples 301 points of [0, 20] and each lies on the curve.
TEST(CoolingLog, SampledLawLiesOnTheCurve) {
  temp_dir dir;
  ASSERT_EQ(run_program(cooling_log, "", dir.path()).status, 0);
  std::FILE* f = std::fopen(dir.file("cooling_law.m").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[80];
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  EXPECT_STREQ(line, "clear x y\n");
  int nx = 0, ny = 0;
  owned<zemik::vector> x(zemik::getvec(f, &nx)), y(zemik::getvec(f, &ny));
  std::fclose(f);
  ASSERT_EQ(nx, 301);
  ASSERT_EQ(ny, 301);
  for (int i = 1; i <= 301; ++i) {
    const double t = 20.0 * (i - 1) / 300;
    EXPECT_NEAR(static_cast<double>(x[i]), t, printed_tolerance * 20) << i;
    const double want = law(static_cast<double>(x[i]));
    EXPECT_NEAR(static_cast<double>(y[i]), want, printed_tolerance * want) << i;
  }
}

TEST(CoolingLog, DataFileLoadsIntoOctave) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  ASSERT_EQ(run_program(cooling_log, "", dir.path()).status, 0);
  // Octave works the law out again from the first and last readings. The
  // difference column is checked against the difference of two printed
  // figures below 100, each off by up to 5e-5.
  const auto octave = zemik_test::run_octave(
      "cooling_data; t = cooling(:,1); T = cooling(:,2);"
      "k = log((T(1) - 22) / (T(end) - 22)) / 20;"
      "assert(t, (0:2:20)');"
      "assert(cooling(:,3), 22 + 63 * exp(-k * t), -1e-5);"
      "assert(cooling(:,4), T - cooling(:,3), 1e-4);"
      "printf('%dx%d\\n', rows(cooling), columns(cooling));",
      dir.path());
  EXPECT_EQ(octave.status, 0) << octave.errors;
  EXPECT_EQ(octave.out, "11x4\n");
}

}  // namespace
