// Windowed FIR design, measured frequency response, ARMA filtering and least-
// squares identification, and the LMS adaptive filter.
#include <climits>
#include <cmath>

#include "internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;

constexpr Real pi = 3.1415927f;

Real cosine(Real t) { return to_real(std::cos(to_double(t))); }

// The Fourier cosine coefficient a(i) = integral over [0, 1] of A(f) cos(i pi f)
// df by Simpson's rule with 100 intervals of step h = 0.01, from the samples
// s(j) = A(j h), j = 0..100 (j h formed in single precision).
Real cosine_coefficient(const Real* s, int i) {
  const Real h = 0.01f;
  const Real w = pi * static_cast<Real>(i);
  Real sum = s[0] + s[100] * cosine(w);
  for (int j = 1; j < 100; ++j) {
    const Real fj = static_cast<Real>(j) * h;
    const Real c = j % 2 == 1 ? 4 : 2;
    sum = sum + c * s[j] * cosine(w * fj);
  }
  return sum * h / 3;
}

// Coefficients up to this one take Simpson's rule with the 100 intervals of
// step 0.01: at least four intervals per half period of cos(i pi f).
constexpr int coarse_last = 25;

// The cosine coefficients a(i) for i = coarse_last + 1 .. m, into a(i): all
// by Simpson's rule on one grid of k intervals, k the smallest power of two
// with at least four intervals per half period of cos(m pi f), so that A is
// sampled once, k + 1 times. The sums for every i at once are the lines of
// the transform of length 2k of the weighted samples extended evenly,
// g(j) = g(2k - j): the line i is g(0) + (-1)^i g(k) + 2 sum over j = 1..k-1
// of g(j) cos(i pi j / k). False when the work space could not be had.
bool fine_coefficients(realfun A, int m, vector a) {
  long long k = 128;
  while (k < 4LL * m) k *= 2;
  const long long n = 2 * k;
  if (n > INT_MAX / 2) {
    // No vector of that many Reals can be indexed: reported as the
    // allocator reports a block it cannot give.
    reporterr(101, "vec", 0, static_cast<Real>(n * static_cast<long long>(sizeof(Real))), "");
    return false;
  }
  const int K = static_cast<int>(k), N = static_cast<int>(n);
  detail::owned<vector> g(N);
  detail::owned<cvector> G(K + 1);
  if (!g || !G) return false;
  const Real h = 1 / static_cast<Real>(K);  // exact: K is a power of two
  g[1] = A(0);
  g[K + 1] = A(1);
  // Simpson's weights 4 (odd j) and 2 (even j), halved for the two copies.
  for (int j = 1; j < K; ++j) {
    const Real c = j % 2 == 1 ? 2 : 1;
    g[j + 1] = c * A(static_cast<Real>(j) * h);
    g[N - j + 1] = g[j + 1];
  }
  if (!detail::forward_of_real(g, N, N, G)) return false;
  for (int i = coarse_last + 1; i <= m; ++i) a[i] = G[i + 1].re * h / 3;
  return true;
}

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
  // b has no element to write for m < 0; nor can it hold 2m + 1 elements
  // when that count passes the largest int.
  if (detail::report_first("fir", {detail::at_least(m, 0, 3),
                                   {2LL * m + 1 > INT_MAX, 3, m}}))
    return;
  // Centre: the mean of A at the 100 points k / 99.
  const Real step = 1 / static_cast<Real>(99);
  Real sum = 0;
  for (int k = 0; k < 100; ++k) sum = sum + A(static_cast<Real>(k) * step);
  // Written with the others at the end: b stays untouched when the work
  // space cannot be had.
  const Real centre = sum / 100;
  // A at the 101 nodes of the coarse rule, once for every coefficient; the
  // coefficients beyond coarse_last on their fine grid.
  Real coarse[101];
  if (m > 0) {
    coarse[0] = A(0);
    for (int j = 1; j < 100; ++j) coarse[j] = A(static_cast<Real>(j) * 0.01f);
    coarse[100] = A(1);
  }
  detail::owned<vector> fine(m > coarse_last ? m : 1);
  if (!fine || (m > coarse_last && !fine_coefficients(A, m, fine))) return;
  b[m + 1] = centre;
  // The other coefficients weighted by the Hamming window, symmetric about
  // the centre, which gives the filter a linear phase.
  for (int i = 1; i <= m; ++i) {
    const Real v = 0.54f + 0.46f * cosine(static_cast<Real>(i) * pi / static_cast<Real>(m));
    const Real a = i <= coarse_last ? cosine_coefficient(coarse, i) : fine[i];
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
  // The lines 0..n/2 of both spectra; the lines above are their conjugates.
  detail::transform_work X(n / 2 + 1), Y(n / 2 + 1);
  if (!X || !Y || !detail::forward_of_real(x, n, n, X) || !detail::forward_of_real(y, n, n, Y))
    return;
  const Real small = epsilon();
  // A vanishing input line is divided by this floor instead of by 0.
  const Real floor = 10 * small;
  const Real degree = 0.017453292f;
  for (int i = 1; i <= n; ++i) {
    Real ax, px, ay, py;
    const int k = i - 1, line = 2 * k <= n ? k + 1 : n - k + 1;
    const Real sign = 2 * k <= n ? 1 : -1;
    detail::spectral_line({X[line].re, sign * X[line].im}, small, &ax, &px);
    detail::spectral_line({Y[line].re, sign * Y[line].im}, small, &ay, &py);
    A[i] = ay / (ax > floor ? ax : floor);
    Real d = (py - px) / degree;
    while (d < -180) d = d + 360;
    while (d > 180) d = d - 360;
    phi[i] = d;
    f[i] = static_cast<Real>(i - 1) * fs / static_cast<Real>(n);
  }
}

