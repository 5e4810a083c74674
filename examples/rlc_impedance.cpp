// The impedance of a series RLC circuit over a few frequencies, worked in the
// library's complex arithmetic.
//
// Z(f) = R + j w L + 1 / (j w C) with w = 2 pi f. At the resonant frequency
// f0 = 1 / (2 pi sqrt(L C)) the two reactances cancel and |Z| = R; at k f0
// the reactance is X = sqrt(L / C) (k - 1 / k), so |Z| = sqrt(R^2 + X^2) and
// the phase is atan(X / R). The program shows Z at five frequencies around
// f0, then a table of frequency, |Z| and phase beside that closed form, and
// the current a 1 V source drives at resonance (1 / R, in phase).
//   Run: rlc_impedance   (Enter at each menu; at the end of input every menu
//   counts as Enter)
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

int main() {
  const Real R = 10, L = 0.01f, C = 1e-6f;  // ohm, henry, farad
  const Real two_pi = 6.2831853f;
  const Real f0 = 1 / (two_pi * std::sqrt(L * C));
  auto impedance = [R, L, C, two_pi](Real f) {
    const Real w = two_pi * f;
    const complex inductor = cmplx(0, w * L);
    const complex capacitor = cdiv(cmplx(1, 0), cmplx(0, w * C));
    return cadd(cadd(cmplx(R, 0), inductor), capacitor);
  };

  const int n = 5;
  const double ratios[n] = {0.25, 0.5, 1, 2, 4};
  const double degrees = 180 / 3.14159265358979;
  cvector Z = cvec(n, "");
  // Columns: f (Hz), |Z| (ohm), |Z| closed form, phase (degrees), phase closed form.
  matrix table = mat(n, 5, "");
  for (int i = 1; i <= n; ++i) {
    const double k = ratios[i - 1];
    const double X = std::sqrt(double(L) / double(C)) * (k - 1 / k);
    const Real f = static_cast<Real>(k * double(f0));
    Z[i] = impedance(f);
    table[i][1] = f;
    table[i][2] = cmag(Z[i]);
    table[i][3] = static_cast<Real>(std::hypot(double(R), X));
    table[i][4] = static_cast<Real>(double(cangle(Z[i])) * degrees);
    table[i][5] = static_cast<Real>(std::atan2(X, double(R)) * degrees);
  }

  std::printf("\nSeries RLC circuit: R = 10 ohm, L = 10 mH, C = 1 uF\n");
  showval("resonant frequency f0 (Hz)", f0);
  showcvec("Z at f0/4, f0/2, f0, 2 f0, 4 f0 (ohm)", Z, n, 0);
  std::printf("\nColumns: f (Hz), |Z|, |Z| closed form, phase (deg), phase closed form\n");
  showmat("RLC", table, n, 5, 0);
  showcval("I at f0 from 1 V (A)", cdiv(cmplx(1, 0), Z[3]));
  freecvec(Z);
  freemat(table, n);
  return 0;
}
