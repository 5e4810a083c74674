// Line searches: the penalised objective and its difference gradient, the
// point along a direction, bracketing, golden-section search and bisection
// on the directional derivative.
#include <cfloat>
#include <cmath>

#include "optim/optim.h"

namespace zemik {

namespace detail {

namespace {

// The largest Real over k, what the penalty of k constraints is capped at.
Real capped(int k) { return FLT_MAX / static_cast<Real>(k); }

// True when k constraint values as large as `largest` would push the penalty
// mu k largest^2 past the largest Real. The documented threshold
// sqrt(largest Real) / (k mu) guards for k mu >= 1; below that it lets the
// penalty overflow, and sqrt(largest Real / (k mu)) is the tighter one. Both
// are taken in double, where they cannot overflow themselves.
bool would_overflow(Real largest, int k, Real mu) {
  const double root = std::sqrt(to_double(FLT_MAX));
  const double weight = static_cast<double>(k) * to_double(mu);
  const double threshold = std::fmin(root / weight, std::sqrt(to_double(FLT_MAX) / weight));
  return threshold <= to_double(largest);
}

// A NaN value counts as no decrease: "not (new < old)".
bool decreases(Real next, Real previous) { return next < previous; }

Real root_eps() { return to_real(std::sqrt(to_double(epsilon()))); }

// The interval of a search has stopped narrowing, or is below its relative
// width: b - a <= 2 tol |mid|. The magnitude of mid keeps the test sound for
// intervals left of 0, and an interval that no longer shrinks (mid = 0, or
// rounding) ends the search too.
bool narrow(Real a, Real b, Real tol, Real mid, Real previous_width) {
  const Real width = b - a;
  return !(width > 2 * tol * std::fabs(mid)) || !(width < previous_width);
}

}  // namespace

Real penalised::operator()(vector x) const {
  Real F = f(x, n);
  if (!penalises(mu)) return F;
  if (p > 0 && pf != nullptr && u) {
    pf(x, n, p, u);
    if (would_overflow(vecnorm(u, p), p, mu)) return capped(p);
    for (int i = 1; i <= p; ++i) F = F + mu * u[i] * u[i];
  }
  if (q > 0 && qf != nullptr && v) {
    qf(x, n, q, v);
    if (would_overflow(vecnorm(v, q), q, mu)) return capped(q);
    for (int j = 1; j <= q; ++j) {
      const Real short_of = v[j] < 0 ? v[j] : 0;  // satisfied constraints add 0
      F = F + mu * short_of * short_of;
    }
  }
  return F;
}

namespace {

// Puts a coordinate back from its saved value when a difference ends, also
// when the objective throws out of it: the caller's x never keeps a step.
class restored {
 public:
  restored(vector x, int i) : x_(x), i_(i), saved_(x[i]) {}
  ~restored() { x_[i_] = saved_; }
  restored(const restored&) = delete;
  restored& operator=(const restored&) = delete;
  Real saved() const { return saved_; }

