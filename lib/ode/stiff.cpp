// Stiff systems: the linearly implicit midpoint rule with a smoothing step,
// extrapolated in the square of the sub-step, across one interval (divided
// into halves where it cannot be done to the tolerance) and sampled at
// equally spaced times; difference Jacobians and time derivatives, and
// I - hA in place.
#include <climits>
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
// two consecutive sub-step states, the Jacobian A and the factors of
// I - hA in S with their row numbers and row scales, the derivative g and
// time derivative ft at the start, right-hand side v, correction d,
// difference dy, the substitution's work y, the previous level's
// extrapolate, and the perturbed state and two values of f for differences.
struct implicit_space {
  detail::richardson table;
  vector start, a, b, g, ft, v, d, dy, y, last;
  matrix A, S;
  vector perm, scale, xp, fp, fm;
  Real base;  // of the difference steps
};

// Whether the work space of order n can be counted at all: its two n-by-n
// matrices take 2 n^2 Reals, which for n near INT_MAX passes any size in
// bytes (n^2 itself is formed in 64 bits). Otherwise it is reported as an
// allocation that failed, before any of it is tried, so that no block of
// gigabytes is made and filled for a work space that cannot be completed.
bool countable(const char* fname, int n) {
  const long long squares = 1LL * n * n;
  const long long most = LLONG_MAX / (2 * static_cast<long long>(sizeof(Real)));
  if (squares <= most) return true;
  reporterr(101, fname, 0, static_cast<Real>(2.0 * sizeof(Real) * static_cast<double>(squares)),
            "");
  return false;
}

struct owned_implicit {
  explicit owned_implicit(int n)
      : tab(n, detail::deepest_level), prev(n, detail::deepest_level), A(n, n), S(n, n),
        start(n), a(n), b(n), g(n), ft(n), v(n), d(n), dy(n), y(n), last(n), perm(n), scale(n),
        xp(n), fp(n), fm(n) {}
  explicit operator bool() const {
    return tab && prev && A && S && start && a && b && g && ft && v && d && dy && y && last &&
           perm && scale && xp && fp && fm;
  }
  implicit_space space() const {
    return {{tab, prev}, start, a, b, g, ft, v, d, dy, y, last, A, S, perm, scale, xp, fp, fm,
            difference_base()};
  }
  detail::owned<matrix> tab, prev, A, S;
  detail::owned<vector> start, a, b, g, ft, v, d, dy, y, last, perm, scale, xp, fp, fm;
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

  void jacobian(Real t, vector x, matrix A, const implicit_space& w) const {
    if (J)
      J(t, x, n, A);
    else
      difference_jacobian(t, x, n, A, f, w.base, w.xp, w.fp, w.fm);
  }
  void dt(Real t, vector x, vector out, const implicit_space& w) const {
    if (D)
      D(t, x, n, out);
    else
      difference_dt(t, x, n, out, f, w.base, w.fm);
  }
};

// Finiteness of an n by n matrix, row by row.
bool all_finite(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    if (!detail::all_finite(A[i], n)) return false;
  return true;
}

// Crout factorisation of S in place with partial pivoting, as lufac makes
// it (L with its diagonal, U with a unit diagonal, rows exchanged by handle
// and numbered in perm), without lufac's allocation. False at a pivot
// below singtol().
bool crout_in_place(matrix S, int n, vector perm) {
  const Real tol = singtol();
  for (int i = 1; i <= n; ++i) perm[i] = static_cast<Real>(i);
  for (int k = 1; k <= n; ++k) {
    int p = k;
    for (int i = k; i <= n; ++i) {
      Real s = S[i][k];
      for (int j = 1; j < k; ++j) s = s - S[i][j] * S[j][k];
      S[i][k] = s;
      if (std::fabs(s) > std::fabs(S[p][k])) p = i;
    }
    if (!(std::fabs(S[p][k]) >= tol)) return false;
    if (p != k) {
      vector row = S[p];
      S[p] = S[k];
      S[k] = row;
      const Real number = perm[p];
      perm[p] = perm[k];
      perm[k] = number;
    }
    for (int j = k + 1; j <= n; ++j) {
      Real s = S[k][j];
      for (int i = 1; i < k; ++i) s = s - S[k][i] * S[i][j];
      S[k][j] = s / S[k][k];
    }
  }
  return true;
}

