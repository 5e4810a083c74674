// Runge-Kutta-Fehlberg integration: one step of the embedded 4(5) pair, one
// interval with step-size control, and sampling at equally spaced times.
#include <cmath>

#include "ode/ivp.h"

namespace zemik {

namespace {

// The step carried from the end of one interval into the next.
Real kept_step = 0;

// Work space of a step: the six stage derivatives (rows of k) and the stage
// state s; and of an interval: the accepted state y and the trial state z;
// with the machine precision, found once for all the intervals of a call.
struct fehlberg_space {
  matrix k;
  vector s, y, z;
  Real eps;
};

// One step from (t0, x) to t1 with h = t1 - t0. y (which may be x) receives
// the fifth-order state; the result is the largest magnitude of the
// difference between the fourth- and fifth-order states (NaN when any is).
// Every combination is formed in double and rounded once when stored.
Real fehlberg_step(vector x, Real t0, Real t1, int n, vector y, odefun f, matrix k, vector s) {
  using detail::to_double;
  using detail::to_real;
  const double t = to_double(t0), h = to_double(t1) - t;
  const Real* xv = x.data();
  Real* sv = s.data();
  const Real *k1 = k[1].data(), *k2 = k[2].data(), *k3 = k[3].data(), *k4 = k[4].data(),
             *k5 = k[5].data(), *k6 = k[6].data();
  // The i-th component of stage derivative r, widened.
  auto K = [](const Real* kr, int i) { return to_double(kr[i]); };

  f(t0, x, n, k[1]);
  for (int i = 0; i < n; ++i) sv[i] = to_real(to_double(xv[i]) + h * K(k1, i) / 4);
  f(to_real(t + h / 4), s, n, k[2]);
  for (int i = 0; i < n; ++i)
    sv[i] = to_real(to_double(xv[i]) + h * (3 * K(k1, i) + 9 * K(k2, i)) / 32);
  f(to_real(t + 3 * h / 8), s, n, k[3]);
  for (int i = 0; i < n; ++i)
    sv[i] = to_real(to_double(xv[i]) +
                    h * (1932 * K(k1, i) - 7200 * K(k2, i) + 7296 * K(k3, i)) / 2197);
  f(to_real(t + 12 * h / 13), s, n, k[4]);
  for (int i = 0; i < n; ++i)
    sv[i] = to_real(to_double(xv[i]) + h * (439.0 / 216 * K(k1, i) - 8 * K(k2, i) +
                                             3680.0 / 513 * K(k3, i) - 845.0 / 4104 * K(k4, i)));
  f(t1, s, n, k[5]);  // at the given end, which t0 + h need not reproduce
  for (int i = 0; i < n; ++i)
    sv[i] = to_real(to_double(xv[i]) +
                    h * (-8.0 / 27 * K(k1, i) + 2 * K(k2, i) - 3544.0 / 2565 * K(k3, i) +
                         1859.0 / 4104 * K(k4, i) - 11.0 / 40 * K(k5, i)));
  f(to_real(t + h / 2), s, n, k[6]);

  Real* yv = y.data();
  Real error = 0;
  for (int i = 0; i < n; ++i) {
    const Real e = to_real(h * (1.0 / 360 * K(k1, i) - 128.0 / 4275 * K(k3, i) -
                                2197.0 / 75240 * K(k4, i) + 1.0 / 50 * K(k5, i) +
                                2.0 / 55 * K(k6, i)));
    error = detail::larger(error, std::fabs(e));
    yv[i] = to_real(to_double(xv[i]) +
                    h * (16.0 / 135 * K(k1, i) + 6656.0 / 12825 * K(k3, i) +
                         28561.0 / 56430 * K(k4, i) - 9.0 / 50 * K(k5, i) + 2.0 / 55 * K(k6, i)));
  }
  return error;
}

void copy(vector from, int n, vector to) {
  for (int i = 1; i <= n; ++i) to[i] = from[i];
}

// The largest factor by which a step grows from one step to the next.
constexpr double largest_growth = 5;

// The factor by which a step whose stages or result are not finite is
// shortened before it is tried again: no step size can be had from its
// estimate.
constexpr Real overflow_shrink = 0.1f;

// The step after one of h with estimate E against the tolerance T:
// 0.8 h (T / max(eps^2, E))^(1/5), at most 5 h, in double, rounded once.
// (NaN when T is NaN.)
Real next_step(Real h, Real T, Real E, Real eps) {
  const Real floor_E = std::fmax(eps * eps, E);
  const double hd = detail::to_double(h);
  double proposed = detail::to_double(0.8f) * hd *
                    std::pow(detail::to_double(T) / detail::to_double(floor_E), 0.2);
  if (std::fabs(proposed) > largest_growth * std::fabs(hd)) proposed = largest_growth * hd;
  return detail::to_real(proposed);
}

// The step from t towards t1 that a proposal gives: its length, at least
// hmin, in the direction of the interval, and no more than what remains. A
// proposal of 0 or NaN gives no step size, and the rest of the interval is
// taken in one step.
Real clip(Real proposed, Real t, Real t1, Real hmin, bool forward) {
  const Real remaining = t1 - t;
  if (proposed == 0 || std::isnan(proposed)) return remaining;
  const Real length = std::fmax(std::fabs(proposed), hmin);
  return forward ? std::fmin(remaining, length) : std::fmax(remaining, -length);
}

// Where a step of h from t ends: t1 itself when the step reaches it (so the
// last step lands on t1 exactly, and no step or stage passes it, whatever
// t + h rounds to), t + h otherwise.
Real step_end(Real t, Real h, Real t1, bool forward) {
  const Real remaining = t1 - t;
  const Real end = t + h;
  if (forward ? (h >= remaining || end >= t1) : (h <= remaining || end <= t1)) return t1;
  return end;
}

// Whether the stage derivatives and the result of the last step are finite.
bool step_finite(Real E, int n, const fehlberg_space& w) {
  if (!std::isfinite(E) || !detail::all_finite(w.z, n)) return false;
  for (int r = 1; r <= 6; ++r)
    if (!detail::all_finite(w.k[r], n)) return false;
  return true;
}

// rkf0 without its argument checks, in the given work space. The count q
// is the failure result: a start that cannot be integrated (ends, tolerance
// or state not finite), a step that stays not finite down to hmin or the
// budget, or a step that can no longer move t.
int fehlberg_interval(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f,
                      const fehlberg_space& w) {
  if (!detail::integrable(x, n, t0, t1, tol)) {
    *e = detail::no_estimate;
    kept_step = 0;
    return q;
  }
  const Real eps = w.eps;
  const Real hmin = eps * std::fmax(std::fabs(t0), std::fabs(t1));
  const Real span = t1 - t0;
  const bool forward = span > 0;
  *e = 0;
  long long count = 0;
  Real t = t0;
  // A kept step that is negligible (or 0, when hmin underflows), or that
  // points the other way, does not carry over: the interval starts afresh
  // with its whole length.
  const bool against = (kept_step > 0 && span < 0) || (kept_step < 0 && span > 0);
  if (kept_step == 0 || std::fabs(kept_step) < hmin || against) kept_step = span;
  Real h = kept_step > 0 ? std::fmin(span, std::fmax(kept_step, hmin))
                         : std::fmax(span, std::fmin(kept_step, -hmin));
  copy(x, n, w.y);
  Real carried = 0;  // the step the next call starts from
  do {
    Real E, T, proposed, end;
    bool accepted;
    for (;;) {
      end = step_end(t, h, t1, forward);
      if (end == t && t != t1) {  // the step no longer moves t
        kept_step = 0;
        copy(w.y, n, x);
        return q;
      }
      E = fehlberg_step(w.y, t, end, n, w.z, f, w.k, w.s);
      count += 6LL * n;
      if (!step_finite(E, n, w)) {
        // Rejected like any step, and tried again shorter while the step
        // is at least hmin and the budget lasts. Otherwise the state
        // reached is returned as it is, with its estimate, and the count at
        // the budget says the interval was not integrated.
        const Real shorter = overflow_shrink * h;
        if (std::fabs(shorter) >= hmin && shorter != 0 && count < q) {
          h = shorter;
          continue;
        }
        *e = detail::larger(*e, std::isfinite(E) ? detail::no_estimate : E);
        copy(w.z, n, x);
        kept_step = 0;
        return q;
      }
      T = std::fmax(Real{1}, vecnorm(w.z, n)) * tol;
      accepted = E <= T;
      if (accepted) {
        t = end;
        copy(w.z, n, w.y);
      }
      proposed = next_step(h, T, E, eps);
      // A rejected step is tried again from the same t while a step of at
      // least hmin (and not 0) is proposed and the budget lasts (a NaN
      // proposal is not).
      if (accepted || !(std::fabs(proposed) >= hmin && proposed != 0 && count < q)) break;
      h = clip(proposed, t, t1, hmin, forward);
    }
    *e = std::fmax(*e, E);
    // What the next call starts from: the proposal against what remained
    // before a step used without meeting the tolerance (0 after a step that
    // met it and ended the interval).
    carried = clip(proposed, t, t1, hmin, forward);
    if (!accepted) {  // no smaller step is allowed or affordable: use this one
      t = end;
      copy(w.z, n, w.y);
    }
    if (std::fabs(proposed) < hmin) reporterr(311, "rkf0", 0, hmin, "");
    h = clip(proposed, t, t1, hmin, forward);  // from where t now is
  } while (forward ? t < t1 : t > t1);
  kept_step = carried;
  copy(w.y, n, x);
  return detail::capped(count, q);
}

// Work space of one interval (or of a whole sampling run).
struct owned_fehlberg {
  explicit owned_fehlberg(int n) : k(6, n), s(n), y(n), z(n) {}
  explicit operator bool() const { return k && s && y && z; }
  fehlberg_space space() const { return {k, s, y, z, epsilon()}; }
  detail::owned<matrix> k;
  detail::owned<vector> s, y, z;
};

}  // namespace

namespace detail {
void keep_rkf_step(Real h) { kept_step = h; }
}  // namespace detail

Real rkfstep(vector x, Real t0, Real t1, int n, vector y, odefun f) {
  if (detail::bad_count(n, 1, "rkfstep", 4)) return 0;
  detail::owned<matrix> k(6, n);
  detail::owned<vector> s(n);
  if (!k || !s) return detail::no_estimate;
  return fehlberg_step(x, t0, t1, n, y, f, k, s);
}

int rkf0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f) {
  if (detail::report_first("rkf0", {detail::at_least(n, 1, 4), {tol < 0, 5, tol},
                                    detail::at_least(q, 1, 6)}) &&
      n < 1)
    return 0;
  owned_fehlberg w(n);
  if (!w) {
    *e = detail::no_estimate;
    return q;
  }
  return fehlberg_interval(x, t0, t1, n, tol, q, e, f, w.space());
}

int rkf(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X, Real* e,
        odefun f) {
  if (detail::report_first("rkf", {detail::at_least(n, 1, 4), detail::at_least(m, 2, 5),
                                   {tol < 0, 6, tol}, detail::at_least(q, 1, 7)}) &&
      (n < 1 || m < 2))
    return 0;
  owned_fehlberg w(n);
  detail::owned<vector> state(n);
  if (!w || !state) {
    *e = detail::no_estimate;
    return q;
  }
  const fehlberg_space space = w.space();
  return detail::sample("rkf", x0, t0, t1, n, m, q, t, X, e, state, false,
                        [&](vector x, Real a, Real b, Real* ek) {
                          return fehlberg_interval(x, a, b, n, tol, q, ek, f, space);
                        });
}

}  // namespace zemik
