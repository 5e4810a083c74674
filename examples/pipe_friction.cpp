// Darcy friction factor of turbulent flow in a commercial steel pipe from the
// Colebrook equation
//   1 / sqrt(f) = -2 log10( (e/D) / 3.7 + 2.51 / (Re sqrt(f)) ),
// solved for x = 1 / sqrt(f) by the secant method, the Reynolds number and
// the relative roughness captured by the function handed to secant. Beside
// it, the same equation solved in double by its fixed-point iteration
// x <- -2 log10(...), which contracts by a factor below 0.9 here.
//
// Pipe: roughness e = 0.045 mm (commercial steel), diameter D = 100 mm.
// A Moody chart gives f near 0.020 at Re = 1e5 for e/D = 0.00045.
//
// Run: pipe_friction (the table is followed by the Save, Append, Print,
// eXit menu; Enter goes on).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

namespace {

// x = 1 / sqrt(f) in double, by fixed-point iteration from x = 8.
double colebrook_double(double reynolds, double roughness) {
  double x = 8;
  for (int k = 0; k < 400; ++k) x = -2 * std::log10(roughness / 3.7 + 2.51 * x / reynolds);
  return x;
}

}  // namespace

int main() {
  const Real roughness = 0.045f / 100;  // e / D
  const int cases = 4;
  const Real reynolds[cases] = {1e4f, 1e5f, 1e6f, 1e7f};

  // Columns: Re, f by secant, f in double, secant steps.
  matrix R = mat(cases, 4, "");
  for (int i = 1; i <= cases; ++i) {
    const Real re = reynolds[i - 1];
    auto colebrook = [re, roughness](Real x) {
      return x + 2 * std::log10(roughness / 3.7f + 2.51f * x / re);
    };
    Real x = 0;
    const int steps = secant(5, 10, 1e-5f, 50, &x, colebrook);
    const double xd =
        colebrook_double(static_cast<double>(re), static_cast<double>(roughness));
    R[i][1] = re;
    R[i][2] = 1 / (x * x);
    R[i][3] = static_cast<Real>(1 / (xd * xd));
    R[i][4] = static_cast<Real>(steps);
  }

  std::printf("\nColebrook friction factor, commercial steel pipe, e/D = 0.00045\n");
  std::printf("Columns: Re, f by secant, f in double, secant steps\n");
  showmat("Friction factor", R, cases, 4, 0);

  freemat(R, cases);
  return 0;
}
