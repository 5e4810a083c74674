// All roots of a real polynomial: Laguerre's method for one root, and
// polyroot, which finds every root by Laguerre steps, polishing on the full
// polynomial and deflation.
//
// Laguerre's step for p of degree n at x:
//   x <- x - n p / (p' +- sqrt((n-1)^2 p'^2 - n (n-1) p p''))
// with the sign that gives the denominator of larger modulus.
#include <cmath>
#include <complex>

#include "roots_internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;
using cx = std::complex<double>;

bool finite(complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// The coefficients of p' (p1[1..n]) and p'' (p2[1..n-1]) of p of degree n,
// in the ascending layout. The factor i (i + 1) passes INT_MAX from
// i = 46341 on, so it is formed in 64 bits.
void derivatives(vector a, int n, vector p1, vector p2) {
  for (int i = 1; i <= n; ++i) p1[i] = static_cast<Real>(i) * a[i + 1];
  for (int i = 1; i <= n - 1; ++i)
    p2[i] = static_cast<Real>(static_cast<long long>(i) * (i + 1)) * a[i + 2];
}

// A bound on the moduli of the roots: the smaller of Cauchy's bound
// 1 + max |a_i / a_n| and Fujiwara's 2 max |a_(n-i) / a_n|^(1/i) (the
// constant term halved inside). For x^8 - 1e24 the first is 1e24 and the
// second 2e3, twice the roots' modulus.
double root_bound(vector a, int n) {
  const double lead = std::fabs(to_double(a[n + 1]));
  double cauchy = 0, fujiwara = 0;
  for (int i = 1; i <= n; ++i) {
    const double ratio = std::fabs(to_double(a[n + 1 - i])) / lead;
    cauchy = std::fmax(cauchy, ratio);
    fujiwara = std::fmax(fujiwara, std::pow(i == n ? ratio / 2 : ratio, 1.0 / i));
  }
  return std::fmin(1 + cauchy, 2 * fujiwara);
}

// The squared modulus in double: the products of two floats are exact there,
// and the sum cannot overflow as the float sum of squares can.
double squared_modulus(complex z) {
  return to_double(z.re) * to_double(z.re) + to_double(z.im) * to_double(z.im);
}

// p(x), p'(x) and p''(x) for p of degree n, by Horner's rule in double,
// held as their true values times 2^-shift: whenever the largest passes
// 2^512 all three are scaled down by 2^-512 together, and the coefficients
// still to come are scaled as they are added. Far from the origin p of
// degree 40 overflows even a double; the ratios p'/p and p''/p do not see
// the common factor.
struct scaled_values {
  cx p, d1, d2;
  int shift;
};

scaled_values evaluate_scaled(complex x, vector a, int n) {
  const cx z(to_double(x.re), to_double(x.im));
  const double big = std::ldexp(1.0, 512), down = std::ldexp(1.0, -512);
  cx p = to_double(a[n + 1]), d1 = 0, half_d2 = 0;
  int shift = 0;
  for (int i = n; i >= 1; --i) {
    half_d2 = half_d2 * z + d1;
    d1 = d1 * z + p;
    p = p * z + std::ldexp(to_double(a[i]), -shift);
    if (std::fmax(std::abs(p), std::fmax(std::abs(d1), std::abs(half_d2))) > big) {
      p *= down;
      d1 *= down;
      half_d2 *= down;
      shift += 512;
    }
  }
  return {p, d1, 2.0 * half_d2, shift};
}

// |p(x)| where the float evaluation overflowed into inf or NaN: the largest
// Real or more becomes inf, and NaN stays for coefficients that are not
// numbers.
Real residual_beyond_range(complex x, vector a, int n) {
  const scaled_values v = evaluate_scaled(x, a, n);
  return to_real(std::ldexp(std::abs(v.p), v.shift));
}

// The step taken where the Laguerre quotient is not finite or longer than
// bound + |x|: modulus |x| + bound / 2, half the root bound beyond |x|, in a
// direction that turns by the golden angle from one iteration to the next,
// so that repeated bad points cannot trap the iteration on a line. Its
// length follows the scale of the roots (a step of 1 + |x| wanders near the
// unit circle for x^8 - 1e24, whose roots have modulus 1e3). Shortening the
// quotient along its own direction instead traps x^10 - 1 in a cycle: the
// step from near the origin lands beyond the roots, where p is nearly x^10
// and the next step goes back to near the origin.
complex bounded(double re, double im, double size, double bound, int k) {
  const double length = std::hypot(re, im);
  if (length <= bound + size) return {to_real(re), to_real(im)};
  const double turn = 2.399963229728653 * k;  // the golden angle, in radians
  const double step = size + (std::isfinite(bound) ? bound / 2 : 1);
  return {to_real(step * std::cos(turn)), to_real(step * std::sin(turn))};
}

// The Laguerre correction at x for p of degree n >= 3 with value y there.
//
// The step is formed as written above, in float, wherever its values are
// finite. Its products p p'' and p'^2 overflow once |x| is large (roots
// near 1e3 at degree 8, or a long step at degree 40); there the same step
// is formed from the ratios G = p'/p and H = G^2 - p''/p, evaluated in
// scaled double:
//   x <- x - n / (G +- sqrt((n-1) (n H - G^2))).
//
// The quotient is replaced only where the denominator is zero relative to
// the numerator: where the quotient is not finite (p' and p'' vanish
// together at the origin for x^n + c) or would move x farther than
// bound + |x|, the farthest any root can be from x. A denominator that is
// merely small, as near a cluster of small roots, gives an ordinary step. At
// an exact root (p = 0) the step is 0.
complex laguerre_step(complex x, complex y, vector a, vector p1, vector p2, int n, double bound,
                      int k) {
  const double size = to_double(cmag(x));
  if (y.re == 0 && y.im == 0) return {0, 0};
  const complex y1 = cpoly(x, p1, n - 1);
  const complex y2 = cpoly(x, p2, n - 2);
  const Real rn = static_cast<Real>(n), rn1 = static_cast<Real>(n - 1);
  complex t = cmul(y, y2);
  t.re = t.re * rn / rn1;
  t.im = t.im * rn / rn1;
  const complex s = csub(cmul(y1, y1), t);
  complex r = csqroot(s);
  r.re = r.re * rn1;
  r.im = r.im * rn1;
  const complex d1 = cadd(y1, r), d2 = csub(y1, r);
  const complex D = squared_modulus(d2) > squared_modulus(d1) ? d2 : d1;

  if (finite(y) && finite(t) && finite(s) && finite(r) && finite(D)) {
    complex delta = detail::quiet_divide(y, D);
    delta.re = delta.re * rn;
    delta.im = delta.im * rn;
    return bounded(to_double(delta.re), to_double(delta.im), size, bound, k);
  }

  const scaled_values v = evaluate_scaled(x, a, n);
  if (v.p == 0.0) return {0, 0};
  const double dn = n, dn1 = n - 1;
  const cx G = v.d1 / v.p;
  const cx H = G * G - v.d2 / v.p;
  const cx root = std::sqrt(dn1 * (dn * H - G * G));
  const cx g1 = G + root, g2 = G - root;
  const cx delta = dn / (std::norm(g2) > std::norm(g1) ? g2 : g1);
  return bounded(delta.real(), delta.imag(), size, bound, k);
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
  const double bound = root_bound(a, n);
  complex x = x0, y = cpoly(x0, a, n);
  int k = 0;
  Real e;
  do {
    x = csub(x, laguerre_step(x, y, a, p1, p2, n, bound, k));
    y = cpoly(x, a, n);
    e = cmag(y);
    // Far from the roots p of high degree overflows the float evaluation,
    // whose products inf * 0 turn it into NaN: the residual is then infinite,
    // and the iteration goes on with steps formed from the ratios.
    if (std::isnan(e) && finite(x)) e = residual_beyond_range(x, a, n);
    ++k;
    // A residual that is not a number (coefficients that are not) or an
    // iterate that is not finite ends the run as not converged.
    if (std::isnan(e) || !finite(x)) {
      k = m;
      break;
    }
  } while (!(e < tol) && k < m);
  *root = x;
  return k;
}

}  // namespace

