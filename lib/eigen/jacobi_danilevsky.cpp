// Eigenvalues with eigenvectors: Jacobi rotations for a symmetric matrix,
// and Danilevsky's reduction to Frobenius form for a general one.
#include <cmath>

#include "eigen/eigen_internal.h"
#include "internal.h"

namespace zemik {

namespace {

using detail::to_double;
using detail::to_real;

// The position of the largest magnitude above the diagonal, found as maxoff
// finds it (the first in row-major order, never a NaN), for a matrix that
// changes only in two rows and the same two columns at a time. Each row keeps
// its own largest magnitude and its column; after a rotation of rows and
// columns p and q only rows p and q are scanned again, and so is any other
// row whose largest element stood in column p or q. The others compare their
// two new elements with the largest they had. A pivot then costs O(n).
class pivot_finder {
 public:
  // best and column are work vectors of n elements (columns stored as reals,
  // exact for any usable n).
  pivot_finder(matrix B, int n, vector best, vector column)
      : B_(B), n_(n), best_(best), column_(column) {
    for (int i = 1; i < n; ++i) scan_row(i);
  }

  void pivot(int* p, int* q) const {
    *p = 1;
    *q = 2;
    Real big = std::fabs(B_[1][2]);
    for (int i = 1; i < n_; ++i)
      if (best_[i] > big) {
        big = best_[i];
        *p = i;
        *q = col(i);
      }
  }

  // Rows and columns p < q of B have changed.
  void rotated(int p, int q) {
    for (int i = 1; i < q; ++i) {
      if (i == p) {
        scan_row(i);
        continue;
      }
      const int c = col(i);
      if (c == p || c == q) {
        // The largest element changed. If it did not shrink it is still the
        // first of the largest (no unchanged element before it was as
        // large); otherwise the row must be scanned again.
        const Real v = std::fabs(B_[i][c]);
        if (!(v >= best_[i])) {
          scan_row(i);
          continue;
        }
        best_[i] = v;
      }
      if (p > i && c != p) offer(i, p);
      if (c != q) offer(i, q);
    }
    if (q < n_) scan_row(q);
  }

 private:
  int col(int i) const { return static_cast<int>(column_[i]); }

  // Strictly larger replaces, so the first of equal magnitudes stays; a NaN
  // is never larger. A row of NaNs keeps -1, below every magnitude.
  void scan_row(int i) {
    const Real* b = B_[i].data();
    Real big = -1;
    int c = i + 1;
    for (int j = i + 1; j <= n_; ++j)
      if (std::fabs(b[j - 1]) > big) {
        big = std::fabs(b[j - 1]);
        c = j;
      }
    best_[i] = big;
    column_[i] = static_cast<Real>(c);
  }

  // Element (i, j) has a new value; best_[i] is the largest of the others.
  void offer(int i, int j) {
    const Real v = std::fabs(B_[i][j]);
    if (v > best_[i] || (v == best_[i] && j < col(i))) {
      best_[i] = v;
      column_[i] = static_cast<Real>(j);
    }
  }

