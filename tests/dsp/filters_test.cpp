// FIR design, measured frequency response, ARMA filtering and identification,
// and the LMS adaptive filter, against closed forms and recursions in double.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

constexpr double pi = 3.141592653589793;

double eps() { return static_cast<double>(epsilon()); }

double hamming(int i, int m) { return 0.54 + 0.46 * std::cos(i * pi / m); }

// ---- fir

Real one(Real) { return 1; }
Real ramp(Real f) { return f; }
Real lowpass(Real f) { return f <= 0.5f ? 1 : 0; }
// The low-pass with the mean of its two sides at the cut: Simpson's rule then
// sees a jump at a node where its panels meet, and the panel errors cancel.
Real lowpass_mid(Real f) { return f < 0.5f ? 1 : (f == 0.5f ? 0.5f : 0); }
Real exponential(Real f) { return std::exp(f); }

// The number of Simpson intervals behind coefficient i of a filter of half
// order m: 100 up to i = 25 (four per half period of cos(i pi f)); beyond,
// one grid for all of them, the smallest power of two from 128 up with four
// intervals per half period of cos(m pi f).
int intervals(int i, int m) {
  if (i <= 25) return 100;
  int k = 128;
  while (k < 4 * m) k *= 2;
  return k;
}

// Simpson's rule with k intervals for the integral of A(f) cos(i pi f) over
// [0, 1], in double from the samples A(j h) as the library forms them (j h
// in single precision, exact on the power-of-two grids).
double simpson(realfun A, int i, int k) {
  const Real h = k == 100 ? 0.01f : 1 / static_cast<Real>(k);
  double s = 0;
  for (int j = 0; j <= k; ++j) {
    const Real f = j == k ? 1 : static_cast<Real>(j) * h;
    const double c = j == 0 || j == k ? 1 : (j % 2 == 1 ? 4 : 2);
    s += c * static_cast<double>(A(f)) * std::cos(i * pi * static_cast<double>(f));
  }
  return s * static_cast<double>(h) / 3;
}