int laguerre(complex x0, Real tol, int m, vector a, int n, complex* root) {
  // A degree whose n + 1 coefficients no index can reach is refused like one
  // below 1: no result is defined for either.
  const bool no_degree = n < 1 || detail::degree_too_large(n);
  if (detail::report_first("laguerre", {{detail::bad_tolerance(tol), 2, tol},
                                        detail::at_least(m, 1, 3),
                                        {no_degree, 5, n}}) &&
      no_degree)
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
  const bool no_degree = n < 1 || detail::degree_too_large(n);
  if (detail::report_first("polyroot", {{detail::bad_tolerance(tol), 2, tol},
                                        {no_degree, 3, n},
                                        detail::at_least(m, 1, 4)}) &&
      no_degree)
    return 0;
  const Real eps = epsilon();
  if (std::fabs(a[n + 1]) < eps) reporterr(304, "polyroot", n, 0, "");
  const Real rho = to_real(std::sqrt(to_double(eps)));

  // b is the deflated polynomial with its derivatives db1, db2; da1 and da2
  // are those of the full polynomial, for polishing. The roots are found in
  // r and copied to c at the end: a report in the middle of the run (the
  // quadratic formula's, for a leading coefficient passed after a continue)
  // whose handler throws leaves c as it was rather than half written.
  detail::owned<vector> b(n + 1), q(n), db1(n), db2(n), da1(n), da2(n);
  detail::owned<cvector> r(n);
  if (!b || !q || !db1 || !db2 || !da1 || !da2 || !r) return m;
  copyvec(a, n + 1, b);
  if (n > 2) derivatives(a, n, da1, da2);

  int largest = 0;
  int k = 1;
  while (k <= n) {
    const int d = n - k + 1;
    r[k].re = randu(-rho, rho);
    r[k].im = randu(-rho, rho);
    if (d > 2) derivatives(b, d, db1, db2);
    const int steps = laguerre_run(r[k], tol, m, b, d, db1, db2, &r[k]);
    if (steps > largest) largest = steps;
    if (k > 1 && n > 2) {
      // Polishing on the undeflated polynomial removes the error that the
      // deflations have accumulated in b.
      const int polish = laguerre_run(r[k], tol, m, a, n, da1, da2, &r[k]);
      if (polish > largest) largest = polish;
    }
    const Real re = r[k].re, im = r[k].im;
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
      r[k + 1] = {re, -im};
      if (d > 2) {
        Real r1, r0;
        syndiv2(b, 2 * re, -(re * re + im * im), d, q, &r1, &r0);
        copyvec(q, d - 1, b);
      }
      k = k + 2;
    }
  }
  csort(r, n);
  for (int i = 1; i <= n; ++i) c[i] = r[i];
  return largest;
}

}  // namespace zemik
