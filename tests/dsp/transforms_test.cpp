// The Fourier transform in one and two dimensions, spectra, correlation and
// convolution: against direct sums in double, invariants, round trips, and
// the fast loops against a plain transcription bit for bit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "kernels.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::dft_kernels;
using zemik_test::for_each_kernel;
using zemik_test::kernel_name;
using zemik_test::scoped_kernels;
using zemik_test::vector_kernels;
using zemik_test::run_console;
using cd = std::complex<double>;

namespace {

constexpr double two_pi = 6.283185307179586;

double eps() { return static_cast<double>(epsilon()); }

// Accuracy bound of the transform: its error grows with the number of stages
// (log2 n roundings on each path), each within about an epsilon relative to
// the size of the data. The relative RMS errors measured on random data are
// 0.19 to 0.22 eps log2 n from n = 8 to 2^20 (4.3e-7 at 2^19); the bound
// leaves a margin over that. Twiddles carried in single precision exceed it
// by two orders of magnitude at 2^16.
double transform_tol(int n) { return 0.5 * eps() * std::log2(static_cast<double>(n)); }

// A single element may be off by several times the RMS error (the largest of
// n of them, or the difference of two).
constexpr double pointwise = 8;

// Random complex data with entries in [-1, 1), from a fixed seed.
void random_fill(cvector x, int n, int seed) {
  randinit(seed);
  for (int i = 1; i <= n; ++i) x[i] = {randu(-1, 1), randu(-1, 1)};
}

std::vector<cd> as_double(cvector x, int n) {
  std::vector<cd> v(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) v[i - 1] = cd(x[i].re, x[i].im);
  return v;
}

// The direct transform in double: X(k) = sum x(j) e^(-+2 pi i j k / n).
std::vector<cd> direct_dft(const std::vector<cd>& x, int dir) {
  const size_t n = x.size();
  std::vector<cd> root(n), X(n);
  for (size_t k = 0; k < n; ++k) root[k] = std::polar(1.0, -dir * two_pi * static_cast<double>(k) / n);
  for (size_t k = 0; k < n; ++k) {
    double sr = 0, si = 0;
    for (size_t j = 0, jk = 0; j < n; ++j, jk = (jk + k) % n) {
      sr += x[j].real() * root[jk].real() - x[j].imag() * root[jk].imag();
      si += x[j].real() * root[jk].imag() + x[j].imag() * root[jk].real();
    }
    const cd s(sr, si);
    X[k] = dir == -1 ? s / static_cast<double>(n) : s;
  }
  return X;
}

// A recursive decimation-in-time transform in double with each twiddle taken
// from its angle: the reference for lengths too long for the direct sums.
std::vector<cd> reference_fft(const std::vector<cd>& x) {
  const size_t n = x.size();
  if (n == 1) return x;
  std::vector<cd> even(n / 2), odd(n / 2);
  for (size_t j = 0; j < n / 2; ++j) {
    even[j] = x[2 * j];
    odd[j] = x[2 * j + 1];
  }
  const std::vector<cd> E = reference_fft(even), O = reference_fft(odd);
  std::vector<cd> X(n);
  for (size_t k = 0; k < n / 2; ++k) {
    const cd t = std::polar(1.0, -two_pi * static_cast<double>(k) / n) * O[k];
    X[k] = E[k] + t;
    X[k + n / 2] = E[k] - t;
  }
  return X;
}

// sqrt(sum |x - ref|^2 / sum |ref|^2).
double relative_rms(cvector x, const std::vector<cd>& ref) {
  double num = 0, den = 0;
  for (size_t i = 0; i < ref.size(); ++i) {
    num += std::norm(cd(x[static_cast<int>(i) + 1].re, x[static_cast<int>(i) + 1].im) - ref[i]);
    den += std::norm(ref[i]);
  }
  return std::sqrt(num / den);
}

bool same_bits(complex a, complex b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- the plain loops of the transform, written out as documented: one
// butterfly group after another, the twiddle of element i of a group being
// the i-th power chosen for that stage, the sum and difference through cadd
// and csub, the twiddle product as four single-precision products and their
// difference and sum, the reversal of each index built bit by bit.
void plain_dft(cvector x, int n, int dir) {
  owned<cvector> tw(n);
  detail::dft_twiddles(n, dir, tw);
  for (int half = n / 2; half >= 1; half /= 2) {
    const complex* u = tw.operator cvector().data() + (n - 2 * half);
    for (int s = 0; s < n; s += 2 * half)
      for (int i = 0; i < half; ++i) {
        const int a = s + i + 1, b = a + half;
        const complex d = csub(x[a], x[b]);
        x[a] = cadd(x[a], x[b]);
        x[b] = {d.re * u[i].re - d.im * u[i].im, d.re * u[i].im + d.im * u[i].re};
      }
  }
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  for (int i = 0; i < n; ++i) {
    int j = 0, k = i;
    for (int b = 0; b < bits; ++b) {
      j = 2 * j + k % 2;
      k /= 2;
    }
    if (j > i) {
      const complex t = x[i + 1];
      x[i + 1] = x[j + 1];
      x[j + 1] = t;
    }
  }
  if (dir == -1)
    for (int i = 1; i <= n; ++i) x[i] = {x[i].re / static_cast<Real>(n), x[i].im / static_cast<Real>(n)};
}

TEST(Dft, FastLoopsMatchPlainLoopsBitForBit) {
  // Lengths with a single butterfly per group, odd numbers of vector pairs,
  // the cache block itself and lengths that are split around it.
  for_each_kernel([] {
    for (int n : {2, 4, 8, 32, 4096, 8192, 32768})
      for (int dir : {1, -1}) {
        SCOPED_TRACE(testing::Message() << "n = " << n << ", dir = " << dir);
        owned<cvector> x(n), y(n);
        random_fill(x, n, n + dir);
        // Values that stress the rounding: a spread of magnitudes and zeros.
        x[1] = {0, -0.0f};
        if (n > 2) x[2] = {1e-30f, -3e7f};
        copyvec(vector(&x[1].re), 2 * n, vector(&y[1].re));
        dft(x, n, dir);
        plain_dft(y, n, dir);
        int differing = 0;
        for (int i = 1; i <= n; ++i) differing += same_bits(x[i], y[i]) ? 0 : 1;
        EXPECT_EQ(differing, 0);
      }
  });
}

TEST(Dft, TwiddlesAreRoundedPowersOfTheStageRoot) {
  // Each factor is w^i for the stage's w = e^(i f theta), theta rounded to a
  // Real, within half an ulp at 1 (rounding to a Real) and the double error
  // of the recurrence. A recurrence in single precision drifts far beyond.
  for (int n : {64, 1 << 16}) {
    for (int dir : {1, -1}) {
      owned<cvector> tw(n);
      detail::dft_twiddles(n, dir, tw);
      const Real theta = static_cast<Real>(-2 * dir) * 3.1415927f / static_cast<Real>(n);
      double worst = 0;
      for (int h = n / 2, f = 1; h >= 1; h /= 2, f *= 2)
        for (int i = 0; i < h; ++i) {
          const double angle = static_cast<double>(theta) * f * i;
          const complex t = tw[n - 2 * h + i + 1];
          worst = std::max(worst, std::abs(cd(t.re, t.im) - std::polar(1.0, angle)));
        }
      EXPECT_LE(worst, eps() / 2 + 1e-12) << "n = " << n << ", dir = " << dir;
    }
  }
}

TEST(Dft, AgainstDirectSumsInDouble) {
  for (int n = 2; n <= 4096; n *= 2)
    for (int dir : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "n = " << n << ", dir = " << dir);
      owned<cvector> x(n);
      random_fill(x, n, 7 * n + dir);
      const std::vector<cd> ref = direct_dft(as_double(x, n), dir);
      dft(x, n, dir);
      EXPECT_LE(relative_rms(x, ref), transform_tol(n));
    }
}

TEST(Dft, LongTransformsAndRoundTrips) {
  for (int n : {1 << 16, 1 << 20}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<cvector> x(n);
    random_fill(x, n, 3);
    const std::vector<cd> data = as_double(x, n);
    dft(x, n, 1);
    // The recursive reference is slow in unoptimised builds: 2^16 shows the
    // growth of the error well enough.
    if (n == 1 << 16) {
      EXPECT_LE(relative_rms(x, reference_fft(data)), transform_tol(n));
    }
    dft(x, n, -1);
    EXPECT_LE(relative_rms(x, data), 2 * transform_tol(n));
  }
}

TEST(Dft, ParsevalAndHermitianSymmetryOfRealData) {
  for (int n : {16, 1024}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<cvector> x(n);
    random_fill(x, n, 11);
    double energy = 0, scale = 0;
    for (int i = 1; i <= n; ++i) {
      x[i].im = 0;
      energy += static_cast<double>(x[i].re) * static_cast<double>(x[i].re);
    }
    dft(x, n, 1);
    double spectral = 0;
    for (int i = 1; i <= n; ++i) spectral += std::norm(cd(x[i].re, x[i].im));
    EXPECT_NEAR(spectral / n, energy, energy * 2 * transform_tol(n));
    // X(n - k) = conj X(k), in units of the size of the lines.
    scale = std::sqrt(spectral / n);
    for (int k = 1; k < n; ++k) {
      EXPECT_NEAR(x[n - k + 1].re, x[k + 1].re, pointwise * scale * transform_tol(n));
      EXPECT_NEAR(x[n - k + 1].im, -x[k + 1].im, pointwise * scale * transform_tol(n));
    }
    EXPECT_NEAR(x[1].im, 0, pointwise * scale * transform_tol(n));
  }
}

TEST(Dft2, OuterProductTransformsToOuterProductOfTransforms) {
  // X(i, j) = a(i) b(j) transforms to A(i) B(j); m = 2, n = 4 has columns
  // shorter than rows.
  const int shapes[][2] = {{2, 4}, {8, 16}, {32, 4}};
  for (const auto& shape : shapes) {
    const int m = shape[0], n = shape[1];
    SCOPED_TRACE(testing::Message() << m << " by " << n);
    owned<cvector> a(m), b(n);
    random_fill(a, m, m);
    random_fill(b, n, n + 100);
    const std::vector<cd> A = direct_dft(as_double(a, m), 1), B = direct_dft(as_double(b, n), 1);
    owned<cmatrix> X(m, n);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) X[i][j] = cmul(a[i], b[j]);
    dft2(X, m, n, 1);
    double num = 0, den = 0;
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        const cd ref = A[i - 1] * B[j - 1];
        num += std::norm(cd(X[i][j].re, X[i][j].im) - ref);
        den += std::norm(ref);
      }
    EXPECT_LE(std::sqrt(num / den), transform_tol(m * n));
    // The inverse brings the data back, scaled by 1/(m n) in total.
    dft2(X, m, n, -1);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        const complex z = cmul(a[i], b[j]);
        EXPECT_NEAR(X[i][j].re, z.re, pointwise * transform_tol(m * n));
        EXPECT_NEAR(X[i][j].im, z.im, pointwise * transform_tol(m * n));
      }
  }
}

