// Natural frequencies of a chain of n equal masses m joined by n + 1 equal
// springs k, both ends fixed. Newton's law for mass i,
//   m x_i'' = k (x_{i-1} - 2 x_i + x_{i+1}),  x_0 = x_{n+1} = 0,
// gives modes x = u cos(omega t) with (k/m) T u = omega^2 u, T the
// tridiagonal matrix with 2 on the diagonal and -1 beside it. jacobi finds
// the eigenvalues omega^2 of the symmetric matrix (k/m) T, largest first,
// and their mode shapes; the closed form is
//   omega_j = 2 sqrt(k/m) sin(j pi / (2 (n + 1))),  j = 1..n,
// with mode j shaped like sin(i j pi / (n + 1)). The program shows the
// frequencies side by side, and the fundamental mode (the last column of
// V) beside its sine, both scaled to a largest component of 1.
//
// Run: ./vibrating_chain (Enter, or end of input, at each menu).
#include <zemik.h>

#include <cmath>
#include <cstdio>

using namespace zemik;

int main() {
  const int n = 6;         // masses
  const Real k = 400;      // spring constant (N/m)
  const Real m = 1;        // mass (kg)
  const Real pi = 3.14159265f;

  matrix K = mat(n, n, "");
  for (int i = 1; i <= n; ++i) {
    K[i][i] = 2 * k / m;
    if (i > 1) K[i][i - 1] = -k / m;
    if (i < n) K[i][i + 1] = -k / m;
  }
  vector d = vec(n, "");
  matrix V = mat(n, n, "");
  // Off-diagonal elements below 100 eps times the largest eigenvalue's bound
  // 4 k/m are rounding noise.
  const Real tol = 100 * epsilon() * 4 * k / m;
  const int rotations = jacobi(K, n, 30 * n * n, tol, d, V);
  if (rotations == 30 * n * n) {
    std::printf("\njacobi did not converge.\n");
    return 1;
  }

  // Row r: mode j = n + 1 - r (d is ordered largest first), omega by jacobi
  // and by the closed form, in rad/s.
  matrix table = mat(n, 3, "");
  Real worst = 0;  // the largest relative difference
  for (int r = 1; r <= n; ++r) {
    const int j = n + 1 - r;
    table[r][1] = static_cast<Real>(j);
    table[r][2] = std::sqrt(d[r]);
    table[r][3] = 2 * std::sqrt(k / m) * std::sin(j * pi / (2 * (n + 1)));
    worst = std::fmax(worst, std::fabs(table[r][2] - table[r][3]) / table[r][3]);
  }

  // The fundamental mode: column n of V, and sin(i pi / (n + 1)), each
  // divided by its component of largest magnitude.
  matrix mode = mat(n, 2, "");
  Real big = 0;
  Real peak = 0;
  for (int i = 1; i <= n; ++i) {
    mode[i][1] = V[i][n];
    mode[i][2] = std::sin(i * pi / (n + 1));
    if (std::fabs(V[i][n]) > std::fabs(big)) big = V[i][n];
    if (mode[i][2] > peak) peak = mode[i][2];
  }
  for (int i = 1; i <= n; ++i) {
    mode[i][1] = mode[i][1] / big;
    mode[i][2] = mode[i][2] / peak;
  }

  std::printf("\nChain of %d masses, k = %g N/m, m = %g kg, fixed ends\n", n,
              static_cast<double>(k), static_cast<double>(m));
  std::printf("Columns: j, omega_j by jacobi, 2 sqrt(k/m) sin(j pi/(2(n+1))) (rad/s)\n");
  showmat("omega", table, n, 3, 0);
  showval("Largest relative difference", worst);
  std::printf("\nColumns: mass i, fundamental mode by jacobi, sin(i pi/(n+1))\n");
  showmat("mode", mode, n, 2, 0);

  freemat(mode, n);
  freemat(table, n);
  freemat(V, n);
  freevec(d);
  freemat(K, n);
  return 0;
}
