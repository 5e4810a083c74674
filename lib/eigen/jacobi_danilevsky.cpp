// Eigenvalues with eigenvectors: Jacobi rotations for a symmetric matrix,
// and Danilevsky's reduction to Frobenius form for a general one.
#include <algorithm>
#include <cmath>

#include "eigen/eigen_internal.h"
#include "internal.h"

namespace zemik {

namespace {

using detail::axpy;
using detail::dot;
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

// (x, y) -> (c x + s y, -s x + c y) for the elements of rows p and q, over
// every column.
void rotate_rows(matrix X, int n, int p, int q, Real c, Real s) {
  detail::rotate_pair(X[p].data(), X[q].data(), n, c, s);
}

// B = G B G^T for the rotation G of rows p and q, B symmetric: the rotation
// of the columns followed by that of the rows. Outside rows and columns p
// and q the column rotation gives the transpose of the row rotation, value
// for value, so the rows are rotated and copied into the columns; the 2 by 2
// block takes both rotations in turn.
void rotate_symmetric(matrix B, int n, int p, int q, Real c, Real s) {
  const Real bpp = B[p][p];
  const Real bpq = B[p][q];
  const Real bqp = B[q][p];
  const Real bqq = B[q][q];
  rotate_rows(B, n, p, q, c, s);
  const Real* rp = B[p].data();
  const Real* rq = B[q].data();
  for (int j = 1; j <= n; ++j) {
    B[j][p] = rp[j - 1];
    B[j][q] = rq[j - 1];
  }
  const Real xpp = c * bpp + s * bpq;  // after the column rotation
  const Real xpq = -s * bpp + c * bpq;
  const Real xqp = c * bqp + s * bqq;
  const Real xqq = -s * bqp + c * bqq;
  B[p][p] = c * xpp + s * xqp;
  B[q][p] = -s * xpp + c * xqp;
  B[p][q] = c * xpq + s * xqq;
  B[q][q] = -s * xpq + c * xqq;
}

// Reports each pair i < j with abs(A(i, j) - A(j, i)) > epsilon / 100.
void report_asymmetry(matrix A, int n) {
  const Real tol = epsilon() / 100;
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (std::fabs(A[i][j] - A[j][i]) > tol) reporterr(306, "jacobi", 0, 0, "");
}

bool finite(Real x) { return std::isfinite(x); }

// Danilevsky's eigenvector is refined when its residual |A v - lambda v|
// exceeds this many n eps ||A|| |v| (largest magnitudes, ||A|| the largest
// row sum).
constexpr double refine_factor = 2;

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

// ---- Danilevsky's method: F is the matrix being transformed, S the
// accumulated column operations, so that A S = S F throughout.

void exchange_columns(matrix X, int n, int a, int b) {
  for (int r = 1; r <= n; ++r) {
    const Real t = X[r][a];
    X[r][a] = X[r][b];
    X[r][b] = t;
  }
}

// Turns row k of F into the unit row e(k-1) by a similarity; false when
// every candidate pivot F(k, 1..k-1) is below epsilon.
bool frobenius_step(matrix F, matrix S, int n, int k, vector u, vector w) {
  int p = 1;
  Real big = std::fabs(F[k][1]);
  for (int j = 1; j <= k - 1; ++j)
    if (std::fabs(F[k][j]) > big) {
      big = std::fabs(F[k][j]);
      p = j;
    }
  if (big < epsilon()) return false;
  if (p < k - 1) {
    exchange_columns(F, n, p, k - 1);
    exchange_columns(S, n, p, k - 1);
    const vector t = F[p];  // rows are exchanged by their handles
    F[p] = F[k - 1];
    F[k - 1] = t;
  }
  for (int j = 1; j <= n; ++j) u[j] = F[k][j];
  const Real f = F[k][k - 1];
  // Column k-1 is divided by f, and every other column j loses u(j) times
  // the new column k-1: on each row, one update of all its elements, after
  // which the element in column k-1 is set to its divided value.
  for (matrix X : {F, S})
    for (int r = 1; r <= n; ++r) {
      Real* row = X[r].data();
      const Real y = row[k - 2] / f;
      axpy(-y, u.data(), row, n);
      row[k - 2] = y;
    }
  // The inverse operation on the rows: row k-1 becomes u^T times the matrix.
  for (int j = 1; j <= n; ++j) w[j] = 0;
  for (int l = 1; l <= n; ++l) axpy(u[l], F[l].data(), w.data(), n);
  for (int j = 1; j <= n; ++j) F[k - 1][j] = w[j];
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

// Complex products and quotients in single precision, without the
// library's double rounding: the inner loops of the refinement.
inline complex times(complex a, complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline complex minus(complex a, complex b) { return {a.re - b.re, a.im - b.im}; }
inline complex over(complex a, complex b) {
  // Smith's division: no overflow in the squares of b.
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const Real r = b.im / b.re;
    const Real d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const Real r = b.re / b.im;
  const Real d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
inline Real mag1(complex a) { return std::fabs(a.re) + std::fabs(a.im); }

// x . y over len elements in double, in four interleaved partial sums.
double dot_double(const Real* __restrict x, const Real* __restrict y, int len) {
  double s[4] = {0, 0, 0, 0};
  int j = 0;
  for (; j + 4 <= len; j += 4)
    for (int t = 0; t < 4; ++t) s[t] += to_double(x[j + t]) * to_double(y[j + t]);
  for (; j < len; ++j) s[0] += to_double(x[j]) * to_double(y[j]);
  return (s[0] + s[2]) + (s[1] + s[3]);
}

// The largest of |(A v - lambda v)(i)| over i, in double, and the largest
// |v(i)|, for v = vr + i vi.
void residual_of(matrix A, int n, vector vr, vector vi, complex lambda, double* r, double* size) {
  *r = 0;
  *size = 0;
  for (int i = 1; i <= n; ++i) {
    const Real* a = A[i].data();
    double re = dot_double(a, vr.data(), n);
    double im = dot_double(a, vi.data(), n);
    const double xr = to_double(vr[i]);
    const double xi = to_double(vi[i]);
    re -= to_double(lambda.re) * xr - to_double(lambda.im) * xi;
    im -= to_double(lambda.re) * xi + to_double(lambda.im) * xr;
    *r = std::max(*r, std::hypot(re, im));
    *size = std::max(*size, std::hypot(xr, xi));
  }
}

// A residual r of a vector of largest magnitude size within r <= bound size,
// both finite and the vector not zero.
bool meets(double r, double size, double bound) {
  return std::isfinite(r) && std::isfinite(size) && size > 0 && r <= bound * size;
}

// Inverse iteration for one eigenvalue on the Hessenberg form H = P^T A P:
// (H - lambda I) = L U with row exchanges between neighbours, then U x = e
// and, while the residual with A stays above its bound, L U x_new = x. The
// vector P x, scaled to largest magnitude 1, goes to (vr, vi). xr and xi
// are work vectors of n elements.
class inverse_iteration {
 public:
  inverse_iteration(matrix A, matrix H, matrix P, int n, cmatrix M, cvector x, cvector lower,
                    vector swapped, vector xr, vector xi)
      : A_(A), H_(H), P_(P), n_(n), M_(M), x_(x), lower_(lower), swapped_(swapped), xr_(xr),
        xi_(xi) {
    double hn = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = std::max(1, i - 1); j <= n; ++j) hn = std::max(hn, std::fabs(to_double(H[i][j])));
    // A pivot that vanishes is replaced by a rounding-level one: the
    // solution then points along the null vector, which is wanted.
    tiny_ = to_real(std::max(hn, 1e-30) * to_double(epsilon()));
  }

  void refine(complex lambda, vector vr, vector vi, double bound) {
    factor(lambda);
    for (int i = 1; i <= n_; ++i) x_[i] = {1, 0};
    solve_upper();
    for (int pass = 0; pass < 3; ++pass) {
      store(vr, vi);
      double r;
      double size;
      residual_of(A_, n_, vr, vi, lambda, &r, &size);
      if (meets(r, size, bound)) return;
      solve_lower();
      solve_upper();
    }
    store(vr, vi);
  }

 private:
  void factor(complex lambda) {
    const int n = n_;
    for (int i = 1; i <= n; ++i)
      for (int j = std::max(1, i - 1); j <= n; ++j) M_[i][j] = {H_[i][j], 0};
    for (int i = 1; i <= n; ++i) M_[i][i] = minus(M_[i][i], lambda);
    for (int i = 1; i < n; ++i) {
      swapped_[i] = 0;
      if (mag1(M_[i + 1][i]) > mag1(M_[i][i])) {
        const cvector t = M_[i];
        M_[i] = M_[i + 1];
        M_[i + 1] = t;
        swapped_[i] = 1;
      }
      if (mag1(M_[i][i]) == 0) M_[i][i] = {tiny_, 0};
      const complex l = over(M_[i + 1][i], M_[i][i]);
      lower_[i] = l;
      complex* a = M_[i].data();
      complex* b = M_[i + 1].data();
      for (int j = i + 1; j <= n; ++j) b[j - 1] = minus(b[j - 1], times(l, a[j - 1]));
    }
    if (mag1(M_[n][n]) == 0) M_[n][n] = {tiny_, 0};
  }

  void solve_lower() {
    for (int i = 1; i < n_; ++i) {
      if (swapped_[i] != 0) {
        const complex t = x_[i];
        x_[i] = x_[i + 1];
        x_[i + 1] = t;
      }
      x_[i + 1] = minus(x_[i + 1], times(lower_[i], x_[i]));
    }
  }

  // U x = x, then x scaled to largest magnitude 1 (a huge solution is the
  // point of the method; the scaling keeps it finite for the next pass).
  void solve_upper() {
    for (int i = n_; i >= 1; --i) {
      const complex* u = M_[i].data();
      complex s = x_[i];
      for (int j = i + 1; j <= n_; ++j) s = minus(s, times(u[j - 1], x_[j]));
      x_[i] = over(s, u[i - 1]);
      if (!(mag1(x_[i]) <= 1e30f)) rescale(i);
    }
    rescale(1);
  }

  void rescale(int from) {
    Real big = 0;
    for (int j = from; j <= n_; ++j) big = std::max(big, mag1(x_[j]));
    if (!(big > 0) || !finite(big)) return;
    for (int j = 1; j <= n_; ++j) x_[j] = {x_[j].re / big, x_[j].im / big};
  }

  // v = P x, scaled to largest magnitude 1.
  void store(vector vr, vector vi) {
    for (int j = 1; j <= n_; ++j) {
      xr_[j] = x_[j].re;
      xi_[j] = x_[j].im;
    }
    Real big = 0;
    for (int r = 1; r <= n_; ++r) {
      vr[r] = dot(P_[r].data(), xr_.data(), n_);
      vi[r] = dot(P_[r].data(), xi_.data(), n_);
      big = std::max(big, cmag({vr[r], vi[r]}));
    }
    if (big > 0 && finite(big))
      for (int r = 1; r <= n_; ++r) {
        vr[r] = vr[r] / big;
        vi[r] = vi[r] / big;
      }
  }

  matrix A_;
  matrix H_;
  matrix P_;
  int n_;
  cmatrix M_;
  cvector x_;
  cvector lower_;
  vector swapped_;
  vector xr_;
  vector xi_;
  Real tiny_;
};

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
    return finite(d[1]) && !std::isnan(tol) ? 0 : m;
  }
  detail::owned<matrix> B(n, n);
  detail::owned<matrix> P(n, n);
  detail::owned<matrix> VT(n, n);
  detail::owned<vector> best(n);
  detail::owned<vector> column(n);
  if (!B || !P || !VT || !best || !column || !detail::reduce_hessenberg(A, n, B, P)) return m;
  // The reduction of a symmetric matrix is symmetric up to rounding; its
  // symmetric part is taken, so that the rotations keep B exactly symmetric.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) B[i][j] = B[j][i] = 0.5f * (B[i][j] + B[j][i]);
  // The eigenvectors are gathered as the rows of VT = V^T, where a rotation
  // of two columns of V is one of two contiguous rows.
  unitmat(VT, n);
  pivot_finder finder(B, n, best, column);
  int p;
  int q;
  finder.pivot(&p, &q);
  // A NaN tol can never be met: no rotation is made and the limit is
  // returned. A NaN pivot (picked only when nothing else is larger) ends the
  // loop, not converged.
  const bool hopeless = std::isnan(tol);
  int it = 0;
  while (!hopeless && std::fabs(B[p][q]) >= tol && it < m) {
    const Real theta = to_real(std::atan2(to_double(2 * B[p][q]), to_double(B[p][p] - B[q][q])));
    const Real half = theta * 0.5f;
    const Real c = to_real(std::cos(to_double(half)));
    const Real s = to_real(std::sin(to_double(half)));
    rotate_rows(VT, n, p, q, c, s);
    rotate_symmetric(B, n, p, q, c, s);
    finder.rotated(p, q);
    finder.pivot(&p, &q);
    ++it;
  }
  bool ok = !std::isnan(B[p][q]) && !hopeless;
  for (int i = 1; i <= n; ++i) {
    d[i] = B[i][i];
    ok = ok && finite(d[i]);
  }
  // V = P V^T^T; A is not read again, so V may be A.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) V[i][j] = detail::dot(P[i].data(), VT[j].data(), n);
  sort_by_magnitude(d, V, n);
  return ok ? it : m;
}

int danilevsky(matrix A, int n, int m, Real tol, cvector z, cmatrix V) {
  detail::report_first("danilevsky",
                       {detail::at_least(n, 1, 2), detail::at_least(m, 1, 3), {!(tol >= 0), 4, tol}});
  if (n < 1) return -1;
  if (n == 1) {
    z[1] = {A[1][1], 0};
    V[1][1] = {1, 0};
    return 1;
  }
  detail::owned<matrix> F(n, n);
  detail::owned<matrix> S(n, n);
  detail::owned<vector> u(n);
  detail::owned<vector> w(n);
  detail::owned<cvector> y(n);
  detail::owned<matrix> H(n, n);
  detail::owned<matrix> P(n, n);
  detail::owned<matrix> T(n, n);
  detail::owned<cmatrix> M(n, n);
  detail::owned<cvector> x(n);
  detail::owned<cvector> lower(n);
  detail::owned<vector> yr(n);
  detail::owned<vector> yi(n);
  detail::owned<vector> vr(n);
  detail::owned<vector> vi(n);
  if (!F || !S || !u || !w || !y || !H || !P || !T || !M || !x || !lower || !yr || !yi || !vr ||
      !vi)
    return -1;
  copymat(A, n, n, F);
  unitmat(S, n);
  for (int k = n; k >= 2; --k)
    if (!frobenius_step(F, S, n, k, u, w)) return -1;

  // The eigenvalues of the given matrix, by qr's iteration on its Hessenberg
  // form, which is kept with its transformation for the refinement below.
  if (!detail::reduce_hessenberg(A, n, H, P)) return -1;
  int result = 0;
  if (n == 2) {
    result = detail::qr_small(A, n, m, tol, z);
  } else {
    copymat(H, n, n, T);
    result = detail::qr_hessenberg(T, n, m, tol, z);
  }

  // A S = S F, so S y is an eigenvector of A when y is one of F. Where that
  // vector misses the residual bound (the similarity is not orthogonal and
  // the powers of lambda spread its rounding), inverse iteration on the
  // Hessenberg form gives the vector instead.
  double norm = 0;
  for (int i = 1; i <= n; ++i) {
    double s = 0;
    for (int j = 1; j <= n; ++j) s += std::fabs(to_double(A[i][j]));
    norm = std::max(norm, s);
  }
  const double bound = refine_factor * n * to_double(epsilon()) * norm;
  // yr, yi serve the refinement as its work vectors once the powers are used.
  inverse_iteration refiner(A, H, P, n, M, x, lower, u, yr, yi);
  for (int i = 1; i <= n; ++i) {
    // The conjugate of the previous value has the conjugate vector, which
    // is also what the steps below would give, value for value.
    if (i > 1 && z[i].im != 0 && z[i].re == z[i - 1].re && z[i].im == -z[i - 1].im) {
      for (int r = 1; r <= n; ++r) V[r][i] = {V[r][i - 1].re, -V[r][i - 1].im};
      continue;
    }
    frobenius_vector(z[i], n, y);
    for (int j = 1; j <= n; ++j) {
      yr[j] = y[j].re;
      yi[j] = y[j].im;
    }
    for (int r = 1; r <= n; ++r) {
      vr[r] = detail::dot(S[r].data(), vector(yr).data(), n);
      vi[r] = detail::dot(S[r].data(), vector(yi).data(), n);
    }
    if (finite(z[i].re) && finite(z[i].im)) {
      double r;
      double size;
      residual_of(A, n, vr, vi, z[i], &r, &size);
      if (!meets(r, size, bound)) refiner.refine(z[i], vr, vi, bound);
    }
    for (int r = 1; r <= n; ++r) V[r][i] = {vr[r], vi[r]};
  }
  return result;
}

}  // namespace zemik