  matrix B_;
  int n_;
  vector best_;
  vector column_;
};

// (x, y) -> (c x + s y, -s x + c y) for the elements in columns p and q of
// every row of X.
void rotate_columns(matrix X, int n, int p, int q, Real c, Real s) {
  for (int i = 1; i <= n; ++i) {
    Real* r = X[i].data();
    const Real x = r[p - 1];
    const Real y = r[q - 1];
    r[p - 1] = c * x + s * y;
    r[q - 1] = -s * x + c * y;
  }
}

// The same for rows p and q, over every column.
void rotate_rows(matrix X, int n, int p, int q, Real c, Real s) {
  Real* rp = X[p].data();
  Real* rq = X[q].data();
  for (int j = 0; j < n; ++j) {
    const Real x = rp[j];
    const Real y = rq[j];
    rp[j] = c * x + s * y;
    rq[j] = -s * x + c * y;
  }
}

// Reports each pair i < j with abs(A(i, j) - A(j, i)) > epsilon / 100.
void report_asymmetry(matrix A, int n) {
  const Real tol = epsilon() / 100;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (std::fabs(A[i][j] - A[j][i]) > tol) reporterr(306, "jacobi", 0, 0, "");
}

bool finite(Real x) { return std::isfinite(x); }

// Orders the eigenvalues by decreasing magnitude, exchanging columns of V
// with them; equal magnitudes keep their order.
void sort_by_magnitude(vector d, matrix V, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j)
      if (std::fabs(d[i]) < std::fabs(d[j])) {
        const Real t = d[i];
        d[i] = d[j];
        d[j] = t;
        for (int r = 1; r <= n; ++r) {
          const Real v = V[r][i];
          V[r][i] = V[r][j];
          V[r][j] = v;
        }
      }
}

// ---- Danilevsky's method. W has 2n rows: rows 1..n the matrix being
// transformed, rows n+1..2n the accumulated column operations S.

void exchange_columns(matrix W, int rows, int a, int b) {
  for (int r = 1; r <= rows; ++r) {
    const Real t = W[r][a];
    W[r][a] = W[r][b];
    W[r][b] = t;
  }
}

void exchange_rows(matrix W, int n, int a, int b) {
  for (int j = 1; j <= n; ++j) {
    const Real t = W[a][j];
    W[a][j] = W[b][j];
    W[b][j] = t;
  }
}

// Turns row k of the matrix part into the unit row e(k-1) by a similarity;
// false when every candidate pivot W(k, 1..k-1) is below epsilon.
bool frobenius_step(matrix W, int n, int k, vector u, vector w) {
  int p = 1;
  Real big = std::fabs(W[k][1]);
  for (int j = 1; j <= k - 1; ++j)
    if (std::fabs(W[k][j]) > big) {
      big = std::fabs(W[k][j]);
      p = j;
    }
  if (big < epsilon()) return false;
  if (p < k - 1) {
    exchange_columns(W, 2 * n, p, k - 1);
    exchange_rows(W, n, p, k - 1);
  }
  for (int j = 1; j <= n; ++j) u[j] = W[k][j];
  const Real f = W[k][k - 1];
  for (int r = 1; r <= 2 * n; ++r) W[r][k - 1] = W[r][k - 1] / f;
  // Column j loses W(k, j) times column k-1; W(k, j) is still u(j) when
  // column j's turn comes, since only column k-1 was divided.
  for (int r = 1; r <= 2 * n; ++r) {
    Real* row = W[r].data();
    const Real y = row[k - 2];
    for (int j = 1; j <= n; ++j)
      if (j != k - 1) row[j - 1] = row[j - 1] - u[j] * y;
  }
  // The inverse operation on the rows: row k-1 becomes u^T times the matrix.
  for (int j = 1; j <= n; ++j) w[j] = 0;
  for (int l = 1; l <= n; ++l) {
    const Real ul = u[l];
    const Real* row = W[l].data();
    for (int j = 1; j <= n; ++j) w[j] = ul * row[j - 1] + w[j];
  }
  for (int j = 1; j <= n; ++j) W[k - 1][j] = w[j];
  return true;
}

// y = (lambda^(n-1), ..., lambda, 1), the eigenvector of the Frobenius form
// for lambda. Where a power overflows, the vector is divided by
// abs(lambda)^(n-1) instead: y(j) = omega^(n-j) / abs(lambda)^(j-1) with
// omega = lambda / abs(lambda), which has the same direction.
void frobenius_vector(complex lambda, int n, cvector y) {
  y[n] = {1, 0};
  bool overflow = false;
  for (int j = n - 1; j >= 1; --j) {
    y[j] = cmul(lambda, y[j + 1]);
    overflow = overflow || !finite(y[j].re) || !finite(y[j].im);
  }
  if (!overflow) return;
  const Real rho = cmag(lambda);
  const complex omega = {lambda.re / rho, lambda.im / rho};
  y[1] = {1, 0};
  for (int j = 1; j < n; ++j) y[1] = cmul(omega, y[1]);
  for (int j = 1; j < n; ++j) y[j + 1] = cdiv(y[j], lambda);
}

}  // namespace

