// Householder reduction to upper Hessenberg form and the shifted QR method for
// all eigenvalues of a general real matrix, with the identity and the
// eigenvalues of a 2 by 2 block as helpers.
//
// Every reflector and every rotation is applied in factored form: a
// reflector I - u u^T / d as two rank-one updates, a QR step as its
// rotations acting on two rows or two columns at a time. A reduction then
// costs O(n^3) and a QR step on an active block of order k costs O(k^2).
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "eigen/eigen_internal.h"
#include "internal.h"

namespace zemik {

namespace {

using detail::axpy;
using detail::dot;
using detail::rotate_pair;
using detail::to_double;
using detail::to_real;

bool finite(Real x) { return std::isfinite(x); }

// The sum of the magnitudes below the first subdiagonal.
Real below_subdiagonal(matrix H, int n) {
  Real s = 0;
  for (int i = 1; i <= n - 2; ++i)
    for (int j = i + 2; j <= n; ++j) s = s + std::fabs(H[j][i]);
  return s;
}

// Applies the reflector M = I - u u^T / d, d = u.u / 2, that takes column i
// of H to zero below its subdiagonal: H = M H M and P = P M. u is zero in
// rows 1..i, so M changes rows and columns i+1..n only. Columns before i are
// already zero in rows i+1..n, except a column from `first` on whose
// reflector was skipped, so the update from the left starts there. Column i
// itself is set to the image M h = (.., -r, 0, .., 0), which is what the
// update would give up to rounding. Where the squares of the column near
// the ends of the float range it is scaled by its largest magnitude first.
// False when the column is exactly zero: the reflector is then undefined,
// and nothing is changed.
bool reflect_column(matrix H, matrix P, int n, int i, int first, vector u, vector w) {
  const Real sigma = H[i + 1][i] >= 0 ? 1 : -1;
  // u and d for the column divided by alpha: any nonzero alpha gives the
  // same reflector, and r alpha is the image's subdiagonal element.
  auto vector_of = [&](Real alpha, Real* r, Real* d) {
    Real t = 0;
    for (int j = i + 1; j <= n; ++j) {
      u[j] = H[j][i] / alpha;
      t = t + u[j] * u[j];
    }
    *r = sigma * std::sqrt(t);
    u[i + 1] = u[i + 1] + *r;
    Real uu = 0;
    for (int j = i + 1; j <= n; ++j) uu = uu + u[j] * u[j];
    *d = 0.5f * uu;
  };
  Real r;
  Real d;
  vector_of(1, &r, &d);
  // Squares near the ends of the float range lose digits to gradual
  // underflow, or overflow in the updates that follow.
  constexpr Real safe_low = FLT_MIN / FLT_EPSILON;
  constexpr Real safe_high = FLT_MAX * FLT_EPSILON;
  if (!std::isnan(d) && !(d >= safe_low && d <= safe_high)) {
    // The column is taken relative to its largest magnitude, which leaves
    // its squares near 1. Only an exactly zero
    // column has no reflector. (A NaN goes on through the updates, so that
    // it reaches the Hessenberg part, where qr looks for it.)
    Real alpha = 0;
    for (int j = i + 1; j <= n; ++j) alpha = std::max(alpha, std::fabs(H[j][i]));
    if (!(alpha > 0)) return false;
    vector_of(alpha, &r, &d);
    r = r * alpha;
  }

  // From the left, H = H - u (u^T H) / d on rows i+1..n.
  const int lo = std::min(first, i + 1);
  const int len = n - lo + 1;
  Real* wt = w.data() + (lo - 1);
  for (int j = 0; j < len; ++j) wt[j] = 0;
  for (int a = i + 1; a <= n; ++a) axpy(u[a], H[a].data() + (lo - 1), wt, len);
  for (int j = 0; j < len; ++j) wt[j] = wt[j] / d;
  for (int a = i + 1; a <= n; ++a) axpy(-u[a], wt, H[a].data() + (lo - 1), len);
  H[i + 1][i] = -r;
  for (int j = i + 2; j <= n; ++j) H[j][i] = 0;

  // From the right, X = X - (X u) u^T / d on columns i+1..n, for X = H
  // (every row) and X = P (whose first row stays e1).
  const Real* ut = u.data() + i;
  const int tail = n - i;
  for (int a = 1; a <= n; ++a) {
    Real* h = H[a].data() + i;
    axpy(-(dot(h, ut, tail) / d), ut, h, tail);
  }
  if (P)
    for (int a = 2; a <= n; ++a) {
      Real* p = P[a].data() + i;
      axpy(-(dot(p, ut, tail) / d), ut, p, tail);
    }
  return true;
}

// A plane rotation (c, s) with c a + s b = r and -s a + c b = 0, computed in
// double; the identity when a = b = 0. False when r is not finite.
bool rotation(double a, double b, Real* c, Real* s, double* r) {
  *r = std::sqrt(a * a + b * b);
  *c = 1;
  *s = 0;
  if (*r != 0) {
    *c = to_real(a / *r);
    *s = to_real(b / *r);
  }
  return *r <= DBL_MAX;
}

// One QR step with the real shift mu on the active block l..k of H:
// H - mu I = Q R by rotations of rows i and i+1 (i = l..k-1), then
// H = R Q^T + mu I by the same rotations applied to columns i and i+1. Row a
// of R is zero left of column a, so the rotations reach it from column a-1
// on, one after the other along the row. False when a rotation met a NaN or
// an infinity.
bool single_step(matrix H, int l, int k, Real mu, vector cs, vector sn) {
  for (int i = l; i <= k; ++i) H[i][i] = H[i][i] - mu;
  for (int i = l; i < k; ++i) {
    Real c;
    Real s;
    double r;
    if (!rotation(to_double(H[i][i]), to_double(H[i + 1][i]), &c, &s, &r)) return false;
    rotate_pair(H[i].data() + i, H[i + 1].data() + i, k - i, c, s);
    H[i][i] = to_real(r);
    H[i + 1][i] = 0;
    cs[i] = c;
    sn[i] = s;
  }
  for (int a = l; a <= k; ++a) {
    Real* h = H[a].data();
    const int i0 = std::max(l, a - 1);
    Real x = h[i0 - 1];
    for (int i = i0; i < k; ++i) {
      const Real y = h[i];
      h[i - 1] = cs[i] * x + sn[i] * y;
      x = -sn[i] * x + cs[i] * y;
    }
    h[k - 1] = x;
  }
  for (int i = l; i <= k; ++i) H[i][i] = H[i][i] + mu;
  return true;
}

// One double-shift step with the shifts re +- im i on the active block
// l..k (k >= l + 2), the two QR steps with complex conjugate shifts carried
// out together in real arithmetic: the first column of
// (H - mu I)(H - conj(mu) I) is turned into a multiple of e1 by two
// rotations applied as a similarity, and the bulge this leaves below the
// subdiagonal is chased down to the corner by pairs of rotations. False when
// a rotation met a NaN or an infinity.
bool double_step(matrix H, int l, int k, double re, double im) {
  const double h11 = to_double(H[l][l]);
  const double h12 = to_double(H[l][l + 1]);
  const double h21 = to_double(H[l + 1][l]);
  const double h22 = to_double(H[l + 1][l + 1]);
  const double h32 = to_double(H[l + 2][l + 1]);
  double x = (h11 - re) * (h11 - re) + im * im + h12 * h21;
  double y = h21 * (h11 + h22 - 2 * re);
  double zz = h21 * h32;
  for (int j = l - 1; j <= k - 2; ++j) {
    if (j >= l) {
      x = to_double(H[j + 1][j]);
      y = to_double(H[j + 2][j]);
      zz = j + 3 <= k ? to_double(H[j + 3][j]) : 0;
    }
    const int p = j + 1;  // the rotations act on rows and columns p..p+2
    const bool two = p + 2 <= k;
    Real c1 = 1;
    Real s1 = 0;
    Real c2;
    Real s2;
    double r1 = 0;
    double r2;
    if (two && !rotation(y, zz, &c1, &s1, &r1)) return false;
    if (!rotation(x, two ? r1 : y, &c2, &s2, &r2)) return false;
    const int col0 = std::max(j, l);
    const int len = k - col0 + 1;
    if (two) rotate_pair(H[p + 1].data() + (col0 - 1), H[p + 2].data() + (col0 - 1), len, c1, s1);
    rotate_pair(H[p].data() + (col0 - 1), H[p + 1].data() + (col0 - 1), len, c2, s2);
    if (j >= l) {
      H[j + 1][j] = to_real(r2);
      H[j + 2][j] = 0;
      if (two) H[j + 3][j] = 0;
    }
    const int last = std::min(j + 4, k);
    for (int a = l; a <= last; ++a) {
      Real* h = H[a].data() + (p - 1);  // h[0], h[1], h[2]: columns p, p+1, p+2
      if (two) {
        const Real u = h[1];
        const Real v = h[2];
        h[1] = c1 * u + s1 * v;
        h[2] = -s1 * u + c1 * v;
      }
      const Real u = h[0];
      const Real v = h[1];
      h[0] = c2 * u + s2 * v;
      h[1] = -s2 * u + c2 * v;
    }
  }
  return true;
}

// Which of the two eigenvalues of the trailing block lies nearer to H(k, k);
// a tie takes the second.
Real nearer_eigenvalue(cvector w, Real hkk) {
  const Real d1 = std::fabs(w[1].re - hkk);
  const Real d2 = std::fabs(w[2].re - hkk);
  return d2 <= d1 ? w[2].re : w[1].re;
}

// A subdiagonal element below tol deflates; so does an exact zero, which
// decouples the blocks exactly whatever tol is (also tol = 0).
bool negligible(Real h, Real tol) { return std::fabs(h) < tol || h == 0; }

// Steps without a deflation after which a step takes an exceptional shift.
constexpr int exceptional_after = 5;

}  // namespace

void unitmat(matrix A, int n) {
  zeromat(A, n, n);
  for (int i = 1; i <= n; ++i) A[i][i] = 1;
}

void blockeig(matrix A, int k, cvector z) {
  // In double, where the products of two elements are exact: the
  // discriminant from the half difference of the diagonal and the product
  // of the off-diagonal elements has no cancellation between the squares of
  // the trace and four times the determinant.
  const double a = to_double(A[k][k]);
  const double b = to_double(A[k][k + 1]);
  const double c = to_double(A[k + 1][k]);
  const double d = to_double(A[k + 1][k + 1]);
  const double half = 0.5 * (a + d);
  const double p = 0.5 * (a - d);
  const double disc = p * p + b * c;
  if (disc < 0) {
    const double r = std::sqrt(-disc);
    z[1] = {to_real(half), to_real(r)};
    z[2] = {to_real(half), to_real(-r)};
    return;
  }
  const double r = std::sqrt(disc);
  const double sigma = half < 0 ? -1 : 1;
  // The root of larger magnitude has no cancellation; the other comes from
  // the product of the roots unless the first is zero (then both are).
  const double z1 = half + sigma * r;
  z[1] = {to_real(z1), 0};
  z[2] = {to_real(z1 != 0 ? (a * d - b * c) / z1 : half - sigma * r), 0};
}

bool detail::reduce_hessenberg(matrix A, int n, matrix H, matrix P) {
  copymat(A, n, n, H);
  if (P) unitmat(P, n);
  if (n < 3) return true;
  // Already in Hessenberg form when the part below the subdiagonal is below
  // epsilon, and for a matrix whose elements are all below 1 also below
  // epsilon times the largest: dropping it must be a rounding-level change
  // at every scale (a matrix of order 1e-20 is not Hessenberg because its
  // elements are small).
  const Real s = below_subdiagonal(H, n);
  if (s == 0) return true;
  if (s < epsilon()) {
    Real big = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) big = std::max(big, std::fabs(H[i][j]));
    if (s < epsilon() * std::min(Real(1), big)) return true;
  }
  owned<vector> u(n);
  owned<vector> w(n);
  if (!u || !w) return false;
  int first = n;  // the first column whose reflector was skipped
  for (int i = 1; i <= n - 2; ++i)
    if (!reflect_column(H, P, n, i, first, u, w)) first = std::min(first, i);
  return true;
}