TEST(Fir, CoefficientsAgainstClosedForms) {
  struct row {
    const char* what;
    realfun A;
    int m;
    double centre;                      // the mean of A at k / 99, k = 0..99
    std::function<double(int)> a;       // the exact cosine coefficient
    double smooth;                      // bound of |A| on the pieces where it is smooth
  };
  const row rows[] = {
      // A = 1 has a(i) = 0 for every i; up to i = 120 needs more than the 100
      // intervals, which alias cos(100 pi f) to -1/3.
      {"pass-through", one, 120, 1, [](int) { return 0.0; }, 1},
      // a(i) = ((-1)^i - 1) / (i pi)^2.
      {"ramp", ramp, 12, 0.5, [](int i) { return ((i % 2 == 0 ? 1 : -1) - 1) / (i * pi * i * pi); }, 1},
      // a(i) = sin(i pi / 2) / (i pi); 50 of the points lie below the cut.
      {"low-pass", lowpass_mid, 20, 0.5, [](int i) { return std::sin(i * pi / 2) / (i * pi); }, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int m = r.m;
    owned<vector> b(2 * m + 1);
    fir(r.A, m, b);
    EXPECT_NEAR(b[m + 1], r.centre, 100 * eps());
    for (int i = 1; i <= m; ++i) {
      // Simpson's error h^4 / 180 max |(A cos(w f))''''| with w = i pi, and
      // the rounding of the k weighted terms of the sum.
      const int k = intervals(i, m);
      const double w = i * pi, h = 1.0 / k;
      const double simpson = std::pow(h, 4) / 180 * r.smooth * (std::pow(w, 4) + 4 * std::pow(w, 3));
      const double tol = simpson + 4 * k * eps();
      const double expected = hamming(i, m) * r.a(i);
      EXPECT_NEAR(b[m + 1 + i], expected, tol) << "i = " << i;
      EXPECT_EQ(b[m + 1 - i], b[m + 1 + i]) << "i = " << i;
    }
  }
}

TEST(Fir, EveryCoefficientIsSimpsonsRuleOnItsGrid) {
  // e^f against Simpson's rule in double on the grid of each coefficient:
  // 100 intervals up to i = 25, 256 beyond for m = 60 (also for i = 26..50,
  // which once had 100 and differ from 256 by up to 2.5e-5). The coarse sums
  // add 101 rounded terms in order; the fine ones come from a transform of
  // length N = 512 whose line errors are 8 times its RMS bound, 0.5 eps
  // log2 N times the RMS line, which is at most sqrt(N) max|A| after the
  // factor h / 3: (16 / 3) eps log2 N / sqrt(N) max|A|, plus the roundings
  // of the samples and the last products.
  const int m = 60;
  const double maxA = std::exp(1.0);
  const double coarse_tol = 101 * eps() * maxA;
  const double fine_tol = (16.0 / 3 * 9 / std::sqrt(512.0) + 4) * eps() * maxA;
  owned<vector> b(2 * m + 1);
  fir(exponential, m, b);
  for (int i = 1; i <= m; ++i) {
    const double expected = hamming(i, m) * simpson(exponential, i, intervals(i, m));
    EXPECT_NEAR(b[m + 1 + i], expected, i <= 25 ? coarse_tol : fine_tol) << "i = " << i;
  }
}

int calls = 0;
Real counted_ramp(Real f) {
  ++calls;
  return f;
}

TEST(Fir, SamplesTheResponseOnceForAllCoefficients) {
  // A is sampled at the 100 points of the centre, the 101 nodes of the
  // coarse rule and the k + 1 < 8m + 1 nodes of the fine grid: O(m) calls,
  // where one grid per coefficient took about 2 m^2.
  const int m = 2000;
  owned<vector> b(2 * m + 1);
  calls = 0;
  fir(counted_ramp, m, b);
  EXPECT_LE(calls, 100 + 101 + 8 * m + 1);
  // Still the cosine coefficients of the ramp, ((-1)^i - 1) / (i pi)^2, to
  // the error of Simpson's rule on a grid of four nodes per half period.
  for (int i : {1, 25, 26, 1000, 1999, 2000}) {
    const double a = ((i % 2 == 0 ? 1 : -1) - 1) / (i * pi * i * pi);
    const int k = intervals(i, m);
    const double w = i * pi, h = 1.0 / k;
    const double tol = std::pow(h, 4) / 180 * (std::pow(w, 4) + 4 * std::pow(w, 3)) + 4 * 100 * eps();
    EXPECT_NEAR(b[m + 1 + i], hamming(i, m) * a, tol) << "i = " << i;
  }
}

TEST(Fir, WorkedExamples) {
  // The ideal low-pass: centre 0.5, symmetric coefficients; the odd ones are
  // those of the Fourier series, within the error of Simpson's rule at the
  // jump (the node at the cut counts as 1 on both sides: h / 3).
  owned<vector> b(21);
  fir(lowpass, 10, b);
  EXPECT_FLOAT_EQ(b[11], 0.5f);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(b[11 - i], b[11 + i]);
    EXPECT_NEAR(b[11 + i], hamming(i, 10) * std::sin(i * pi / 2) / (i * pi), 0.01 / 3 + 1e-4) << i;
  }
  // m = 0 writes only the mean.
  owned<vector> c(vec(2, "7 7"));
  fir(ramp, 0, c);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  EXPECT_EQ(c[2], 7);
}

// ---- freqrsp

TEST(Freqrsp, DelayAndAverageAgainstClosedForms) {
  const int n = 32;
  owned<vector> x(randvec(n, -1, 1)), y(n), A(n), phi(n), f(n);
  // Phases are measured to about the transform's error over the magnitude of
  // the line, in degrees; the floor keeps the bound finite.
  owned<vector> X(n), Xphi(n);
  spectra(x, n, 1, X, Xphi, f);
  const double tol = 4 * eps() * std::log2(n) * std::sqrt(n);
  auto phase_tol = [&](int i) { return tol / std::max(static_cast<double>(X[i]), 1e-3) * 180 / pi; };

  // y = x: gain 1, phase 0.
  freqrsp(x, x, n, 1, A, phi, f);
  for (int i = 1; i <= n; ++i) {
    EXPECT_NEAR(A[i], 1, tol) << i;
    EXPECT_EQ(phi[i], 0) << i;
  }
  // A circular delay by one sample: gain 1, phase -360 (i - 1) / n wrapped.
  for (int k = 1; k <= n; ++k) y[k] = x[k == 1 ? n : k - 1];
  freqrsp(x, y, n, 1, A, phi, f);
  for (int i = 1; i <= n; ++i) {
    EXPECT_NEAR(A[i], 1, tol / std::max(static_cast<double>(X[i]), 1e-3)) << i;
    double d = phi[i] + 360.0 * (i - 1) / n;
    d -= 360 * std::round(d / 360);  // -180 and 180 are the same direction
    EXPECT_NEAR(d, 0, phase_tol(i)) << i;
    EXPECT_GE(phi[i], -180);
    EXPECT_LE(phi[i], 180);
  }
  // The two-tap average: gain |cos(pi (i - 1) / n)|.
  for (int k = 1; k <= n; ++k) y[k] = (x[k] + x[k == 1 ? n : k - 1]) / 2;
  freqrsp(x, y, n, 1, A, phi, f);
  for (int i = 1; i <= n; ++i)
    EXPECT_NEAR(A[i], std::fabs(std::cos(pi * (i - 1) / n)), 2 * tol / std::max(static_cast<double>(X[i]), 1e-3)) << i;
}

