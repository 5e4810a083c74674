// The transforms of real signals through the complex transform of half the
// length, against a double-precision transform at every length from 2 to
// 2^20; the shared twiddle tables under concurrent calls and a failed
// allocation.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console.h"
#include "kernels.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::dft_kernels;
using zemik_test::kernel_name;
using zemik_test::scoped_kernels;
using zemik_test::vector_kernels;
using zemik_test::run_console;
using cd = std::complex<double>;

namespace {

constexpr double two_pi = 6.283185307179586;

double eps() { return static_cast<double>(epsilon()); }

// The accuracy bound of the transform (see transforms_test.cpp): relative RMS
// error 0.5 eps log2 n. For n = 2 the two lines are a sum and a difference,
// each rounded once: at most half an ulp, 0.5 eps, relative.
double transform_tol(int n) { return 0.5 * eps() * std::log2(static_cast<double>(n)); }

// The transform in double by iterative decimation in time, each twiddle from
// its own angle in double: the reference, computed unlike the library's.
std::vector<cd> reference_transform(std::vector<cd> a, int dir) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len *= 2) {
    std::vector<cd> w(len / 2);
    for (size_t k = 0; k < len / 2; ++k)
      w[k] = std::polar(1.0, -dir * two_pi * static_cast<double>(k) / static_cast<double>(len));
    for (size_t s = 0; s < n; s += len)
      for (size_t k = 0; k < len / 2; ++k) {
        const cd u = a[s + k], v = a[s + k + len / 2] * w[k];
        a[s + k] = u + v;
        a[s + k + len / 2] = u - v;
      }
  }
  if (dir == -1)
    for (cd& z : a) z /= static_cast<double>(n);
  return a;
}

std::vector<cd> spectrum_in_double(vector x, int n) {
  std::vector<cd> a(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) a[i - 1] = static_cast<double>(x[i]);
  return reference_transform(a, 1);
}

// sqrt(sum |X - ref|^2 / sum |ref|^2) over all n lines, the lines above n/2
// being the conjugates of those stored.
double spectrum_error(cvector X, const std::vector<cd>& ref) {
  const int n = static_cast<int>(ref.size());
  double num = 0, den = 0;
  for (int k = 0; k < n; ++k) {
    const complex z = 2 * k <= n ? X[k + 1] : complex{X[n - k + 1].re, -X[n - k + 1].im};
    num += std::norm(cd(z.re, z.im) - ref[static_cast<size_t>(k)]);
    den += std::norm(ref[static_cast<size_t>(k)]);
  }
  return std::sqrt(num / den);
}

double rms_difference(vector a, const std::vector<double>& b) {
  double num = 0, den = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double d = static_cast<double>(a[static_cast<int>(i) + 1]) - b[i];
    num += d * d;
    den += b[i] * b[i];
  }
  return std::sqrt(num / den);
}

TEST(RealInput, SpectrumAndInverseAtEveryLength) {
  // Lengths 2 to 2^20: the lines against the double transform, and the
  // inverse of the lines against the signal.
  for (int n = 2; n <= 1 << 20; n *= 2) {
    SCOPED_TRACE(testing::Message() << "n = " << n << ", seed " << n);
    randinit(n);
    owned<vector> x(randvec(n, -1, 1)), z(n);
    owned<cvector> X(n / 2 + 1);
    ASSERT_TRUE(detail::forward_of_real(x, n, n, X));
    const double err = spectrum_error(X, spectrum_in_double(x, n));
    EXPECT_LE(err, transform_tol(n)) << err / eps() << " eps";
    ASSERT_TRUE(detail::inverse_to_real(X, n, z));
    std::vector<double> signal(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) signal[static_cast<size_t>(i) - 1] = static_cast<double>(x[i]);
    const double back = rms_difference(z, signal);
    EXPECT_LE(back, 2 * transform_tol(n)) << back / eps() << " eps";
  }
}

TEST(RealInput, SpectraAboveHalfAreTheConjugateLines) {
  // spectra mirrors the lines 0..n/2: the upper half must be what the
  // magnitude and phase of the conjugate lines are, bit for bit, including
  // negative real lines (phase pi) and vanishing ones (phase 0).
  const int n = 256;
  owned<vector> x(randvec(n, -1, 1)), A(n), phi(n), f(n);
  for (int i = 1; i <= n; i += 4) x[i] = 0;  // lines at multiples of n/4 become special
  x[2] = x[3] = x[4] = 0.25f;
  owned<cvector> X(n / 2 + 1);
  ASSERT_TRUE(detail::forward_of_real(x, n, n, X));
  spectra(x, n, 1, A, phi, f);
  for (int k = n / 2 + 1; k < n; ++k) {
    const complex line = X[n - k + 1];
    Real mag, phase;
    detail::spectral_line({line.re, -line.im}, epsilon(), &mag, &phase);
    EXPECT_EQ(std::memcmp(&mag, &A[k + 1], sizeof mag), 0) << k;
    EXPECT_EQ(std::memcmp(&phase, &phi[k + 1], sizeof phase), 0) << k << ": " << phase << " " << phi[k + 1];
  }
}

