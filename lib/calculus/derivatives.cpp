// First and second derivatives of a function of one variable by differences
// on an equally spaced stencil, with an optional single Richardson step.
#include "internal.h"

namespace zemik {

namespace {

// A difference formula: S = (sum of weight(t) f(x + offset(t) s)) / divisor,
// the terms taken in the order listed and every partial sum rounded to a
// Real. Its truncation error is O(s^order), so one Richardson step with the
// steps s and 2s uses the factor 2^order.
struct stencil {
  int terms;
  int offset[5];
  Real weight[5];
  Real divisor;
  int order;
};

// One-sided formulas are written for a forward step; the backward formula is
// the same one with the step negated, which changes the sign of each term, of
// each partial sum and of the step alike, so the quotient is the same number.
constexpr stencil first_one_sided[] = {
    {2, {0, 1}, {-1, 1}, 1, 1},                 // 2 points
    {3, {0, 1, 2}, {-3, 4, -1}, 2, 2},          // 3 points
    {4, {0, 1, 2, 3}, {-11, 18, -9, 2}, 6, 3},  // 4 points
};
constexpr stencil first_central3 = {2, {1, -1}, {1, -1}, 2, 2};
constexpr stencil first_central5 = {4, {-2, -1, 1, 2}, {1, -8, 8, -1}, 12, 4};

constexpr stencil second_one_sided3 = {3, {0, 1, 2}, {1, -2, 1}, 1, 1};
constexpr stencil second_one_sided4 = {4, {0, 1, 2, 3}, {2, -5, 4, -1}, 1, 2};
constexpr stencil second_central3 = {3, {-1, 0, 1}, {1, -2, 1}, 1, 2};
constexpr stencil second_central5 = {5, {-2, -1, 0, 1, 2}, {-1, 16, -30, 16, -1}, 12, 4};

// S of the formula with step s; each point x + k s is rounded to a Real
// before f sees it.
Real difference(const stencil& d, Real x, Real s, realfun f) {
  Real sum = 0;
  for (int t = 0; t < d.terms; ++t) {
    const Real point = x + static_cast<Real>(d.offset[t]) * s;
    sum = sum + d.weight[t] * f(point);
  }
  return sum / d.divisor;
}

// The Richardson factor 2^p of a formula of order p.
Real richardson_factor(const stencil& d) { return static_cast<Real>(1 << d.order); }

// One Richardson step from the estimates with steps h and 2h. For a formula
// of order p, D(h) = D + C h^p + ... and D(2h) = D + c C h^p + ... with
// c = 2^p, so (c D(h) - D(2h)) / (c - 1) has no h^p term.
Real extrapolate(Real c, Real d_h, Real d_2h) {
  const Real scaled = c * d_h;
  return (scaled - d_2h) / (c - 1);
}

// The first-derivative formula for q points in direction dir, or null when
// there is none.
const stencil* first_formula(int q, int dir) {
  if (dir == 0) {
    if (q == 3) return &first_central3;
    if (q == 5) return &first_central5;
    return nullptr;
  }
  if (q < 2 || q > 4) return nullptr;
  return &first_one_sided[q - 2];
}

// The second-derivative formula for q points (forced into 2..5, then for the
// one-sided formulas into 3..4) in direction dir.
const stencil& second_formula(int q, int dir) {
  if (dir == 0) return q <= 3 ? second_central3 : second_central5;
  return q <= 3 ? second_one_sided3 : second_one_sided4;
}

// The signed step of a formula: one-sided backward formulas step to the left.
Real signed_step(Real s, int dir) { return dir < 0 ? -s : s; }

}  // namespace

Real deriv(Real x, Real h, int q, int dir, int extrap, realfun f) {
  detail::report_first("deriv", {{h <= 0, 2, h}});
  const stencil* d = first_formula(q, dir);
  if (extrap != 0) {
    // The two plain estimates make their own checks, so a bad q is
    // reported by each of them; without a formula there is nothing to
    // extrapolate (and for q = 1 the factor would be 1, dividing by 0).
    const Real d_h = deriv(x, h, q, dir, 0, f);
    const Real d_2h = deriv(x, 2 * h, q, dir, 0, f);
    if (d == nullptr) return 0;
    return extrapolate(richardson_factor(*d), d_h, d_2h);
  }
  if (detail::report_first("deriv", {{d == nullptr, 3, q}})) return 0;  // no formula, no value
  // The caller's step, as given: a step scaled with |x| would spoil every
  // function whose scale does not grow with x.
  const Real s = signed_step(h, dir);
  return difference(*d, x, s, f) / s;
}

Real deriv2(Real x, Real h, int q, int dir, int extrap, realfun f) {
  q = q < 2 ? 2 : (q > 5 ? 5 : q);
  const stencil& d = second_formula(q, dir);
  if (extrap != 0) {
    // The factor follows the order of the formula used, not its number of
    // points: a one-sided 3-point formula is only first order.
    const Real d_h = deriv2(x, h, q, dir, 0, f);
    const Real d_2h = deriv2(x, 2 * h, q, dir, 0, f);
    return extrapolate(richardson_factor(d), d_h, d_2h);
  }
  const Real s = signed_step(h, dir);
  return difference(d, x, s, f) / (s * s);
}

}  // namespace zemik
