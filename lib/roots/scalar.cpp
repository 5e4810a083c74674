// One root of one equation: bisection, false position, secant, Muller's
// method, fixed-point iteration with Aitken extrapolation, scalar Newton.
//
// Every method makes steps until the residual |f| at its newest estimate is
// at most tol or m steps have been made, and returns the number of steps. A
// residual that is not a number or an estimate that is not finite ends the
// run at once with the count m, so that a NaN never passes for convergence;
// an infinite residual lets the run go on.
#include <cmath>
#include <limits>

#include "roots_internal.h"

namespace zemik {

namespace {

// True when f(a) and f(b) have strictly opposite signs. Comparing signs
// instead of testing f(a) f(b) < 0 keeps an underflowing product (1e-30 times
// 1e-30) from hiding a sign change.
bool opposite_signs(Real fa, Real fb) { return (fa < 0 && fb > 0) || (fa > 0 && fb < 0); }

bool finite(Real x) { return std::isfinite(x); }
bool finite(complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// What a step returns when it cannot be formed: the run stops with the count
// m and the estimate of the step before.
constexpr Real no_step = std::numeric_limits<Real>::quiet_NaN();

// The loop shared by all methods. step() makes one step, stores the newest
// estimate and returns its residual; the loop repeats while the residual
// exceeds tol and fewer than m steps were made. The count never passes m, so
// a limit of INT_MAX cannot overflow it. A residual that is not a number or
// an estimate that is not finite stops it with the count m.
template <class Step, class Estimate>
int iterate(Real tol, int m, Step step, Estimate estimate) {
  int steps = 0;
  Real e;
  do {
    e = step();
    ++steps;
    if (std::isnan(e) || !finite(estimate())) return m;
  } while (!detail::within(e, tol) && steps < m);
  return steps;
}

// The bracket checks of bisect and falsepos: the argument chain, then, after
// f(a) and f(b) are known, whether they bracket a root.
void check_bracket(const char* fname, Real a, Real b, Real tol, int m) {
  detail::report_first(fname, {{!(b > a), 2, b},
                               {detail::bad_tolerance(tol), 3, tol},
                               detail::at_least(m, 1, 4)});
}

void check_sign_change(Real fa, Real fb, const char* fname) {
  if (!opposite_signs(fa, fb)) reporterr(305, fname, 0, 0, "");
}

}  // namespace

int bisect(Real a, Real b, Real tol, int m, Real* x, realfun f) {
  check_bracket("bisect", a, b, tol, m);
  Real fa = f(a);
  check_sign_change(fa, f(b), "bisect");
  Real c = a;
  const int k = iterate(
      tol, m,
      [&] {
        c = (a + b) / 2;
        // a + b overflows for a bracket such as [1e38, 3e38]; the halves
        // do not.
        if (!finite(c)) c = a / 2 + b / 2;
        const Real fc = f(c);
        if (opposite_signs(fa, fc)) {
          b = c;  // the root lies in [a, c]
        } else {
          a = c;
          fa = fc;
        }
        return std::fabs(fc);
      },
      [&] { return c; });
  *x = c;
  return k;
}

int falsepos(Real a, Real b, Real tol, int m, Real* x, realfun f) {
  check_bracket("falsepos", a, b, tol, m);
  Real fa = f(a), fb = f(b);
  check_sign_change(fa, fb, "falsepos");
  Real c = a;
  const int k = iterate(
      tol, m,
      [&] {
        // Where the chord through (a, fa) and (b, fb) crosses zero.
        c = b - (b - a) * fb / (fb - fa);
        const Real fc = f(c);
        if (opposite_signs(fa, fc)) {
          b = c;
          fb = fc;
        } else {
          a = c;
          fa = fc;
        }
        return std::fabs(fc);
      },
      [&] { return c; });
  *x = c;
  return k;
}

int secant(Real x0, Real x1, Real tol, int m, Real* x, realfun f) {
  if (std::fabs(x1 - x0) < epsilon())
    reporterr(310, "secant", 0, 0, "");
  else
    detail::report_first("secant",
                         {{detail::bad_tolerance(tol), 3, tol}, detail::at_least(m, 1, 4)});
  Real f0 = f(x0), f1 = f(x1), x2 = x1;
  const int k = iterate(
      tol, m,
      [&] {
        const Real next = x1 - (x1 - x0) * f1 / (f1 - f0);
        // Coinciding points (x1 = x0 once the corrections fall below the
        // spacing of the Reals, or f1 = f0) leave no secant: 0 / 0 or a
        // division by zero. The run stops with the last finite estimate.
        if (!finite(next)) return no_step;
        x2 = next;
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f(x2);
        return std::fabs(f1);
      },
      [&] { return x2; });
  *x = x2;
  return k;
}

int muller(complex x0, complex x1, complex x2, Real tol, int m, complex* x, complexfun f) {
  const Real eps = epsilon();
  if (cmag(csub(x1, x0)) < eps)
    reporterr(310, "muller", 0, 0, "");
  else if (cmag(csub(x2, x0)) < eps || cmag(csub(x2, x1)) < eps)
    reporterr(310, "muller", 0, 0, "");
  else
    detail::report_first("muller",
                         {{detail::bad_tolerance(tol), 4, tol}, detail::at_least(m, 1, 5)});
  complex f0 = f(x0), f1 = f(x1), f2 = f(x2), x3 = x2;
  const int k = iterate(
      tol, m,
      [&] {
        // The parabola through the three points in powers of (z - x2):
        // b is its slope and a its curvature at x2, f2 its value.
        const complex h0 = csub(x0, x2), h1 = csub(x1, x2);
        const complex den = cmul(cmul(h0, h1), csub(h1, h0));
        // Two coinciding points leave no parabola. Near convergence the
        // points come within rounding of each other, so den falls below
        // epsilon long before it is 0 while the step is still sound: the
        // divisions go without the report of cdiv, and only a zero divisor
        // or a step that is not finite stops the run, with the last finite
        // estimate.
        if (den.re == 0 && den.im == 0) return no_step;
        const complex d0 = csub(f0, f2), d1 = csub(f1, f2);
        const complex b =
            detail::quiet_divide(csub(cmul(cmul(h1, h1), d0), cmul(cmul(h0, h0), d1)), den);
        const complex a = detail::quiet_divide(csub(cmul(h0, d1), cmul(h1, d0)), den);
        const complex four_f2 = {4 * f2.re, 4 * f2.im};
        const complex r = csqroot(csub(cmul(b, b), cmul(four_f2, a)));
        // The root of the parabola nearer x2 comes from the larger of b + r
        // and b - r; the modulus decides, since the float sum of squares can
        // round two different moduli to one value.
        const complex plus = cadd(b, r), minus = csub(b, r);
        const complex D = cmag(plus) < cmag(minus) ? minus : plus;
        const complex next = csub(x2, detail::quiet_divide({2 * f2.re, 2 * f2.im}, D));
        if (!finite(next)) return no_step;
        x3 = next;
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f2;
        x2 = x3;
        f2 = f(x3);
        return cmag(f2);
      },
      [&] { return x3; });
  *x = x3;
  return k;
}

int aitken(Real x0, Real alpha, Real tol, int m, int accel, Real* x, realfun f) {
  detail::report_first("aitken", {{detail::bad_tolerance(tol), 3, tol},
                                  detail::at_least(m, 1, 4),
                                  {accel < 0 || accel > 1, 5, accel}});
  Real cur = x0, prev = 0, prev2 = 0, fx = f(x0), accelerated = x0;
  bool formed = false;
  int step_no = 0;
  const int k = iterate(
      tol, m,
      [&] {
        ++step_no;
        const Real next = cur - alpha * fx;
        prev2 = prev;
        prev = cur;
        cur = next;
        fx = f(next);
        if (accel == 0 || step_no <= 2) return std::fabs(fx);
        // Aitken's extrapolation of the last three plain iterates, in the form
        // that corrects the newest one: x2 - (x2 - x1)^2 / (x2 - 2 x1 + x0).
        // The textbook form (x0 x2 - x1^2) / (...) subtracts two nearly equal
        // products and loses every digit near convergence.
        const Real second_difference = cur - 2 * prev + prev2;
        const Real diff = cur - prev;
        accelerated = second_difference != 0 ? cur - diff * diff / second_difference : cur;
        formed = true;
        return std::fabs(f(accelerated));
      },
      [&] { return formed ? accelerated : cur; });
  // The accelerated value never feeds back into the iteration.
  *x = formed ? accelerated : cur;
  return k;
}

int Newton1(Real x0, Real tol, int m, Real* x, derivfun f) {
  detail::report_first("Newton1",
                       {{detail::bad_tolerance(tol), 2, tol}, detail::at_least(m, 1, 3)});
  Real xk = x0, fx = f(x0, 0);
  const int k = iterate(
      tol, m,
      [&] {
        xk = xk - fx / f(xk, 1);
        fx = f(xk, 0);
        return std::fabs(fx);
      },
      [&] { return xk; });
  *x = xk;
  return k;
}

}  // namespace zemik
