// Unconstrained minimisation: Fletcher-Reeves conjugate gradients with
// restarts, and the self-scaling variable-metric method (shared with the
// penalty method).
#include <cmath>

#include "optim/optim.h"

namespace zemik {

namespace detail {

namespace {

// The gradient at x into g: the user's (n evaluations) or by differences
// (2n); the count grows by what it cost.
void gradient_at(const penalised& F, gradfun grad, vector x, vector g, long long* count) {
  if (grad != nullptr) {
    grad(x, F.n, g);
    *count += F.n;
  } else {
    *count += pengrad_of(F, x, g);
  }
}

// True when the step s d just taken moved x: some |s d(i)| above eps |x(i)|
// at the new point. This holds whenever the documented test eps |x| < |s d|
// (max-norms) does, and also for a step that moves a small coordinate
// beside a large one.
bool moved(vector x, Real s, vector d, int n, Real eps) {
  for (int i = 1; i <= n; ++i)
    if (std::fabs(s * d[i]) > eps * std::fabs(x[i])) return true;
  return false;
}

void identity(matrix H, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) H[i][j] = i == j ? 1.0f : 0.0f;
}

// d = -H g, each d(i) accumulated from 0 in the order of j.
void descent_direction(matrix H, vector g, int n, vector d) {
  for (int i = 1; i <= n; ++i) {
    const Real* h = H[i].data();
    Real t = 0;
    for (int j = 1; j <= n; ++j) t = t - h[j - 1] * g[j];
    d[i] = t;
  }
}

// The self-scaling update with v = H y:
//   H = gamma (H - v v^T / yHy) + sigma sigma^T / (sigma . y),
//   gamma = (sigma . y) / yHy.
// A zero or non-finite denominator would fill H with infinities or NaN;
// the update is then skipped and H starts again from the identity.
void update_metric(matrix H, vector sigma, vector y, vector v, int n) {
  for (int i = 1; i <= n; ++i) {
    const Real* h = H[i].data();
    Real t = 0;
    for (int j = 1; j <= n; ++j) t = h[j - 1] * y[j] + t;
    v[i] = t;
  }
  const Real yHy = inner(v, y, n), sy = inner(sigma, y, n);
  const Real gamma = sy / yHy;
  if (yHy == 0 || sy == 0 || !std::isfinite(gamma) || !std::isfinite(yHy) ||
      !std::isfinite(sy)) {
    identity(H, n);
    return;
  }
  for (int i = 1; i <= n; ++i) {
    Real* h = H[i].data();
    for (int j = 1; j <= n; ++j)
      h[j - 1] = gamma * (h[j - 1] - v[i] * v[j] / yHy) + sigma[i] * sigma[j] / sy;
  }
}

}  // namespace

int variable_metric(const penalised& F, vector x, const metric_rules& rules, int* count) {
  const int n = F.n;
  *count = 0;
  // The eight work vectors as the rows of one block, made before H: the
  // first allocation that fails ends the routine before any other is tried.
  owned<matrix> work(8, n);
  if (!work) return 0;
  owned<matrix> H(n, n);
  if (!H) return 0;
  const vector g = work[1], g_old = work[2], d = work[3], sigma = work[4], y = work[5],
               v = work[6], trial = work[7], probe = work[8];
  const Real eps = epsilon();
  long long evaluations = 0;
  // Every end but the gradient test is "not converged": the limit itself.
  const auto stop = [&](int k) {
    *count = saturated(evaluations);
    return k;
  };
  identity(H, n);
  gradient_at(F, rules.grad, x, g, &evaluations);
  // A gradient that is not a number never passes for convergence.
  if (!all_finite(g, n)) return stop(rules.m);
  if (vecnorm(g, n) <= rules.tol) return stop(0);
  int k = 0, j = 0;
  bool fresh = true;  // H is the identity: d is the steepest descent
  for (;;) {
    descent_direction(H, g, n, d);
    Real s = 0;
    if (!search_line(F, x, d, rules.grad, trial, probe, &s, &evaluations)) {
      // No decrease along -H g: the restart to the identity, made early,
      // and one more search along -g; only a failure there ends the run.
      if (fresh) return stop(rules.m);
      identity(H, n);
      j = 0;
      fresh = true;
      descent_direction(H, g, n, d);
      if (!search_line(F, x, d, rules.grad, trial, probe, &s, &evaluations))
        return stop(rules.m);
    }
    linept(x, s, d, n, x);
    for (int i = 1; i <= n; ++i) sigma[i] = s * d[i];
    copyvec(g, n, g_old);
    gradient_at(F, rules.grad, x, g, &evaluations);
    ++k;
    if (!all_finite(g, n) || !all_finite(x, n)) return stop(rules.m);
    if (vecnorm(g, n) <= rules.tol) return stop(k);
    if (k >= rules.m) return stop(rules.m);
    // A step that no longer moves x ends the run without convergence.
    if (rules.step_test && !moved(x, s, d, n, eps)) return stop(rules.m);
    for (int i = 1; i <= n; ++i) y[i] = g[i] - g_old[i];
    update_metric(H, sigma, y, v, n);
    fresh = false;
    if (++j == rules.r) {
      j = 0;
      identity(H, n);  // the update just made is discarded
      fresh = true;
    }
  }
}

}  // namespace detail

