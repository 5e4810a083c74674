// The period of a pendulum swinging to 120 degrees, where the small-angle
// formula 2 pi sqrt(L / g) is far off. Energy gives
//   T = 4 sqrt(L / g) * integral over [0, A] of dtheta / sqrt(2 (cos theta - cos A)),
// whose integrand has an inverse-square-root singularity at the amplitude A:
// rules that never evaluate an end (midpoint, Gauss-Legendre) still work but
// converge slowly. The substitution sin(theta / 2) = k sin(phi), k = sin(A / 2),
// turns it into 4 sqrt(L / g) K(k), K(k) = integral over [0, pi/2] of
// dphi / sqrt(1 - k^2 sin^2 phi), which is smooth, and Romberg takes it to
// full precision. The closed form comes from the arithmetic-geometric mean:
// K(k) = pi / (2 AGM(1, sqrt(1 - k^2))). Lambdas capture the amplitude.
// Run: ./pendulum_period (Enter at each menu, or no input at all).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

int main() {
  const double pi = 3.14159265358979323846;
  const double L = 1.0, g = 9.81;  // length (m), gravity (m/s^2)
  const double A = 2 * pi / 3;     // amplitude, 120 degrees
  const double scale = 4 * std::sqrt(L / g);
  const double k = std::sin(A / 2);

  // The integrand singular at theta = A.
  const double cosA = std::cos(A);
  const auto energy = [cosA](Real theta) {
    return static_cast<Real>(1 / std::sqrt(2 * (std::cos(static_cast<double>(theta)) - cosA)));
  };
  // The smooth one after the substitution.
  const auto elliptic = [k](Real phi) {
    const double s = k * std::sin(static_cast<double>(phi));
    return static_cast<Real>(1 / std::sqrt(1 - s * s));
  };

  // The closed form, by the arithmetic-geometric mean in double.
  double a = 1, b = std::sqrt(1 - k * k);
  while (std::fabs(a - b) > 1e-15 * a) {
    const double next = (a + b) / 2;
    b = std::sqrt(a * b);
    a = next;
  }
  const double period = scale * pi / (2 * a);

  std::printf("\nPendulum of length 1 m swinging to 120 degrees\n");
  showval("Small-angle period 2 pi sqrt(L / g) (s)", static_cast<Real>(2 * pi * std::sqrt(L / g)));
  showval("Period by the arithmetic-geometric mean (s)", static_cast<Real>(period));

  const Real top = static_cast<Real>(A);
  int rows = 0;
  const Real estimates[4] = {
      midpoint(0, top, 100, energy),
      midpoint(0, top, 10000, energy),
      gausquad(0, top, 10, energy),
      romberg(0, static_cast<Real>(pi / 2), 1e-6f, 10, &rows, elliptic),
  };
  matrix table = mat(4, 2, "");
  for (int i = 1; i <= 4; ++i) {
    table[i][1] = static_cast<Real>(scale * estimates[i - 1]);
    table[i][2] = static_cast<Real>(scale * estimates[i - 1] - period);
  }
  std::printf("\nRows: midpoint 100 panels, midpoint 10000 panels, Gauss-Legendre 10 points,\n"
              "Romberg after the substitution (%d rows). Columns: period (s), error (s)\n",
              rows);
  showmat("T", table, 4, 2, 0);
  freemat(table, 4);
  return 0;
}
