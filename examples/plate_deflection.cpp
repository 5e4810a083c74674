// Example 9.7.2: the deflection of a square plate under a uniform area load,
// by two successive Poisson solves on the same grid: first for an
// intermediate function with a constant source, then for the deflection,
// whose source is the first solution interpolated bilinearly.
#include <zemik.h>

#include <cstdio>

using namespace zemik;

namespace {

// Interior grid points in x and y.
const int nx = 20;
const int ny = 20;

// The grid and the first solution outlive main's calls: the second source
// reads them, and a source function receives only the point (x, y).
vector x;
vector y;
matrix U;

// Load over flexural rigidity: 2000 / 15000.
Real load_source(Real, Real) { return Real(2000) / Real(15000); }

Real deflection_source(Real px, Real py) { return bilin(px, py, x, y, U, nx, ny); }

}  // namespace

int main() {
  const Real a = 3.0f, b = 3.0f;  // plate side lengths (m)
  const int q = 500;              // most sweeps per solve
  const Real tol = 1e-5f;
  Real alpha = 0;

  std::printf("\nExample 9.7.2: Plate Deflection\n");
  x = vec(nx, "");
  y = vec(ny, "");
  matrix V = mat(nx, ny, "");
  U = mat(nx, ny, "");

  int sweeps = poisson(a, b, nx, ny, q, tol, &alpha, x, y, U, load_source, nullptr);
  showval("Number of iterations", Real(sweeps));
  showval("Relaxation parameter alpha", alpha);

  sweeps = poisson(a, b, nx, ny, q, tol, &alpha, x, y, V, deflection_source, nullptr);
  showval("Number of iterations", Real(sweeps));

  int row = 0, column = 0;
  showval("Maximum deflection (m)", maxmat(V, nx, ny, &row, &column));

  plotxyz(x, y, V, nx, ny, "Deflection of a Plate under Area Load", "x (m)", "y (m)", "u (m)",
          "fig972");
  pausekey();
  freemat(U, nx);
  freemat(V, nx);
  freevec(y);
  freevec(x);
  return 0;
}
