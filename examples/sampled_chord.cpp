// The spectrum of a sampled tone: two sinusoids, 100 Hz of amplitude 1.5 and
// 252 Hz of amplitude 0.5, sampled at 1024 Hz for 256 samples (a quarter of a
// second, so that both complete whole periods and fall on lines of the
// spectrum, 4 Hz apart). spectra finds the two peaks: a line k of magnitude
// A(k) is a sinusoid of amplitude 2 A(k) / n at f(k). The tone then passes a
// 41-tap low-pass filter designed by fir with its cut-off at 175 Hz; the
// filtered peaks are shown beside the amplitudes the filter's own response
// predicts, b(21) + 2 sum b(21 + i) cos(2 pi i F / fs), evaluated directly.
// Run: ./sampled_chord (Enter, or end of input, at each menu).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

constexpr double two_pi = 6.283185307179586;

int main() {
  const int n = 256, m = 20, taps = 2 * m + 1;
  const Real fs = 1024;                        // sampling rate, Hz
  const double tone[2] = {100, 252}, amplitude[2] = {1.5, 0.5};
  // The samples x(j+1) at t = j / fs, in double and rounded once.
  auto sample = [fs, &tone, &amplitude](int j) {
    const double t = j / static_cast<double>(fs);
    return static_cast<Real>(amplitude[0] * std::sin(two_pi * tone[0] * t) +
                             amplitude[1] * std::sin(two_pi * tone[1] * t));
  };
  vector x = vec(n, ""), A = vec(n, ""), phi = vec(n, ""), f = vec(n, "");
  vector b = vec(taps, ""), h = vec(n, ""), y = vec(n, "");
  for (int j = 0; j < n; ++j) x[j + 1] = sample(j);

  // An ideal low-pass response: fir's frequency is normalised to half the
  // sampling rate, F = f fs / 2.
  const Real cutoff = 175;  // Hz
  fir([fs, cutoff](Real nf) { return nf * fs / 2 <= cutoff ? Real(1) : Real(0); }, m, b);
  // The impulse response padded to n: circular convolution of a signal of
  // whole periods is the filter's steady state.
  for (int i = 1; i <= taps; ++i) h[i] = b[i];
  convolve(x, h, n, y);

  // Per tone: known and found frequency (Hz), known and found amplitude;
  // after the filter, the amplitude predicted and found.
  matrix T = mat(2, 4, ""), F = mat(2, 2, "");
  int line[2] = {0, 0};
  spectra(x, n, fs, A, phi, f);
  for (int t = 0; t < 2; ++t) {
    // The largest line of 2..n/2 (the louder tone), then the next largest.
    int k = 0;
    for (int i = 2; i <= n / 2; ++i)
      if (i != line[0] && (k == 0 || A[i] > A[k])) k = i;
    line[t] = k;
    double gain = static_cast<double>(b[m + 1]);
    for (int i = 1; i <= m; ++i)
      gain += 2 * static_cast<double>(b[m + 1 + i]) *
              std::cos(two_pi * i * tone[t] / static_cast<double>(fs));
    T[t + 1][1] = static_cast<Real>(tone[t]);
    T[t + 1][2] = f[k];
    T[t + 1][3] = static_cast<Real>(amplitude[t]);
    T[t + 1][4] = 2 * A[k] / n;
    F[t + 1][1] = static_cast<Real>(amplitude[t] * std::fabs(gain));
  }
  spectra(y, n, fs, A, phi, f);
  for (int t = 0; t < 2; ++t) F[t + 1][2] = 2 * A[line[t]] / n;

  std::printf("\nSpectrum of a sampled tone: fs = %g Hz, n = %d\n", static_cast<double>(fs), n);
  std::printf("Per tone: frequency known, found (Hz); amplitude known, found\n");
  showmat("Tones", T, 2, 4, 0);
  std::printf("\nAfter the %d-tap low-pass at %g Hz: amplitude predicted, found\n", taps,
              static_cast<double>(cutoff));
  showmat("Filtered", F, 2, 2, 0);
  freevec(x);
  freevec(A);
  freevec(phi);
  freevec(f);
  freevec(b);
  freevec(h);
  freevec(y);
  freemat(T, 2);
  freemat(F, 2);
  return 0;
}