// Factorises S = I - hA for the sub-step h, each row first scaled by a
// power of two (exactly) so that its largest element lies in [1/2, 1): the
// pivots are then chosen as ludec chooses them. False when S is singular.
bool factor_system(Real h, int n, const implicit_space& w) {
  for (int i = 1; i <= n; ++i) {
    const Real* a = w.A[i].data();
    Real* s = w.S[i].data();
    Real big = 0;
    for (int k = 0; k < n; ++k) {
      s[k] = -h * a[k];
      if (k == i - 1) s[k] = s[k] + 1;
      big = std::fmax(big, std::fabs(s[k]));
    }
    int exponent = 0;
    w.scale[i] = 1;
    if (big > 0 && std::isfinite(big)) {
      std::frexp(big, &exponent);
      w.scale[i] = std::ldexp(Real{1}, -exponent);
      for (int k = 0; k < n; ++k) s[k] = s[k] * w.scale[i];
    }
  }
  return crout_in_place(w.S, n, w.perm);
}

// Solves (I - hA) d = v with the factors of factor_system (v is scaled in
// place); false when the substitution failed.
bool solve_correction(int n, const implicit_space& w) {
  for (int i = 1; i <= n; ++i) w.v[i] = w.v[i] * w.scale[i];
  return detail::lu_substitute(w.S, w.perm, w.v, n, w.d, w.y);
}

// The linearly implicit midpoint rule over K sub-steps of h from (t0, y0),
// with the Jacobian A and the time derivative ft taken once, at (t0, y0),
// for every sub-step of every level:
//   (I - hA) d = h (f + h ft) at (t0, y0),                y1 = y0 + d;
//   (I - hA) d = 2h (f(t_i, y(i)) - A (y(i) - y(i-1))),   y(i+1) = y(i-1) + d;
//   smoothing (I - hA) d = h (f(t1, y(K)) + h ft),       end (y(K-1) + y(K) + d) / 2.
// I - hA is factorised once for the level. With A and ft fixed, the rule is
// the midpoint rule of the autonomous system in (x, t) linearised at the
// start, whose error expands in powers of h^2. The end is stored as the
// first column of the table; false when I - hA is singular, a solve failed
// or the end is not finite. Each call of f adds n to *count.
bool implicit_level(Real t0, Real t1, int K, const derivatives& F, const implicit_space& w,
                    long long* count) {
  const int n = F.n;
  const Real h = (t1 - t0) / static_cast<Real>(K);
  if (!factor_system(h, n, w)) return false;
  for (int r = 1; r <= n; ++r) w.v[r] = h * (w.g[r] + h * w.ft[r]);
  if (!solve_correction(n, w)) return false;
  vector older = w.a, newer = w.b;
  for (int r = 1; r <= n; ++r) {
    older[r] = w.start[r];
    newer[r] = w.start[r] + w.d[r];
  }
  for (int i = 1; i < K; ++i) {
    const Real t = t0 + static_cast<Real>(i) * h;
    F.f(t, newer, n, w.v);
    *count += n;
    for (int r = 1; r <= n; ++r) w.dy[r] = newer[r] - older[r];
    for (int r = 1; r <= n; ++r) {
      const Real* ar = w.A[r].data();
      Real ady = 0;
      for (int k = 1; k <= n; ++k) ady = ady + ar[k - 1] * w.dy[k];
      w.v[r] = 2 * h * (w.v[r] - ady);
    }
    if (!solve_correction(n, w)) return false;
    for (int r = 1; r <= n; ++r) older[r] = older[r] + w.d[r];
    vector swap = older;  // the state two sub-steps back becomes the newest
    older = newer;
    newer = swap;
  }
  F.f(t1, newer, n, w.v);
  *count += n;
  for (int r = 1; r <= n; ++r) w.v[r] = h * (w.v[r] + h * w.ft[r]);
  if (!solve_correction(n, w)) return false;
  for (int r = 1; r <= n; ++r) w.table.tab[r][1] = (older[r] + newer[r] + w.d[r]) / 2;
  for (int r = 1; r <= n; ++r)
    if (!std::isfinite(w.table.tab[r][1])) return false;
  return true;
}

// The lowest level that may end an interval: the estimate of level 2
// compares two values of the rule alone, and at coarse sub-steps of a stiff
// problem both can be wrong alike.
constexpr int first_trusted_level = 3;

