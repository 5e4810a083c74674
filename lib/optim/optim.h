// Private to the minimisers: the penalised objective as one object, the line
// searches on caller-owned work space (so that a minimiser allocates once,
// not per search or per evaluation), and the variable-metric iteration that
// dfp and penalty share.
#ifndef ZEMIK_OPTIM_H
#define ZEMIK_OPTIM_H

#include <climits>
#include <cmath>

#include "internal.h"

namespace zemik::detail {

// F(x) = f(x) + mu sum u_i^2 + mu sum min(v_j, 0)^2 with u, v the values of the
// equality and inequality constraints. u and v are work vectors of p and q
// entries (null where the count is not positive or the function absent). The
// penalty is formed only for mu > 0 (not for a NaN weight), and a constraint
// function is called only into its own vector.
struct penalised {
  objfun f;
  Real mu;
  int n, p, q;
  eqfun pf;
  ineqfun qf;
  vector u, v;

  Real operator()(vector x) const;
};

// True when a weight forms a penalty at all: mu > 0, which a NaN is not.
inline bool penalises(Real mu) { return mu > 0; }

// The constraint work vectors of one penalised objective, owned: none where
// the weight forms no penalty, a count is not positive or its function absent
// (a null function counts as no constraints of its kind).
struct penalty_work {
  owned<vector> u, v;
  penalty_work(Real mu, int p, int q, eqfun pf, ineqfun qf)
      : u(penalises(mu) && p > 0 && pf != nullptr ? vec(p, "") : vector()),
        v(penalises(mu) && q > 0 && qf != nullptr ? vec(q, "") : vector()),
        needs_u(penalises(mu) && p > 0 && pf != nullptr),
        needs_v(penalises(mu) && q > 0 && qf != nullptr) {}
  bool ok() const { return (!needs_u || u) && (!needs_v || v); }
  penalised objective(objfun f, Real mu, int n, int p, int q, eqfun pf, ineqfun qf) const {
    return {f, mu, n, p, q, pf, qf, u, v};
  }

 private:
  bool needs_u, needs_v;
};

// Evaluation counts are summed in 64 bits and stored saturated at the
// largest int, so that n per gradient never overflows for n near INT_MAX.
inline int saturated(long long count) {
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// The line searches of the public routines without their argument checks;
// y is a work vector of n entries for the trial points x + s d. bracket_along
// halves its step down to hmin (the documented eps max(|x|, eps) when hmin is
// not positive).
long long bracket_along(const penalised& F, Real s0, vector x, vector d, vector y, Real* a,
                        Real* b, Real* c, int* err, Real hmin = 0);
long long golden_along(const penalised& F, vector x, vector d, Real a, Real b, Real tol,
                       vector y, Real* s);
// grad null: the difference gradient of F (through pengrad_of), else the
// user's gradient of the plain objective. g is a work vector of n entries. A
// slope that is not a number counts as positive: the search moves back
// towards the start of the interval, where F was seen to decrease.
long long bisectd_along(const penalised& F, vector x, vector d, Real a, Real b, Real tol,
                        gradfun grad, vector y, vector g, Real* s);

// The central-difference gradient of F at x into g; returns 2n (0 for n < 1).
long long pengrad_of(const penalised& F, vector x, vector g);

// The variable-metric iteration on F from x: H = I, d = -H g, a line search,
// the self-scaling update of H, restarts every r steps. With grad given the
// gradient is the user's and the search bisects on the slope; otherwise the
// gradient is by differences and the search golden. Returns the iterations
// when the gradient test |g| <= tol is met at x (0 when it is met at the
// start), and m for every other end: the limit, a search without decrease,
// a gradient that is not finite, and (with step_test) a step |sigma| at or
// below eps |x|. *count receives the evaluations of F.
struct metric_rules {
  Real tol;
  int m, r;
  bool step_test;
  gradfun grad;
};
int variable_metric(const penalised& F, vector x, const metric_rules& rules, int* count);

// The line-search tolerance of the minimisers, 2 sqrt(eps).
Real search_tolerance();

// One line search of a minimiser along d from x: bracket from the step |d|,
// cut to max(1, |x|) / |d| when the first trial point would move x by more
// than max(1, |x|), and from 1 when |d| < 1; the step halves down to the
// smallest that still moves some coordinate by eps max(|x_i|, eps) (at
// most the documented eps max(|x|, eps)). Then golden (grad null) or
// bisectd on [a, c]. Adds the evaluations to *count; false when no decrease was found.
bool search_line(const penalised& F, vector x, vector d, gradfun grad, vector y, vector g,
                 Real* s, long long* count);

}  // namespace zemik::detail

#endif  // ZEMIK_OPTIM_H
