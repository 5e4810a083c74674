// The wave equation: the three-level scheme against its exact discrete
// solutions (a sine mode, d'Alembert's solution at r = 1), the stability
// refusals at and just past their bounds, and the argument checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

const double pi = 3.14159265358979323846;

struct string_history {
  int m, n;
  owned<vector> t, x;
  owned<matrix> U;
  string_history(int m_, int n_) : m(m_), n(n_), t{m_ + 1}, x{n_}, U{m_ + 1, n_} {}
};

struct membrane {
  int n, p;
  owned<vector> x, y;
  owned<matrix> U;
  membrane(int n_, int p_) : n(n_), p(p_), x{n_}, y{p_}, U{n_, p_} {}
};

Real sine_mode(Real x) { return static_cast<Real>(std::sin(pi * x)); }

// A sine mode is an eigenvector of the scheme: row k holds
// cos((k - 1) theta) sin(pi x) with cos theta = 1 - r mu / 2,
// mu = 4 sin^2(pi dx / 2); the first step's half update gives cos theta.
TEST(Wave1, SineModeOscillatesWithTheSchemeFrequency) {
  const Real T = 1, a = 1, beta = 1;
  const int m = 40, n = 19;
  string_history H(m, n);
  wave1(T, a, m, n, beta, H.t, H.x, H.U, sine_mode, nullptr);
  const Real dt = T / m, dx = a / (n + 1);
  const double r = static_cast<Real>((dt / dx) * (dt / dx) * beta);
  const double theta = std::acos(1 - r * 4 * std::pow(std::sin(pi * dx / 2), 2) / 2);
  for (int k = 1; k <= m + 1; ++k)
    for (int j = 1; j <= n; ++j)
      // The three-level recurrence adds a few units of rounding per step.
      ASSERT_NEAR(H.U[k][j], std::cos((k - 1) * theta) * std::sin(pi * H.x[j]), 8 * k * epsilon())
          << "row " << k << ", point " << j;
}

// A plucked string: the triangle 5 - |x - 5| on [0, 10]. With dx = dt = 1 and
// beta = 1 (r = 1) the scheme is exact: row k is d'Alembert's
// (F(x - (k-1)) + F(x + (k-1))) / 2 with F the odd 20-periodic extension.
// Every value is a small integer or half-integer, so the match is exact.
Real triangle(Real x) { return 5 - std::fabs(x - 5); }

double odd_periodic(double x) {
  double s = std::fmod(x, 20);
  if (s < 0) s += 20;
  return s <= 10 ? triangle(static_cast<Real>(s)) : -triangle(static_cast<Real>(20 - s));
}

TEST(Wave1, UnitCourantNumberReproducesDAlembertExactly) {
  const int m = 25, n = 9;
  string_history H(m, n);
  wave1(25, 10, m, n, 1, H.t, H.x, H.U, triangle, nullptr);  // T at its largest stable value
  for (int k = 1; k <= m + 1; ++k)
    for (int j = 1; j <= n; ++j)
      ASSERT_EQ(H.U[k][j], (odd_periodic(j - (k - 1)) + odd_periodic(j + (k - 1))) / 2)
          << "row " << k << ", point " << j;
}

Real one(Real) { return 1; }

// Without f the first step is dt g; m = 1 fills rows 1 and 2 only.
TEST(Wave1, InitialVelocityAndASingleStep) {
  string_history H(1, 2);
  for (int j = 1; j <= 2; ++j) H.U[2][j] = 7;
  wave1(0.5f, 3, 1, 2, 1, H.t, H.x, H.U, nullptr, one);
  EXPECT_EQ(H.t[1], 0);
  EXPECT_EQ(H.t[2], 0.5f);
  for (int j = 1; j <= 2; ++j) {
    EXPECT_EQ(H.U[1][j], 0);
    EXPECT_EQ(H.U[2][j], 0.5f);
  }
}

const std::string string_rule(56, '-');
const std::string membrane_rule(60, '-');

std::string string_report(const char* tmax) {
  return "\n\n" + string_rule + "\nThe solution time T in the call to function wave1 is too" +
         "\nlarge for a stable solution.  It must satisfy:" +
         "\n\nThe maximum stable value is T = " + tmax + ". You must decrease" +
         "\nT or modify m, a or n as needed to ensure stability.\n" + string_rule + "\n";
}