TEST(Freqrsp, VanishingInputLineIsDividedByTheFloor) {
  // x = 1, 0, 1, 0: the lines at 1 and 3 (counting from 0) vanish; y = 1, 1,
  // 1, 1 has only the line at 0. The gain there stays finite.
  owned<vector> x(vec(4, "1 0 1 0")), y(vec(4, "0 2 0 0")), A(4), phi(4), f(4);
  freqrsp(x, y, 4, 8, A, phi, f);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(std::isfinite(A[i])) << i;
  // Y(1) = 2 e^(-i pi / 2), X(1) = 0: 2 / (10 eps).
  EXPECT_FLOAT_EQ(A[2], 2 / (10 * epsilon()));
  EXPECT_FLOAT_EQ(f[2], 2);
}

// ---- arma and getarma

// The ARMA model run as its difference equation in double, from rest.
std::vector<double> arma_reference(const std::vector<double>& a, const std::vector<double>& b,
                                   vector x, int N) {
  std::vector<double> y(static_cast<size_t>(N) + 1);
  for (int k = 1; k <= N; ++k) {
    double s = 0;
    for (size_t j = 1; j <= a.size(); ++j)
      if (static_cast<int>(j) < k) s -= a[j - 1] * y[k - j];
    for (size_t j = 0; j < b.size(); ++j)
      if (static_cast<int>(j) < k) s += b[j] * static_cast<double>(x[k - static_cast<int>(j)]);
    y[k] = s;
  }
  return y;
}

TEST(Arma, AgainstTheDifferenceEquation) {
  struct row {
    const char* what;
    std::vector<double> a, b;
  };
  const row rows[] = {
      {"pure gain", {}, {2.5}},
      {"moving average", {}, {0.5, 0.5}},
      {"second order", {-1.2, 0.5}, {1, 0.3, -0.25}},
      {"first order", {0.5}, {0, 1}},
  };
  const int N = 200;
  owned<vector> x(randvec(N, -1, 1));
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const int m = static_cast<int>(r.a.size()), n = static_cast<int>(r.b.size()) - 1;
    owned<vector> theta(m + n + 1), p(m + n + 1);
    for (int i = 0; i < m; ++i) theta[i + 1] = static_cast<Real>(r.a[i]);
    for (int i = 0; i <= n; ++i) theta[m + 1 + i] = static_cast<Real>(r.b[i]);
    const std::vector<double> y = arma_reference(r.a, r.b, x, N);
    // The filters are stable: rounding errors stay within a small multiple
    // of epsilon times the size of the output.
    for (int k = 1; k <= N; ++k) {
      const Real yk = arma(x[k], theta, p, m, n);
      ASSERT_NEAR(yk, y[k], 64 * eps() * (1 + std::fabs(y[k]))) << "k = " << k;
      ASSERT_EQ(p[m + 1], 0);
    }
    // Between steps the state holds -y(N), ..., -y(N - m + 1), 0, x(N), ...
    for (int j = 1; j <= m; ++j) EXPECT_NEAR(p[j], -y[N + 1 - j], 64 * eps() * (1 + std::fabs(y[N + 1 - j])));
    for (int j = 1; j <= n; ++j) EXPECT_EQ(p[m + 1 + j], x[N + 1 - j]);
  }
}