TEST(Dft2, RowsThenColumnsBitForBit) {
  // The same as transforming every row and then every column with dft.
  for_each_kernel([] {
    const int m = 16, n = 8;
    owned<cmatrix> X(m, n), Y(m, n);
    owned<cvector> col(m);
    for (int i = 1; i <= m; ++i) {
      random_fill(X[i], n, i);
      copyvec(vector(&X[i][1].re), 2 * n, vector(&Y[i][1].re));
    }
    dft2(X, m, n, -1);
    for (int i = 1; i <= m; ++i) dft(Y[i], n, -1);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= m; ++i) col[i] = Y[i][j];
      dft(col, m, -1);
      for (int i = 1; i <= m; ++i) Y[i][j] = col[i];
    }
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) EXPECT_TRUE(same_bits(X[i][j], Y[i][j])) << i << ", " << j;
  });
}

// The direct circular sums in double.
std::vector<double> circular_convolution(vector x, vector y, int n) {
  std::vector<double> z(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      z[k] += static_cast<double>(x[j + 1]) * static_cast<double>(y[((k - j + n) % n) + 1]);
  return z;
}

std::vector<double> circular_correlation(vector x, vector y, int n, int m) {
  double ex = 0, ey = 0;
  for (int i = 1; i <= n; ++i) ex += static_cast<double>(x[i]) * static_cast<double>(x[i]);
  for (int i = 1; i <= m; ++i) ey += static_cast<double>(y[i]) * static_cast<double>(y[i]);
  std::vector<double> r(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    for (int j = 1; j <= m; ++j)
      r[k] += static_cast<double>(x[((j - 1 + k) % n) + 1]) * static_cast<double>(y[j]);
    r[k] /= std::sqrt(ex) * std::sqrt(ey);
  }
  return r;
}

TEST(ConvolveAndCorrelate, AgainstDirectCircularSums) {
  const int n = 64;
  owned<vector> x(randvec(n, -1, 1)), y(randvec(n, -1, 1)), z(n), r(n);
  // Convolution: each output is within the transform's relative error of
  // the product of the norms of x and y.
  double nx = 0, ny = 0;
  for (int i = 1; i <= n; ++i) {
    nx += static_cast<double>(x[i]) * static_cast<double>(x[i]);
    ny += static_cast<double>(y[i]) * static_cast<double>(y[i]);
  }
  const double scale = std::sqrt(nx * ny);
  convolve(x, y, n, z);
  const std::vector<double> zref = circular_convolution(x, y, n);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(z[k + 1], zref[k], pointwise * scale * transform_tol(n)) << k;
  // Correlation, normalised: with all of y, with its first 20 samples, and of
  // x with itself (1 at lag 0, at most 1 in magnitude).
  for (int m : {n, 20}) {
    SCOPED_TRACE(testing::Message() << "m = " << m);
    crosscor(x, y, n, m, r);
    const std::vector<double> rref = circular_correlation(x, y, n, m);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(r[k + 1], rref[k], pointwise * transform_tol(n)) << k;
  }
  crosscor(x, x, n, n, r);
  EXPECT_NEAR(r[1], 1, pointwise * transform_tol(n));
  for (int k = 1; k <= n; ++k) EXPECT_LE(std::fabs(r[k]), 1 + pointwise * transform_tol(n));
}

TEST(ConvolveAndCorrelate, ZeroSignalIsUncorrelated) {
  owned<vector> x(vec(8, "1 2 3 4 5 6 7 8")), zero(8), r(vec(8, "9 9 9 9 9 9 9 9"));
  crosscor(x, zero, 8, 4, r);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(r[k], 0) << k;
  crosscor(zero, x, 8, 8, r);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(r[k], 0) << k;
}

TEST(ConvolveAndCorrelate, NanSampleMakesEveryLagNan) {
  // A NaN in either signal spreads through the transforms to every lag; it
  // must not pass for a signal of zero energy, which gives 0.
  owned<vector> x(vec(8, "1 2 3 4 5 6 7 8")), y(vec(8, "1 -1 2 0 0 0 0 0")), r(8);
  x[3] = std::nanf("");
  crosscor(x, y, 8, 4, r);
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(std::isnan(r[k])) << k;
  x[3] = 3;
  y[2] = std::nanf("");
  crosscor(x, y, 8, 4, r);
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(std::isnan(r[k])) << k;
}

// Distance in units in the last place between two finite Reals of one sign
// (or zeros).
long long ulps_apart(Real a, Real b) {
  int32_t ia, ib;
  std::memcpy(&ia, &a, sizeof a);
  std::memcpy(&ib, &b, sizeof b);
  if (ia < 0) ia = INT32_MIN - ia;
  if (ib < 0) ib = INT32_MIN - ib;
  return std::llabs(static_cast<long long>(ia) - ib);
}

TEST(Spectra, MagnitudeAndPhaseOfLines) {
  // Against the modulus and argument in double, each rounded to a Real once:
  // the magnitude is the root of the exact sum of squares rounded in double
  // and then to a Real (within one ulp of the correctly rounded modulus, and
  // equal to it on every one of 2e8 random pairs tried); the phase is formed
  // in single precision and must be within two ulps of the correctly rounded
  // argument (the quotient's rounding is made up by its remainder; the arc
  // tangent's polynomial is within 0.41 of 2^-24, and its sum and each pi/2
  // and pi fix-up lose at most half an ulp; one ulp was the most seen on 1e8
  // random pairs and on sweeps of the quotient), and 0 and pi wherever those
  // are the argument.
  // The lines sample the octant boundaries (the diagonals and both axes,
  // where the fix-ups act and a phase near -pi must keep its sign), all
  // scales, and two pairs that came out two ulps off while the quotient's
  // remainder was left out. The vector and portable steps must give the same
  // bits, also for a count that leaves a scalar tail.
  constexpr long long mag_ulps = 1, phase_ulps = 2;
  const Real big = 3.4e38f, tiny = 1.4e-45f, inf = HUGE_VALF;
  std::vector<complex> z = {
      {1, 0},       {-1, 0},       {0, 1},       {0, -1},     {-2, -0.0f}, {3, -0.0f},
      {-0.0f, 2},   {-0.0f, -2},   {1, 1},       {-1, 1},     {-1, -1},    {1, -1},
      {big, big},   {-big, big},   {big, -tiny}, {-big, tiny}, {tiny, big}, {1e-20f, 3e-20f},
      {1e30f, -2e-30f}, {-1e-3f, 1e-30f}, {0.4142135f, 1}, {1, 0.9999999f}, {0.9999999f, 1},
      {inf, 0},     {-inf, 1},     {2, -inf},    {inf, inf},  {-inf, -inf}, {0, 0},
      {-0.0f, -0.0f}, {1e-8f, 1e-8f}, {0x1.3c0ca2p+0f, 0x1.526818p-1f},
      {0x1.2a6c2cp+0f, 0x1.39ca0ap-1f},
  };
  randinit(7);
  owned<vector> r(randvec(2000, -1, 1));
  for (int i = 1; i + 1 <= 2000; i += 2) {
    const Real scale = std::ldexp(1.0f, (i % 61) - 30);
    const Real a = r[i], b = r[i + 1], off = std::ldexp(b, -(i % 40));  // |off| < 1, down to 1e-12
    z.push_back({a * scale, b});
    z.push_back({a, a * (1 + off * 1e-3f)});  // near a diagonal
    z.push_back({-std::fabs(a), off * std::fabs(a)});  // near -pi and pi
    z.push_back({off * std::fabs(a), a});               // near -pi/2 and pi/2
  }
  const int count = static_cast<int>(z.size());
  std::vector<Real> A1(z.size()), A2(z.size()), p1(z.size()), p2(z.size());
  {
    scoped_kernels use(dft_kernels::portable);
    detail::spectral_lines(z.data(), count, epsilon(), A1.data(), p1.data());
  }
  for (dft_kernels k : vector_kernels) {
    SCOPED_TRACE(kernel_name(k));
    scoped_kernels use(k);
    detail::spectral_lines(z.data(), count, epsilon(), A2.data(), p2.data());
    EXPECT_EQ(std::memcmp(A1.data(), A2.data(), sizeof(Real) * z.size()), 0);
    EXPECT_EQ(std::memcmp(p1.data(), p2.data(), sizeof(Real) * z.size()), 0);
  }
  for (size_t k = 0; k < z.size(); ++k) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << z[k].re << ", " << z[k].im);
    const double re = static_cast<double>(z[k].re), im = static_cast<double>(z[k].im);
    const Real mag = static_cast<Real>(std::hypot(re, im));
    EXPECT_LE(ulps_apart(A1[k], mag), mag_ulps) << A1[k] << " " << mag;
    Real phase = mag > epsilon() ? static_cast<Real>(std::atan2(im, re)) : 0;
    if (phase == -3.1415927f) phase = 3.1415927f;
    if (phase == 0 || std::fabs(phase) == 3.1415927f)
      EXPECT_EQ(p1[k], phase) << p1[k];  // the real axis
    else
      EXPECT_LE(ulps_apart(p1[k], phase), phase_ulps) << p1[k] << " " << phase;
    EXPECT_EQ(std::signbit(p1[k]), std::signbit(phase)) << p1[k];
  }
}