std::string membrane_report(const std::string& condition, const char* tmax) {
  return "\n\n" + membrane_rule + "\nThe solution time T in the call to function wave2 is too" +
         "\nlarge for a stable solution.  It must satisfy:\n\n  " + condition +
         "\n\nThe maximum stable value is T = " + tmax + ". You must decrease T" +
         "\nor modify m, a, b, n, or p as needed to ensure stability.\n" + membrane_rule + "\n";
}

const std::string documented_condition = "pow(T/m,2) <= (pow(a/(n+1),2) + pow(b/(p+1),2))/(4*beta)";
const std::string leapfrog_condition = "pow(T/m,2) <= 1/(beta*(pow((n+1)/a,2) + pow((p+1)/b,2)))";

// T_max = m dx / sqrt(beta) with m = 10, dx = 1: 20, 10 and 5 for beta =
// 0.25, 1 and 4, each exact. T_max runs (r = 1), the next Real above ends the
// program with the report, having written t and x only.
TEST(Wave1, StabilityBoundIsAcceptedAndJustPastItRefused) {
  const struct {
    Real beta, tmax;
    const char* shown;
  } cases[] = {{0.25f, 20, "20.000"}, {1, 10, "10.000"}, {4, 5, "5.000"}};
  for (const auto& c : cases) {
    for (Real T : {c.tmax, std::nextafter(c.tmax, 2 * c.tmax)}) {
      SCOPED_TRACE(testing::Message() << "beta " << c.beta << ", T " << T);
      auto got = run_console([&c, T] {
        string_history H(10, 9);
        H.U[1][1] = 7;
        wave1(T, 10, 10, 9, c.beta, H.t, H.x, H.U, triangle, nullptr);
        std::printf("|ran");
      });
      if (T == c.tmax) {
        EXPECT_EQ(got.status, 0);
        EXPECT_EQ(got.out, "|ran");
      } else {
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.out, string_report(c.shown));
      }
    }
  }
}

Real membrane_mode(Real x, Real y) {
  return static_cast<Real>(std::sin(pi * x / 2) * std::sin(pi * y));
}

// The separable mode of the 2 x 1 membrane: the field at T = m dt is
// cos(m theta) times f, cos theta = 1 - (rx mx + ry my) / 2, m = 4 sin^2(pi d / 2 length),
// on a grid with dx = dy and on one with dy = dx / 2, where r_y is 4 r_x.
TEST(Wave2, SeparableModeOscillatesWithTheSchemeFrequency) {
  const Real a = 2, b = 1, beta = 1;
  const struct {
    int n, p;
    Real T;  // within the stability bound for every m below
  } grids[] = {{9, 4, 0.25f}, {9, 9, 0.15f}};
  for (const auto& g : grids) {
    for (int m : {2, 3, 20}) {  // m = 2 is the first step and one update
      SCOPED_TRACE(testing::Message() << "n " << g.n << ", p " << g.p << ", m " << m);
      const int n = g.n, p = g.p;
      const Real T = g.T;
      membrane M(n, p);
      wave2(T, a, b, m, n, p, beta, M.x, M.y, M.U, membrane_mode, nullptr);
      const Real dt = T / m, dx = a / (n + 1), dy = b / (p + 1);
      const double rx = static_cast<Real>((dt / dx) * (dt / dx) * beta);
      const double ry = static_cast<Real>((dt / dy) * (dt / dy) * beta);
      const double mx = 4 * std::pow(std::sin(pi * dx / (2 * a)), 2);
      const double my = 4 * std::pow(std::sin(pi * dy / (2 * b)), 2);
      const double theta = std::acos(1 - (rx * mx + ry * my) / 2);
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= p; ++j)
          EXPECT_NEAR(M.U[i][j], std::cos(m * theta) * membrane_mode(M.x[i], M.y[j]),
                      8 * m * epsilon())
              << i << ", " << j;
    }
  }
}

Real membrane_velocity(Real x, Real y) { return x + y; }