namespace {

// The checks of conjgrad and dfp, one chain; true when the routine cannot
// run (no variables).
bool unrunnable(const char* fname, Real tol, int n, int m, int r) {
  detail::report_first(fname, {{!(tol >= 0), 2, tol},
                               detail::at_least(n, 1, 3),
                               detail::at_least(m, 1, 4),
                               {r < 1 || r > n, 5, r}});
  return n < 1;
}

detail::penalised plain(objfun f, int n) { return {f, 0, n, 0, 0, nullptr, nullptr, {}, {}}; }

}  // namespace

int conjgrad(vector x, Real tol, int n, int m, int r, int* count, objfun f, gradfun grad) {
  *count = 0;
  if (unrunnable("conjgrad", tol, n, m, r) || m < 1) return 0;
  detail::owned<matrix> work(4, n);  // d, g and two search vectors
  if (!work) return 0;
  const vector d = work[1], g = work[2], trial = work[3], probe = work[4];
  const detail::penalised F = plain(f, n);
  const Real eps = epsilon();
  long long evaluations = 0;
  const auto stop = [&](int k) {
    *count = detail::saturated(evaluations);
    return k;
  };
  Real held = 0;  // g . g of the gradient of the previous iteration
  int k = 0, j = 0;
  bool stalled = false;  // the last step no longer moved x
  for (;;) {
    detail::gradient_at(F, grad, x, g, &evaluations);
    // The gradient test, at the point returned; a gradient that is not a
    // number never passes it.
    if (!detail::all_finite(g, n)) return stop(m);
    if (vecnorm(g, n) <= tol) return stop(k);
    if (stalled || k >= m) return stop(m);
    const Real gg = inner(g, g, n);
    if (j == 0) {
      for (int i = 1; i <= n; ++i) d[i] = -g[i];
    } else {
      const Real beta = gg / held;
      for (int i = 1; i <= n; ++i) d[i] = -g[i] + beta * d[i];
    }
    held = gg;
    Real s = 0;
    if (!detail::search_line(F, x, d, grad, trial, probe, &s, &evaluations)) {
      // No decrease along a conjugate direction: the restart to steepest
      // descent, made early; only a failure along -g ends the run.
      if (j == 0) return stop(m);
      j = 0;
      for (int i = 1; i <= n; ++i) d[i] = -g[i];
      if (!detail::search_line(F, x, d, grad, trial, probe, &s, &evaluations)) return stop(m);
    }
    linept(x, s, d, n, x);
    ++k;
    if (++j == r) j = 0;
    if (!detail::all_finite(x, n)) return stop(m);
    stalled = !detail::moved(x, s, d, n, eps);
  }
}

int dfp(vector x, Real tol, int n, int m, int r, int* count, objfun f, gradfun grad) {
  *count = 0;
  if (unrunnable("dfp", tol, n, m, r) || m < 1) return 0;
  return detail::variable_metric(plain(f, n), x, {tol, m, r, true, grad}, count);
}

}  // namespace zemik