TEST(Spectra, VectorAndPortableStepsGiveTheSameBits) {
  // Whole spectra, the mirrored upper half and the frequency grid included,
  // at lengths below, at and above the vector blocks.
  for (int n : {2, 4, 8, 16, 32, 64, 128, 1024, 4096}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<vector> x(randvec(n, -1, 1)), A1(n), p1(n), f1(n), A2(n), p2(n), f2(n);
    for (int i = 1; i <= n; i += 4) x[i] = 0;
    {
      scoped_kernels use(dft_kernels::portable);
      spectra(x, n, 44100, A1, p1, f1);
    }
    for (dft_kernels k : vector_kernels) {
      SCOPED_TRACE(kernel_name(k));
      scoped_kernels use(k);
      spectra(x, n, 44100, A2, p2, f2);
      const size_t bytes = sizeof(Real) * static_cast<size_t>(n);
      EXPECT_EQ(std::memcmp(&A1[1], &A2[1], bytes), 0);
      EXPECT_EQ(std::memcmp(&p1[1], &p2[1], bytes), 0);
      EXPECT_EQ(std::memcmp(&f1[1], &f2[1], bytes), 0);
    }
    for (int i = 1; i <= n; ++i)
      EXPECT_EQ(f1[i], static_cast<Real>(i - 1) * 44100.0f / static_cast<Real>(n)) << i;
  }
}

