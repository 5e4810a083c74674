// Two-point boundary-value problems u'' = f(x, u, u') with fixed end values,
// by central differences and Newton's iteration on the interior values.
#include <cfloat>
#include <climits>
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

// The nonlinear part of residual i: dx^2 f(x_i, u_i, (u_{i+1} - u_{i-1}) / 2dx),
// with w addressed from 0 (the left end).
Real curvature_term(vector w, Real a, Real dx, int i, bvpfun f) {
  const Real x = a + static_cast<Real>(i) * dx;
  const Real slope = (w[i + 1] - w[i - 1]) / (2 * dx);
  return dx * dx * f(x, w[i], slope);
}

// The iteration matrix: the Jacobian of the residuals. The second
// difference contributes its exact coefficients (1, -2, 1); the curvature
// term is differenced centrally in u_j, which it reaches only in rows j-1,
// j and j+1, so the other rows of column j are 0 without an evaluation.
// The step is 0.001 max(1, |u_j|) and u_j is restored from its saved value.
void iteration_matrix(vector w, Real a, Real dx, int n, bvpfun f, matrix M) {
  zeromat(M, n, n);
  for (int j = 1; j <= n; ++j) {
    const Real saved = w[j];
    const Real delta = 0.001f * std::fmax(1.0f, std::fabs(saved));
    const int lo = j > 1 ? j - 1 : 1, hi = j < n ? j + 1 : n;
    Real plus[3], minus[3];
    w[j] = saved + delta;
    for (int i = lo; i <= hi; ++i) plus[i - lo] = curvature_term(w, a, dx, i, f);
    w[j] = saved - delta;
    for (int i = lo; i <= hi; ++i) minus[i - lo] = curvature_term(w, a, dx, i, f);
    w[j] = saved;
    const Real step = (saved + delta) - (saved - delta);  // the step as it was taken
    for (int i = lo; i <= hi; ++i) {
      const Real second_difference = i == j ? -2 : 1;
      M[i][j] = second_difference - (plus[i - lo] - minus[i - lo]) / step;
    }
  }
}

}  // namespace

void bvpres(vector w, Real a, Real b, int n, vector r, bvpfun f) {
  if (n > INT_MAX - 2) return;  // w cannot hold n + 2 values
  const Real dx = (b - a) / static_cast<Real>(static_cast<long long>(n) + 1);
  for (int i = 1; i <= n; ++i)
    r[i] = (w[i + 1] - 2 * w[i] + w[i - 1]) - curvature_term(w, a, dx, i, f);
}

int bvp(Real a, Real b, Real ua, Real ub, Real tol, int n, int q, vector x, vector u, Real* e,
        bvpfun f) {
  // x and u hold n + 2 entries, which an int index reaches only for
  // n <= INT_MAX - 2.
  detail::report_each("bvp", {{b == a, 2, b},
                              {tol < 0, 5, tol},
                              {n < 1 || n > INT_MAX - 2, 6, static_cast<Real>(n)},
                              detail::at_least(q, 1, 7)});
  if (n < 1 || n > INT_MAX - 2) return 0;  // no grid
  detail::owned<vector> r(n), correction(n);
  detail::owned<matrix> M(n, n);
  if (!r || !correction || !M) return 0;

  const int last = n + 2;
  const Real dx = (b - a) / static_cast<Real>(static_cast<long long>(n) + 1);
  for (long long i = 1; i <= last; ++i) {  // 64-bit, so that i stops at INT_MAX
    x[static_cast<int>(i)] = a + static_cast<Real>(i - 1) * dx;
    u[static_cast<int>(i)] = 0;
  }
  u[1] = ua;
  u[last] = ub;
  if (b == a) return 0;  // no interval: the start iterate, no iteration
  const vector w(u.data() + 1);  // w[0] is the left end

  for (int k = 1;; ++k) {
    iteration_matrix(w, a, dx, n, f, M);
    bvpres(w, a, b, n, r, f);
    for (int i = 1; i <= n; ++i) r[i] = -r[i];
    // A singular iteration matrix, or a correction that is not finite, ends
    // the iteration at the last iterate, as not converged.
    // (vecnorm passes over NaN components, so each is looked at.)
    const bool solved = ludec(M, r, n, correction) == 1 && detail::all_finite(correction, n);
    if (!solved) {
      *e = FLT_MAX;
      return q > k ? q : k;
    }
    *e = vecnorm(correction, n);
    for (int i = 1; i <= n; ++i) u[i + 1] = u[i + 1] + correction[i];
    if (*e < tol || k >= q) return k;
  }
}

}  // namespace zemik
