// Timings of the Fourier transform in one and two dimensions, of the spectrum
// of a real signal and of circular convolution, beside FFTW's single-precision
// transforms (complex, and real-to-complex for real signals; plans made with
// FFTW_ESTIMATE outside the timed loop) and Eigen's FFT<float>, on the same
// data; and of ARMA identification from a long record.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <Eigen/Core>
#include <cmath>
#include <complex>
#include <cstring>
#include <unsupported/Eigen/FFT>
#include <vector>

#include "internal.h"

using namespace zemik;
using zemik::detail::owned;

namespace {

static_assert(sizeof(complex) == sizeof(fftwf_complex), "complex and fftwf_complex share a layout");

// Random data in [-1, 1), the same for every peer.
std::vector<complex> random_data(int n) {
  randinit(1);
  std::vector<complex> v(static_cast<size_t>(n));
  for (complex& z : v) z = {randu(-1, 1), randu(-1, 1)};
  return v;
}

// Each iteration copies the data into place and transforms it forward, so
// that every run transforms the same numbers (the copy is in every timing).
void BM_dft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<complex> data = random_data(n);
  owned<cvector> x(n);
  for (auto _ : state) {
    std::memcpy(x.operator cvector().data(), data.data(), data.size() * sizeof(complex));
    dft(x, n, 1);
    benchmark::DoNotOptimize(x[1]);
  }
}

void BM_fftw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<complex> data = random_data(n);
  auto* x = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(n)));
  const fftwf_plan p = fftwf_plan_dft_1d(n, x, x, FFTW_FORWARD, FFTW_ESTIMATE);
  for (auto _ : state) {
    std::memcpy(x, data.data(), data.size() * sizeof(complex));
    fftwf_execute(p);
    benchmark::DoNotOptimize(x[0][0]);
  }
  fftwf_destroy_plan(p);
  fftwf_free(x);
}

void BM_eigen_fft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<complex> data = random_data(n);
  std::vector<std::complex<float>> in(static_cast<size_t>(n)), out(static_cast<size_t>(n));
  for (size_t i = 0; i < data.size(); ++i) in[i] = {data[i].re, data[i].im};
  Eigen::FFT<float> fft;
  fft.fwd(out, in);  // makes its plan for n
  for (auto _ : state) {
    fft.fwd(out, in);  // out of place: no copy needed
    benchmark::DoNotOptimize(out[0]);
  }
}

void BM_dft2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<complex> data = random_data(n * n);
  owned<cmatrix> X(n, n);
  for (auto _ : state) {
    for (int i = 1; i <= n; ++i)
      std::memcpy(X[i].data(), data.data() + static_cast<size_t>(i - 1) * n, sizeof(complex) * n);
    dft2(X, n, n, 1);
    benchmark::DoNotOptimize(X[1][1]);
  }
}

void BM_fftw2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<complex> data = random_data(n * n);
  auto* x = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * data.size()));
  const fftwf_plan p = fftwf_plan_dft_2d(n, n, x, x, FFTW_FORWARD, FFTW_ESTIMATE);
  for (auto _ : state) {
    std::memcpy(x, data.data(), data.size() * sizeof(complex));
    fftwf_execute(p);
    benchmark::DoNotOptimize(x[0][0]);
  }
  fftwf_destroy_plan(p);
  fftwf_free(x);
}

// The spectrum of a real signal: spectra (magnitudes and phases of all n
// lines), FFTW's real-to-complex transform of the same signal (lines 0..n/2,
// without magnitudes and phases), and that transform followed by the same
// work as spectra: magnitude and phase of lines 0..n/2 (float hypot and
// atan2), the mirrored upper half and the frequency grid.
void BM_spectra(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  owned<vector> x(randvec(n, -1, 1)), A(n), phi(n), f(n);
  for (auto _ : state) {
    spectra(x, n, 1, A, phi, f);
    benchmark::DoNotOptimize(A[1]);
  }
}

void BM_fftw_r2c(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  owned<vector> x(randvec(n, -1, 1));
  auto* in = static_cast<float*>(fftwf_malloc(sizeof(float) * static_cast<size_t>(n)));
  auto* out = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(n / 2 + 1)));
  const fftwf_plan p = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  for (auto _ : state) {
    std::memcpy(in, &x[1], sizeof(float) * static_cast<size_t>(n));
    fftwf_execute(p);
    benchmark::DoNotOptimize(out[0][0]);
  }
  fftwf_destroy_plan(p);
  fftwf_free(in);
  fftwf_free(out);
}