TEST(Spectra, MirroredPhasesAreNegatedBitForBit) {
  // The upper half negates every phase but 0 and pi, whatever its value:
  // the negation flips the sign bit, also of a phase that is not a number.
  const Real specials[] = {std::nanf(""), -std::nanf(""), 0.0f, -0.0f, 3.1415927f,
                           -3.1415927f, 1.5f, -HUGE_VALF};
  const int n = 128;
  std::vector<Real> A1(n), p1(n), f1(n);
  for (int k = 0; k <= n / 2; ++k) {
    A1[k] = static_cast<Real>(k);
    p1[k] = specials[k % 8];
  }
  std::vector<Real> A2 = A1, p2 = p1, f2 = f1;
  {
    scoped_kernels use(dft_kernels::portable);
    detail::mirror_and_grid(n, 8000, A1.data(), p1.data(), f1.data());
  }
  for (int k = n / 2 + 1; k < n; ++k) {
    const Real p = p1[n - k], expected = p == 3.1415927f || p == 0 ? p : -p;
    EXPECT_EQ(std::memcmp(&p1[k], &expected, sizeof p), 0) << k;
    EXPECT_EQ(A1[k], A1[n - k]) << k;
  }
  for (dft_kernels k : vector_kernels) {
    SCOPED_TRACE(kernel_name(k));
    scoped_kernels use(k);
    std::vector<Real> A = A2, p = p2, f = f2;
    detail::mirror_and_grid(n, 8000, A.data(), p.data(), f.data());
    EXPECT_EQ(std::memcmp(A.data(), A1.data(), sizeof(Real) * n), 0);
    EXPECT_EQ(std::memcmp(p.data(), p1.data(), sizeof(Real) * n), 0);
    EXPECT_EQ(std::memcmp(f.data(), f1.data(), sizeof(Real) * n), 0);
  }
}

