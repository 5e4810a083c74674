// Stiff systems: the linearly implicit midpoint rule with a smoothing step,
// extrapolated in the square of the sub-step, across one interval and
// sampled at equally spaced times; difference Jacobians and time
// derivatives, and I - hA in place.
#include <cmath>

#include "ode/ivp.h"

namespace zemik {

namespace {

// The relative difference step eps^(1/3), which balances the truncation
// error of central differences against rounding.
Real difference_base() { return detail::to_real(std::pow(detail::to_double(epsilon()), 1.0 / 3)); }

// The step for a value v: base max(1, |v|), so that it never vanishes in v.
Real difference_step(Real base, Real v) { return base * std::fmax(Real{1}, std::fabs(v)); }

// Central-difference Jacobian A(i, k) = (f_i(x + c_k e_k) - f_i(x - c_k e_k)) / 2c_k
// with the copy xp of x perturbed and fp, fm for the two values of f.
void difference_jacobian(Real t, vector x, int n, matrix A, odefun f, Real base, vector xp,
                         vector fp, vector fm) {
  for (int i = 1; i <= n; ++i) xp[i] = x[i];
  for (int k = 1; k <= n; ++k) {
    const Real saved = xp[k];
    const Real c = difference_step(base, saved);
    xp[k] = saved + c;
    f(t, xp, n, fp);
    xp[k] = saved - c;
    f(t, xp, n, fm);
    xp[k] = saved;
    for (int i = 1; i <= n; ++i) A[i][k] = (fp[i] - fm[i]) / (2 * c);
  }
}

// Central-difference time derivative v = (f(t + c, x) - f(t - c, x)) / 2c,
// with fm for the second value of f.
void difference_dt(Real t, vector x, int n, vector v, odefun f, Real base, vector fm) {
  const Real c = difference_step(base, t);
  f(t + c, x, n, v);
  f(t - c, x, n, fm);
  for (int i = 1; i <= n; ++i) v[i] = (v[i] - fm[i]) / (2 * c);
}

void identity_minus(matrix A, int n, Real h) {
  for (int i = 1; i <= n; ++i) {
    Real* a = A[i].data();
    for (int k = 0; k < n; ++k) a[k] = -h * a[k];
    a[i - 1] = a[i - 1] + 1;
  }
}

// Work space of an interval: the extrapolation tables, the start state and
// two consecutive sub-step states, the system matrix S with the solver's
// space (W, s, c), the derivative g, right-hand side v, correction d and
// difference dy, and the perturbed state and two values of f for
// differences.
struct implicit_space {
  detail::richardson table;
  vector start, a, b, g, v, d, dy;
  matrix S, W;
  vector s, c, xp, fp, fm;
  Real base;  // of the difference steps
};

struct owned_implicit {
  explicit owned_implicit(int n)
      : tab(n, detail::deepest_level), prev(n, detail::deepest_level), S(n, n), W(n, n + 1),
        start(n), a(n), b(n), g(n), v(n), d(n), dy(n), s(n), c(n), xp(n), fp(n), fm(n) {}
  explicit operator bool() const {
    return tab && prev && S && W && start && a && b && g && v && d && dy && s && c && xp &&
           fp && fm;
  }
  implicit_space space() const {
    return {{tab, prev}, start, a, b, g, v, d, dy, S, W, s, c, xp, fp, fm, difference_base()};
  }
  detail::owned<matrix> tab, prev, S, W;
  detail::owned<vector> start, a, b, g, v, d, dy, s, c, xp, fp, fm;
};

// The user's functions, or differences of f where they are absent, with
// the scalar evaluations each costs.
struct derivatives {
  odefun f;
  jacfun J;
  odefun D;
  int n;
  long long jacobian_cost() const { return J ? 1LL * n * n : 2LL * n * n; }
  long long dt_cost() const { return D ? n : 2LL * n; }

