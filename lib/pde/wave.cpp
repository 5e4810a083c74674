// The wave equation with fixed ends: the explicit three-level scheme in one
// and two dimensions, with the stability test made before any step.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "pde/pde_internal.h"

namespace zemik {

namespace {

// The framed report of an unstable choice of T; the program ends with it.
[[noreturn]] void unstable(const char* rule, const char* lines[], int count, Real tmax) {
  std::printf("\n\n%s", rule);
  for (int i = 0; i < count; ++i) std::printf(lines[i], detail::to_double(tmax));
  std::printf("\n%s\n", rule);
  std::exit(1);
}

[[noreturn]] void unstable_string(Real tmax) {
  const char* lines[] = {
      "\nThe solution time T in the call to function wave1 is too",
      "\nlarge for a stable solution.  It must satisfy:",
      "\n\nThe maximum stable value is T = %.3f. You must decrease",
      "\nT or modify m, a or n as needed to ensure stability.",
  };
  unstable("--------------------------------------------------------", lines, 4, tmax);
}

// square: the grid spacings are equal and the documented condition is the
// one tested; otherwise the leap-frog condition r_x + r_y <= 1 is.
[[noreturn]] void unstable_membrane(bool square, Real tmax) {
  const char* lines[] = {
      "\nThe solution time T in the call to function wave2 is too",
      "\nlarge for a stable solution.  It must satisfy:",
      square ? "\n\n  pow(T/m,2) <= (pow(a/(n+1),2) + pow(b/(p+1),2))/(4*beta)"
             : "\n\n  pow(T/m,2) <= 1/(beta*(pow((n+1)/a,2) + pow((p+1)/b,2)))",
      "\n\nThe maximum stable value is T = %.3f. You must decrease T",
      "\nor modify m, a, b, n, or p as needed to ensure stability.",
  };
  unstable("------------------------------------------------------------", lines, 5, tmax);
}

}  // namespace

void wave1(Real T, Real a, int m, int n, Real beta, vector t, vector x, matrix U, realfun f,
           realfun g) {
  // The history has m + 1 rows: for m = INT_MAX no handle reaches the last.
  const bool bad_m = m < 1 || m == INT_MAX;
  detail::report_first("wave1", {{T <= 0, 1, T},
                                 {a <= 0, 2, a},
                                 {bad_m, 3, m},
                                 detail::at_least(n, 1, 4),
                                 {beta <= 0, 5, beta}});
  if (bad_m || n < 1) return;  // no grid
  const Real dt = T / static_cast<Real>(m), dx = detail::grid_spacing(a, n);
  for (long long k = 1; k <= static_cast<long long>(m) + 1; ++k)
    t[k] = static_cast<Real>(k - 1) * dt;
  for (long long j = 1; j <= n; ++j) x[j] = static_cast<Real>(j) * dx;
  const Real r = (dt / dx) * (dt / dx) * beta;
  const Real tmax = static_cast<Real>(m) * dx / std::sqrt(beta);
  if (T > tmax) unstable_string(tmax);

  // Row 1 is f; row 2 the first step, half the three-level update with
  // u(-dt) = u(dt) - 2 dt g; the fixed ends contribute nothing.
  const Real c = 2 * (1 - r);
  Real* u1 = U[1].data();
  Real* u2 = U[2].data();
  for (int j = 0; j < n; ++j) u1[j] = f != nullptr ? f(x[j + 1]) : 0;
  if (n == 1) {
    u2[0] = c * u1[0] / 2;
  } else {
    u2[0] = (c * u1[0] + r * u1[1]) / 2;
    for (int j = 1; j < n - 1; ++j) u2[j] = (r * u1[j - 1] + c * u1[j] + r * u1[j + 1]) / 2;
    u2[n - 1] = (r * u1[n - 2] + c * u1[n - 1]) / 2;
  }
  if (g != nullptr)
    for (int j = 0; j < n; ++j) u2[j] = u2[j] + dt * g(x[j + 1]);

  for (int k = 2; k <= m; ++k) {
    const Real* up = U[k - 1].data();
    const Real* uk = U[k].data();
    Real* un = U[k + 1].data();
    if (n == 1) {
      un[0] = c * uk[0] - up[0];
      continue;
    }
    un[0] = c * uk[0] + r * uk[1] - up[0];
    for (int j = 1; j < n - 1; ++j) un[j] = r * uk[j - 1] + c * uk[j] + r * uk[j + 1] - up[j];
    un[n - 1] = r * uk[n - 2] + c * uk[n - 1] - up[n - 1];
  }
}

namespace {

// One level of the membrane in a matrix of n + 2 rows and p + 2 columns whose
// border stays 0: row i + 1, element j + 1 holds u(x_i, y_j), so that every
// interior point has its four neighbours and the fixed edges add nothing.
struct level {
  matrix S;
  Real* row(int i) const { return S[i + 1].data(); }  // element j at [j]
};

// next = rx (cur N + cur S) + c cur + ry (cur W + cur E) - prev, over the
// interior; prev may be next.
void leapfrog(level prev, level cur, level next, int n, int p, Real rx, Real ry, Real c) {
  for (long long i = 1; i <= n; ++i) {
    const Real* north = cur.row(i - 1);
    const Real* here = cur.row(i);
    const Real* south = cur.row(i + 1);
    const Real* old = prev.row(i);
    Real* out = next.row(i);
    for (long long j = 1; j <= p; ++j)
      out[j] = rx * (north[j] + south[j]) + c * here[j] + ry * (here[j - 1] + here[j + 1]) - old[j];
  }
}

}  // namespace

void wave2(Real T, Real a, Real b, int m, int n, int p, Real beta, vector x, vector y, matrix U,
           realfun2 f, realfun2 g) {
  detail::report_first("wave2", {{T < 0, 1, T},
                                 {a <= 0, 2, a},
                                 {b <= 0, 3, b},
                                 detail::at_least(m, 2, 4),
                                 detail::at_least(n, 1, 5),
                                 detail::at_least(p, 1, 6),
                                 {beta <= 0, 7, beta}});
  if (m < 2 || n < 1 || p < 1) return;  // no grid, or no step of the scheme
  const Real dt = T / static_cast<Real>(m);
  const Real dx = detail::grid_spacing(a, n), dy = detail::grid_spacing(b, p);

  // Stability. On a square grid the documented bound dt^2 <= (dx^2 + dy^2)/4b
  // is the scheme's own, r_x + r_y <= 1. On other grids it is not (it lets
  // r_y grow without limit when dy is small), so the leap-frog condition
  // dt <= 1 / sqrt(beta (1/dx^2 + 1/dy^2)) is tested, which is the tighter.
  const bool square = dx == dy;
  const Real bound = square ? std::sqrt((dx * dx + dy * dy) / (4 * beta))
                            : 1 / std::sqrt(beta * (1 / (dx * dx) + 1 / (dy * dy)));
  if (dt > bound) unstable_membrane(square, static_cast<Real>(m) * bound);

  // The levels carry a border of zeros: n + 2 rows of p + 2 elements, which
  // a count of rows or elements cannot hold beyond INT_MAX. Such a grid is
  // reported as the work space that cannot be had.
  const long long rows = static_cast<long long>(n) + 2, columns = static_cast<long long>(p) + 2;
  if (rows > INT_MAX || columns > INT_MAX) {
    const double bytes =
        3.0 * static_cast<double>(rows) * static_cast<double>(columns) * sizeof(Real);
    reporterr(101, "wave2", 0, detail::to_real(bytes), "");
    return;
  }
  detail::owned<matrix> P(static_cast<int>(rows), static_cast<int>(columns)),
      C(static_cast<int>(rows), static_cast<int>(columns)),
      N(static_cast<int>(rows), static_cast<int>(columns));
  if (!P || !C || !N) return;
  for (long long i = 1; i <= n; ++i) x[i] = static_cast<Real>(i) * dx;
  for (long long j = 1; j <= p; ++j) y[j] = static_cast<Real>(j) * dy;
  const Real rx = (dt / dx) * (dt / dx) * beta, ry = (dt / dy) * (dt / dy) * beta;
  const Real c = 2 * (1 - rx - ry);

  level prev{P}, cur{C}, next{N};
  if (f != nullptr)
    for (long long i = 1; i <= n; ++i)
      for (long long j = 1; j <= p; ++j) prev.row(i)[j] = f(x[i], y[j]);
  // The first step: half the update with u(-dt) = u(dt) - 2 dt g.
  for (long long i = 1; i <= n; ++i) {
    const Real* north = prev.row(i - 1);
    const Real* here = prev.row(i);
    const Real* south = prev.row(i + 1);
    Real* out = cur.row(i);
    for (long long j = 1; j <= p; ++j)
      out[j] = (rx * (north[j] + south[j]) + c * here[j] + ry * (here[j - 1] + here[j + 1])) / 2;
    if (g != nullptr)
      for (long long j = 1; j <= p; ++j) out[j] = out[j] + dt * g(x[i], y[j]);
  }
  for (int k = 1; k <= m - 1; ++k) {
    leapfrog(prev, cur, next, n, p, rx, ry, c);
    const level spent = prev;  // the levels move on without copying
    prev = cur;
    cur = next;
    next = spent;
  }
  for (long long i = 1; i <= n; ++i)
    for (long long j = 1; j <= p; ++j) U[i][j] = cur.row(i)[j];
}

}  // namespace zemik