TEST(Spectra, PhaseOfANegativeRealLineIsPi) {
  // atan2 gives -pi where the imaginary part is a negative zero; the phase
  // lies in (-pi, pi].
  struct row {
    complex z;
    Real mag, phase;
  };
  const Real pi = 3.1415927f;
  const row rows[] = {
      {{-2, -0.0f}, 2, pi}, {{-2, 0}, 2, pi},           {{3, 0}, 3, 0},
      {{0, -1}, 1, -pi / 2}, {{1e-8f, -1e-8f}, 1.4142135e-8f, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.z.re << ", " << r.z.im);
    Real mag = -1, phase = -1;
    detail::spectral_line(r.z, epsilon(), &mag, &phase);
    EXPECT_FLOAT_EQ(mag, r.mag);
    EXPECT_FLOAT_EQ(phase, r.phase);
  }
  // And over whole spectra of random signals.
  const int n = 256;
  owned<vector> x(randvec(n, -1, 1)), A(n), phi(n), f(n);
  for (int i = 1; i <= n; i += 3) x[i] = 0;
  spectra(x, n, 1000, A, phi, f);
  for (int i = 1; i <= n; ++i) {
    EXPECT_GT(phi[i], -pi) << i;
    EXPECT_LE(phi[i], pi) << i;
  }
}

