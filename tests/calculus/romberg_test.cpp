// Romberg's acceptance rule: a battery of integrals on [0, 1] whose results
// are never reported converged while far from the integral, and the rows and
// bits of a plain transcription of the rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zemik.h"

using namespace zemik;

namespace {

const double pi = 3.14159265358979323846;

Real exponential(Real x) { return std::exp(x); }
Real quintic(Real x) { return x * x * x * x * x; }
Real reciprocal(Real x) { return 1 / (1 + x); }
Real arctan_slope(Real x) { return 4 / (1 + x * x); }
Real quartic_slope(Real x) { return 1 / (1 + x * x * x * x); }
Real cosine(Real x) { return std::cos(x); }
Real bell(Real x) { return std::exp(-x * x); }
Real exp_cos(Real x) { return std::exp(x) * std::cos(x); }
Real logistic(Real x) { return 1 / (1 + std::exp(x)); }
Real lorentz(Real x) { return 1 / (1 + 100 * (x - 0.3f) * (x - 0.3f)); }
Real gaussian(Real x) { return std::exp(-100 * (x - 0.5f) * (x - 0.5f)); }
Real humps(Real x) {
  return 1 / ((x - 0.3f) * (x - 0.3f) + 0.01f) + 1 / ((x - 0.9f) * (x - 0.9f) + 0.04f) - 6;
}
Real near_pole(Real x) { return 1 / (x + 0.01f); }
Real tent(Real x) { return 10 * std::exp(-50 * std::fabs(x - 0.5f)); }
Real one_plus_cos20(Real x) { return 1 + std::cos(20 * x); }
Real one_plus_cos40(Real x) { return 1 + std::cos(40 * x); }
Real one_plus_xsin30(Real x) { return 1 + x * std::sin(30 * x); }
Real exp_sin15(Real x) { return std::exp(x) * std::sin(15 * x); }
Real periodic(Real x) { return 2 / (2 + std::sin(10 * static_cast<Real>(pi) * x)); }
Real root(Real x) { return std::sqrt(x); }
Real cube_root(Real x) { return std::cbrt(x); }
Real tenth_root(Real x) { return std::pow(x, 0.1f); }
Real quarter_circle(Real x) { return std::sqrt(1 - x * x); }
Real logarithm(Real x) { return x == 0 ? 0 : std::log(x); }    // its value at 0 is immaterial
Real inverse_root(Real x) { return x == 0 ? 0 : 1 / std::sqrt(x); }  // likewise
Real step(Real x) { return x < 1.0f / 3 ? 1 : 0; }
Real kink(Real x) { return std::fabs(x - 1.0f / 3); }

struct integral {
  const char* name;
  realfun f;
  double exact;  // closed form on [0, 1]
};

// Smooth, peaked, oscillatory, endpoint-singular and discontinuous. An
// integrand whose samples on the first rows trace a slow smooth curve
// (1 + sin 50x at k/8 is 1 - sin(0.033 k)) deceives every rule that sees
// only those samples, whatever its estimate; the oscillations here do not
// alias so.
const integral battery[] = {
    {"e^x", exponential, std::exp(1.0) - 1},
    {"x^5", quintic, 1.0 / 6},
    {"1 / (1 + x)", reciprocal, std::log(2.0)},
    {"4 / (1 + x^2)", arctan_slope, pi},
    {"1 / (1 + x^4)", quartic_slope,
     (pi + 2 * std::log(1 + std::sqrt(2.0))) / (4 * std::sqrt(2.0))},
    {"cos x", cosine, std::sin(1.0)},
    {"e^-x^2", bell, std::sqrt(pi) / 2 * std::erf(1.0)},
    {"e^x cos x", exp_cos, (std::exp(1.0) * (std::cos(1.0) + std::sin(1.0)) - 1) / 2},
    {"1 / (1 + e^x)", logistic, 1 + std::log(2.0) - std::log(1 + std::exp(1.0))},
    {"Lorentz peak at 0.3", lorentz, (std::atan(7.0) + std::atan(3.0)) / 10},
    {"Gauss peak at 0.5", gaussian, std::sqrt(pi) / 10 * std::erf(5.0)},
    {"two humps", humps,
     10 * (std::atan(7.0) + std::atan(3.0)) + 5 * (std::atan(0.5) + std::atan(4.5)) - 6},
    {"1 / (x + 0.01)", near_pole, std::log(101.0)},
    {"tent at 0.5", tent, 0.4 * (1 - std::exp(-25.0))},
    {"1 + cos 20x", one_plus_cos20, 1 + std::sin(20.0) / 20},
    {"1 + cos 40x", one_plus_cos40, 1 + std::sin(40.0) / 40},
    {"1 + x sin 30x", one_plus_xsin30, 1 + (std::sin(30.0) - 30 * std::cos(30.0)) / 900},
    {"e^x sin 15x", exp_sin15, (std::exp(1.0) * (std::sin(15.0) - 15 * std::cos(15.0)) + 15) / 226},
    {"2 / (2 + sin 10 pi x)", periodic, 2 / std::sqrt(3.0)},
    {"sqrt x", root, 2.0 / 3},
    {"x^(1/3)", cube_root, 0.75},
    {"x^0.1", tenth_root, 1 / 1.1},
    {"sqrt(1 - x^2)", quarter_circle, pi / 4},
    {"log x", logarithm, -1},
    {"1 / sqrt x", inverse_root, 2},
    {"step at 1/3", step, 1.0 / 3},
    {"|x - 1/3|", kink, 5.0 / 18},
};

// k < n claims the tolerance was met. Such a claim may miss by a factor, not
// by orders: the relative error stays within 10 tol at every tolerance, down
// to 1e-6 (a few units of rounding, about 1e-7, on integrals of size 0.1 and
// above). Integrals that need more than 10 rows are reported as not
// converged, k = n.
TEST(Romberg, NoIntegralIsReportedConvergedFarFromItsValue) {
  const int rows = 10;
  for (const integral& in : battery) {
    for (const Real tol : {1e-3f, 1e-4f, 1e-5f, 1e-6f}) {
      SCOPED_TRACE(testing::Message() << in.name << ", tol " << tol);
      int k = -1;
      const Real r = romberg(0, 1, tol, rows, &k, in.f);
      ASSERT_GE(k, 4);
      ASSERT_LE(k, rows);
      if (k < rows) {
        const double relative = std::fabs(r - in.exact) / std::fabs(in.exact);
        EXPECT_LE(relative, 10 * tol) << "converged after " << k << " rows";
      }
    }
  }
}

// The rule in force written out plainly: each row's trapezoid sum formed
// afresh (the two ends halved in a Real, the interior summed in double and
// rounded once, times h), the extrapolations in Reals with c = 4^(j-1), the
// change of the diagonal formed in double, and acceptance from row 4 on when
// its magnitude is below tol.
Real transcription(Real a, Real b, Real tol, int n, int* k, realfun f) {
  std::vector<std::vector<Real>> R(n + 1, std::vector<Real>(n + 1));
  const auto trapezoid = [&](Real h, int m) {
    const Real fa = f(a);
    const Real ends = (fa + f(b)) / 2;
    double sum = ends;
    for (int j = 1; j < m; ++j) sum += f(a + static_cast<Real>(j) * h);
    return h * static_cast<Real>(sum);
  };
  Real h = b - a;
  R[1][1] = trapezoid(h, 1);
  int i = 1, m = 1;
  while (true) {
    i = i + 1;
    m = 2 * m;
    h = h / 2;
    R[i][1] = trapezoid(h, m);
    for (int j = 2; j <= i; ++j) {
      const Real c = static_cast<Real>(std::pow(4.0, j - 1));
      R[i][j] = (c * R[i][j - 1] - R[i - 1][j - 1]) / (c - 1);
    }
    const Real e = static_cast<Real>(static_cast<double>(R[i][i]) - R[i - 1][i - 1]);
    if ((i >= 4 && std::fabs(e) < tol) || i >= n) break;
  }
  *k = i;
  return R[i][i];
}

TEST(Romberg, RowsAndBitsFollowTheRule) {
  const struct {
    const char* name;
    realfun f;
    Real a, b, tol;
    int n;
  } cases[] = {
      {"e^x", exponential, 0, 1, 1e-6f, 10},
      {"4 / (1 + x^2) on [0, 2]", arctan_slope, 0, 2, 1e-5f, 10},
      {"sqrt x, tol 1e-4", root, 0, 1, 1e-4f, 10},
      {"step, 6 rows", step, 0, 1, 1e-3f, 6},
      {"periodic", periodic, 0, 1, 1e-6f, 10},
      {"e^x backwards, 3 rows", exponential, 1, 0, 0.5f, 3},
      {"Gauss peak, tol 1e-3", gaussian, 0, 1, 1e-3f, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int k = -1, expected_k = -2;
    const Real r = romberg(c.a, c.b, c.tol, c.n, &k, c.f);
    const Real expected = transcription(c.a, c.b, c.tol, c.n, &expected_k, c.f);
    EXPECT_EQ(k, expected_k);
    EXPECT_EQ(r, expected);
  }
}

}  // namespace
