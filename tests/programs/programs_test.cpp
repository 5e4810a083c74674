// The example programs run as a user runs them: scripted answers on standard
// input, the whole console output compared exactly, the exit status, and the
// files they write (loaded into Octave where it is installed).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "octave.h"
#include "transcripts.h"

using zemik_test::file_exists;
using zemik_test::read_file;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

std::string program(const char* name) { return std::string(ZEMIK_BIN_DIR) + "/" + name; }

const std::string save_prompt = "\nEnter a file name <temp.m>: ";

struct run_case {
  const char* name;
  std::string input;
  std::string expected;  // the whole console output
  const char* saved;     // a file the run must leave, "" for none
  std::string contents;  // what it must hold
};

// Runs each case in a fresh folder and checks output, status 0, the saved
// file, and that no printer file is left by a run that printed nothing.
void check_runs(const char* prog, const run_case* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const run_case& c = cases[i];
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(program(prog), c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    if (*c.saved != '\0') {
      EXPECT_EQ(read_file(dir.file(c.saved)), c.contents);
    }
    EXPECT_FALSE(file_exists(dir.file("prn")));
  }
}

namespace cn = transcripts::condition_number;
namespace qf = transcripts::quadratic_formula;
using transcripts::menu;

TEST(ConditionNumber, Transcripts) {
  const run_case cases[] = {
      {"Enter at every menu", "\n\n\n", cn::whole, "", ""},
      {"no input at all", "", cn::whole, "", ""},
      {"x at the first menu", "x\n", cn::banner + cn::table_A + menu, "", ""},
      {"a word starting with x at the second menu", "\nxyz\n",
       cn::banner + cn::table_A + menu + cn::table_inverse + menu, "", ""},
      {"S then Enter saves A to temp.m", "s\n\n\n\n",
       cn::banner + cn::table_A + menu + save_prompt + cn::table_inverse + menu + cn::line_K + menu,
       "temp.m", "2;\n2;\nA = [\n100 -200\n-200 401\n];\n"},
      {"A appends the inverse to a typed name", "\na\nresult.txt\n\n",
       cn::banner + cn::table_A + menu + cn::table_inverse + menu + save_prompt + cn::line_K + menu,
       "result.m", "2;\n2;\ninv_A_ = [\n4.00988 1.99994\n1.99994 0.999969\n];\n"},
  };
  check_runs("condition_number", cases, std::size(cases));
}

TEST(ConditionNumber, PrintWritesThePlainListingToPrn) {
  temp_dir dir;
  auto r = run_program(program("condition_number"), "p\n\np\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, cn::whole);
  EXPECT_EQ(read_file(dir.file("prn")),
            "\n"
            "            1           2\n"
            "     ------------------------ \n"
            "A = |        100        -200 |\n"
            "    |       -200         401 |\n"
            "     ------------------------ \n"
            "\nK(A) = 3612\n");
}

TEST(ConditionNumber, SavedMatrixLoadsIntoOctave) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  auto r = run_program(program("condition_number"), "s\n\n\n\n", dir.path());
  ASSERT_EQ(r.status, 0);
  auto octave = zemik_test::run_octave(
      "temp; assert(A, [100 -200; -200 401]); printf('loaded %dx%d\\n', rows(A), columns(A));",
      dir.path());
  EXPECT_EQ(octave.status, 0) << octave.errors;
  EXPECT_EQ(octave.out, "loaded 2x2\n");
}

TEST(QuadraticFormula, Transcripts) {
  const std::string printing = "\nPrinting ... " + std::string(13, '\b');
  const run_case cases[] = {
      {"Enter at every menu", "\n\n", qf::whole, "", ""},
      {"no input at all", "", qf::whole, "", ""},
      {"x at the first menu", "X\n", qf::banner + qf::table_coefficients + menu, "", ""},
      {"S then Enter saves the coefficients", "S\n\n\n",
       qf::banner + qf::table_coefficients + menu + save_prompt + qf::table_roots + menu, "temp.m",
       "3;\n1;\npolynomial_coefficients = [\n1\n-10000\n1\n];\n"},
      {"S at the roots saves the complex vector", "\ns\nroots\n",
       qf::whole + save_prompt, "roots.m", "2;\n1;\nroots = [\n10000 + j*0\n0.0001 + j*0\n];\n"},
  };
  check_runs("quadratic_formula", cases, std::size(cases));

  temp_dir dir;
  auto r = run_program(program("quadratic_formula"), "\np\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, qf::whole + printing);
  EXPECT_EQ(read_file(dir.file("prn")),
            "\n"
            "         ------------------------ \n"
            "roots = |      1e+04         +0j |\n"
            "        |     0.0001         +0j |\n"
            "         ------------------------ \n");
}

TEST(QuadraticFormula, SavedRootsLoadIntoOctave) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  auto r = run_program(program("quadratic_formula"), "\ns\n\n", dir.path());
  ASSERT_EQ(r.status, 0);
  auto octave = zemik_test::run_octave(
      "temp; assert(roots, [10000; 0.0001]); assert(isreal(roots) || all(imag(roots) == 0));"
      "printf('%g %g\\n', roots);",
      dir.path());
  EXPECT_EQ(octave.status, 0) << octave.errors;
  EXPECT_EQ(octave.out, "10000 0.0001\n");
}