TEST(Transforms, WorkedExamples) {
  // The transforms of an impulse, of ones and of a tone at frequency index
  // 3; convolution with the impulse and with the impulse delayed by one.
  const int n = 8;
  owned<cvector> x(n);
  x[1] = {1, 0};
  dft(x, n, 1);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(x[i].re, 1) << i;
    EXPECT_EQ(x[i].im, 0) << i;
  }
  // x is now all ones.
  dft(x, n, 1);
  EXPECT_FLOAT_EQ(x[1].re, 8);
  for (int i = 2; i <= n; ++i) EXPECT_NEAR(std::abs(cd(x[i].re, x[i].im)), 0, pointwise * transform_tol(n));
  dft(x, n, -1);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i].re, 1, pointwise * transform_tol(n)) << i;

  for (int j = 0; j < n; ++j)
    x[j + 1] = {static_cast<Real>(std::cos(two_pi * 3 * j / 8)), static_cast<Real>(std::sin(two_pi * 3 * j / 8))};
  dft(x, n, 1);
  for (int i = 1; i <= n; ++i) {
    EXPECT_NEAR(x[i].re, i == 4 ? 8 : 0, pointwise * transform_tol(n)) << i;
    EXPECT_NEAR(x[i].im, 0, pointwise * transform_tol(n)) << i;
  }

  owned<vector> s(vec(n, "3 -1 4 1 -5 9 2 6")), d1(vec(n, "1 0 0 0 0 0 0 0")),
      d2(vec(n, "0 1 0 0 0 0 0 0")), z(n);
  convolve(s, d1, n, z);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(z[i], s[i], pointwise * transform_tol(n)) << i;
  convolve(s, d2, n, z);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(z[i], s[i == 1 ? n : i - 1], pointwise * transform_tol(n)) << i;

  // The spectrum of a constant: n c at frequency 0, nothing elsewhere.
  owned<vector> c(vec(n, "2 2 2 2 2 2 2 2")), A(n), phi(n), f(n);
  spectra(c, n, 100, A, phi, f);
  EXPECT_EQ(A[1], 16);
  EXPECT_EQ(phi[1], 0);
  EXPECT_EQ(f[2], 12.5f);
  for (int i = 2; i <= n; ++i) {
    EXPECT_LE(A[i], pointwise * 16 * transform_tol(n)) << i;
    EXPECT_EQ(phi[i], 0) << i;
    EXPECT_EQ(f[i], 12.5f * static_cast<Real>(i - 1)) << i;
  }
}

