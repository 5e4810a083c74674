// Newton's method for systems of nonlinear equations, and the Jacobian by
// central differences.
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

bool all_finite(vector x, int n) {
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(x[i])) return false;
  return true;
}

}  // namespace

void jacobian(vector x, int n, matrix A, sysfun f) {
  if (n < 1) return;
  // The step sqrt(eps) max(1, |x_j|) balances truncation against rounding
  // and still moves a coordinate far from 1; the coordinate is restored
  // from its saved value, not by undoing the step.
  const Real h = detail::to_real(std::sqrt(detail::to_double(epsilon())));
  detail::owned<vector> w(n), plus(n), minus(n);
  if (!w || !plus || !minus) return;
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

int newton(vector x, Real tol, int n, int m, sysfun f, jacfun J) {
  if (detail::report_first("newton", {{tol < 0, 2, tol},
                                      detail::at_least(n, 1, 3),
                                      detail::at_least(m, 1, 4)}) &&
      n < 1)
    return 0;
  detail::owned<vector> y(n), delta(n);
  detail::owned<matrix> A(n, n);
  if (!y || !delta || !A) return m;
  f(x, n, y);
  int k = 1;
  Real e;
  do {
    if (J != nullptr)
      J(x, n, A);
    else
      jacobian(x, n, A, f);
    // J delta = F(x). A singular Jacobian leaves no step to take: x would
    // stay where it is for every remaining step, so the run ends there as
    // not converged.
    zerovec(delta, n);
    if (ludec(A, y, n, delta) == 0) return m;
    for (int i = 1; i <= n; ++i) x[i] = x[i] - delta[i];
    f(x, n, y);
    // vecnorm passes over a NaN component, so the residual is checked whole.
    e = vecnorm(y, n);
    if (!std::isfinite(e) || !all_finite(y, n) || !all_finite(x, n)) return m;
    ++k;
  } while (e > tol && k <= m);
  return k - 1;
}

}  // namespace zemik