Real arma(Real x, vector theta, vector p, int m, int n) {
  // theta and p hold m + n + 1 elements, a count that must fit an int.
  if (detail::report_first("arma", {detail::at_least(m, 0, 4), detail::at_least(n, 0, 5),
                                    {1LL + m + n > INT_MAX, 4, m}}))
    return 0;
  return arma_step(x, theta, p, m, n);
}

Real getarma(vector x, vector y, int N, int m, int n, vector theta) {
  const bool bad = detail::report_first("getarma",
                                        {detail::at_least(m, 0, 4), detail::at_least(n, 0, 5)});
  const long long parameters = 1LL + m + n;
  if (N < parameters) reporterr(302, "getarma", 1, 0, "");
  // Without a model order or a single equation there is nothing to fit, nor
  // with more parameters than an int counts. Fewer equations than parameters
  // (after a continue) give the minimum-norm fit.
  if (bad || N < 1 || parameters > INT_MAX) return 0;
  const int r = static_cast<int>(parameters);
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
  // s and w hold m + 1 elements, a count that must fit an int.
  // A NaN step is no positive step either; continued past, it would make
  // every weight NaN, so the weights are then left as they are.
  const bool no_step = std::isnan(mu);
  detail::report_first("lms",
                       {{mu <= 0 || no_step, 5, mu}, detail::at_least(m, 0, 6), {m == INT_MAX, 6, m}});
  if (m < 0 || m == INT_MAX) return 0;
  // The regressor is (x(k), x(k-1), ..., x(k-m)). The filter step shifts the
  // history so that s(2..m+1) then holds its first m entries; only the
  // oldest, x(k-m), leaves the history and is kept aside.
  const Real oldest = m == 0 ? x : s[m + 1];
  const Real y = arma_step(x, w, s, 0, m);
  const Real e = d - y;
  if (no_step) return e;
  const Real g = 2 * mu * e;
  for (int i = 1; i <= m; ++i) w[i] = w[i] + g * s[i + 1];
  w[m + 1] = w[m + 1] + g * oldest;
  return e;
}

}  // namespace zemik
