// Newton's method for systems of nonlinear equations, and the Jacobian by
// central differences.
#include <cmath>

#include "roots_internal.h"

namespace zemik {

namespace {

}  // namespace

void jacobian(vector x, int n, matrix A, sysfun f) {
  if (n < 1) return;
  // The step sqrt(eps) max(1, |x_j|) balances truncation against rounding
  // and still moves a coordinate far from 1; the coordinate is restored
  // from its saved value, not by undoing the step.
  const Real h = detail::to_real(std::sqrt(detail::to_double(epsilon())));
  detail::owned<vector> w(n);
  if (!w) return;
  detail::owned<vector> plus(n);
  if (!plus) return;
  detail::owned<vector> minus(n);
  if (!minus) return;
  copyvec(x, n, w);
  for (int j = 1; j <= n; ++j) {
    const Real hj = h * std::fmax(1.0f, std::fabs(x[j]));
    w[j] = x[j] + hj;
    f(w, n, plus);
    w[j] = x[j] - hj;
    f(w, n, minus);
    w[j] = x[j];
    for (int i = 1; i <= n; ++i) A[i][j] = (plus[i] - minus[i]) / (2 * hj);
  }
}

int newton(vector x, Real tol, int n, int m, sysfun f, sysjacfun J) {
  if (detail::report_first("newton", {{detail::bad_tolerance(tol), 2, tol},
                                      detail::at_least(n, 1, 3),
                                      detail::at_least(m, 1, 4)}) &&
      n < 1)
    return 0;
  // Each work array is had before the next is asked for, so that a refused
  // one ends the run without the others being tried.
  detail::owned<vector> y(n);
  if (!y) return m;
  detail::owned<vector> delta(n);
  if (!delta) return m;
  detail::owned<matrix> A(n, n);
  if (!A) return m;
  f(x, n, y);
  // The count never passes m, so a limit of INT_MAX cannot overflow it.
  int steps = 0;
  Real e;
  do {
    if (J != nullptr)
      J(x, n, A);
    else
      jacobian(x, n, A, f);
    // J delta = F(x). Where the Jacobian is singular ludec leaves delta as
    // it was, and the step repeats the previous correction (zero before the
    // first solve): a point where J vanishes, such as x = 1 for
    // x^3 - 3x + 3, is left again instead of ending the run there.
    ludec(A, y, n, delta);
    for (int i = 1; i <= n; ++i) x[i] = x[i] - delta[i];
    f(x, n, y);
    // vecnorm passes over a NaN component, so the residual is checked whole.
    e = vecnorm(y, n);
    ++steps;
    if (!std::isfinite(e) || !detail::all_finite(y, n) || !detail::all_finite(x, n)) return m;
  } while (!detail::within(e, tol) && steps < m);
  return steps;
}

}  // namespace zemik
