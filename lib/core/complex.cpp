// Complex arithmetic on the library's complex type. Each routine computes in
// double and rounds each part of its result to a Real once, when it is stored.
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;

complex rounded(double re, double im) { return {to_real(re), to_real(im)}; }

}  // namespace

complex cmplx(Real x, Real y) { return {x, y}; }

complex cadd(complex z, complex w) {
  return rounded(to_double(z.re) + to_double(w.re), to_double(z.im) + to_double(w.im));
}

complex csub(complex z, complex w) {
  return rounded(to_double(z.re) - to_double(w.re), to_double(z.im) - to_double(w.im));
}

complex cmul(complex z, complex w) {
  const double a = to_double(z.re), b = to_double(z.im), c = to_double(w.re), d = to_double(w.im);
  return rounded(a * c - b * d, a * d + b * c);
}

complex cdiv(complex z, complex w) {
  const double a = to_double(z.re), b = to_double(z.im), c = to_double(w.re), d = to_double(w.im);
  const double q = c * c + d * d;
  const Real eps = epsilon();
  // A divisor whose modulus is below the machine precision is reported; after
  // a continue the division goes ahead (a zero divisor gives inf or NaN). The
  // quotients divide by q in double: as a Real, q overflows for divisors
  // beyond about 1.8e19 and turns ordinary quotients into 0 or NaN.
  if (eps * eps > to_real(q)) reporterr(104, "cdiv", 0, 0, "");
  return rounded((a * c + b * d) / q, (b * c - a * d) / q);
}

Real cmag(complex z) { return to_real(std::hypot(to_double(z.re), to_double(z.im))); }

Real cangle(complex z) {
  if (cmag(z) < epsilon()) return 0;
  return to_real(std::atan2(to_double(z.im), to_double(z.re)));
}

complex csqroot(complex z) {
  const Real r = to_real(std::sqrt(to_double(cmag(z))));
  const Real t = cangle(z) / 2;
  return rounded(to_double(r) * std::cos(to_double(t)), to_double(r) * std::sin(to_double(t)));
}

complex cexpon(complex z) {
  const Real m = to_real(std::exp(to_double(z.re)));
  return rounded(to_double(m) * std::cos(to_double(z.im)),
                 to_double(m) * std::sin(to_double(z.im)));
}

complex cpoly(complex z, vector a, int n) {
  if (detail::bad_count(n, 0, "cpoly", 2)) return {0, 0};
  complex y = {a[n + 1], 0};
  for (int k = n; k >= 1; --k) {
    y = cmul(y, z);
    y.re = y.re + a[k];
  }
  return y;
}

void csort(cvector z, int n) {
  detail::bad_count(n, 1, "csort", 2);
  // Exchanges only when strictly smaller, so equal moduli keep their order.
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j)
      if (cmag(z[i]) < cmag(z[j])) {
        const complex t = z[i];
        z[i] = z[j];
        z[j] = t;
      }
}

}  // namespace zemik
