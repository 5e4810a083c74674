// The heat equation: Crank-Nicolson in one dimension with Robin ends, the
// Peaceman-Rachford alternating-direction method in two, and the tridiagonal
// factorisation and solve they share.
#include <climits>
#include <cmath>

#include "pde/pde_internal.h"

namespace zemik {

namespace {

// Rows of the tridiagonal storage: above, on and below the diagonal. In the
// factors, row 1 holds A(1, i) / w(i), row 2 the pivots w(i), row 3 A(3, i).
enum { above = 1, diag = 2, below = 3 };

Real negligible() { return epsilon() / 100; }

// True when every pivot of the factors can be divided by.
bool pivots_usable(matrix B, int n) {
  const Real tiny = negligible();
  for (long long i = 1; i <= n; ++i)
    if (!(std::fabs(B[diag][i]) >= tiny)) return false;
  return true;
}

// The solve with the factors, M x = r, through z (may be x or r): forward
//   z(1) = r(1) / w(1),  z(i) = (r(i) - B(3, i-1) z(i-1)) / w(i),
// then back x(n) = z(n), x(i) = z(i) - B(1, i) x(i+1).
void substitute(matrix B, const Real* r, int n, Real* z, Real* x) {
  const Real* u = B[above].data();
  const Real* w = B[diag].data();
  const Real* l = B[below].data();
  z[0] = r[0] / w[0];
  for (int i = 1; i < n; ++i) z[i] = (r[i] - l[i - 1] * z[i - 1]) / w[i];
  x[n - 1] = z[n - 1];
  for (int i = n - 2; i >= 0; --i) x[i] = z[i] - u[i] * x[i + 1];
}

// The same solve for many right-hand sides at once: column j of the rows
// R(1..n) (each of width p) is one system, solved in place. Every element
// receives the operations of substitute in the same order; walking whole
// rows keeps the field row-major instead of striding down its columns.
void substitute_columns(matrix B, matrix R, int n, int p) {
  const Real* u = B[above].data();
  const Real* w = B[diag].data();
  const Real* l = B[below].data();
  Real* r0 = R[1].data();
  for (int j = 0; j < p; ++j) r0[j] = r0[j] / w[0];
  for (int i = 1; i < n; ++i) {
    Real* ri = R[i + 1].data();
    const Real* rp = R[i].data();
    const Real li = l[i - 1], wi = w[i];
    for (int j = 0; j < p; ++j) ri[j] = (ri[j] - li * rp[j]) / wi;
  }
  for (int i = n - 2; i >= 0; --i) {
    Real* ri = R[i + 1].data();
    const Real* rn = R[i + 2].data();
    const Real ui = u[i];
    for (int j = 0; j < p; ++j) ri[j] = ri[j] - ui * rn[j];
  }
}

// The constant matrix (off, centre, off) of order n in tridiagonal storage.
void constant_rows(matrix A, int n, Real off, Real centre) {
  for (long long i = 1; i <= n; ++i) {
    A[above][i] = off;
    A[diag][i] = centre;
    A[below][i] = off;
  }
}

// Factors A into B and tells whether the heat solvers may go on: report 312
// when the determinant, or a pivot, is negligible.
bool factor_or_report(matrix A, int n, matrix B, const char* fname) {
  const double d = trifac(A, n, B);
  if (std::fabs(d) < detail::to_double(negligible()) || !pivots_usable(B, n)) {
    reporterr(312, fname, 0, 0, "");
    return false;
  }
  return true;
}

}  // namespace

double trifac(matrix A, int n, matrix B) {
  const Real tiny = negligible();
  double det = 1;
  if (detail::bad_count(n, 3, "trifac", 2) && n < 1) return 0;
  zeromat(B, 3, n);
  for (int i = 1; i <= n - 1; ++i) B[below][i] = A[below][i];
  Real w = A[diag][1];
  for (int i = 1; i <= n - 1; ++i) {
    B[diag][i] = w;
    det = det * detail::to_double(w);
    if (std::fabs(w) < tiny) return 0;
    B[above][i] = A[above][i] / w;
    w = A[diag][i + 1] - A[below][i] * B[above][i];
  }
  B[diag][n] = w;
  return det * detail::to_double(w);  // the last pivot is not tested
}

double trisub(matrix B, vector r, int n, vector x) {
  if (detail::bad_count(n, 3, "trisub", 3) && n < 1) return 0;
  // Each pivot is tested, as trifac tests them: the running product of the
  // pivots may fall below the tolerance for a system that is far from
  // singular (pivots all below 1), and would refuse it.
  if (!pivots_usable(B, n)) return 0;
  detail::owned<vector> z(n);
  if (!z) return 0;
  double det = 1;
  for (long long i = 1; i <= n; ++i) det = det * detail::to_double(B[diag][i]);
  substitute(B, r.data(), n, &z[1], x.data());
  return det;
}

void heat1(Real T, Real a, int m, int n, Real beta, Real c, Real d, vector t, vector x,
           matrix U, realfun f, heatfun1 g) {
  // The history has m + 1 rows: for m = INT_MAX no handle reaches the last.
  const bool bad_m = m < 1 || m == INT_MAX;
  detail::report_first("heat1", {{T <= 0, 1, T},
                                 {a <= 0, 2, a},
                                 {bad_m, 3, m},
                                 detail::at_least(n, 1, 4),
                                 {beta <= 0, 5, beta},
                                 {c < 0 || c > 1, 6, c},
                                 {d < 0 || d > 1, 7, d}});
  if (bad_m || n < 1) return;  // no grid
  const Real dt = T / static_cast<Real>(m), dx = detail::grid_spacing(a, n);
  const Real lambda = beta * dt / (dx * dx);

  // The end values are eliminated: u(0) = (c u(1) + dx g(t, 1)) / D and
  // u(n+1) = (d u(n) + dx g(t, 2)) / E, which moves lambda c / D and
  // lambda d / E onto the diagonal of the first and last rows. With one
  // interior point both ends act on the same row.
  const Real D = c + dx * (1 - c), E = d + dx * (1 - d);
  const Real left = lambda * c / D, right = lambda * d / E;
  detail::owned<matrix> A(3, n), F(3, n);
  detail::owned<vector> r(n), z(n);
  if (!A || !F || !r || !z) return;
  constant_rows(A, n, -lambda, 2 * (1 + lambda));
  A[diag][1] = A[diag][1] - left;
  A[diag][n] = A[diag][n] - right;
  if (!factor_or_report(A, n, F, "heat1")) return;

  for (long long k = 1; k <= static_cast<long long>(m) + 1; ++k)
    t[k] = static_cast<Real>(k - 1) * dt;
  for (long long j = 1; j <= n; ++j) x[j] = static_cast<Real>(j) * dx;
  for (long long j = 1; j <= n; ++j) U[1][j] = f != nullptr ? f(x[j]) : 0;

  const Real centre = 2 * (1 - lambda);
  const Real first = centre + left, last = centre + right;
  const Real left_data = lambda * dx / D, right_data = lambda * dx / E;
  for (long long k = 1; k <= m; ++k) {
    const Real* u = U[k].data();
    if (n == 1) {
      r[1] = (centre + left + right) * u[0];
    } else {
      r[1] = first * u[0] + lambda * u[1];
      for (int j = 2; j <= n - 1; ++j)
        r[j] = lambda * u[j - 2] + centre * u[j - 1] + lambda * u[j];
      r[n] = lambda * u[n - 2] + last * u[n - 1];
    }
    if (g != nullptr) {
      r[1] = r[1] + left_data * (g(t[k], 1) + g(t[k + 1], 1));
      r[n] = r[n] + right_data * (g(t[k], 2) + g(t[k + 1], 2));
    }
    detail::bad_count(n, 3, "trisub", 3);  // each system solved, as trisub does
    substitute(F, &r[1], n, &z[1], U[k + 1].data());
  }
}

namespace {

// Boundary values of heat2 along the edges at one time: g(t, x_b, y_j) for
// j = 1..p at x_b = 0 or a, g(t, x_i, y_b) for i = 1..n at y_b = 0 or b;
// zero without g.
void edge_x(heatfun2 g, Real t, Real xb, vector y, int p, vector out) {
  for (long long j = 1; j <= p; ++j) out[j] = g != nullptr ? g(t, xb, y[j]) : 0;
}
void edge_y(heatfun2 g, Real t, vector x, int n, Real yb, vector out) {
  for (long long i = 1; i <= n; ++i) out[i] = g != nullptr ? g(t, x[i], yb) : 0;
}

}  // namespace

void heat2(Real T, Real a, Real b, int m, int n, int p, Real beta, vector x, vector y,
           matrix U, realfun2 f, heatfun2 g) {
  detail::report_first("heat2", {{T < 0, 1, T},
                                 {a <= 0, 2, a},
                                 {b <= 0, 3, b},
                                 detail::at_least(m, 1, 4),
                                 detail::at_least(n, 1, 5),
                                 detail::at_least(p, 1, 6),
                                 {beta <= 0, 7, beta}});
  if (m < 1 || n < 1 || p < 1) return;  // no grid
  const Real dt = T / static_cast<Real>(m);
  const Real dx = detail::grid_spacing(a, n), dy = detail::grid_spacing(b, p);
  const Real lx = dt / 2 * beta / (dx * dx), ly = dt / 2 * beta / (dy * dy);

  const int k = n > p ? n : p;
  detail::owned<matrix> A(3, k), Fy(3, p), Fx(3, n), W(n, p);
  detail::owned<vector> r(p), z(p);
  // The edge values of one step: x = 0 and x = a at t_old and at t_new, and
  // y = 0 and y = b at t_half.
  detail::owned<vector> west_old(p), east_old(p), west_new(p), east_new(p);
  detail::owned<vector> south(n), north(n);
  if (!A || !Fy || !Fx || !W || !r || !z || !west_old || !east_old || !west_new || !east_new ||
      !south || !north)
    return;
  constant_rows(A, p, -ly, 1 + 2 * ly);
  if (!factor_or_report(A, p, Fy, "heat2")) return;
  constant_rows(A, n, -lx, 1 + 2 * lx);
  if (!factor_or_report(A, n, Fx, "heat2")) return;

  for (long long i = 1; i <= n; ++i) x[i] = static_cast<Real>(i) * dx;
  for (long long j = 1; j <= p; ++j) y[j] = static_cast<Real>(j) * dy;
  for (long long i = 1; i <= n; ++i)
    for (long long j = 1; j <= p; ++j) U[i][j] = f != nullptr ? f(x[i], y[j]) : 0;

  const Real cx = 1 - 2 * lx, cy = 1 - 2 * ly;
  for (int s = 0; s < m; ++s) {
    const Real t_old = static_cast<Real>(s) * dt, t_new = static_cast<Real>(s + 1) * dt;
    const Real t_half = (t_old + t_new) / 2;
    edge_x(g, t_old, 0, y, p, west_old);
    edge_x(g, t_old, a, y, p, east_old);
    edge_y(g, t_half, x, n, 0, south);
    edge_y(g, t_half, x, n, b, north);
    edge_x(g, t_new, 0, y, p, west_new);
    edge_x(g, t_new, a, y, p, east_new);

    // First half step, implicit in y: one system along each row i.
    for (long long i = 1; i <= n; ++i) {
      const Real* up = i > 1 ? U[i - 1].data() : &west_old[1];
      const Real* ui = U[i].data();
      const Real* un = i < n ? U[i + 1].data() : &east_old[1];
      for (int j = 0; j < p; ++j) r[j + 1] = lx * up[j] + cx * ui[j] + lx * un[j];
      r[1] = r[1] + ly * south[i];
      r[p] = r[p] + ly * north[i];
      detail::bad_count(p, 3, "trisub", 3);
      substitute(Fy, &r[1], p, &z[1], W[i].data());
    }

    // Second half step, implicit in x: one system down each column j, all
    // columns solved together row by row, into U. The systems' reports come
    // before U is touched, so that a handler that throws at one leaves U at
    // the last whole step.
    for (long long j = 1; j <= p; ++j) detail::bad_count(n, 3, "trisub", 3);
    for (long long i = 1; i <= n; ++i) {
      const Real* w = W[i].data();
      Real* u = U[i].data();
      if (p == 1) {
        u[0] = ly * south[i] + cy * w[0] + ly * north[i];
      } else {
        u[0] = ly * south[i] + cy * w[0] + ly * w[1];
        for (int j = 1; j < p - 1; ++j) u[j] = ly * w[j - 1] + cy * w[j] + ly * w[j + 1];
        u[p - 1] = ly * w[p - 2] + cy * w[p - 1] + ly * north[i];
      }
    }
    for (long long j = 1; j <= p; ++j) {
      U[1][j] = U[1][j] + lx * west_new[j];
      U[n][j] = U[n][j] + lx * east_new[j];
    }
    substitute_columns(Fx, U, n, p);
  }
}

}  // namespace zemik
