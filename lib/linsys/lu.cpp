// Direct solution of square linear systems: Crout LU factorisation with
// partial pivoting, substitution, the scaled one-call solver, determinant,
// inverse, condition number, residual and the infinity norm.
//
// The factorisation, the substitutions and the inverse visit the elements in
// blocks for speed, but every element receives its terms in the order of the
// plain loops given with each routine, from the same start value, so the
// results are those loops' results bit for bit.
#include <cfloat>
#include <cmath>

#include "blocked.h"
#include "internal.h"

namespace zemik {

namespace {

using detail::accumulate;

// Below this many rows or columns the blocked routines work element by element.
constexpr int base_width = 16;

// Lanes of the element-wise loops below: a fixed count that the compiler
// keeps in vector registers. Each element still gets exactly its own
// operation, so the lanes change no result.
constexpr int lanes = 8;

// x(j) = x(j) - l y(j) for j = 0..m-1; x and y are different rows.
inline void subtract_multiple(Real* __restrict x, Real l, const Real* __restrict y, int m) {
  int j = 0;
  for (; j + lanes <= m; j += lanes)
    for (int q = 0; q < lanes; ++q) x[j + q] = x[j + q] - l * y[j + q];
  for (; j < m; ++j) x[j] = x[j] - l * y[j];
}

// x(j) = y(j) / s for j = 0..m-1 (x may be y).
inline void divide(Real* x, const Real* y, Real s, int m) {
  int j = 0;
  for (; j + lanes <= m; j += lanes) {
    Real q8[lanes];
    for (int q = 0; q < lanes; ++q) q8[q] = y[j + q] / s;
    for (int q = 0; q < lanes; ++q) x[j + q] = q8[q];
  }
  for (; j < m; ++j) x[j] = y[j] / s;
}

// The largest abs(x(j)), j = 0..m-1, from 0. A NaN never compares greater,
// so it is passed over wherever it stands, and the maximum of the others
// does not depend on the order in which they are met: the lanes keep
// partial maxima and meet at the end.
inline Real largest_magnitude(const Real* x, int m) {
  Real big[lanes] = {};
  int j = 0;
  for (; j + lanes <= m; j += lanes)
    for (int q = 0; q < lanes; ++q) {
      const Real v = std::fabs(x[j + q]);
      big[q] = v > big[q] ? v : big[q];
    }
  Real s = 0;
  for (; j < m; ++j)
    if (std::fabs(x[j]) > s) s = std::fabs(x[j]);
  for (int q = 0; q < lanes; ++q)
    if (big[q] > s) s = big[q];
  return s;
}

// Exchanges rows i and k of W over columns 1..n, and their row numbers.
void swap_rows(matrix W, vector rows, int n, int i, int k) {
  Real* wi = W[i].data();
  Real* wk = W[k].data();
  for (int j = 0; j < n; ++j) {
    const Real t = wi[j];
    wi[j] = wk[j];
    wk[j] = t;
  }
  const Real t = rows[i];
  rows[i] = rows[k];
  rows[k] = t;
}

// The pivot row for column k: the first row from k down with the largest
// magnitude, so that on a tie the upper row stays.
int pivot_row(matrix W, int k, int n) {
  int p = k;
  Real big = std::fabs(W[k][k]);
  for (int i = k + 1; i <= n; ++i) {
    const Real v = std::fabs(W[i][k]);
    if (v > big) {
      big = v;
      p = i;
    }
  }
  return p;
}

// Rows r0..r1 of X over columns j0..j1, which already hold the terms of the
// rows before r0, solve with the lower-triangular rows of L:
//   X(r, j) = X(r, j) - L(r, t) X(t, j) for t = r0..r-1 in order,
//   then X(r, j) = X(r, j) / L(r, r).
// The upper half of the rows is solved first; its terms reach the lower half
// through the blocked kernel, in the same increasing order.
void lower_solve(matrix L, matrix X, int r0, int r1, int j0, int j1) {
  if (r1 - r0 < base_width) {
    const int m = j1 - j0 + 1;
    for (int r = r0; r <= r1; ++r) {
      Real* x = X[r].data() + (j0 - 1);
      const Real* l = L[r].data();
      for (int t = r0; t < r; ++t) subtract_multiple(x, l[t - 1], X[t].data() + (j0 - 1), m);
      divide(x, x, l[r - 1], m);
    }
    return;
  }
  const int rm = r0 + (r1 - r0) / 2;
  lower_solve(L, X, r0, rm, j0, j1);
  detail::update_block<accumulate::subtract>(X, rm + 1, r1, j0, j1, L, X, r0, rm);
  lower_solve(L, X, rm + 1, r1, j0, j1);
}

// Crout factorisation of columns k0..k1 of W (n by n), in place; rows[i] is
// the number in A of the row now in position i, and travels with it.
// Every element of those columns holds the terms of the columns before k0;
// the columns after k1 receive no terms (they only move with their rows).
//
// The plain loops, for k = 1..n:
//   W(i, k) = W(i, k) - W(i, j) W(j, k),  i = k..n, j = 1..k-1 in order;
//   pivot on column k; exchange rows;
//   W(k, j) = W(k, j) - W(k, i) W(i, j),  j = k+1..n, i = 1..k-1 in order;
//   W(k, j) = W(k, j) / W(k, k).
// Here a term reaches its element as soon as both factors are final, and
// always in the same order: the left half of the columns is factorised, the
// rows of U beside it are finished, the elements below take the left half's
// terms through the blocked kernel, and the right half follows. The
// determinant is updated in *d step by step; false at a pivot below tol.
bool crout(matrix W, vector rows, int n, int k0, int k1, Real tol, Real* d) {
  if (k1 - k0 < base_width) {
    for (int k = k0; k <= k1; ++k) {
      const int p = pivot_row(W, k, n);
      if (std::fabs(W[p][k]) < tol) return false;
      if (p > k) {
        swap_rows(W, rows, n, p, k);
        *d = -*d;
      }
      Real* wk = W[k].data();
      const Real pivot = wk[k - 1];
      divide(wk + k, wk + k, pivot, k1 - k);
      for (int i = k + 1; i <= n; ++i) {
        Real* wi = W[i].data();
        subtract_multiple(wi + k, wi[k - 1], wk + k, k1 - k);
      }
      *d = *d * pivot;
    }
    return true;
  }
  // The right half, whose columns take the blocked updates, is a whole
  // number of the kernel's tiles wide; what is left over goes to the left.
  const int width = k1 - k0 + 1;
  int right = (width / 2 + 7) / 8 * 8;
  if (right >= width) right = width / 2;
  const int km = k1 - right;
  if (!crout(W, rows, n, k0, km, tol, d)) return false;
  lower_solve(W, W, k0, km, km + 1, k1);
  detail::update_block<accumulate::subtract>(W, km + 1, n, km + 1, k1, W, W, k0, km);
  return crout(W, rows, n, km + 1, k1, tol, d);
}

// Factorises W (n by n) in place, numbering the rows in rows as they move.
// False at a pivot below tol; otherwise *d is the determinant.
bool factorise(matrix W, vector rows, int n, Real tol, Real* d) {
  for (int i = 1; i <= n; ++i) rows[i] = static_cast<Real>(i);
  *d = 1;
  return crout(W, rows, n, 1, n, tol, d);
}

}  // namespace

// Solves with the factors as lusub does, with y (n) as work space:
// c = P b, then L y = c, then U x = y. False, with x not written, when the
// product of the diagonal of L is exactly 0.
bool detail::lu_substitute(matrix LU, vector perm, vector b, int n, vector x, vector y) {
  Real t = LU[1][1];
  for (int i = 2; i <= n; ++i) t = t * LU[i][i];
  if (t == 0) return false;
  for (int i = 1; i <= n; ++i) y[i] = b[static_cast<int>(perm[i])];
  // y(i) = c(i) - LU(i, j) y(j) for j = 1..i-1 in order, then / LU(i, i).
  // A group of rows takes the terms of the rows above it side by side (the
  // sums are independent there); the triangle inside the group follows.
  constexpr int group = 4;
  int i = 1;
  for (; i + group - 1 <= n; i += group) {
    const Real* l[group];
    Real s[group];
    for (int r = 0; r < group; ++r) {
      l[r] = LU[i + r].data();
      s[r] = y[i + r];
    }
    for (int j = 1; j < i; ++j) {
      const Real yj = y[j];
      for (int r = 0; r < group; ++r) s[r] = s[r] - l[r][j - 1] * yj;
    }
    for (int r = 0; r < group; ++r) {
      for (int j = i; j < i + r; ++j) s[r] = s[r] - l[r][j - 1] * y[j];
      y[i + r] = s[r] / l[r][i + r - 1];
    }
  }
  for (; i <= n; ++i) {
    const Real* l = LU[i].data();
    Real s = y[i];
    for (int j = 1; j < i; ++j) s = s - l[j - 1] * y[j];
    y[i] = s / l[i - 1];
  }
  // x(i) = y(i) - LU(i, j) x(j) for j = i+1..n in order. Each sum needs the
  // previous row's result for its first term, so the rows go one by one.
  // x may be b: b was read in full above.
  for (int r = n; r >= 1; --r) {
    const Real* u = LU[r].data();
    Real s = y[r];
    for (int j = r + 1; j <= n; ++j) s = s - u[j - 1] * x[j];
    x[r] = s;
  }
  return true;
}

namespace {

// The rows of the system A x = b divided by their largest coefficients, into
// G and s, up to the first row whose largest coefficient is below tol: that
// row and the rows after it are copied as they are.
void scale_rows(matrix A, vector b, int n, Real tol, matrix G, vector s) {
  bool scaling = true;
  for (int i = 1; i <= n; ++i) {
    const Real* a = A[i].data();
    Real* g = G[i].data();
    const Real big = scaling ? largest_magnitude(a, n) : 0;
    if (scaling && big < tol) scaling = false;
    if (scaling) {
      divide(g, a, big, n);
      s[i] = b[i] / big;
    } else {
      for (int j = 0; j < n; ++j) g[j] = a[j];
      s[i] = b[i];
    }
  }
}

// The inverse from the factors, into B, column by column as the unit vectors
// e_i are solved: c = P e_i, then L y = c, then U x = y. B's row r holds the
// r-th component for every column at once.
void invert_factors(matrix LU, vector perm, int n, matrix B) {
  for (int r = 1; r <= n; ++r) {
    Real* br = B[r].data();
    for (int i = 1; i <= n; ++i) br[i - 1] = 0;
    br[static_cast<int>(perm[r]) - 1] = 1;
  }
  // Forward: y(r) = c(r) - LU(r, j) y(j) for j = 1..r-1 in order, then / LU(r, r).
  lower_solve(LU, B, 1, n, 1, n);
  // Back: x(r) = y(r) - LU(r, j) x(j) for j = r+1..n in order. The nearest
  // row comes first, so rows cannot share a pass; strips of columns can.
  constexpr int strip = 32;
  int c = 1;
  for (; c + strip - 1 <= n; c += strip)
    for (int r = n - 1; r >= 1; --r)
      detail::update_tile<accumulate::subtract, 1, strip>(B, r, c, LU, B, r + 1, n);
  for (; c <= n; ++c)
    for (int r = n - 1; r >= 1; --r)
      detail::update_tile<accumulate::subtract, 1, 1>(B, r, c, LU, B, r + 1, n);
}

// What condnum returns for a singular matrix, and residual when it cannot
// be formed.
constexpr Real largest_real = FLT_MAX;

}  // namespace

Real singtol() { return epsilon() / 100; }

int rowscale(matrix G, int n, int m) {
  const Real tol = singtol();
  for (int i = 1; i <= n; ++i) {
    Real* g = G[i].data();
    const Real s = largest_magnitude(g, n);
    if (s < tol) return 0;
    divide(g, g, s, m);
  }
  return 1;
}

Real matnorm(matrix A, int n) {
  if (detail::bad_count(n, 1, "matnorm", 2)) return 0;
  Real norm = 0;
  for (int i = 1; i <= n; ++i) {
    const Real* a = A[i].data();
    Real s = 0;
    for (int j = 0; j < n; ++j) s = s + std::fabs(a[j]);
    if (s > norm) norm = s;
  }
  return norm;
}

Real lufac(matrix A, int n, matrix LU, vector perm) {
  if (detail::bad_count(n, 1, "lufac", 2)) return 0;
  const Real tol = singtol();
  // The factors are formed in LU itself; the row numbers wait in their own
  // vector, since perm is left alone for a singular matrix.
  detail::owned<vector> rows(n);
  if (!rows) return 0;
  if (LU != A)
    for (int i = 1; i <= n; ++i) {
      const Real* a = A[i].data();
      Real* w = LU[i].data();
      for (int j = 0; j < n; ++j) w[j] = a[j];
    }
  Real d;
  if (!factorise(LU, rows, n, tol, &d)) {
    zeromat(LU, n, n);
    return 0;
  }
  copyvec(rows, n, perm);
  return d;
}

int lusub(matrix LU, vector perm, vector b, int n, vector x) {
  if (detail::bad_count(n, 1, "lusub", 4)) return 0;
  detail::owned<vector> y(n);
  if (!y) return 0;
  return detail::lu_substitute(LU, perm, b, n, x, y) ? 1 : 0;
}

int ludec(matrix A, vector b, int n, vector x) {
  if (detail::bad_count(n, 1, "ludec", 3)) return 0;
  const Real tol = singtol();
  if (n == 1) {
    if (std::fabs(A[1][1]) < tol) return 0;
    x[1] = b[1] / A[1][1];
    return 1;
  }
  // The scaled rows are factorised where they are written, and the scaled
  // right-hand side solved from the factors with no further copy.
  // Each work array is had before the next is asked for: after one that
  // cannot be had, no further (and as large) request is made.
  detail::block_matrix LU(n, n, false);
  if (!LU) return 0;
  detail::owned<vector> perm(n);
  if (!perm) return 0;
  detail::owned<vector> s(n);
  if (!s) return 0;
  detail::owned<vector> y(n);
  if (!y) return 0;
  // A row below the tolerance stops the scaling and is left to the
  // factorisation.
  scale_rows(A, b, n, tol, LU, s);
  Real d;
  if (!factorise(LU, perm, n, tol, &d) || d == 0) return 0;
  return detail::lu_substitute(LU, perm, s, n, x, y) ? 1 : 0;
}

namespace detail {

// ludec's steps (scale the rows of [A b], factorise, substitute) in the
// caller's work space: the factors in the first n columns of W, the scaled
// right-hand side in s, the row numbers in c, and x itself as the forward
// result (the back substitution reads each element before it writes it).
// The same operations on the same values as ludec, so the same x.
bool scaled_solve(matrix A, vector b, int n, vector x, matrix W, vector s, vector c) {
  const Real tol = singtol();
  if (n == 1) {
    if (std::fabs(A[1][1]) < tol) return false;
    x[1] = b[1] / A[1][1];
    return true;
  }
  scale_rows(A, b, n, tol, W, s);
  Real d;
  if (!factorise(W, c, n, tol, &d) || d == 0) return false;
  return lu_substitute(W, c, s, n, x, x);
}

}  // namespace detail

Real det(matrix A, int n) {
  if (detail::bad_count(n, 1, "det", 2)) return 0;
  if (n == 1) return A[1][1];
  detail::block_matrix LU(n, n, false);
  if (!LU) return 0;
  detail::owned<vector> perm(n);
  if (!perm) return 0;
  return lufac(A, n, LU, perm);
}

Real inv(matrix A, int n, matrix B) {
  if (detail::bad_count(n, 1, "inv", 2)) return 0;
  const Real tol = singtol();
  if (n == 1) {
    const Real a = A[1][1];
    if (std::fabs(a) < tol) return 0;
    B[1][1] = 1 / a;
    return a;
  }
  detail::block_matrix LU(n, n, false);
  if (!LU) return 0;
  detail::owned<vector> perm(n);
  if (!perm) return 0;
  const Real d = lufac(A, n, LU, perm);
  // A is not read again, so B may be A. With d non-zero the product of the
  // pivots cannot be 0 either (it has d's magnitude), so every column solves.
  if (d != 0) invert_factors(LU, perm, n, B);
  return d;
}

Real condnum(matrix A, int n, int q) {
  if (detail::bad_count(n, 1, "condnum", 2)) return largest_real;
  detail::bad_count(q, 0, "condnum", 3);
  const Real tol = singtol();
  if (n == 1) return std::fabs(A[1][1]) < tol ? largest_real : 1;
  const Real a = matnorm(A, n);
  if (q <= 0) {
    detail::owned<matrix> B(n, n);
    if (!B) return largest_real;
    if (inv(A, n, B) == 0) return largest_real;
    // A NaN or an infinity in the inverse (from one in A) leaves no condition
    // number that a norm could tell.
    for (int i = 1; i <= n; ++i)
      if (!detail::all_finite(B[i], n)) return largest_real;
    return a * matnorm(B, n);
  }
  // The largest growth of A^-1 seen on q random vectors.
  detail::block_matrix LU(n, n, false);
  if (!LU) return largest_real;
  detail::owned<vector> perm(n);
  if (!perm) return largest_real;
  detail::owned<vector> y(n);
  if (!y || lufac(A, n, LU, perm) == 0) return largest_real;
  Real r = 0;
  // The trials are counted from 0 below q, so that q = INT_MAX ends.
  for (int t = 0; t < q; ++t) {
    detail::owned<vector> x(randvec(n, -1, 1));
    // A trial without its work space, or with a solution that is not finite,
    // leaves no estimate.
    if (!x || lusub(LU, perm, x, n, y) == 0 || !detail::all_finite(y, n)) return largest_real;
    const Real ratio = vecnorm(y, n) / vecnorm(x, n);
    if (ratio >= r) r = ratio;
  }
  return a * r;
}

Real residual(matrix A, vector b, vector x, int n) {
  if (detail::bad_count(n, 1, "residual", 4)) return 0;
  // Without its work space the residual is unknown; the largest real keeps
  // a caller such as sr from taking it for a small one.
  detail::owned<vector> r(n);
  if (!r || !detail::try_matvec(A, x, n, n, r)) return largest_real;
  // A NaN component is the residual itself: the norm would pass over it and
  // could call a NaN solution exact.
  for (int i = 1; i <= n; ++i) {
    r[i] = b[i] - r[i];
    if (std::isnan(r[i])) return r[i];
  }
  return vecnorm(r, n);
}

}  // namespace zemik
