// Private to the minimisers: the penalised objective as one object, the line
// searches on caller-owned work space (so that a minimiser allocates once,
// not per search or per evaluation), and the variable-metric iteration that
// dfp and penalty share.
#ifndef ZEMIK_OPTIM_H
#define ZEMIK_OPTIM_H

#include "internal.h"

namespace zemik::detail {

// F(x) = f(x) + mu sum u_i^2 + mu sum min(v_j, 0)^2 with u, v the values of the
// equality and inequality constraints. u and v are work vectors of p and q
// entries (null where the count is not positive or the function absent).
struct penalised {
  objfun f;
  Real mu;
  int n, p, q;
  eqfun pf;
  ineqfun qf;
  vector u, v;

  Real operator()(vector x) const;
};

// The constraint work vectors of one penalised objective, owned: none where
// mu <= 0, a count is not positive or its function absent (a null function
// counts as no constraints of its kind).
struct penalty_work {
  owned<vector> u, v;
  penalty_work(Real mu, int p, int q, eqfun pf, ineqfun qf)
      : u(mu > 0 && p > 0 && pf != nullptr ? vec(p, "") : vector()),
        v(mu > 0 && q > 0 && qf != nullptr ? vec(q, "") : vector()),
        needs_u(mu > 0 && p > 0 && pf != nullptr),
        needs_v(mu > 0 && q > 0 && qf != nullptr) {}
  bool ok() const { return (!needs_u || u) && (!needs_v || v); }
  penalised objective(objfun f, Real mu, int n, int p, int q, eqfun pf, ineqfun qf) const {
    return {f, mu, n, p, q, pf, qf, u, v};
  }

 private:
  bool needs_u, needs_v;
};

// The line searches of the public routines without their argument checks;
// y is a work vector of n entries for the trial points x + s d.
int bracket_along(const penalised& F, Real s0, vector x, vector d, vector y, Real* a, Real* b,
                  Real* c, int* err);
int golden_along(const penalised& F, vector x, vector d, Real a, Real b, Real tol, vector y,
                 Real* s);
// grad null: the difference gradient of F (through pengrad_of), else the
// user's gradient of the plain objective. g is a work vector of n entries.
int bisectd_along(const penalised& F, vector x, vector d, Real a, Real b, Real tol,
                  gradfun grad, vector y, vector g, Real* s);

// The central-difference gradient of F at x into g; returns 2n.
int pengrad_of(const penalised& F, vector x, vector g);

// The variable-metric iteration on F from x: H = I, d = -H g, a line search,
// the self-scaling update of H, restarts every r steps. With grad given the
// gradient is the user's and the search bisects on the slope; otherwise the
// gradient is by differences and the search golden. step_test adds the test
// eps |x| < |sigma| to the stopping rule. Returns the iterations; *count
// receives the evaluations of F.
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
// and when that finds no decrease from a step below 1, once more from 1;
// then golden (grad null) or bisectd on [a, c]. Adds the evaluations to
// *count; false when no decrease was found.
bool search_line(const penalised& F, vector x, vector d, gradfun grad, vector y, vector g,
                 Real* s, int* count);

}  // namespace zemik::detail

#endif  // ZEMIK_OPTIM_H
