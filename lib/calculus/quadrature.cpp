// Composite trapezoid, Simpson and midpoint rules, and Romberg extrapolation
// of trapezoid sums.
#include <cmath>

#include "calculus/calculus_internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;

// The abscissa a + t h, with t converted to a Real.
Real abscissa(Real a, Real t, Real h) { return a + t * h; }

// The composite trapezoid sum h (f(a)/2 + f(a + h) + ... + f(a + (m-1) h)
// + f(b)/2) over m panels, f(a) evaluated first. The sum of the interior
// values is carried in double and rounded once: m may run past 2^24, where a
// Real sum stops growing.
Real trapezoid(Real a, Real b, Real h, int m, realfun f) {
  const Real fa = f(a);
  const Real ends = (fa + f(b)) / 2;
  double sum = to_double(ends);
  for (int i = 1; i < m; ++i) sum += to_double(f(abscissa(a, static_cast<Real>(i), h)));
  return h * to_real(sum);
}

}  // namespace

Real trapint(Real a, Real b, int n, realfun f) {
  if (detail::bad_count(n, 1, "trapint", 4)) return 0;  // no panels, no rule
  return trapezoid(a, b, (b - a) / static_cast<Real>(n), n, f);
}

Real simpson(Real a, Real b, int n, realfun f) {
  // An odd n is reported and then used: the weights 4, 2, 4, ... run up to
  // n - 1 and f(b) closes the sum with weight 1.
  if (detail::report_first("simpson", {{n < 2 || n % 2 != 0, 4, n}}) && n < 1) return 0;
  const Real h = (b - a) / static_cast<Real>(n);
  const Real fa = f(a);
  double sum = to_double(fa + f(b));
  for (int i = 1; i < n; ++i) {
    const Real weight = i % 2 != 0 ? 4 : 2;
    sum += to_double(weight * f(abscissa(a, static_cast<Real>(i), h)));
  }
  return h * to_real(sum) / 3;
}

double detail::midpoint_sum(Real a, Real h, int first, int last, realfun f) {
  double sum = 0;
  for (long long i = first; i <= last; ++i) {
    // The centre of panel i, a + (2i - 1) h / 2; 2i - 1 passes the int
    // range for i above 2^30 and is formed in double.
    const Real centre = a + static_cast<Real>(2.0 * static_cast<double>(i) - 1) * h / 2;
    sum += to_double(f(centre));
  }
  return sum;
}

Real midpoint(Real a, Real b, int n, realfun f) {
  if (detail::bad_count(n, 1, "midpoint", 4)) return 0;  // no panels, no rule
  const Real h = (b - a) / static_cast<Real>(n);
  return h * to_real(detail::midpoint_sum(a, h, 1, n, f));
}

// Romberg's estimate is accepted from this many rows on: with fewer, the
// diagonal rests on 1, 2 or 4 panels, few enough samples for two of its
// values to agree by chance.
constexpr int romberg_first_acceptable_row = 4;

Real romberg(Real a, Real b, Real tol, int n, int* k, realfun f) {
  const bool bad_n = n < 2 || n > 10;
  detail::report_first("romberg", {{tol < 0, 3, tol}, {bad_n, 4, n}});
  if (k != nullptr) *k = 0;
  if (n == 1) {
    // One row: the one-panel trapezoid, R(1, 1).
    if (k != nullptr) *k = 1;
    return trapezoid(a, b, b - a, 1, f);
  }
  if (bad_n) return 0;  // the table and its panel counts are only defined for 1..10 rows
  detail::owned<matrix> R(n, n);
  if (!R) return 0;

  // Row i holds the trapezoid sum over m = 2^(i-1) panels, formed afresh
  // from its own evaluations, and its extrapolations R(i, j) which remove
  // the error terms h^2, ..., h^(2(j-1)) one after the other.
  Real h = b - a;
  R[1][1] = trapezoid(a, b, h, 1, f);
  int i = 1, m = 1;
  Real e = 0;
  do {
    i = i + 1;
    m = 2 * m;
    h = h / 2;
    R[i][1] = trapezoid(a, b, h, m, f);
    for (int j = 2; j <= i; ++j) {
      const Real c = to_real(std::pow(4.0, j - 1));
      R[i][j] = (c * R[i][j - 1] - R[i - 1][j - 1]) / (c - 1);
    }
    // The change of the diagonal, R(i, i) - R(i-1, i-1), formed in double.
    // It is about the error of R(i-1, i-1), so it does not understate the
    // error of R(i, i) while the table converges. The last correction
    // R(i, i) - R(i, i-1) would: it is 4^(i-1) - 1 times smaller than the
    // change of the previous column, and passes tolerances that the
    // result misses by orders of magnitude.
    e = to_real(to_double(R[i][i]) - to_double(R[i - 1][i - 1]));
    // A NaN estimate never passes for convergence: the loop goes on to n.
  } while (!(i >= romberg_first_acceptable_row && std::fabs(e) < tol) && i < n);
  if (k != nullptr) *k = i;
  return R[i][i];
}

}  // namespace zemik