 private:
  vector x_;
  int i_;
  Real saved_;
};

}  // namespace

long long pengrad_of(const penalised& F, vector x, vector g) {
  // h = eps^(1/3), scaled by the size of the coordinate so that x + h
  // differs from x for large coordinates too; the coordinate is restored
  // from its saved value, which adding h back would not always give.
  const Real h = to_real(std::pow(to_double(epsilon()), 0.3333333333333333));
  for (int i = 1; i <= F.n; ++i) {
    const restored coordinate(x, i);
    const Real saved = coordinate.saved();
    const Real step = h * std::fmax(1.0f, std::fabs(saved));
    x[i] = saved + step;
    g[i] = F(x);
    x[i] = saved - step;
    g[i] = (g[i] - F(x)) / (2 * step);
  }
  return F.n > 0 ? 2LL * F.n : 0;
}

long long bracket_along(const penalised& F, Real s0, vector x, vector d, vector y, Real* a,
                        Real* b, Real* c, int* err, Real smallest) {
  *err = 1;
  // A first step that is not a positive number gives no search at all.
  if (!(s0 > 0) || !std::isfinite(s0)) return 0;
  const int n = F.n;
  const Real eps = epsilon();
  const Real hmin = smallest > 0 ? smallest : eps * std::fmax(vecnorm(x, n), eps);
  const Real hmax = 1 / (eps * eps);
  Real lo = 0, mid = s0, hi = 2 * s0;
  const Real F0 = F(x);
  linept(x, mid, d, n, y);
  Real Fb = F(y);
  int k = 2;
  // Shrink the first step until it decreases F.
  while (!decreases(Fb, F0) && mid > hmin) {
    hi = mid;
    mid = mid / 2;
    linept(x, mid, d, n, y);
    Fb = F(y);
    ++k;
  }
  *a = lo;
  *b = mid;
  *c = hi;
  if (!decreases(Fb, F0)) {
    *err = 1;
    return k;
  }
  // A first step that decreased at once is doubled while F keeps falling.
  if (k == 2) {
    linept(x, hi, d, n, y);
    Real Fc = F(y);
    ++k;
    while (decreases(Fc, Fb) && hi < hmax) {
      lo = mid;
      mid = hi;
      hi = 2 * hi;
      Fb = Fc;
      linept(x, hi, d, n, y);
      Fc = F(y);
      ++k;
    }
  }
  *a = lo;
  *b = mid;
  *c = hi;
  *err = 0;
  return k;
}

long long golden_along(const penalised& F, vector x, vector d, Real a, Real b, Real tol,
                       vector y, Real* s) {
  const int n = F.n;
  const Real t = std::fmax(tol, root_eps());
  const Real g = to_real(3 - std::sqrt(5.0)) / 2, h = 1 - g;
  Real x1 = a + (b - a) * g, x2 = a + (b - a) * h;
  linept(x, x1, d, n, y);
  Real F1 = F(y);
  linept(x, x2, d, n, y);
  Real F2 = F(y);
  int k = 2;
  Real mid = (a + b) / 2, width = FLT_MAX;
  while (!narrow(a, b, t, mid, width)) {
    width = b - a;
    if (F1 < F2) {
      b = x2;
      x2 = x1;
      F2 = F1;
      x1 = a + (b - a) * g;
      linept(x, x1, d, n, y);
      F1 = F(y);
    } else {  // ties too
      a = x1;
      x1 = x2;
      F1 = F2;
      x2 = a + (b - a) * h;
      linept(x, x2, d, n, y);
      F2 = F(y);
    }
    mid = (a + b) / 2;
    ++k;
  }
  *s = mid;
  return k;
}

long long bisectd_along(const penalised& F, vector x, vector d, Real a, Real b, Real tol,
                        gradfun grad, vector y, vector g, Real* s) {
  const int n = F.n;
  const Real t = std::fmax(tol, root_eps());
  Real mid = (a + b) / 2, width = FLT_MAX;
  long long count = 0;
  while (!narrow(a, b, t, mid, width)) {
    width = b - a;
    linept(x, mid, d, n, y);
    if (grad != nullptr) {
      grad(y, n, g);  // the plain objective's gradient, whatever mu is
      count += n;
    } else {
      count += pengrad_of(F, y, g);
    }
    // A slope that is not a number is no sign of descent: back towards a.
    if (!(inner(g, d, n) <= 0))
      b = mid;  // the minimum lies to the left
    else
      a = mid;
    mid = (a + b) / 2;
  }
  *s = mid;
  return count;
}

Real search_tolerance() { return 2 * root_eps(); }

bool search_line(const penalised& F, vector x, vector d, gradfun grad, vector y, vector g,
                 Real* s, long long* count) {
  Real a = 0, b = 0, c = 0;
  int err = 0;
  const Real eps = epsilon();
  const Real length = vecnorm(d, F.n), size = vecnorm(x, F.n);
  // The step s moves x by s |d|. A first trial that would move it by more
  // than max(1, |x|) is cut to that much, so that a steep start (a gradient
  // of 1e4, say) is not searched from 1e8 away. A short d is tried first at
  // s = 1, which moves x by |d|, not by |d|^2: that may be lost in the
  // rounding of F near a minimum, where a search would find its "decrease"
  // in noise or none at all.
  const double reach = std::fmax(1.0, to_double(size));
  const double length2 = to_double(length) * to_double(length);
  const Real first =
      length2 > reach ? to_real(reach / to_double(length)) : std::fmax(length, 1.0f);
  // The step may shrink until it no longer moves any coordinate by
  // eps max(|x_i|, eps), instead of stopping at eps max(|x|, eps): a small
  // coordinate beside a large one may need a far smaller step. This changes
  // no search that the documented rule ends with a decrease.
  double smallest = to_double(eps * std::fmax(size, eps));
  for (int i = 1; i <= F.n; ++i) {
    const double di = std::fabs(to_double(d[i]));
    if (di > 0)
      smallest = std::fmin(smallest, to_double(eps * std::fmax(std::fabs(x[i]), eps)) / di);
  }
  const Real hmin = std::fmax(to_real(smallest), FLT_MIN);
  *count += bracket_along(F, first, x, d, y, &a, &b, &c, &err, hmin);
  if (err != 0) return false;
  if (grad != nullptr)
    *count += bisectd_along(F, x, d, a, c, search_tolerance(), grad, y, g, s);
  else
    *count += golden_along(F, x, d, a, c, search_tolerance(), y, s);
  return true;
}

}  // namespace detail

Real penfunc(vector x, Real mu, int n, int p, int q, objfun f, eqfun pf, ineqfun qf) {
  // Without room for the constraint values their penalty is unknown; the
  // largest Real keeps a search from taking the point for a good one.
  const detail::penalty_work w(mu, p, q, pf, qf);
  if (!w.ok()) return FLT_MAX;
  return w.objective(f, mu, n, p, q, pf, qf)(x);
}

int pengrad(vector x, Real mu, int n, int p, int q, vector g, objfun f, eqfun pf, ineqfun qf) {
  const detail::penalty_work w(mu, p, q, pf, qf);
  if (!w.ok()) return 0;
  return detail::saturated(detail::pengrad_of(w.objective(f, mu, n, p, q, pf, qf), x, g));
}

void linept(vector x, Real s, vector d, int n, vector y) {
  for (int i = 1; i <= n; ++i) y[i] = s * d[i] + x[i];
}

int bracket(Real s0, vector x, vector d, Real mu, int n, int p, int q, Real* a, Real* b, Real* c,
            int* err, objfun f, eqfun pf, ineqfun qf) {
  if (!(s0 > 0) || !std::isfinite(s0)) {  // no search at all, and no report
    *err = 1;
    return 0;
  }
  detail::report_first("bracket", {{!(mu >= 0), 4, mu},
                                   detail::at_least(n, 1, 5),
                                   detail::at_least(p, 0, 6),
                                   detail::at_least(q, 0, 7)});
  *err = 1;  // until a search has found a decrease
  if (n < 1) return 0;  // no point to search from
  const detail::penalty_work w(mu, p, q, pf, qf);
  if (!w.ok()) return 0;
  detail::owned<vector> y(n);
  if (!y) return 0;
  return detail::saturated(
      detail::bracket_along(w.objective(f, mu, n, p, q, pf, qf), s0, x, d, y, a, b, c, err));
}

namespace {

// The checks of golden and bisectd, one chain; true when there are no
// variables to search with.
bool no_search(const char* fname, Real tol, Real mu, int n, int p, int q) {
  detail::report_first(fname, {{!(tol > 0), 5, tol},
                               {!(mu >= 0), 6, mu},
                               detail::at_least(n, 1, 7),
                               detail::at_least(p, 0, 8),
                               detail::at_least(q, 0, 9)});
  return n < 1;
}

}  // namespace

int golden(vector x, vector d, Real a, Real b, Real tol, Real mu, int n, int p, int q, Real* s,
           objfun f, eqfun pf, ineqfun qf) {
  if (no_search("golden", tol, mu, n, p, q)) return 0;
  const detail::penalty_work w(mu, p, q, pf, qf);
  if (!w.ok()) return 0;
  detail::owned<vector> y(n);
  if (!y) return 0;
  return detail::saturated(
      detail::golden_along(w.objective(f, mu, n, p, q, pf, qf), x, d, a, b, tol, y, s));
}

int bisectd(vector x, vector d, Real a, Real b, Real tol, Real mu, int n, int p, int q, Real* s,
            objfun f, gradfun grad, eqfun pf, ineqfun qf) {
  if (no_search("bisectd", tol, mu, n, p, q)) return 0;
  const detail::penalty_work w(mu, p, q, pf, qf);
  if (!w.ok()) return 0;
  detail::owned<matrix> work(2, n);  // the trial point and its gradient
  if (!work) return 0;
  const vector y = work[1], g = work[2];
  return detail::saturated(detail::bisectd_along(w.objective(f, mu, n, p, q, pf, qf), x, d, a, b,
                                                 tol, grad, y, g, s));
}

}  // namespace zemik