TEST(RealInput, VectorAndPortableStepsGiveTheSameBits) {
  // The split steps and butterflies of the widest kernels against the
  // portable ones, forward and back, at lengths around the vector blocks.
  for (int n : {2, 4, 8, 16, 32, 64, 1024, 1 << 15}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    owned<vector> x(randvec(n, -1, 1)), z1(n), z2(n);
    owned<cvector> X1(n / 2 + 1), X2(n / 2 + 1);
    owned<cvector> Y1(n / 2 + 1);
    {
      scoped_kernels use(dft_kernels::portable);
      ASSERT_TRUE(detail::forward_of_real(x, n, n, X1));
      copyvec(vector(&X1[1].re), n + 2, vector(&Y1[1].re));
      ASSERT_TRUE(detail::inverse_to_real(Y1, n, z1));
    }
    for (dft_kernels k : vector_kernels) {
      SCOPED_TRACE(kernel_name(k));
      scoped_kernels use(k);
      ASSERT_TRUE(detail::forward_of_real(x, n, n, X2));
      EXPECT_EQ(std::memcmp(&X1[1], &X2[1], sizeof(complex) * static_cast<size_t>(n / 2 + 1)), 0);
      ASSERT_TRUE(detail::inverse_to_real(X2, n, z2));
      EXPECT_EQ(std::memcmp(&z1[1], &z2[1], sizeof(Real) * static_cast<size_t>(n)), 0);
    }
  }
}

TEST(RealInput, ShortSignalIsZeroPadded) {
  // The lines of the first len samples followed by zeros.
  const int n = 64, len = 20;
  owned<vector> x(randvec(n, -1, 1)), padded(n);
  copyvec(x, len, padded);
  owned<cvector> X(n / 2 + 1);
  ASSERT_TRUE(detail::forward_of_real(x, len, n, X));
  EXPECT_LE(spectrum_error(X, spectrum_in_double(padded, n)), transform_tol(n));
}

TEST(RealInput, RoutinesAgainstTheDoubleTransform) {
  // spectra's magnitudes, and convolve and crosscor through products of the
  // double spectra, at short and long lengths. A magnitude is within the
  // RMS error of the spectrum times a few, as is each output sample
  // relative to the RMS size of the output.
  constexpr double pointwise = 8;
  for (int n : {2, 4, 8, 64, 1024, 1 << 16}) {
    SCOPED_TRACE(testing::Message() << "n = " << n);
    randinit(3 * n);
    owned<vector> x(randvec(n, -1, 1)), y(randvec(n, -1, 1)), A(n), phi(n), f(n), z(n), r(n);
    const std::vector<cd> X = spectrum_in_double(x, n), Y = spectrum_in_double(y, n);
    double rms = 0;
    for (const cd& v : X) rms += std::norm(v);
    rms = std::sqrt(rms / n);
    spectra(x, n, 1, A, phi, f);
    double worst = 0;
    for (int i = 1; i <= n; ++i)
      worst = std::max(worst, std::fabs(static_cast<double>(A[i]) - std::abs(X[static_cast<size_t>(i) - 1])));
    EXPECT_LE(worst, pointwise * rms * transform_tol(n));

    std::vector<cd> P(static_cast<size_t>(n)), C(static_cast<size_t>(n));
    for (size_t k = 0; k < P.size(); ++k) {
      P[k] = X[k] * Y[k];
      C[k] = X[k] * std::conj(Y[k]);
    }
    const std::vector<cd> p = reference_transform(P, -1), c = reference_transform(C, -1);
    std::vector<double> conv(static_cast<size_t>(n)), corr(static_cast<size_t>(n));
    double ex = 0, ey = 0;
    for (int i = 1; i <= n; ++i) {
      ex += static_cast<double>(x[i]) * static_cast<double>(x[i]);
      ey += static_cast<double>(y[i]) * static_cast<double>(y[i]);
    }
    for (size_t k = 0; k < conv.size(); ++k) {
      conv[k] = p[k].real();
      corr[k] = c[k].real() / std::sqrt(ex * ey);
    }
    convolve(x, y, n, z);
    EXPECT_LE(rms_difference(z, conv), 3 * transform_tol(n));
    crosscor(x, y, n, n, r);
    EXPECT_LE(rms_difference(r, corr), 3 * transform_tol(n));
  }
}

TEST(TwiddleTables, ConcurrentCallsGiveTheResultsOfOneThread) {
  // Threads transform at lengths whose tables they share and at lengths
  // only they use, over and over; every result is the single-threaded one
  // bit for bit.
  const int lengths[] = {64, 1024, 4096, 256, 1 << 15, 128};
  std::vector<std::vector<complex>> inputs, expected;
  for (int n : lengths) {
    randinit(n);
    std::vector<complex> v(static_cast<size_t>(n));
    for (complex& c : v) c = {randu(-1, 1), randu(-1, 1)};
    inputs.push_back(v);
    dft(cvector(v.data()), n, 1);
    expected.push_back(v);
  }
  const int threads = 4;
  std::vector<int> mismatches(threads, 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round)
        for (size_t l = static_cast<size_t>(t % 2); l < std::size(lengths); l += 1 + static_cast<size_t>(t % 2)) {
          std::vector<complex> v = inputs[l];
          dft(cvector(v.data()), lengths[l], 1);
          if (std::memcmp(v.data(), expected[l].data(), v.size() * sizeof(complex)) != 0) ++mismatches[t];
        }
    });
  for (std::thread& th : pool) th.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(TwiddleTables, FailedAllocationIsReportedAndLeavesDataUntouched) {
  // A length no other test uses, so that its table is not yet kept: the
  // allocation of the table fails, is reported as the allocator reports
  // it, and the data stay as they were.
  const int n = 1 << 21;
  const auto out = run_console(
      [] {
        owned<cvector> x(n);
        x[1] = {1, 2};
        detail::alloc_failure_countdown = 1;
        dft(x, n, 1);
        detail::alloc_failure_countdown = 0;
        if (x[1].re != 1 || x[1].im != 2 || x[2].re != 0) std::exit(3);
        dft(x, n, 1);  // now the table can be had
        if (x[2].re != 1 || x[2].im != 2) std::exit(4);
      },
      "c\n");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(zemik_test::reports(out.out), std::vector<std::string>{"cvec 101"});
}

}  // namespace