TEST(Wave2, TimeZeroReturnsTheInitialDisplacement) {
  membrane M(3, 4);
  wave2(0, 1, 1, 5, 3, 4, 1, M.x, M.y, M.U, membrane_mode, membrane_velocity);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(M.U[i][j], membrane_mode(M.x[i], M.y[j]));
}

// On a square grid the documented bound is the scheme's own. With m = 4 the
// step T/m is exactly T_max/m at T = T_max, which runs; the next Real refuses.
TEST(Wave2, SquareGridBoundIsAcceptedAndJustPastItRefused) {
  const Real h = 0.25f;  // a = b = 1, n = p = 3
  const Real bound = std::sqrt((h * h + h * h) / (4 * 1.0f));
  for (Real T : {4 * bound, std::nextafter(4 * bound, 1.0f)}) {
    SCOPED_TRACE(T);
    auto got = run_console([T] {
      membrane M(3, 3);
      M.U[1][1] = 7;
      wave2(T, 1, 1, 4, 3, 3, 1, M.x, M.y, M.U, membrane_mode, nullptr);
      std::printf("|ran");
    });
    if (T == 4 * bound) {
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(got.out, "|ran");
    } else {
      EXPECT_EQ(got.status, 1);
      EXPECT_EQ(got.out, membrane_report(documented_condition, "0.707"));
    }
  }
}

// dx = 0.1, dy = 0.01, dt = 0.05: the documented bound (0.0502) passes, but
// r_y = 25 and the field would grow without limit. The leap-frog condition
// refuses it and reports its own largest stable T, 10 / sqrt(10100).
TEST(Wave2, UnequalSpacingsAreHeldToTheLeapFrogCondition) {
  auto got = run_console([] {
    membrane M(9, 99);
    wave2(0.5f, 1, 1, 10, 9, 99, 1, M.x, M.y, M.U, membrane_mode, nullptr);
    std::printf("|ran");
  });
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, membrane_report(leapfrog_condition, "0.100"));

  // Within the leap-frog bound the same grid runs and stays bounded.
  got = run_console([] {
    membrane M(9, 99);
    wave2(0.5f, 1, 1, 60, 9, 99, 1, M.x, M.y, M.U, membrane_mode, nullptr);
    double largest = 0;
    for (int i = 1; i <= 9; ++i)
      for (int j = 1; j <= 99; ++j) largest = std::fmax(largest, std::fabs(M.U[i][j]));
    std::printf("|%s", largest <= 2 ? "bounded" : "grew");
  });
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "|bounded");
}

TEST(WaveArguments, FirstBadArgumentIsReportedAndEmptyGridsReturnAtOnce) {
  const struct {
    const char* name;
    std::function<void(string_history&, membrane&)> call;
    std::vector<std::string> sequence;
    bool untouched;
  } cases[] = {
      {"wave1 a", [](string_history& H, membrane&) { wave1(1, 0, 2, 2, 1, H.t, H.x, H.U, nullptr, nullptr); },
       {"wave1 100 2 0"}, false},
      {"wave1 n", [](string_history& H, membrane&) { wave1(1, 1, 2, 0, 1, H.t, H.x, H.U, nullptr, nullptr); },
       {"wave1 100 4 0"}, true},
      {"wave2 m", [](string_history&, membrane& M) { wave2(1, 1, 1, 1, 2, 2, 1, M.x, M.y, M.U, nullptr, nullptr); },
       {"wave2 100 4 1"}, true},
      {"wave2 b", [](string_history&, membrane& M) { wave2(0.1f, 1, -1, 2, 2, 2, 1, M.x, M.y, M.U, nullptr, nullptr); },
       {"wave2 100 3 -1"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = run_console(
        [&] {
          string_history H(2, 2);
          membrane M(2, 2);
          H.t[1] = H.x[1] = H.U[1][1] = M.x[1] = M.U[1][1] = 7;
          c.call(H, M);
          std::printf("|%g %g %g %g", double(H.t[1]), double(H.x[1]), double(M.x[1]),
                      double(M.U[1][1]));
        },
        "c\n");
    EXPECT_EQ(zemik_test::reports(got.out), c.sequence);
    if (c.untouched) {
      EXPECT_EQ(got.status, 0);
      EXPECT_NE(got.out.find("|7 7 7 7"), std::string::npos) << got.out;
    }
  }
}

}  // namespace