void BM_fftw_r2c_spectra(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  owned<vector> x(randvec(n, -1, 1)), A(n), phi(n), f(n);
  auto* in = static_cast<float*>(fftwf_malloc(sizeof(float) * static_cast<size_t>(n)));
  auto* out = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(n / 2 + 1)));
  const fftwf_plan p = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  const float fs = 1;
  for (auto _ : state) {
    std::memcpy(in, &x[1], sizeof(float) * static_cast<size_t>(n));
    fftwf_execute(p);
    for (int k = 0; k <= n / 2; ++k) {
      const float a = std::hypot(out[k][0], out[k][1]);
      A[k + 1] = a;
      phi[k + 1] = a > epsilon() ? std::atan2(out[k][1], out[k][0]) : 0.0f;
    }
    for (int i = n / 2 + 2; i <= n; ++i) {
      A[i] = A[n - i + 2];
      phi[i] = -phi[n - i + 2];
    }
    for (int i = 1; i <= n; ++i) f[i] = static_cast<float>(i - 1) * fs / static_cast<float>(n);
    benchmark::DoNotOptimize(A[1]);
    benchmark::DoNotOptimize(phi[1]);
  }
  fftwf_destroy_plan(p);
  fftwf_free(in);
  fftwf_free(out);
}

// Circular convolution of two real signals: ours, and the same two forward
// real-to-complex transforms, product and complex-to-real inverse through
// FFTW.
void BM_convolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  owned<vector> x(randvec(n, -1, 1)), y(randvec(n, -1, 1)), z(n);
  for (auto _ : state) {
    convolve(x, y, n, z);
    benchmark::DoNotOptimize(z[1]);
  }
}

void BM_fftw_convolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int h = n / 2 + 1;
  owned<vector> x(randvec(n, -1, 1)), y(randvec(n, -1, 1)), z(n);
  auto* a = static_cast<float*>(fftwf_malloc(sizeof(float) * static_cast<size_t>(n)));
  auto* P = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(h)));
  auto* Q = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * static_cast<size_t>(h)));
  const fftwf_plan fp = fftwf_plan_dft_r2c_1d(n, a, P, FFTW_ESTIMATE);
  const fftwf_plan fq = fftwf_plan_dft_r2c_1d(n, a, Q, FFTW_ESTIMATE);
  const fftwf_plan bp = fftwf_plan_dft_c2r_1d(n, P, a, FFTW_ESTIMATE);
  for (auto _ : state) {
    std::memcpy(a, &x[1], sizeof(float) * static_cast<size_t>(n));
    fftwf_execute(fp);
    std::memcpy(a, &y[1], sizeof(float) * static_cast<size_t>(n));
    fftwf_execute(fq);
    for (int i = 0; i < h; ++i) {
      const float re = P[i][0] * Q[i][0] - P[i][1] * Q[i][1];
      P[i][1] = P[i][0] * Q[i][1] + P[i][1] * Q[i][0];
      P[i][0] = re;
    }
    fftwf_execute(bp);  // destroys P
    for (int i = 0; i < n; ++i) z[i + 1] = a[i] / static_cast<float>(n);
    benchmark::DoNotOptimize(z[1]);
  }
  for (fftwf_plan p : {fp, fq, bp}) fftwf_destroy_plan(p);
  fftwf_free(a);
  fftwf_free(P);
  fftwf_free(Q);
}

// Identification of a second-order model with one input lag from N samples.
void BM_getarma(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  owned<vector> x(randvec(N, -1, 1)), y(N), theta(4), p(4);
  owned<vector> model(vec(4, "-1.2 0.5 1 0.3"));
  for (int k = 1; k <= N; ++k) y[k] = arma(x[k], model, p, 2, 1);
  for (auto _ : state) benchmark::DoNotOptimize(getarma(x, y, N, 2, 1, theta));
}

}  // namespace

// The lengths of the comparison: frames of a few hundred to a few thousand
// samples, and long records.
void lengths(benchmark::internal::Benchmark* b) {
  for (int k : {8, 10, 12, 14, 16, 18, 20}) b->Arg(1 << k);
}

BENCHMARK(BM_dft)->Apply(lengths);
BENCHMARK(BM_fftw)->Apply(lengths);
BENCHMARK(BM_eigen_fft)->Apply(lengths);
BENCHMARK(BM_dft2)->Arg(256)->Arg(512)->Arg(1024);
BENCHMARK(BM_fftw2)->Arg(256)->Arg(512)->Arg(1024);
BENCHMARK(BM_spectra)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_fftw_r2c)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_fftw_r2c_spectra)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_convolve)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_fftw_convolve)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_getarma)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
