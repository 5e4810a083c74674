// Householder reduction to upper Hessenberg form and the shifted QR method for
// all eigenvalues of a general real matrix, with the identity and the
// eigenvalues of a 2 by 2 block as helpers.
//
// The reflectors and rotations are applied as explicit matrix products, and
// every element is summed in the order of those plain products. Where a
// factor is known to hold exact zeros the terms are skipped: a product term
// x * 0 is a zero, and adding a zero to a running sum that started at +0
// changes no bit (the sum is never -0). The results are therefore the plain
// products' results bit for bit, for finite data; only an infinite or NaN
// element, whose products with zeros are NaN, can spread differently.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "blocked.h"
#include "eigen/eigen_internal.h"
#include "internal.h"

namespace zemik {

namespace {

using detail::accumulate;
using detail::update_block;
using detail::update_tile;

// Exchanges two matrix handles that stand for work arrays in turn.
void swap_handles(matrix& a, matrix& b) {
  const matrix t = a;
  a = b;
  b = t;
}

// Rows 1..m, columns j0..j1 of C from X unchanged. Adding +0 turns -0 into
// +0, which is what a product with an identity part would give.
void copy_columns(matrix X, int m, int j0, int j1, matrix C) {
  for (int r = 1; r <= m; ++r) {
    const Real* x = X[r].data();
    Real* c = C[r].data();
    for (int j = j0; j <= j1; ++j) c[j - 1] = x[j - 1] + Real(0);
  }
}

void zero_block(matrix C, int i0, int i1, int j0, int j1) {
  for (int r = i0; r <= i1; ++r) {
    Real* c = C[r].data();
    for (int j = j0; j <= j1; ++j) c[j - 1] = 0;
  }
}

// C = X M for a reflector M that is the identity in rows and columns 1..i:
// the first i columns of X are kept, the others take the terms t = i+1..n.
void times_reflector(matrix X, matrix M, int n, int i, matrix C) {
  copy_columns(X, n, 1, i, C);
  zero_block(C, 1, n, i + 1, n);
  update_block<accumulate::add>(C, 1, n, i + 1, n, X, M, i + 1, n);
}

// C = M X for the same reflector: the first i rows of X are kept.
void reflector_times(matrix M, matrix X, int n, int i, matrix C) {
  copy_columns(X, i, 1, n, C);
  zero_block(C, i + 1, n, 1, n);
  update_block<accumulate::add>(C, i + 1, n, 1, n, M, X, i + 1, n);
}

// The sum of the magnitudes below the first subdiagonal.
Real below_subdiagonal(matrix H, int n) {
  Real s = 0;
  for (int i = 1; i <= n - 2; ++i)
    for (int j = i + 2; j <= n; ++j) s = s + std::fabs(H[j][i]);
  return s;
}

// The reflector M = I - u u^T / d, d = u.u / 2, that takes column i of H to
// zero below its subdiagonal. Only the block of rows and columns i+1..n is
// written; M is the identity outside it. False when d is zero or below the
// normal range (the column is zero, or its squares underflow): the reflector
// is then undefined or inaccurate, and the column is left as it is.
bool column_reflector(matrix H, int n, int i, vector u, matrix M) {
  Real t = 0;
  for (int j = i + 1; j <= n; ++j) t = t + H[j][i] * H[j][i];
  const Real sigma = H[i + 1][i] >= 0 ? 1 : -1;
  const Real r = sigma * std::sqrt(t);
  for (int j = 1; j <= i; ++j) u[j] = 0;
  for (int j = i + 1; j <= n; ++j) u[j] = H[j][i];
  u[i + 1] = u[i + 1] + r;
  const Real d = Real(0.5) * inner(u, u, n);
  if (d < FLT_MIN) return false;
  for (int a = i + 1; a <= n; ++a)
    for (int b = i + 1; b <= n; ++b) M[a][b] = (a == b ? 1 : 0) - u[a] * u[b] / d;
  return true;
}

// Which of the two eigenvalues of the trailing block lies nearer to H(k, k);
// a tie takes the second.
Real nearer_eigenvalue(cvector w, Real hkk) {
  const Real d1 = std::fabs(w[1].re - hkk);
  const Real d2 = std::fabs(w[2].re - hkk);
  return d2 <= d1 ? w[2].re : w[1].re;
}

// (x, y) -> (c x + s y, -s x + c y) along two distinct rows of k elements.
void rotate_rows(Real* __restrict x, Real* __restrict y, int k, Real c, Real s) {
  for (int j = 0; j < k; ++j) {
    const Real a = x[j];
    const Real b = y[j];
    x[j] = c * a + s * b;
    y[j] = -s * a + c * b;
  }
}

// The QR factorisation of the active block of H by rotations of rows i and
// i+1, i = 1..k-1: H becomes R, and QT the transpose of the product Q of the
// rotations (Q starts as the identity). Q is lower Hessenberg: before
// rotation i, its row i is zero past column i and row i+1 is e(i+1), so the
// rotation changes Q only in columns 1..i+1 (the zeros past it stay zeros).
void givens_factor(matrix H, int k, matrix QT) {
  for (int l = 1; l <= k; ++l) {
    Real* q = QT[l].data();
    for (int j = 0; j < k; ++j) q[j] = 0;
    q[l - 1] = 1;
  }
  for (int i = 1; i < k; ++i) {
    Real c = 1;
    Real s = 0;
    const Real x = H[i][i];
    const Real y = H[i + 1][i];
    const Real r = std::sqrt(x * x + y * y);
    if (r != 0) {  // r = 0: the identity
      c = x / r;
      s = y / r;
    }
    rotate_rows(H[i].data(), H[i + 1].data(), k, c, s);
    for (int l = 1; l <= i + 1; ++l) {
      Real* q = QT[l].data();
      const Real a = q[i - 1];
      const Real b = q[i];
      q[i - 1] = c * a + s * b;
      q[i] = -s * a + c * b;
    }
  }
}

// Hn = R Q^T on the active block: Hn(i, j) = sum over l of R(i, l) Q(j, l),
// l = 1..j+1 in order (Q(j, l) = 0 further right). A tile of columns takes
// the terms up to its last column's bound; the extra terms are zeros.
void recombine(matrix R, matrix QT, int k, matrix Hn) {
  constexpr int rows = 4;
  constexpr int cols = 8;
  zero_block(Hn, 1, k, 1, k);
  int j = 1;
  for (; j + cols - 1 <= k; j += cols) {
    const int last = std::min(j + cols, k);
    int i = 1;
    for (; i + rows - 1 <= k; i += rows)
      update_tile<accumulate::add, rows, cols>(Hn, i, j, R, QT, 1, last);
    for (; i <= k; ++i) update_tile<accumulate::add, 1, cols>(Hn, i, j, R, QT, 1, last);
  }
  for (; j <= k; ++j) {
    const int last = std::min(j + 1, k);
    int i = 1;
    for (; i + rows - 1 <= k; i += rows)
      update_tile<accumulate::add, rows, 1>(Hn, i, j, R, QT, 1, last);
    for (; i <= k; ++i) update_tile<accumulate::add, 1, 1>(Hn, i, j, R, QT, 1, last);
  }
}

bool finite(Real x) { return std::isfinite(x); }

}  // namespace

void unitmat(matrix A, int n) {
  zeromat(A, n, n);
  for (int i = 1; i <= n; ++i) A[i][i] = 1;
}

void blockeig(matrix A, int k, cvector z) {
  const Real b = A[k][k] + A[k + 1][k + 1];
  const Real c = A[k][k] * A[k + 1][k + 1] - A[k][k + 1] * A[k + 1][k];
  const Real d = b * b - 4 * c;
  if (d < 0) {
    const Real r = std::sqrt(-d);
    z[1] = {b / 2, r / 2};
    z[2] = {b / 2, -r / 2};
    return;
  }
  const Real r = std::sqrt(d);
  const Real sigma = b < 0 ? -1 : 1;
  // The root of larger magnitude has no cancellation; the other comes from
  // the product of the roots unless the first is negligible.
  z[1] = {(b + sigma * r) / 2, 0};
  if (std::fabs(z[1].re) > epsilon())
    z[2] = {c / z[1].re, 0};
  else
    z[2] = {(b - sigma * r) / 2, 0};
}

bool detail::reduce_hessenberg(matrix A, int n, matrix H, matrix P) {
  copymat(A, n, n, H);
  if (P) unitmat(P, n);
  if (n < 3 || below_subdiagonal(H, n) < epsilon()) return true;
  owned<vector> u(n);
  owned<matrix> M(n, n);
  owned<matrix> W1(n, n);
  if (!u || !M || !W1) return false;
  // The products go into the spare array and the handles are exchanged:
  // h, p and spare always name three distinct arrays.
  matrix h = H;
  matrix p = P;
  matrix spare = W1;
  for (int i = 1; i <= n - 2; ++i) {
    if (!column_reflector(h, n, i, u, M)) continue;
    if (p) {
      times_reflector(p, M, n, i, spare);
      swap_handles(p, spare);
    }
    times_reflector(h, M, n, i, spare);
    swap_handles(h, spare);
    reflector_times(M, h, n, i, spare);
    swap_handles(h, spare);
  }
  if (h != H) copymat(h, n, n, H);
  if (p && p != P) copymat(p, n, n, P);
  return true;
}

void house(matrix A, int n, matrix H, matrix P) {
  if (detail::bad_count(n, 1, "house", 2)) return;
  detail::reduce_hessenberg(A, n, H, P);
}

int detail::qr_eigenvalues(matrix A, int n, int m, Real tol, cvector z) {
  if (n == 1) {
    z[1] = {A[1][1], 0};
    return 0;
  }
  if (n == 2) {
    blockeig(A, 1, z);
    return 0;
  }
  owned<matrix> H0(n, n);
  owned<matrix> H1(n, n);
  owned<matrix> QT(n, n);
  owned<cvector> w(2);
  // Allocation refused (already reported): no eigenvalue is written, which
  // the caller reads from the limit.
  if (!H0 || !H1 || !QT || !w || !reduce_hessenberg(A, n, H0, matrix())) return m;
  matrix H = H0;
  matrix Hn = H1;
  int k = n;
  int it = 0;
  while (k > 1 && it <= m) {
    blockeig(H, k - 1, w);
    // The eigenvalue of the trailing block nearer to its last element,
    // moved by a small random amount so that an exact tie rarely holds it.
    const Real mu = nearer_eigenvalue(w, H[k][k]) + randu(-0.01f, 0.01f);

    for (int i = 1; i <= k; ++i) H[i][i] = H[i][i] - mu;
    givens_factor(H, k, QT);
    recombine(H, QT, k, Hn);
    swap_handles(H, Hn);
    for (int i = 1; i <= k; ++i) H[i][i] = H[i][i] + mu;
    ++it;

    // A NaN or infinity never deflates: stop and report the limit.
    if (!finite(H[k][k]) || !finite(H[k][k - 1]) || !finite(H[k - 1][k - 2])) {
      it = m + 1;
      break;
    }
    if (std::fabs(H[k][k - 1]) < tol) {
      z[n - k + 1] = {H[k][k], 0};
      k = k - 1;
    } else if (std::fabs(H[k - 1][k - 2]) < tol) {
      blockeig(H, k - 1, w);
      z[n - k + 1] = w[1];
      z[n - k + 2] = w[2];
      k = k - 2;
    }
    if (k == 1) {
      z[n] = {H[1][1], 0};
      k = 0;
    } else if (k == 2) {
      blockeig(H, 1, w);
      z[n - 1] = w[1];
      z[n] = w[2];
      k = 0;
    }
  }
  csort(z, n);
  return it - 1 > 0 ? it - 1 : 0;
}

int qr(matrix A, int n, int m, Real tol, cvector z) {
  detail::report_first("qr",
                       {detail::at_least(n, 1, 2), detail::at_least(m, 1, 3), {tol < 0, 4, tol}});
  if (n < 1) return 0;
  return detail::qr_eigenvalues(A, n, m, tol, z);
}

}  // namespace zemik
