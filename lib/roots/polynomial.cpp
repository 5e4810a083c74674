// All roots of a real polynomial: Laguerre's method for one root, and
// polyroot, which finds every root by Laguerre steps, polishing on the full
// polynomial and deflation.
//
// Laguerre's step for p of degree n at x:
//   x <- x - n p / (p' +- sqrt((n-1)^2 p'^2 - n (n-1) p p''))
// with the sign that gives the denominator of larger modulus.
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;

// The coefficients of p' (p1[1..n]) and p'' (p2[1..n-1]) of p of degree n,
// in the ascending layout.
void derivatives(vector a, int n, vector p1, vector p2) {
  for (int i = 1; i <= n; ++i) p1[i] = static_cast<Real>(i) * a[i + 1];
  for (int i = 1; i <= n - 1; ++i) p2[i] = static_cast<Real>(i * (i + 1)) * a[i + 2];
}

// Cauchy's bound 1 + max |a_i / a_n|: every root lies within it.
double cauchy_bound(vector a, int n) {
  const double lead = std::fabs(to_double(a[n + 1]));
  double largest = 0;
  for (int i = 1; i <= n; ++i) largest = std::fmax(largest, std::fabs(to_double(a[i])) / lead);
  return 1 + largest;
}

// The squared modulus in double: the products of two floats are exact there,
// and the sum cannot overflow as the float sum of squares can.
double squared_modulus(complex z) {
  return to_double(z.re) * to_double(z.re) + to_double(z.im) * to_double(z.im);
}

complex scaled(complex z, double s) { return {to_real(to_double(z.re) * s), to_real(to_double(z.im) * s)}; }

// The Laguerre correction at x for p of degree n >= 3 with value y there.
// Where the denominator is negligible (p' and p'' vanish together, as for
// x^n + c at the origin) the division would throw x to infinity: then the
// step has modulus 1 + |x| in a direction that turns by the golden angle
// from one iteration to the next, so that repeated bad points cannot trap
// the iteration on a line. Every step is limited to bound + |x|, the
// farthest any root can be from x.
complex laguerre_step(complex x, complex y, vector p1, vector p2, int n, double bound, int k) {
  const complex y1 = cpoly(x, p1, n - 1);
  const complex y2 = cpoly(x, p2, n - 2);
  const Real rn = static_cast<Real>(n), rn1 = static_cast<Real>(n - 1);
  complex t = cmul(y, y2);
  t.re = t.re * rn / rn1;
  t.im = t.im * rn / rn1;
  complex r = csqroot(csub(cmul(y1, y1), t));
  r.re = r.re * rn1;
  r.im = r.im * rn1;
  const complex d1 = cadd(y1, r), d2 = csub(y1, r);
  const complex D = squared_modulus(d2) > squared_modulus(d1) ? d2 : d1;

  const double size = to_double(cmag(x));
  const double cap = bound + size;
  if (to_double(cmag(D)) < to_double(epsilon())) {
    const double turn = 2.399963229728653 * k;  // the golden angle, in radians
    const double step = std::fmin(1 + size, cap);
    return {to_real(step * std::cos(turn)), to_real(step * std::sin(turn))};
  }
  complex delta = cdiv(y, D);
  delta.re = delta.re * rn;
  delta.im = delta.im * rn;
  const double length = to_double(cmag(delta));
  if (length > cap) delta = scaled(delta, cap / length);
  return delta;
}

// Laguerre's method without the argument checks; p1 and p2 hold the
// derivative coefficients of a (read for n >= 3 only).
int laguerre_run(complex x0, Real tol, int m, vector a, int n, vector p1, vector p2,
                 complex* root) {
  if (n == 1) {
    *root = {-a[1] / a[2], 0};
    return 0;
  }
  if (n == 2) {
    complex both[2];
    quadratic(a, cvector(both));
    *root = both[0];
    return 0;
  }
  const double bound = cauchy_bound(a, n);
  complex x = x0, y = cpoly(x0, a, n);
  int k = 0;
  Real e;
  do {
    x = csub(x, laguerre_step(x, y, p1, p2, n, bound, k));
    y = cpoly(x, a, n);
    e = cmag(y);
    ++k;
    if (!std::isfinite(e) || !std::isfinite(x.re) || !std::isfinite(x.im)) {
      k = m;
      break;
    }
  } while (!(e < tol) && k < m);
  *root = x;
  return k;
}

}  // namespace

int laguerre(complex x0, Real tol, int m, vector a, int n, complex* root) {
  if (detail::report_first("laguerre",
                           {{tol < 0, 2, tol}, detail::at_least(m, 1, 3), detail::at_least(n, 1, 5)}) &&
      n < 1)
    return 0;
  if (n <= 2) return laguerre_run(x0, tol, m, a, n, vector(), vector(), root);
  detail::owned<vector> p1(n), p2(n - 1);
  if (!p1 || !p2) {
    *root = x0;
    return m;
  }
  derivatives(a, n, p1, p2);
  return laguerre_run(x0, tol, m, a, n, p1, p2, root);
}

int polyroot(vector a, Real tol, int n, int m, cvector c) {
  if (detail::report_first("polyroot", {{tol < 0, 2, tol},
                                        detail::at_least(n, 1, 3),
                                        detail::at_least(m, 1, 4)}) &&
      n < 1)
    return 0;
  const Real eps = epsilon();
  if (std::fabs(a[n + 1]) < eps) reporterr(304, "polyroot", n, 0, "");
  const Real rho = to_real(std::sqrt(to_double(eps)));

  // b is the deflated polynomial with its derivatives db1, db2; da1 and da2
  // are those of the full polynomial, for polishing.
  detail::owned<vector> b(n + 1), q(n + 1), db1(n), db2(n), da1(n), da2(n);
  if (!b || !q || !db1 || !db2 || !da1 || !da2) return m;
  copyvec(a, n + 1, b);
  if (n > 2) derivatives(a, n, da1, da2);

  int largest = 0;
  int k = 1;
  while (k <= n) {
    const int d = n - k + 1;
    c[k].re = randu(-rho, rho);
    c[k].im = randu(-rho, rho);
    if (d > 2) derivatives(b, d, db1, db2);
    const int steps = laguerre_run(c[k], tol, m, b, d, db1, db2, &c[k]);
    if (steps > largest) largest = steps;
    if (k > 1 && n > 2) {
      // Polishing on the undeflated polynomial removes the error that the
      // deflations have accumulated in b.
      const int polish = laguerre_run(c[k], tol, m, a, n, da1, da2, &c[k]);
      if (polish > largest) largest = polish;
    }
    const Real re = c[k].re, im = c[k].im;
    if (std::fabs(im) < 100 * eps) {
      // A real root: its small imaginary part is kept as computed.
      if (d > 1) {
        syndiv(b, re, d, q);
        copyvec(q, d, b);
      }
      k = k + 1;
    } else if (k == n) {
      // The last root came out of polishing complex: its conjugate would
      // be a root n + 1, so it is kept alone.
      k = k + 1;
    } else {
      c[k + 1] = {re, -im};
      if (d > 2) {
        Real r1, r0;
        syndiv2(b, 2 * re, -(re * re + im * im), d, q, &r1, &r0);
        copyvec(q, d - 1, b);
      }
      k = k + 2;
    }
  }
  csort(c, n);
  return largest;
}

}  // namespace zemik
