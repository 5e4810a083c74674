// The error reporter's dialogue and the range check, as the user meets them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

// Text printed after every report's message, ahead of the single-character answer.
const std::string prompt = "\nEnter x to exit, or c to continue ... ";

// For example, banner(100, "vec") gives "\n*** ZEMIK error 100 in function vec.\n    ", to which
// each message is appended.
std::string banner(int code, const char* fname) {
  return "\n*** ZEMIK error " + std::to_string(code) + " in function " + fname + ".\n    ";
}

// The value is printed %g style, so -2.5 stays -2.5, 4e9 bytes shows as 4000000000 and 1.5e-6 as
// 1.5e-06. Only the file name fills code 102's text. Codes 105, 299 and 999 have no entry and get
// the undocumented text.
TEST(Reporter, EveryMessageOfTheTable) {
  struct row {
    int code, argno;
    float value;
    const char* file;
    const char* message;
  };
  const row rows[] = {
      {100, 3, -2.5f, "", "Argument 3 out of range. The value was -2.5. ***\n"},
      {101, 0, 4e9f, "", "Insufficient memory. Attempt to allocate 4000000000 bytes. ***\n"},
      {102, 0, 0, "out/a.m", "Could not output to file out/a.m. ***\n"},
      {103, 0, 0, "", "File not opened for input. ***\n"},
      {104, 0, 0, "", "Complex division by zero. ***\n"},
      {300, 0, 0, "", "Number of samples must be a power of two. ***\n"},
      {301, 2, 0, "", "The dimension of argument 2 must be odd. ***"},
      {302, 4, 0, "", "The dimension of argument 4 is too small. ***\n"},
      {303, 1, 0, "", "Argument 1 has too little frequency content. ***\n"},
      {304, 2, 0, "", "The polynomial is not of degree 2. ***\n"},
      {305, 0, 0, "", "Arguments one and two in do not bracket a root. ***\n"},
      {306, 0, 0, "", "Arguments one is not symmetric. ***\n"},
      {307, 0, 0, "", "Maximum number of function evaluations performed. ***\n"},
      {308, 0, 0, "", "The function F does not satisfy: F'(0) < 0. ***\n"},
      {309, 0, 0, "", "The independent variables must be strictly increasing. ***\n"},
      {310, 0, 0, "", "The initial guesses must be distinct. ***\n"},
      {311, 0, 1.5e-6f, "",
       "Minimum step size of h = 1.5e-06 reached. Try increase eps\n"
       "    or decrease length of solution interval. ***\n"},
      {312, 0, 0, "", "Coefficient matrix is singular. ***\n"},
      {105, 0, 0, "", "\nUndocumented ZEMIK error?\n"},
      {299, 0, 0, "", "\nUndocumented ZEMIK error?\n"},
      {999, 0, 0, "", "\nUndocumented ZEMIK error?\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    auto got = run_console([&] { reporterr(r.code, "fn", r.argno, r.value, r.file); }, "c");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, banner(r.code, "fn") + r.message + prompt);
  }
}

// The reporter reads one character at a time. A c or C returns to the caller. An x or X, or the
// end of input, ends the process with status 1. Any other character, newlines included, is
// skipped. Whatever follows the accepted c is left for later reads, as rest records.
TEST(Reporter, AnswersAreSingleCharacters) {
  struct answer {
    const char* input;
    int status;       // 0: the reporter returned
    bool continued;   // the code after the call ran
    const char* rest; // what the next line read finds
  };
  const answer answers[] = {
      {"c\n", 0, true, "\n"},
      {"C", 0, true, ""},
      {"q\nc more\n", 0, true, " more\n"},  // q and the line end are ignored
      {"x\n", 1, false, ""},
      {"X", 1, false, ""},
      {"hello\nxc", 1, false, ""},
      {"", 1, false, ""},                   // end of input counts as x
      {"zzz\n", 1, false, ""},              // end of input after other keys
  };
  for (const answer& a : answers) {
    SCOPED_TRACE(a.input);
    auto got = run_console(
        [] {
          reporterr(100, "vec", 1, 0, "");
          char line[64] = "";
          // At end of input fgets returns null and leaves the buffer unspecified, so it is cleared
          // to show an empty "[after:]".
          if (std::fgets(line, sizeof line, stdin) == nullptr) line[0] = '\0';
          std::printf("[after:%s]", line);
        },
        a.input);
    EXPECT_EQ(got.status, a.status);
    const std::string shown = banner(100, "vec") + "Argument 1 out of range. The value was 0. ***\n" + prompt;
    if (a.continued)
      EXPECT_EQ(got.out, shown + "[after:" + a.rest + "]");
    else
      EXPECT_EQ(got.out, shown);
  }
}

// A value inside the range comes back unchanged and nothing is printed.
TEST(RangeCheck, InsideReturnsSilently) {
  auto got = run_console([] { std::printf("%g", double(checkrange(5, 0, 10, 2, "f"))); });
  EXPECT_EQ(got.out, "5");
}

TEST(RangeCheck, OutsideClampsUnlessLowerCaseQ) {
  const std::string shown =
      "\nArgument 2 of function f was outside the range [0,10].\nIts value was -1. Enter 'q' to "
      "quit...\n";
  struct answer {
    const char* input;
    int status;
  };
  const answer answers[] = {{"\n", 0}, {"Q\n", 0}, {"y", 0}, {"", 0}, {"q\n", 1}};
  for (const answer& a : answers) {
    SCOPED_TRACE(a.input);
    auto got = run_console([] { std::printf("[%g]", double(checkrange(-1, 0, 10, 2, "f"))); },
                           a.input);
    EXPECT_EQ(got.status, a.status);
    EXPECT_EQ(got.out, a.status == 0 ? shown + "[0]" : shown);
  }
  auto high = run_console([] { std::printf("[%g]", double(checkrange(12.5f, 0, 10, 1, "g"))); }, "\n");
  EXPECT_EQ(high.out,
            "\nArgument 1 of function g was outside the range [0,10].\nIts value was 12.5. Enter "
            "'q' to quit...\n[10]");
}

// The ends of the range belong to it; the nearest Reals outside are clamped
// to the end they passed, and shown with %g's six digits, which round them
// to the end itself.
TEST(RangeCheck, AtAndJustBeyondTheEnds) {
  // nextafter gives the nearest Real just outside each end, which %g still prints as -1 or 2.
  const Real lo = -1, hi = 2;
  const struct {
    Real x;
    std::string shown;  // "" when nothing is printed
    Real result;
  } cases[] = {
      {lo, "", lo},
      {hi, "", hi},
      {std::nextafter(lo, -3.0f), "-1", lo},
      {std::nextafter(hi, 3.0f), "2", hi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x = " << c.x);
    // %a prints the exact binary value, so the clamped result must equal the range end bit for
    // bit, not merely print the same.
    auto got = run_console([&] { std::printf("[%a]", double(checkrange(c.x, lo, hi, 3, "h"))); },
                           "\n");
    EXPECT_EQ(got.status, 0);
    char result[64];
    std::snprintf(result, sizeof result, "[%a]", double(c.result));
    const std::string report =
        c.shown.empty() ? ""
                        : "\nArgument 3 of function h was outside the range [-1,2].\nIts value was " +
                              c.shown + ". Enter 'q' to quit...\n";
    EXPECT_EQ(got.out, report + result);
  }
}

}  // namespace
