// Initial-value problems with known solutions, shared by the integrator
// tests, and the three samplers behind one signature.
#ifndef ZEMIK_TESTS_ODE_PROBLEMS_H
#define ZEMIK_TESTS_ODE_PROBLEMS_H

#include <cmath>
#include <string>

#include "zemik.h"

namespace ode_test {

using zemik::matrix;
using zemik::Real;
using zemik::vector;

// Scalar derivative evaluations counted by every right-hand side below.
inline long long evaluations = 0;

inline Real r(double v) { return static_cast<Real>(v); }

// x' = -x: x(t) = x(t0) e^-(t - t0).
inline void decay(Real, vector x, int n, vector dx) {
  evaluations += n;
  for (int i = 1; i <= n; ++i) dx[i] = -x[i];
}

// x'' = -x as x1' = x2, x2' = -x1: from (1, 0), (cos t, -sin t).
inline void oscillator(Real, vector x, int, vector dx) {
  evaluations += 2;
  dx[1] = x[2];
  dx[2] = -x[1];
}

// x' = x cos t: from x(0) = 1, e^(sin t).
inline void cosine_growth(Real t, vector x, int, vector dx) {
  ++evaluations;
  dx[1] = r(static_cast<double>(x[1]) * std::cos(static_cast<double>(t)));
}

// x' = A x with A = [-500.5 499.5; 499.5 -500.5] (eigenvalues -1 and -1000):
// from (2, 0), e^-t (1, 1) + e^-1000t (1, -1).
inline void stiff_linear(Real, vector x, int, vector dx) {
  evaluations += 2;
  dx[1] = -500.5f * x[1] + 499.5f * x[2];
  dx[2] = 499.5f * x[1] - 500.5f * x[2];
}
inline void stiff_linear_jacobian(Real, vector, int, matrix A) {
  A[1][1] = -500.5f;
  A[1][2] = 499.5f;
  A[2][1] = 499.5f;
  A[2][2] = -500.5f;
}

// x' = -1000 (x - cos t) - sin t: from x(0) = 1, cos t; with its Jacobian
// and time derivative.
inline void stiff_forced(Real t, vector x, int, vector dx) {
  ++evaluations;
  const double td = t;
  dx[1] = r(-1000 * (static_cast<double>(x[1]) - std::cos(td)) - std::sin(td));
}
inline void stiff_forced_jacobian(Real, vector, int, matrix A) { A[1][1] = -1000; }
inline void stiff_forced_dt(Real t, vector, int, vector v) {
  const double td = t;
  v[1] = r(-1000 * std::sin(td) - std::cos(td));
}

// Robertson's chemical kinetics, stiff with rates 0.04, 1e4 and 3e7.
inline void robertson(Real, vector x, int, vector dx) {
  evaluations += 3;
  const double a = x[1], b = x[2], c = x[3];
  dx[1] = r(-0.04 * a + 1e4 * b * c);
  dx[2] = r(0.04 * a - 1e4 * b * c - 3e7 * b * b);
  dx[3] = r(3e7 * b * b);
}
inline void robertson_jacobian(Real, vector x, int, matrix A) {
  const double b = x[2], c = x[3];
  A[1][1] = -0.04f;
  A[1][2] = r(1e4 * c);
  A[1][3] = r(1e4 * b);
  A[2][1] = 0.04f;
  A[2][2] = r(-1e4 * c - 6e7 * b);
  A[2][3] = r(-1e4 * b);
  A[3][1] = 0;
  A[3][2] = r(6e7 * b);
  A[3][3] = 0;
}
// Robertson's problem at t = 40 from (1, 0, 0), a published reference.
constexpr double robertson_40[3] = {0.7158271, 9.185535e-6, 0.2841637};

// One of the samplers with the stiff solver's optional functions bound.
struct sampler {
  std::string name;
  int (*run)(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
             Real* e, zemik::odefun f, zemik::jacfun J, zemik::odefun D);
};

inline int run_rkf(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t,
                   matrix X, Real* e, zemik::odefun f, zemik::jacfun, zemik::odefun) {
  return zemik::rkf(x0, t0, t1, n, m, tol, q, t, X, e, f);
}
inline int run_bsext(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t,
                     matrix X, Real* e, zemik::odefun f, zemik::jacfun, zemik::odefun) {
  return zemik::bsext(x0, t0, t1, n, m, tol, q, t, X, e, f);
}
inline const sampler samplers[] = {
    {"rkf", run_rkf}, {"bsext", run_bsext}, {"stiff", zemik::stiff}};

}  // namespace ode_test

#endif