// Every array the three programs show, saved from its menu to a file of its
// own, runs in Octave and assigns the value shown to a valid variable name.
TEST(Programs, EveryShownArraySavesAndLoadsIntoOctave) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  // The single-precision results are written with 6 significant digits.
  constexpr double written = 5e-6;
  // inv(A) of a matrix with condition number 3612, from a single-precision
  // LU: within a few times cond(A) n eps of the exact inverse.
  const double cond = 601.0 * 6.01;  // |A| |inv(A)| in the max-row-sum norm
  const double lu_error = 4 * cond * 2 * std::ldexp(1.0, -23);
  // The relaxation parameter of the plate's 20 x 20 grid, from the spectral
  // radius cos(pi/20) of its Jacobi sweep: 2 / (1 + sin(pi/20)).
  const double alpha = 2 / (1 + std::sin(std::acos(-1.0) / 20));

  struct saved {
    const char* shown;
    const char* variable;
    std::vector<double> values;  // by columns, as Octave lists them
    double tolerance;            // relative
  };
  struct program_run {
    const char* program;
    std::string input;
    std::vector<saved> arrays;  // in the order shown, file i saved as f<i>.m
  };
  std::vector<program_run> runs = {
      {"condition_number", "s\nf1\ns\nf2\ns\nf3\n",
       {{"A", "A", {100, -200, -200, 401}, 0},
        {"inv(A)", "inv_A_", {4.01, 2, 2, 1}, lu_error},
        {"K(A)", "K_A_", {cond}, lu_error}}},
      {"quadratic_formula", "s\nf1\ns\nf2\n",
       {{"polynomial coefficients", "polynomial_coefficients", {1, -10000, 1}, 0},
        // (10^4 +- sqrt(10^8 - 4)) / 2
        {"roots", "roots", {(1e4 + std::sqrt(1e8 - 4)) / 2, 2 / (1e4 + std::sqrt(1e8 - 4))}, written}}},
      // The counts and the deflection are compared with what the run showed.
      {"plate_deflection", "s\nf1\ns\nf2\ns\nf3\ns\nf4\n\n",
       {{"Number of iterations", "Number_of_iterations", {}, 0},
        {"Relaxation parameter alpha", "Relaxation_parameter_alpha", {alpha}, written},
        {"Number of iterations", "Number_of_iterations", {}, 0},
        {"Maximum deflection (m)", "Maximum_deflection__m_", {}, 5e-4}}},  // shown to 4 digits
  };
  for (program_run& run : runs) {
    SCOPED_TRACE(run.program);
    temp_dir dir;
    auto r = run_program(program(run.program), run.input, dir.path());
    ASSERT_EQ(r.status, 0) << r.out;
    std::string code;
    for (std::size_t i = 0; i < run.arrays.size(); ++i) {
      saved& a = run.arrays[i];
      if (a.values.empty()) {
        std::size_t from = 0;
        for (std::size_t k = 0; k <= i; ++k)
          if (run.arrays[k].shown == std::string(a.shown))
            a.values = {transcripts::shown_value(r.out, a.shown, from)};
      }
      const std::string v = a.variable;
      code += "source('f" + std::to_string(i + 1) + ".m'); assert(isvarname('" + v +
              "') && isreal(" + v + ")); printf('%.9g ', " + v + "); printf('\\n'); clear " + v +
              ";\n";
    }
    auto octave = zemik_test::run_octave(code, dir.path());
    ASSERT_EQ(octave.status, 0) << octave.out << octave.errors;
    std::istringstream lines(octave.out);
    for (const saved& a : run.arrays) {
      SCOPED_TRACE(a.variable);
      std::string line;
      ASSERT_TRUE(std::getline(lines, line)) << octave.out;
      std::istringstream numbers(line);
      std::vector<double> got;
      for (double x; numbers >> x;) got.push_back(x);
      ASSERT_EQ(got.size(), a.values.size()) << line;
      for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], a.values[k], a.tolerance * std::fabs(a.values[k])) << k;
    }
  }
}

}  // namespace
