// Private helpers shared by the initial-value integrators: NaN-aware norms,
// the Richardson table in the square of the sub-step, and the sampling loop
// that drives an interval integrator across m equally spaced times.
#ifndef ZEMIK_ODE_IVP_H
#define ZEMIK_ODE_IVP_H

#include <cfloat>
#include <climits>
#include <cmath>

#include "internal.h"

namespace zemik::detail {

// What an error estimate is when no estimate could be had (work space
// missing, a linear solve that failed on the last level).
constexpr Real no_estimate = FLT_MAX;

// The larger of two magnitudes, NaN when either is NaN, so that a NaN
// estimate is never lost in a running maximum.
inline Real larger(Real a, Real b) {
  if (std::isnan(a) || std::isnan(b)) return std::nanf("");
  return a < b ? b : a;
}

// Counts of scalar evaluations are carried in long long and reported capped.
inline int capped(long long count, long long cap) {
  return static_cast<int>(count < cap ? count : cap);
}

// Whether an interval can be integrated at all: finite ends a finite
// distance apart, a tolerance that is a number, and a finite start state.
inline bool integrable(vector x, int n, Real t0, Real t1, Real tol) {
  return std::isfinite(t0) && std::isfinite(t1) && std::isfinite(t1 - t0) && !std::isnan(tol) &&
         all_finite(x, n);
}

// Extrapolation in h^2 with the halving sequence K = 2, 4, 8, ...: before
// level j writes its first column, the table of level j - 1 becomes the
// previous row. The two tables are exchanged by handle, so nothing is
// copied, and no column is read before it was written.
struct richardson {
  matrix tab, prev;

  void start_level() {
    matrix t = tab;
    tab = prev;
    prev = t;
  }

  // Fills columns 2..j of level j from its first column (which the caller
  // has stored), with w = 4^(l-1):
  //   T(l) = (w T(l-1) - P(l-1)) / (w - 1),  err = (T(l-1) - P(l-1)) / (w - 1),
  // stores column j into x and returns the largest |err| of l = j (0 at
  // level 1; NaN when any term is NaN).
  Real extrapolate(int n, int j, vector x) const {
    Real e = 0;
    Real w = 1;
    for (int l = 2; l <= j; ++l) {
      w = 4 * w;
      for (int i = 1; i <= n; ++i) {
        const Real lower = tab[i][l - 1], previous = prev[i][l - 1];
        tab[i][l] = (w * lower - previous) / (w - 1);
        if (l == j) e = larger(e, std::fabs((lower - previous) / (w - 1)));
      }
    }
    for (int i = 1; i <= n; ++i) x[i] = tab[i][j];
    return e;
  }
};

// The deepest level of the extrapolation methods: K = 2^8 sub-steps.
constexpr int deepest_level = 8;

// Whether the extrapolation stops after level j, given its estimate e for
// the extrapolate x: from level 2 on, when e <= max(1, |x|) tol, at the
// deepest level, or when the budget is spent.
inline bool level_done(int j, Real e, vector x, int n, Real tol, long long count, int q) {
  if (j < 2) return false;
  const Real scale = std::fmax(Real{1}, vecnorm(x, n));
  return e <= scale * tol || j == deepest_level || count >= q;
}

// Samples at t_k = t0 + (k - 1)(t1 - t0)/(m - 1), k = 1..m - 1, and t_m = t1: column k of X
// holds the state at t_k, integrated from the previous sample by
// interval(state, t_{k-1}, t_k, &e_k), which returns its count. *e is the
// largest e_k. Once the total reaches q, code 307 is reported for fname;
// with stop_at_budget the sampling then ends and q is returned, otherwise
// it goes on and every count is added.
template <class Interval>
int sample(const char* fname, vector x0, Real t0, Real t1, int n, int m, int q, vector t,
           matrix X, Real* e, vector state, bool stop_at_budget, Interval interval) {
  for (int i = 1; i <= n; ++i) {
    state[i] = x0[i];
    X[i][1] = x0[i];
  }
  const Real dt = (t1 - t0) / static_cast<Real>(m - 1);
  // k is counted in 64 bits, so that m = INT_MAX ends the loops.
  for (long long k = 1; k <= m; ++k) t[static_cast<int>(k)] = t0 + static_cast<Real>(k - 1) * dt;
  // t0 + (m - 1) dt can round past t1; the last sample is the end itself,
  // so that no interval reaches beyond it.
  t[m] = t1;
  *e = 0;
  long long total = 0;
  for (long long kk = 2; kk <= m; ++kk) {
    const int k = static_cast<int>(kk);
    Real ek = 0;
    total += interval(state, t[k - 1], t[k], &ek);
    *e = larger(*e, ek);
    for (int i = 1; i <= n; ++i) X[i][k] = state[i];
    if (total >= q) {
      reporterr(307, fname, 0, 0, "");
      if (stop_at_budget) return q;
    }
  }
  return capped(total, INT_MAX);
}

}  // namespace zemik::detail

#endif  // ZEMIK_ODE_IVP_H
