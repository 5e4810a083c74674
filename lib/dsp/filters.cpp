// Windowed FIR design, measured frequency response, ARMA filtering and least-
// squares identification, and the LMS adaptive filter.
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;

constexpr Real pi = 3.1415927f;

Real cosine(Real t) { return to_real(std::cos(to_double(t))); }

// The Fourier cosine coefficient a(i) = integral over [0, 1] of A(f) cos(i pi f)
// df by Simpson's rule with k intervals (k even).
Real cosine_coefficient(realfun A, int i, int k) {
  const Real h = k == 100 ? 0.01f : 1 / static_cast<Real>(k);
  const Real w = pi * static_cast<Real>(i);
  Real s = A(0) + A(1) * cosine(w);
  for (int j = 1; j < k; ++j) {
    const Real fj = static_cast<Real>(j) * h;
    const Real c = j % 2 == 1 ? 4 : 2;
    s = s + c * A(fj) * cosine(w * fj);
  }
  return s * h / 3;
}

// Simpson intervals for coefficient i: 100 resolve cos(i pi f) for i up to
// 50; beyond, 100 intervals alias it (for i = 100 every node sits on an
// extremum), so at least four intervals per half period are used.
int intervals(int i) { return i <= 50 ? 100 : 4 * i; }

// One step of the ARMA filter on its state p (see arma).
Real arma_step(Real x, vector theta, vector p, int m, int n) {
  const int r = m + n + 1;
  p[m + 1] = x;
  Real y = 0;
  for (int i = 1; i <= r; ++i) y = y + theta[i] * p[i];
  for (int i = r; i >= 2; --i) p[i] = p[i - 1];
  if (m > 0) p[1] = -y;
  p[m + 1] = 0;
  return y;
}

}  // namespace

void fir(realfun A, int m, vector b) {
  if (detail::bad_count(m, 0, "fir", 3)) return;  // b has no element to write
  // Centre: the mean of A at the 100 points k / 99.
  const Real step = 1 / static_cast<Real>(99);
  Real sum = 0;
  for (int k = 0; k < 100; ++k) sum = sum + A(static_cast<Real>(k) * step);
  b[m + 1] = sum / 100;
  // The other coefficients weighted by the Hamming window, symmetric about
  // the centre, which gives the filter a linear phase.
  for (int i = 1; i <= m; ++i) {
    const Real v = 0.54f + 0.46f * cosine(static_cast<Real>(i) * pi / static_cast<Real>(m));
    const Real a = cosine_coefficient(A, i, intervals(i));
    b[m + 1 + i] = v * a;
    b[m + 1 - i] = v * a;
  }
}

void freqrsp(vector x, vector y, int n, Real fs, vector A, vector phi, vector f) {
  detail::bad_count(n, 2, "freqrsp", 3);
  // The spectra of input and output; a length that is not a power of two is
  // reported once, for the first of them.
  if (!detail::power_of_two(n)) {
    reporterr(300, "spectra", 0, 0, "");
    return;
  }
  detail::owned<cvector> X(n), Y(n);
  if (!X || !Y || !detail::forward_of_real(x, n, n, X) || !detail::forward_of_real(y, n, n, Y))
    return;
  const Real small = epsilon();
  // A vanishing input line is divided by this floor instead of by 0.
  const Real floor = 10 * small;
  const Real degree = 0.017453292f;
  for (int i = 1; i <= n; ++i) {
    Real ax, px, ay, py;
    detail::spectral_line(X[i], small, &ax, &px);
    detail::spectral_line(Y[i], small, &ay, &py);
    A[i] = ay / (ax > floor ? ax : floor);
    Real d = (py - px) / degree;
    while (d < -180) d = d + 360;
    while (d > 180) d = d - 360;
    phi[i] = d;
    f[i] = static_cast<Real>(i - 1) * fs / static_cast<Real>(n);
  }
}

Real arma(Real x, vector theta, vector p, int m, int n) {
  if (detail::report_first("arma", {detail::at_least(m, 0, 4), detail::at_least(n, 0, 5)}))
    return 0;
  return arma_step(x, theta, p, m, n);
}

Real getarma(vector x, vector y, int N, int m, int n, vector theta) {
  const bool bad = detail::report_first("getarma",
                                        {detail::at_least(m, 0, 4), detail::at_least(n, 0, 5)});
  const int r = m + n + 1;
  if (N < r) reporterr(302, "getarma", 1, 0, "");
  // Without a model order or a single equation there is nothing to fit. Fewer
  // equations than parameters (after a continue) give the minimum-norm fit.
  if (bad || N < 1) return 0;
  // The regression matrix with zero initial conditions: row i holds
  // -y(i-1) .. -y(i-m) and x(i) .. x(i-n), zero before the first sample.
  detail::owned<matrix> G(N, r);
  if (!G) return 0;
  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= m && j < i; ++j) G[i][j] = -y[i - j];
    for (int j = 0; j <= n && j < i; ++j) G[i][m + 1 + j] = x[i - j];
  }
  if (gensys(G, y, N, r, theta) == 0) reporterr(303, "getarma", 1, 0, "");
  // The equation errors, squared and summed in double: N may be large.
  double ss = 0;
  for (int i = 1; i <= N; ++i) {
    Real e = y[i];
    for (int j = 1; j <= r; ++j) e = e - G[i][j] * theta[j];
    ss += to_double(e) * to_double(e);
  }
  return to_real(std::sqrt(ss));
}

Real lms(Real x, Real d, vector s, vector w, Real mu, int m) {
  detail::report_first("lms", {{mu <= 0, 5, mu}, detail::at_least(m, 0, 6)});
  if (m < 0) return 0;
  // The regressor is (x(k), x(k-1), ..., x(k-m)). The filter step shifts the
  // history so that s(2..m+1) then holds its first m entries; only the
  // oldest, x(k-m), leaves the history and is kept aside.
  const Real oldest = m == 0 ? x : s[m + 1];
  const Real y = arma_step(x, w, s, 0, m);
  const Real e = d - y;
  const Real g = 2 * mu * e;
  for (int i = 1; i <= m; ++i) w[i] = w[i] + g * s[i + 1];
  w[m + 1] = w[m + 1] + g * oldest;
  return e;
}

}  // namespace zemik
