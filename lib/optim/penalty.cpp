// Constrained minimisation by a penalty function, and simulated annealing
// in a box with a final penalty run whose box constraints come from boxcon.
#include <climits>
#include <cmath>

#include "optim/optim.h"

namespace zemik {

namespace {

// The box of the anneal call in progress, lent to boxcon during its final
// penalty run; null outside a call.
struct box {
  vector lower, upper;
  int n = 0;
};
box current_box;

// Lends a box to boxcon for the life of the object and puts the one it
// replaced back when it ends, also when a report's handler or the objective
// throws out of the final run: the lent bounds are work arrays of the anneal
// call, released as the exception leaves, and must not stay behind.
class lent_box {
 public:
  explicit lent_box(const box& b) : outer_(current_box) { current_box = b; }
  ~lent_box() { current_box = outer_; }
  lent_box(const lent_box&) = delete;
  lent_box& operator=(const lent_box&) = delete;

 private:
  box outer_;
};

}  // namespace

int penalty(vector x, Real tol, Real mu, int n, int p, int q, int m, int* count, objfun f,
            eqfun pf, ineqfun qf) {
  *count = 0;
  detail::report_first("penalty", {{!(tol >= 0), 2, tol},
                                   {!(mu >= 0), 3, mu},
                                   detail::at_least(n, 1, 4),
                                   detail::at_least(p, 0, 5),
                                   detail::at_least(q, 0, 6),
                                   detail::at_least(m, 1, 7)});
  if (n < 1 || m < 1) return 0;
  const detail::penalty_work w(mu, p, q, pf, qf);
  if (!w.ok()) return 0;
  // The variable-metric method on F with difference gradients and golden
  // searches, restarted every n steps, without a test on the step.
  return detail::variable_metric(w.objective(f, mu, n, p, q, pf, qf), x,
                                 {tol, m, n, false, nullptr}, count);
}

void boxcon(vector x, int n, int, vector v) {
  // Without a box (outside anneal's final run) nothing is violated. A box of
  // fewer variables than n bounds only those it has.
  const box& b = current_box;
  for (int i = 1; i <= n; ++i) {
    const bool bounded = b.lower && i <= b.n;
    v[i] = bounded ? x[i] - b.lower[i] : 0;
    v[n + i] = bounded ? b.upper[i] - x[i] : 0;
  }
}

int anneal(vector x, Real fmin, Real f0, Real tol1, Real tol2, Real r, Real mu, int n, int m,
           vector a, vector b, int* count, objfun f) {
  *count = 0;
  detail::report_first("anneal", {{!(f0 > fmin), 3, f0},
                                  {!(tol1 >= 0), 4, tol1},
                                  {!(tol2 >= 0), 5, tol2},
                                  {!(r > 0 && r < 1), 6, r},
                                  {!(mu >= 0), 7, mu},
                                  detail::at_least(n, 1, 8),
                                  detail::at_least(m, 1, 9)});
  if (n < 1) return 0;
  // The final run needs the 2n box constraints in one vector, whose size
  // must be an int: past that the work cannot be had, as when an
  // allocation fails, and nothing is read or computed.
  if (2LL * n > INT_MAX) {
    reporterr(101, "anneal", 0, detail::to_real(2.0 * n * sizeof(Real)), "");
    return 0;
  }
  for (int i = 1; i <= n; ++i)
    if (!(b[i] >= a[i])) reporterr(100, "anneal", 11, b[i], "");  // a NaN bound too
  detail::owned<matrix> work(4, n);  // the two bounds, the trial and best points
  if (!work) return 0;
  const vector lower = work[1], upper = work[2], t = work[3], best = work[4];
  copyvec(a, n, lower);
  copyvec(b, n, upper);

  // An uphill step of r gap is accepted with probability 1/2: the
  // temperature r gap / ln 2 falls with the gap, and so does the step size.
  const Real lambda = detail::to_real(std::log(2.0)) / r;
  Real F = f(x, n);
  long long evaluations = 1;
  copyvec(x, n, best);
  Real best_value = F;
  Real gap = F - fmin;
  Real W = 0;
  for (int i = 1; i <= n; ++i) W = std::fmax(W, b[i] - a[i]);
  // A run in which no move can be accepted any more (a box too narrow to
  // go down, or a point where every uphill move is certain to be refused)
  // would never end: it stops after 1000 m trials.
  const long long trial_cap = 1000LL * (m > 0 ? m : 1);
  int accepted = 0;
  long long trials = 0;
  Real rho = 0;
  do {
    const Real sigma = r * W * gap / (f0 - fmin);
    for (int i = 1; i <= n; ++i) {
      const Real step = x[i] + randg(0, sigma);
      t[i] = std::fmin(b[i], std::fmax(a[i], step));
    }
    const Real Ft = f(t, n);
    ++evaluations;
    ++trials;
    const Real delta = Ft - F;
    if (delta < 0) {
      copyvec(t, n, x);
      F = Ft;
      ++accepted;
      if (Ft < best_value) {
        copyvec(t, n, best);
        best_value = Ft;
      }
    } else {
      const Real P = detail::to_real(std::exp(detail::to_double(-lambda * delta / gap)));
      if (P > randu(0, 1)) {
        copyvec(t, n, x);
        F = Ft;
        ++accepted;
      }
    }
    gap = F - fmin;
    rho = gap / (f0 - fmin);
  } while (rho > tol1 && accepted < m && trials < trial_cap);
  copyvec(best, n, x);

  // The final run sees this call's box; an outer call's box comes back after.
  int refine_count = 0;
  int refined = 0;
  {
    const lent_box lent({lower, upper, n});
    refined = penalty(x, tol2, mu, n, 0, 2 * n, m, &refine_count, f, nullptr, boxcon);
  }
  *count = detail::saturated(evaluations + refine_count);
  return detail::saturated(static_cast<long long>(accepted) + refined);
}

}  // namespace zemik