TEST(Transforms, BadArgumentsReportOnceAndLeaveDataUntouched) {
  struct row {
    const char* what;
    std::function<void(cvector, cmatrix, vector, vector)> call;
    std::vector<std::string> expected;
  };
  const row rows[] = {
      {"dft n = 6", [](cvector z, cmatrix, vector, vector) { dft(z, 6, 1); }, {"dft 300"}},
      {"dft n = 10", [](cvector z, cmatrix, vector, vector) { dft(z, 10, -1); }, {"dft 300"}},
      {"dft n = 0", [](cvector z, cmatrix, vector, vector) { dft(z, 0, 1); },
       {"dft 100 2 0", "dft 300"}},
      {"dft2 n = 12", [](cvector, cmatrix Z, vector, vector) { dft2(Z, 4, 12, 1); }, {"dft 300"}},
      // Directions at the ends of int, where -2 dir overflowed.
      {"dft dir = INT_MIN", [](cvector z, cmatrix, vector, vector) { dft(z, 16, INT_MIN); },
       {"dft 100 3 -2.14748e+09"}},
      {"dft dir = INT_MAX", [](cvector z, cmatrix, vector, vector) { dft(z, 16, INT_MAX); },
       {"dft 100 3 2.14748e+09"}},
      {"dft2 dir = INT_MIN", [](cvector, cmatrix Z, vector, vector) { dft2(Z, 16, 16, INT_MIN); },
       {"dft2 100 4 -2.14748e+09"}},
      {"dft2 m = 0", [](cvector, cmatrix Z, vector, vector) { dft2(Z, 0, 4, 1); },
       {"dft2 100 2 0", "dft 300"}},
      {"spectra n = 12",
       [](cvector, cmatrix, vector x, vector out) { spectra(x, 12, 1, out, out, out); },
       {"spectra 300"}},
      {"crosscor m > n",
       [](cvector, cmatrix, vector x, vector out) { crosscor(x, x, 4, 8, out); },
       {"crosscor 100 4 8"}},
      {"crosscor n = 12",
       [](cvector, cmatrix, vector x, vector out) { crosscor(x, x, 12, 4, out); }, {"dft 300"}},
      {"convolve n = 6", [](cvector, cmatrix, vector x, vector out) { convolve(x, x, 6, out); },
       {"dft 300"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(
        [&] {
          owned<cvector> z(16);
          owned<cmatrix> Z(16, 16);
          owned<vector> x(randvec(16, -1, 1)), o(vec(16, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7"));
          random_fill(z, 16, 5);
          for (int i = 1; i <= 16; ++i) Z[i][1] = z[i];
          owned<cvector> z0(16);
          copyvec(vector(&z[1].re), 32, vector(&z0[1].re));
          r.call(z, Z, x, o);
          for (int i = 1; i <= 16; ++i)
            if (!same_bits(z[i], z0[i]) || !same_bits(Z[i][1], z0[i]) || o[i] != 7) std::exit(3);
        },
        std::string(4, 'c') + "\n");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(zemik_test::reports(out.out), r.expected);
  }
  // Bad directions are reported and tested only after the length passed.
  const auto out = run_console(
      [] {
        owned<cvector> z(4);
        owned<cmatrix> Z(4, 4);
        dft(z, 4, 0);
        dft(z, 1, 2);
        dft2(Z, 4, 4, 3);
        dft2(Z, 4, 1, 3);
      },
      std::string(8, 'c') + "\n");
  EXPECT_EQ(zemik_test::reports(out.out),
            (std::vector<std::string>{"dft 100 3 0", "dft 100 2 1", "dft2 100 4 3", "dft2 100 3 1"}));
}

}  // namespace