TEST(Getarma, RecoversAModelFromItsRecords) {
  // theta = (a1, a2, b0, b1) of a stable second-order model driven by noise.
  const std::vector<double> a = {-1.2, 0.5}, b = {1, 0.3};
  const int N = 400, m = 2, n = 1;
  owned<vector> x(randvec(N, -1, 1)), y(N), theta(4);
  const std::vector<double> yd = arma_reference(a, b, x, N);
  for (int k = 1; k <= N; ++k) y[k] = static_cast<Real>(yd[k]);
  const Real res = getarma(x, y, N, m, n, theta);
  // Noise-free records: the parameters to the rounding of the normal
  // equations (their sums of N float products, amplified by their condition).
  const double exact_tol = 2e-4;
  const double want[] = {a[0], a[1], b[0], b[1]};
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(theta[i], want[i - 1], exact_tol) << i;
  EXPECT_LT(res, 1e-2);

  // An equation error: y(k) = -a1 y(k-1) - a2 y(k-2) + b0 x(k) + b1 x(k-1) +
  // v(k), v Gaussian with deviation sigma. Least squares is then unbiased,
  // with a standard error of about sigma / sqrt(N) over the excitation; the
  // bound allows five of those on top of the rounding.
  const int M = 4000;
  const double sigma = 0.01;
  owned<vector> u(randvec(M, -1, 1)), v(M), t(4);
  std::vector<double> w(static_cast<size_t>(M) + 1);
  for (int k = 1; k <= M; ++k) {
    double s = static_cast<double>(randg(0, static_cast<Real>(sigma))) + b[0] * static_cast<double>(u[k]);
    if (k > 1) s += -a[0] * w[k - 1] + b[1] * static_cast<double>(u[k - 1]);
    if (k > 2) s += -a[1] * w[k - 2];
    w[k] = static_cast<double>(static_cast<Real>(s));
    v[k] = static_cast<Real>(s);
  }
  const Real noisy = getarma(u, v, M, m, n, t);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(t[i], want[i - 1], 5 * 4 * sigma / std::sqrt(M) + exact_tol) << i;
  // The residual is the noise left in the equations: sigma sqrt(M).
  EXPECT_NEAR(noisy, sigma * std::sqrt(M), 0.1 * sigma * std::sqrt(M));
}

TEST(Getarma, SquareSystemIsSolvedExactly) {
  // N = m + n + 1: as many equations as parameters.
  owned<vector> x(vec(3, "1 -2 0.5")), y(vec(3, "0.5 1 -1")), theta(3);
  const Real res = getarma(x, y, 3, 1, 1, theta);
  EXPECT_LT(res, 16 * eps());
  // Check the equations directly: y(k) = -a y(k-1) + b0 x(k) + b1 x(k-1).
  for (int k = 1; k <= 3; ++k) {
    double s = static_cast<double>(theta[2]) * static_cast<double>(x[k]);
    if (k > 1) s += -static_cast<double>(theta[1]) * y[k - 1] + static_cast<double>(theta[3]) * x[k - 1];
    EXPECT_NEAR(s, y[k], 16 * eps()) << k;
  }
}

// ---- lms

TEST(Lms, IdentifiesAnFirSystem) {
  const double h[] = {0.8, -0.4, 0.2, 0.1};
  const int m = 3, N = 3000;
  owned<vector> s(m + 1), w(m + 1), x(randvec(N, -1, 1));
  Real e = 0;
  for (int k = 1; k <= N; ++k) {
    double d = 0;
    for (int j = 0; j <= m; ++j)
      if (k - j >= 1) d += h[j] * static_cast<double>(x[k - j]);
    e = lms(x[k], static_cast<Real>(d), s, w, 0.05f, m);
  }
  // Noise-free: the error and the weight error decay geometrically.
  EXPECT_LT(std::fabs(e), 1e-5);
  for (int j = 0; j <= m; ++j) EXPECT_NEAR(w[j + 1], h[j], 1e-5) << j;
}

TEST(Lms, OneStepUpdatesWeightsWithTheRegressor) {
  // From a history (0, 2, -1, 3): the regressor is (x, 2, -1, 3); the filter
  // output w . regressor; the history becomes (0, x, 2, -1).
  owned<vector> s(vec(4, "0 2 -1 3")), w(vec(4, "0.5 0.25 -0.5 1")), w0(4);
  copyvec(w, 4, w0);
  const Real x = 1.5f, mu = 0.125f;
  const Real u[] = {x, 2, -1, 3};
  const Real y = 0.5f * 1.5f + 0.25f * 2 + 0.5f + 3;
  const Real d = 2;
  const Real e = lms(x, d, s, w, mu, 3);
  EXPECT_EQ(e, d - y);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(w[i], w0[i] + 2 * mu * e * u[i - 1]) << i;
  const Real after[] = {0, 1.5f, 2, -1};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s[i], after[i - 1]) << i;
  // A desired output equal to the filter output leaves the weights alone;
  // order 0 is a single gain.
  copyvec(w, 4, w0);
  const Real y2 = w[1] * 4 + w[2] * 1.5f + w[3] * 2 + w[4] * -1;
  EXPECT_EQ(lms(4, y2, s, w, mu, 3), 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(w[i], w0[i]) << i;
  owned<vector> s1(1), w1(vec(1, "2"));
  EXPECT_EQ(lms(3, 5, s1, w1, 0.25f, 0), -1);
  EXPECT_EQ(w1[1], 2 + 2 * 0.25f * -1 * 3);
  EXPECT_EQ(s1[1], 0);
}