// One attempt at [t0, t1] from w.start, with f, the Jacobian and the time
// derivative taken once at the start: the levels 1, 2, ... until a level j
// from first_trusted_level on passes, with the level before it, both tests
//   e(j) <= max(1, |x(j)|) tol          (the extrapolation's own estimate),
//   |x(j) - x(j-1)| <= max(1, |x(j)|) tol  (two successive levels agree).
// The second catches the stiff components, for which the sub-steps are far
// from the range where the error expands in h^2 and e(j) understates the
// error many times over; asking it of two levels in a row (three
// extrapolates that agree) keeps a chance agreement from ending an
// interval. *e is the larger of the two; the extrapolate goes to x. The
// outcome tells why an attempt ended: accepted, not accepted (no level
// passed by the deepest one, I - hA singular, or a value not finite) or the
// budget spent.
enum class outcome { accepted, undone, budget };

outcome attempt(vector x, Real t0, Real t1, Real tol, long long q, long long* count, Real* e,
                const derivatives& F, implicit_space& w) {
  const int n = F.n;
  F.f(t0, w.start, n, w.g);
  F.jacobian(t0, w.start, w.A, w);
  F.dt(t0, w.start, w.ft, w);
  *count += n + F.jacobian_cost() + F.dt_cost();
  const auto undone = [&](Real estimate) {
    *e = estimate;
    return *count >= q ? outcome::budget : outcome::undone;
  };
  if (!detail::all_finite(w.g, n) || !detail::all_finite(w.ft, n) || !all_finite(w.A, n))
    return undone(std::nanf(""));
  bool previous_met = false;
  for (int j = 1; j <= detail::deepest_level; ++j) {
    w.table.start_level();
    const bool solved = implicit_level(t0, t1, 1 << j, F, w, count);
    if (!solved) return undone(detail::no_estimate);
    for (int r = 1; r <= n; ++r) w.last[r] = x[r];
    const Real estimate = w.table.extrapolate(n, j, x);
    if (!detail::all_finite(x, n) || std::isnan(estimate)) return undone(std::nanf(""));
    Real change = 0;
    for (int r = 1; r <= n; ++r) change = std::fmax(change, std::fabs(x[r] - w.last[r]));
    *e = std::fmax(estimate, change);
    const Real scale = std::fmax(Real{1}, vecnorm(x, n));
    const bool met = *e <= scale * tol;
    if (j >= first_trusted_level && met && previous_met) return outcome::accepted;
    previous_met = met;
    if (j >= 2 && *count >= q) return outcome::budget;  // two levels at least
  }
  return outcome::undone;
}

// The deepest nesting of halves: past it (or where a half no longer differs
// from its ends in Real) an interval cannot be divided.
constexpr int deepest_division = 400;

// stiff0 without its argument checks, in the given work space. An interval
// that is not accepted is divided into halves, each integrated in turn
// (and divided again as needed) within the budget, unless tol is below
// the precision. The estimate is the
// largest of the accepted halves; a failure returns q with the estimate of
// the attempt that failed.
int implicit_interval(vector x, Real t0, Real t1, Real tol, int q, Real* e,
                      const derivatives& F, implicit_space w) {
  const int n = F.n;
  const Real precision = epsilon();
  long long count = 0;
  Real ends[deepest_division + 1];
  int depth = 0;
  ends[0] = t1;
  Real a = t0, largest = 0;
  for (;;) {
    const Real b = ends[depth];
    for (int r = 1; r <= n; ++r) w.start[r] = x[r];
    Real ek = 0;
    const outcome o = attempt(x, a, b, tol, q, &count, &ek, F, w);
    if (o == outcome::accepted) {
      largest = detail::larger(largest, ek);
      *e = largest;
      if (count >= q) break;
      if (depth == 0) return detail::capped(count, q);
      a = b;
      --depth;
      continue;
    }
    if (o == outcome::budget) {
      *e = ek;
      break;
    }
    // A tol below the precision is met only where rounding makes the levels
    // agree, on halves so short that their states barely move: such halves
    // would be accepted and drift. It ends the call instead of dividing.
    const Real mid = a + (b - a) / 2;
    if (depth == deepest_division || mid == a || mid == b || !(tol >= precision)) {
      *e = ek;
      break;
    }
    // Divide: x goes back to the start of the first half.
    for (int r = 1; r <= n; ++r) x[r] = w.start[r];
    ends[++depth] = mid;
  }
  return q;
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
  if (!countable("stiff0", n)) {
    *e = detail::no_estimate;
    return q;
  }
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
  if (!countable("stiff", n)) {
    *e = detail::no_estimate;
    return q;
  }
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
