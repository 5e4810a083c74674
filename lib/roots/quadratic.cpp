// The quadratic formula without cancellation, and synthetic division by a
// linear and by a quadratic factor.
#include <cmath>

#include "roots_internal.h"

namespace zemik {

void quadratic(vector a, cvector c) {
  const Real eps = epsilon();
  if (std::fabs(a[3]) < eps) reporterr(304, "quadratic", 2, 0, "");
  const Real d = a[2] * a[2] - 4 * a[1] * a[3];
  if (d < 0) {
    c[1].re = -a[2] / (2 * a[3]);
    c[1].im = std::sqrt(-d) / (2 * a[3]);
    c[2].re = c[1].re;
    c[2].im = -c[1].im;
    return;
  }
  // -a[2] and -s t have the same sign, so the larger root comes without
  // cancellation; the smaller one follows from the product of the roots.
  const Real t = std::sqrt(d);
  const Real s = a[2] < 0 ? -1 : 1;
  c[1].im = 0;
  c[2].im = 0;
  c[1].re = (-a[2] - s * t) / (2 * a[3]);
  if (std::fabs(c[1].re) > eps)
    c[2].re = a[1] / (a[3] * c[1].re);
  else
    c[2].re = (-a[2] + s * t) / (2 * a[3]);
}

Real syndiv(vector a, Real r, int n, vector b) {
  // A degree below 1 leaves no quotient, and one whose n + 1 coefficients no
  // index can reach no dividend: both return at once.
  const bool no_degree = n < 1 || detail::degree_too_large(n);
  if (detail::report_first("syndiv", {{n < 2 || no_degree, 3, n}}) && no_degree) return 0;
  b[n] = a[n + 1];
  for (int i = 1; i <= n - 1; ++i) b[n - i] = r * b[n - i + 1] + a[n - i + 1];
  return r * b[1] + a[1];
}

void syndiv2(vector a, Real u, Real v, int n, vector b, Real* r1, Real* r0) {
  // Below degree 3 the quotient would need elements outside b.
  if (detail::report_first("syndiv2", {{n < 3 || detail::degree_too_large(n), 4, n}})) return;
  b[n - 1] = a[n + 1];
  b[n - 2] = u * b[n - 1] + a[n];
  for (int i = 3; i <= n - 1; ++i) b[n - i] = u * b[n - i + 1] + a[n - i + 2] + v * b[n - i + 2];
  *r1 = u * b[1] + a[2] + v * b[2];
  *r0 = v * b[1] + a[1];
}

}  // namespace zemik