void house(matrix A, int n, matrix H, matrix P) {
  if (detail::bad_count(n, 1, "house", 2)) return;
  detail::reduce_hessenberg(A, n, H, P);
}

int detail::qr_hessenberg(matrix H, int n, int m, Real tol, cvector z) {
  owned<vector> cs(n);
  owned<vector> sn(n);
  owned<cvector> w(2);
  if (!cs || !sn || !w) return m;
  // The steps allowed, counted in 64 bits so that m = INT_MAX cannot
  // overflow.
  const long long limit = static_cast<long long>(m) + 1;
  long long it = 0;
  // A NaN or infinity never deflates, nor does anything against a NaN tol:
  // stop at once and report the limit.
  if (std::isnan(tol)) it = limit;
  for (int i = 1; i <= n && it < limit; ++i)
    for (int j = std::max(1, i - 1); j <= n; ++j)
      if (!finite(H[i][j])) it = limit;
  int k = it < limit ? n : 0;
  int quiet = 0;  // steps since the last deflation
  while (k > 0) {
    // Deflation, eigenvalues stored from the front of z: a negligible
    // subdiagonal element at the corner gives one value, the one above it a
    // 2 by 2 block; a block of order 1 or 2 is finished. Deflation is tested
    // before each step as well as after it, and repeated while it applies.
    if (k == 1) {
      z[n] = {H[1][1], 0};
      break;
    }
    if (k == 2) {
      blockeig(H, 1, w);
      z[n - 1] = w[1];
      z[n] = w[2];
      break;
    }
    if (negligible(H[k][k - 1], tol)) {
      z[n - k + 1] = {H[k][k], 0};
      k = k - 1;
      quiet = 0;
      continue;
    }
    if (negligible(H[k - 1][k - 2], tol)) {
      blockeig(H, k - 1, w);
      z[n - k + 1] = w[1];
      z[n - k + 2] = w[2];
      k = k - 2;
      quiet = 0;
      continue;
    }
    if (it >= limit) break;

    // The step acts on the unreduced block l..k at the corner (order 3 at
    // least): above a negligible subdiagonal element the rest is left for
    // later, as if deflated.
    int l = k - 2;
    while (l > 1 && !negligible(H[l][l - 1], tol)) --l;
    // One draw per step; it moves the shift by a fraction (at most 1%) of
    // the corner's subdiagonal element, so that an exact tie rarely holds
    // the iteration, while the convergence stays quadratic.
    const Real draw = randu(-0.01f, 0.01f);
    ++it;
    ++quiet;
    bool ok;
    if (quiet % exceptional_after == 0) {
      // A run without deflation: a shift away from the corner's values, at
      // the scale of its subdiagonal, breaks a cycle that the ordinary
      // shifts cannot leave (a permutation-like corner, for one).
      const Real scale = std::fabs(H[k][k - 1]) + std::fabs(H[k - 1][k - 2]);
      ok = single_step(H, l, k, H[k][k] + (0.75f + draw) * scale, cs, sn);
    } else {
      blockeig(H, k - 1, w);
      const Real delta = draw * std::fabs(H[k][k - 1]);
      if (w[1].im != 0)
        ok = double_step(H, l, k, to_double(w[1].re + delta), to_double(w[1].im));
      else
        ok = single_step(H, l, k, nearer_eigenvalue(w, H[k][k]) + delta, cs, sn);
    }
    if (!ok || !finite(H[k][k]) || !finite(H[k][k - 1]) || !finite(H[k - 1][k - 2]) ||
        !finite(H[k - 1][k - 1])) {
      it = limit;
      break;
    }
  }
  csort(z, n);
  return static_cast<int>(std::max(0LL, std::min(it - 1, static_cast<long long>(m))));
}

int detail::qr_small(matrix A, int n, int m, Real tol, cvector z) {
  bool finite_data = !std::isnan(tol);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) finite_data = finite_data && finite(A[i][j]);
  if (n == 1)
    z[1] = {A[1][1], 0};
  else
    blockeig(A, 1, z);
  // No step is made, but a NaN or an infinity does not pass for a result.
  return finite_data ? 0 : std::max(m, 0);
}

int detail::qr_eigenvalues(matrix A, int n, int m, Real tol, cvector z) {
  if (n <= 2) return qr_small(A, n, m, tol, z);
  owned<matrix> H(n, n);
  // Allocation refused (already reported): no eigenvalue is written, which
  // the caller reads from the limit.
  if (!H || !reduce_hessenberg(A, n, H, matrix())) return m;
  return qr_hessenberg(H, n, m, tol, z);
}

int qr(matrix A, int n, int m, Real tol, cvector z) {
  detail::report_first("qr",
                       {detail::at_least(n, 1, 2), detail::at_least(m, 1, 3), {!(tol >= 0), 4, tol}});
  if (n < 1) return 0;
  return detail::qr_eigenvalues(A, n, m, tol, z);
}

}  // namespace zemik
