// heated_rod run as a user runs it: the whole transcript and status, and the
// temperatures it shows beside the series solution summed here to many terms.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "transcripts.h"

using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string heated_rod = std::string(ZEMIK_BIN_DIR) + "/heated_rod";

const std::string transcript =
    "\n"
    "Steel rod of 0.50 m, ends at ambient, after 1200 s\n"
    "Columns: x (m), heat1 (K above ambient), Fourier series (K), difference (K)\n"
    "\n"
    "              1           2           3           4\n"
    "      ┌────────────────────────────────────────────────┐\n"
    "      │       0.05       18.09       18.08    0.003537 │\n"
    "      │        0.1       34.39       34.38    0.006527 │\n"
    "Rod = │       0.25       58.44       58.43     0.01021 │\n"
    "      │        0.4       34.39       34.38     0.00653 │\n"
    "      │       0.45       18.09       18.08    0.003537 │\n"
    "      └────────────────────────────────────────────────┘\n"
    "\n"
    "Save, Append, Print, eXit, press Enter to continue ... ";

TEST(HeatedRod, Transcript) {
  for (const char* input : {"", "\n"}) {
    SCOPED_TRACE(input);
    temp_dir dir;
    const auto r = run_program(heated_rod, input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, transcript);
  }
}

// u(x, t) for the parabolic start 4 u0 x (a - x)/a^2 with both ends at 0,
// from its sine coefficients b_k = (2/a) integral of the start times
// sin(k pi x/a), found here by Simpson's rule, summed over 40 terms.
double exact(double x, double t) {
  const double pi = 3.14159265358979323846, a = 0.5, beta = 1.2e-5, u0 = 100;
  double u = 0;
  for (int k = 1; k <= 40; ++k) {
    const int n = 2000;  // Simpson intervals
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
      const double s = a * i / n, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
      sum += w * 4 * u0 * s * (a - s) / (a * a) * std::sin(k * pi * s / a);
    }
    const double b = 2 / a * sum * a / n / 3;
    u += b * std::sin(k * pi * x / a) * std::exp(-beta * std::pow(k * pi / a, 2) * t);
  }
  return u;
}

TEST(HeatedRod, TemperaturesMatchTheSeries) {
  temp_dir dir;
  const auto r = run_program(heated_rod, "", dir.path());
  ASSERT_EQ(r.status, 0);
  const auto rows = transcripts::table_rows(r.out);
  ASSERT_EQ(rows.size(), 5u);
  // Four significant digits shown; Crank-Nicolson with dx = 0.01 m and
  // dt = 5 s is within about (pi dx/a)^2 / 12 of the solution, relatively.
  const double shown_digits = 5e-4, scheme = std::pow(3.14159265 * 0.01 / 0.5, 2) / 12;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const double want = exact(row[0], 1200);
    EXPECT_NEAR(row[2], want, shown_digits * want) << row[0];
    EXPECT_NEAR(row[1], want, (shown_digits + scheme) * want) << row[0];
  }
}

}  // namespace