// ---- reports

TEST(Filters, BadArgumentsAreReported) {
  struct row {
    const char* what;
    std::function<void(vector)> call;  // v: 8 elements of 7
    std::vector<std::string> expected;
    bool untouched;                    // v still all 7 afterwards
  };
  const row rows[] = {
      {"fir m < 0", [](vector v) { fir(one, -1, v); }, {"fir 100 3 -1"}, true},
      {"freqrsp n < 2", [](vector v) { freqrsp(v, v, 1, 1, v, v, v); }, {"freqrsp 100 3 1"}, false},
      {"freqrsp n = 6", [](vector v) { freqrsp(v, v, 6, 1, v, v, v); }, {"spectra 300"}, true},
      {"arma m < 0", [](vector v) { if (arma(1, v, v, -1, 2) != 0) std::exit(4); }, {"arma 100 4 -1"}, true},
      {"arma n < 0", [](vector v) { arma(1, v, v, 1, -2); }, {"arma 100 5 -2"}, true},
      {"getarma m < 0", [](vector v) { getarma(v, v, 8, -1, 0, v); }, {"getarma 100 4 -1"}, true},
      {"getarma n < 0 and N < m+n+1", [](vector v) { getarma(v, v, 2, 3, -1, v); },
       {"getarma 100 5 -1", "getarma 302"}, true},
      {"getarma N < m+n+1", [](vector v) { getarma(v, v, 2, 1, 1, v); }, {"getarma 302"}, false},
      {"getarma zero records", [](vector v) {
         owned<vector> z(8);
         if (getarma(z, z, 8, 1, 1, v) != 0) std::exit(4);
       }, {"getarma 303"}, true},
      {"lms mu = 0", [](vector v) { lms(1, 2, v, v, 0, 1); }, {"lms 100 5 0"}, false},
      {"lms m < 0", [](vector v) { if (lms(1, 2, v, v, 0.5f, -1) != 0) std::exit(4); }, {"lms 100 6 -1"}, true},
      // A NaN step is rejected as a non-positive one is; the weights (and so
      // v, which is also the history) must not become NaN.
      {"lms mu = NaN", [](vector v) {
         lms(1, 2, v, v, std::nanf(""), 1);
         for (int i = 1; i <= 8; ++i)
           if (std::isnan(v[i])) std::exit(5);
       }, {"lms 100 5 nan"}, false},
      // Counts of elements past the largest int: m + n + 1, m + 1, 2m + 1.
      {"getarma m + n + 1 past INT_MAX", [](vector v) {
         if (getarma(v, v, 8, INT_MAX, 0, v) != 0) std::exit(4);
       }, {"getarma 302"}, true},
      {"arma m + n + 1 past INT_MAX", [](vector v) {
         if (arma(1, v, v, INT_MAX - 1, 1) != 0) std::exit(4);
       }, {"arma 100 4 2.14748e+09"}, true},
      {"lms m + 1 past INT_MAX", [](vector v) {
         if (lms(1, 2, v, v, 0.5f, INT_MAX) != 0) std::exit(4);
       }, {"lms 100 6 2.14748e+09"}, true},
      {"fir 2m + 1 past INT_MAX", [](vector v) { fir(one, INT_MAX / 2 + 1, v); },
       {"fir 100 3 1.07374e+09"}, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(
        [&] {
          owned<vector> v(vec(8, "7 7 7 7 7 7 7 7"));
          r.call(v);
          if (r.untouched)
            for (int i = 1; i <= 8; ++i)
              if (v[i] != 7) std::exit(3);
        },
        "cccc\n");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(zemik_test::reports(out.out), r.expected);
  }
}

}  // namespace
