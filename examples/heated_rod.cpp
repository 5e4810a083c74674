// The cooling of a steel rod 0.5 m long whose ends are held at the ambient
// temperature, starting from a parabolic profile 100 K above ambient at the
// middle. u_t = beta u_xx is solved by heat1 (Crank-Nicolson), the peak
// temperature captured by the initial profile; beside it, the Fourier series
// of the same problem,
//   u(x, t) = sum over odd k of 32 u0 / (k pi)^3 sin(k pi x/a) e^(-beta (k pi/a)^2 t),
// whose first five terms leave an error below 1e-3 K. What remains of the
// difference is the scheme's own error, of order dt^2 and dx^2.
// Run: ./heated_rod (Enter, or the end of input, at each menu).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

namespace {

const double pi = 3.14159265358979323846;

// The first terms of the series solution at (x, t).
double series(double x, double t, double a, double beta, double u0) {
  double u = 0;
  for (int k = 1; k <= 9; k += 2) {
    const double w = k * pi / a;
    u += 32 * u0 / std::pow(k * pi, 3) * std::sin(w * x) * std::exp(-beta * w * w * t);
  }
  return u;
}

}  // namespace

int main() {
  const Real a = 0.5f;        // length of the rod (m)
  const Real beta = 1.2e-5f;  // thermal diffusivity of steel (m^2/s)
  const Real T = 1200;        // time (s)
  const Real peak = 100;      // initial temperature above ambient at the middle (K)
  const int m = 240, n = 49;  // time steps of 5 s; interior points 0.01 m apart
  const int shown[] = {5, 10, 25, 40, 45};  // points x = 0.05, 0.1, 0.25, 0.4, 0.45 m
  const int count = 5;

  std::printf("\nSteel rod of %.2f m, ends at ambient, after %.0f s\n", double(a), double(T));
  std::printf("Columns: x (m), heat1 (K above ambient), Fourier series (K), difference (K)\n");
  vector t = vec(m + 1, ""), x = vec(n, "");
  matrix U = mat(m + 1, n, ""), R = mat(count, 4, "");
  auto profile = [peak, a](Real s) { return 4 * peak * s * (a - s) / (a * a); };
  // c = d = 0 holds the value at each end to g, which is absent: 0.
  heat1(T, a, m, n, beta, 0, 0, t, x, U, profile, nullptr);
  for (int i = 1; i <= count; ++i) {
    const int j = shown[i - 1];
    R[i][1] = x[j];
    R[i][2] = U[m + 1][j];
    const double exact = series(x[j], T, a, beta, peak);
    R[i][3] = Real(exact);
    R[i][4] = Real(double(U[m + 1][j]) - exact);
  }
  showmat("Rod", R, count, 4, 0);

  freemat(R, count);
  freemat(U, m + 1);
  freevec(x);
  freevec(t);
  return 0;
}
