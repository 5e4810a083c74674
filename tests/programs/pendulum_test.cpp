// pendulum run as a user runs it: the whole transcript and status, and the
// periods it shows beside the period found another way here, by quadrature
// of the period integral in double.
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

const std::string pendulum = std::string(ZEMIK_BIN_DIR) + "/pendulum";

const std::string transcript =
    "\n"
    "Pendulum of length 1.50 m released from rest\n"
    "Columns: release angle (rad), period by rkf (s), closed form (s),\n"
    "         their difference (s), small-angle period (s)\n"
    "\n"
    "                  1           2           3           4           5\n"
    "          ┌────────────────────────────────────────────────────────────┐\n"
    "          │        0.2       2.463       2.463  -6.713e-08       2.457 │\n"
    "Periods = │          1        2.62        2.62  -5.137e-07       2.457 │\n"
    "          │          2       3.265       3.265  -9.185e-07       2.457 │\n"
    "          │          3       6.317       6.317    6.75e-07       2.457 │\n"
    "          └────────────────────────────────────────────────────────────┘\n"
    "\n"
    "Save, Append, Print, eXit, press Enter to continue ... ";

TEST(Pendulum, Transcript) {
  for (const char* input : {"", "\n"}) {
    SCOPED_TRACE(input);
    temp_dir dir;
    const auto r = run_program(pendulum, input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, transcript);
  }
}

// The period 4 sqrt(L/g) times the integral over [0, pi/2] of
// 1 / sqrt(1 - k^2 sin^2 phi), k = sin(theta0/2), by the midpoint rule, which
// converges geometrically for this smooth periodic integrand.
double period_by_quadrature(double theta0) {
  const double pi = 3.14159265358979323846, k = std::sin(theta0 / 2);
  const int steps = 2000;
  double sum = 0;
  for (int i = 0; i < steps; ++i) {
    const double s = std::sin((i + 0.5) * (pi / 2) / steps);
    sum += 1 / std::sqrt(1 - k * k * s * s);
  }
  return 4 * std::sqrt(1.5 / 9.81) * sum * (pi / 2) / steps;
}

TEST(Pendulum, PeriodsMatchTheQuadrature) {
  temp_dir dir;
  const auto r = run_program(pendulum, "", dir.path());
  ASSERT_EQ(r.status, 0);
  const auto rows = transcripts::table_rows(r.out);
  ASSERT_EQ(rows.size(), 4u);
  // The table shows four significant digits: half a unit of the fourth.
  const double shown_digits = 5e-4;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 5u);
    const double want = period_by_quadrature(row[0]);
    EXPECT_NEAR(row[1], want, shown_digits * want) << row[0];
    EXPECT_NEAR(row[2], want, shown_digits * want) << row[0];
  }
}

}  // namespace
