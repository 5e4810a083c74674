// Bulirsch-Stoer extrapolation: the modified midpoint rule with a smoothing
// step over 2, 4, 8, ... sub-steps, extrapolated in the square of the
// sub-step, across one interval and sampled at equally spaced times.
#include <cmath>

#include "ode/ivp.h"

namespace zemik {

namespace {

// Work space of an interval: the two extrapolation tables (n by 8), the
// start state, the states of two consecutive sub-steps and a derivative.
struct midpoint_space {
  detail::richardson table;
  vector start, a, b, g;
};

struct owned_midpoint {
  explicit owned_midpoint(int n)
      : tab(n, detail::deepest_level), prev(n, detail::deepest_level), start(n), a(n), b(n),
        g(n) {}
  explicit operator bool() const { return tab && prev && start && a && b && g; }
  midpoint_space space() const { return {{tab, prev}, start, a, b, g}; }
  detail::owned<matrix> tab, prev;
  detail::owned<vector> start, a, b, g;
};

// The smoothed modified midpoint rule over K sub-steps of h from (t0, y0):
//   y1 = y0 + h f(t0, y0),  y(i+1) = y(i-1) + 2h f(t0 + i h, y(i)),
//   smoothed end (y(K) + y(K-1) + h f(t1, y(K))) / 2,
// stored as the first column of the table. Two states are kept at a time.
void midpoint_level(Real t0, Real t1, int n, int K, odefun f, const midpoint_space& w) {
  const Real h = (t1 - t0) / static_cast<Real>(K);
  vector older = w.a, newer = w.b;
  f(t0, w.start, n, w.g);
  for (int r = 1; r <= n; ++r) {
    older[r] = w.start[r];
    newer[r] = w.start[r] + h * w.g[r];
  }
  for (int i = 1; i < K; ++i) {
    f(t0 + static_cast<Real>(i) * h, newer, n, w.g);
    for (int r = 1; r <= n; ++r) older[r] = older[r] + 2 * h * w.g[r];
    vector t = older;  // the state two sub-steps back becomes the newest
    older = newer;
    newer = t;
  }
  f(t1, newer, n, w.g);
  for (int r = 1; r <= n; ++r) w.table.tab[r][1] = (newer[r] + older[r] + h * w.g[r]) / 2;
}

// bsext0 without its argument checks, in the given work space. The count q
// is the failure result: a start that cannot be integrated (ends, tolerance
// or state not finite) leaves x as it is with no estimate; a level whose
// extrapolate or estimate is not finite ends the call with them, since
// every later level extrapolates from it.
int midpoint_interval(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f,
                      midpoint_space w) {
  if (!detail::integrable(x, n, t0, t1, tol)) {
    *e = detail::no_estimate;
    return q;
  }
  for (int r = 1; r <= n; ++r) w.start[r] = x[r];
  long long count = 0;
  for (int j = 1;; ++j) {
    const int K = 1 << j;
    w.table.start_level();
    midpoint_level(t0, t1, n, K, f, w);
    count += static_cast<long long>(K + 1) * n;
    *e = w.table.extrapolate(n, j, x);
    if (!detail::all_finite(x, n)) {
      // The estimate of an extrapolate that is not finite is its size:
      // NaN or infinite. It never passes for converged.
      for (int r = 1; r <= n; ++r) *e = detail::larger(*e, std::fabs(x[r]));
      return q;
    }
    if (!std::isfinite(*e)) return q;
    if (detail::level_done(j, *e, x, n, tol, count, q)) break;
  }
  return detail::capped(count, q);
}

}  // namespace

int bsext0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f) {
  if (detail::report_each("bsext0", {detail::at_least(n, 1, 4), {tol < 0, 5, tol},
                                     detail::at_least(q, 1, 6)}) &&
      n < 1)
    return 0;
  owned_midpoint w(n);
  if (!w) {
    *e = detail::no_estimate;
    return q;
  }
  return midpoint_interval(x, t0, t1, n, tol, q, e, f, w.space());
}

int bsext(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f) {
  if (detail::report_first("bsext", {detail::at_least(n, 1, 4), detail::at_least(m, 2, 5),
                                     {tol < 0, 6, tol}, detail::at_least(q, 1, 7)}) &&
      (n < 1 || m < 2))
    return 0;
  owned_midpoint w(n);
  detail::owned<vector> state(n);
  if (!w || !state) {
    *e = detail::no_estimate;
    return q;
  }
  midpoint_space space = w.space();
  return detail::sample("bsext", x0, t0, t1, n, m, q, t, X, e, state, true,
                        [&](vector x, Real a, Real b, Real* ek) {
                          return midpoint_interval(x, a, b, n, tol, q, ek, f, space);
                        });
}

}  // namespace zemik