  void jacobian(Real t, vector x, const implicit_space& w) const {
    if (J)
      J(t, x, n, w.S);
    else
      difference_jacobian(t, x, n, w.S, f, w.base, w.xp, w.fp, w.fm);
  }
  void dt(Real t, vector x, vector out, const implicit_space& w) const {
    if (D)
      D(t, x, n, out);
    else
      difference_dt(t, x, n, out, f, w.base, w.fm);
  }
};

// Solves (I - hS) d = v, with the correction cleared first, so that a
// failed solve leaves d = 0 and never a stale value; false when it failed.
bool solve_correction(Real h, int n, const implicit_space& w) {
  identity_minus(w.S, n, h);
  for (int i = 1; i <= n; ++i) w.d[i] = 0;
  return detail::scaled_solve(w.S, w.v, n, w.d, w.W, w.s, w.c);
}

// The first sub-step and the smoothing step share their form: with g and
// the time derivative at (t, y) and the Jacobian there in S,
//   (I - hJ) d = h (g + h f_t).
bool end_step(Real t, vector y, Real h, const derivatives& F, const implicit_space& w) {
  F.f(t, y, F.n, w.g);
  F.jacobian(t, y, w);
  F.dt(t, y, w.v, w);
  for (int i = 1; i <= F.n; ++i) w.v[i] = h * (w.g[i] + h * w.v[i]);
  return solve_correction(h, F.n, w);
}

// The linearly implicit midpoint rule over K sub-steps of h from (t0, y0):
//   (I - hJ) d = h (f + h f_t) at (t0, y0),             y1 = y0 + d;
//   (I - hJ) d = 2h (f - J (y(i) - y(i-1))) at (t_i, y(i)),  y(i+1) = y(i-1) + d;
//   smoothing (I - hJ) d = h (f + h f_t) at (t1, y(K)), end (y(K-1) + y(K) + d) / 2,
// with J re-formed at every sub-step. The smoothing step takes f_t where it
// sits, at the end of the interval. The end is stored as the first column
// of the table; false when any solve failed.
bool implicit_level(Real t0, Real t1, int K, const derivatives& F, const implicit_space& w) {
  const int n = F.n;
  const Real h = (t1 - t0) / static_cast<Real>(K);
  bool solved = end_step(t0, w.start, h, F, w);
  vector older = w.a, newer = w.b;
  for (int r = 1; r <= n; ++r) {
    older[r] = w.start[r];
    newer[r] = w.start[r] + w.d[r];
  }
  for (int i = 1; i < K; ++i) {
    const Real t = t0 + static_cast<Real>(i) * h;
    F.f(t, newer, n, w.v);
    F.jacobian(t, newer, w);
    for (int r = 1; r <= n; ++r) w.dy[r] = newer[r] - older[r];
    for (int r = 1; r <= n; ++r) {
      const Real* sr = w.S[r].data();
      Real sdy = 0;
      for (int k = 1; k <= n; ++k) sdy = sdy + sr[k - 1] * w.dy[k];
      w.v[r] = 2 * h * (w.v[r] - sdy);
    }
    solved = solve_correction(h, n, w) && solved;
    for (int r = 1; r <= n; ++r) older[r] = older[r] + w.d[r];
    vector swap = older;  // the state two sub-steps back becomes the newest
    older = newer;
    newer = swap;
  }
  solved = end_step(t1, newer, h, F, w) && solved;
  for (int r = 1; r <= n; ++r) w.table.tab[r][1] = (older[r] + newer[r] + w.d[r]) / 2;
  return solved;
}

// stiff0 without its argument checks, in the given work space. A level in
// which a solve failed is never accepted; when the last level failed there
// is no estimate.
int implicit_interval(vector x, Real t0, Real t1, Real tol, int q, Real* e,
                      const derivatives& F, implicit_space w) {
  const int n = F.n;
  for (int r = 1; r <= n; ++r) w.start[r] = x[r];
  long long count = 0;
  for (int j = 1;; ++j) {
    const int K = 1 << j;
    w.table.start_level();
    const bool solved = implicit_level(t0, t1, K, F, w);
    count += static_cast<long long>(K + 1) * (n + F.jacobian_cost()) + 2 * F.dt_cost();
    *e = w.table.extrapolate(n, j, x);
    if (std::isnan(*e)) return q;  // never passes for converged
    if (!solved) {
      if (j == detail::deepest_level || (j >= 2 && count >= q)) {
        *e = detail::no_estimate;
        break;
      }
      continue;
    }
    if (detail::level_done(j, *e, x, n, tol, count, q)) break;
  }
  return detail::capped(count, q);
}

}  // namespace

void odejac(Real t, vector x, int n, matrix A, odefun f) {
  if (n < 1) return;
  detail::owned<vector> xp(n), fp(n), fm(n);
  if (!xp || !fp || !fm) return;
  difference_jacobian(t, x, n, A, f, difference_base(), xp, fp, fm);
}

void odedt(Real t, vector x, int n, vector v, odefun f) {
  if (n < 1) return;
  detail::owned<vector> fm(n);
  if (!fm) return;
  difference_dt(t, x, n, v, f, difference_base(), fm);
}

void idsub(matrix A, int n, Real h) { identity_minus(A, n, h); }

int stiff0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f, jacfun J,
           odefun D) {
  if (detail::report_first("stiff0", {detail::at_least(n, 1, 4), {tol < 0, 5, tol},
                                      detail::at_least(q, 1, 6)}) &&
      n < 1)
    return 0;
  owned_implicit w(n);
  if (!w) {
    *e = detail::no_estimate;
    return q;
  }
  return implicit_interval(x, t0, t1, tol, q, e, {f, J, D, n}, w.space());
}

int stiff(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f, jacfun J, odefun D) {
  if (detail::report_first("stiff", {detail::at_least(n, 1, 4), detail::at_least(m, 2, 5),
                                     {tol < 0, 6, tol}, detail::at_least(q, 1, 7)}) &&
      (n < 1 || m < 2))
    return 0;
  owned_implicit w(n);
  detail::owned<vector> state(n);
  if (!w || !state) {
    *e = detail::no_estimate;
    return q;
  }
  const implicit_space space = w.space();
  const derivatives F{f, J, D, n};
  return detail::sample("stiff", x0, t0, t1, n, m, q, t, X, e, state, true,
                        [&](vector x, Real a, Real b, Real* ek) {
                          return implicit_interval(x, a, b, tol, q, ek, F, space);
                        });
}

}  // namespace zemik
