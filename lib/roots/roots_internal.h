// Private helpers of the root finders: the convergence test, a complex
// quotient without the report of cdiv, and the test of a polynomial degree
// against the largest array the handles can index.
#ifndef ZEMIK_ROOTS_INTERNAL_H
#define ZEMIK_ROOTS_INTERNAL_H

#include <climits>
#include <cmath>

#include "internal.h"

namespace zemik::detail {

// The test that ends an iteration: a residual within the tolerance. A
// residual or a tolerance that is not a number never passes it, nor does an
// infinite residual (even against an infinite tolerance).
inline bool within(Real e, Real tol) { return e <= tol && std::isfinite(e); }

// A tolerance must be a number of at least 0; NaN fails the test as a
// negative value does.
inline bool bad_tolerance(Real tol) { return !(tol >= 0); }

// z / w with the arithmetic of cdiv (in double, rounded once per part), but
// without its report for a divisor of modulus below epsilon: the callers test
// for a zero divisor themselves, and a small one is an ordinary divisor to
// them. A zero divisor gives inf or NaN.
inline complex quiet_divide(complex z, complex w) {
  const double a = to_double(z.re), b = to_double(z.im), c = to_double(w.re), d = to_double(w.im);
  const double q = c * c + d * d;
  return {to_real((a * c + b * d) / q), to_real((b * c - a * d) / q)};
}

// A polynomial of degree n has the n + 1 coefficients a[1..n+1]; counted in
// 64 bits, that number must stay an index the handles can reach.
inline bool degree_too_large(int n) { return static_cast<long long>(n) + 1 > INT_MAX; }

}  // namespace zemik::detail

#endif  // ZEMIK_ROOTS_INTERNAL_H