void maxoff(matrix A, int n, int* p, int* q) {
  *p = 1;
  *q = n < 2 ? 1 : 2;  // no element above the diagonal: nothing is read
  if (n < 2) return;
  Real big = std::fabs(A[1][2]);
  for (int i = 1; i <= n - 1; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (std::fabs(A[i][j]) > big) {
        big = std::fabs(A[i][j]);
        *p = i;
        *q = j;
      }
}

int jacobi(matrix A, int n, int m, Real tol, vector d, matrix V) {
  detail::report_first("jacobi", {detail::at_least(n, 1, 3), detail::at_least(m, 1, 4)});
  if (n < 1) return 0;
  report_asymmetry(A, n);
  if (n == 1) {
    d[1] = A[1][1];
    V[1][1] = 1;
    return 0;
  }
  detail::owned<matrix> B(n, n);
  detail::owned<matrix> P(n, n);
  detail::owned<vector> best(n);
  detail::owned<vector> column(n);
  if (!B || !P || !best || !column || !detail::reduce_hessenberg(A, n, B, P)) return m;
  // A is not read again, so V may be A.
  unitmat(V, n);
  pivot_finder finder(B, n, best, column);
  int p;
  int q;
  finder.pivot(&p, &q);
  int it = 0;
  while (std::fabs(B[p][q]) >= tol && it < m) {
    const Real theta = to_real(std::atan2(to_double(2 * B[p][q]), to_double(B[p][p] - B[q][q])));
    const Real half = theta * 0.5f;
    const Real c = to_real(std::cos(to_double(half)));
    const Real s = to_real(std::sin(to_double(half)));
    rotate_columns(V, n, p, q, c, s);
    rotate_columns(B, n, p, q, c, s);
    rotate_rows(B, n, p, q, c, s);
    finder.rotated(p, q);
    finder.pivot(&p, &q);
    ++it;
  }
  bool ok = !std::isnan(B[p][q]);  // a NaN pivot ends the loop, but not as converged
  for (int i = 1; i <= n; ++i) {
    d[i] = B[i][i];
    ok = ok && finite(d[i]);
  }
  if (!detail::try_matmat(P, V, n, n, n, V)) return m;
  sort_by_magnitude(d, V, n);
  return ok ? it : m;
}

int danilevsky(matrix A, int n, int m, Real tol, cvector z, cmatrix V) {
  detail::report_first("danilevsky",
                       {detail::at_least(n, 1, 2), detail::at_least(m, 1, 3), {tol < 0, 4, tol}});
  if (n < 1) return -1;
  if (n == 1) {
    z[1] = {A[1][1], 0};
    V[1][1] = {1, 0};
    return 1;
  }
  detail::owned<matrix> W(2 * n, n);
  detail::owned<vector> u(n);
  detail::owned<vector> w(n);
  detail::owned<cvector> y(n);
  if (!W || !u || !w || !y) return -1;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) W[i][j] = A[i][j];
  for (int i = 1; i <= n; ++i) W[n + i][i] = 1;
  for (int k = n; k >= 2; --k)
    if (!frobenius_step(W, n, k, u, w)) return -1;

  // The eigenvalues of the given matrix; the arguments were checked above.
  const int result = detail::qr_eigenvalues(A, n, m, tol, z);

  // A S = S F, so S y is an eigenvector of A when y is one of F.
  for (int i = 1; i <= n; ++i) {
    frobenius_vector(z[i], n, y);
    for (int r = 1; r <= n; ++r) {
      const Real* s = W[n + r].data();
      Real re = 0;
      Real im = 0;
      for (int j = 1; j <= n; ++j) {
        re = re + s[j - 1] * y[j].re;
        im = im + s[j - 1] * y[j].im;
      }
      V[r][i] = {re, im};
    }
  }
  return result;
}

}  // namespace zemik
