// Vector and matrix arithmetic: transposition, products, extremes, the
// maximum-magnitude norm, Horner's rule and column copies.
//
// Every sum starts from 0 and takes its terms in increasing index order, the
// running sum rounded to a Real after each addition. The products that can
// have an input as output build their result in a work array first.
#include <cmath>

#include "blocked.h"
#include "internal.h"

namespace zemik {

void transpose(matrix A, int m, int n, matrix B) {
  detail::report_each("transpose", {detail::at_least(m, 1, 3), detail::at_least(n, 1, 4)});
  detail::owned<matrix> W(n, m);
  if (!W) return;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) W[j][i] = A[i][j];
  copymat(W, n, m, B);
}

Real inner(vector a, vector b, int n) {
  detail::bad_count(n, 1, "inner", 3);
  Real s = 0;
  for (int i = 1; i <= n; ++i) s = a[i] * b[i] + s;
  return s;
}

void outer(vector a, vector b, int n, matrix C) {
  detail::bad_count(n, 1, "outer", 4);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) C[i][j] = a[i] * b[j];
}

void vecmat(vector x, matrix A, int m, int n, vector y) {
  detail::report_each("vecmat", {detail::at_least(m, 1, 4), detail::at_least(n, 1, 5)});
  detail::owned<vector> w(n);
  if (!w) return;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= m; ++j) w[i] = x[j] * A[j][i] + w[i];
  copyvec(w, n, y);
}

bool detail::try_matvec(matrix A, vector x, int m, int n, vector y) {
  owned<vector> w(m);
  if (!w) return false;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) w[i] = A[i][j] * x[j] + w[i];
  copyvec(w, m, y);
  return true;
}

void matvec(matrix A, vector x, int m, int n, vector y) {
  detail::report_each("matvec", {detail::at_least(m, 1, 4), detail::at_least(n, 1, 5)});
  detail::try_matvec(A, x, m, n, y);
}

bool detail::try_matmat(matrix A, matrix B, int m, int p, int n, matrix C) {
  if (m < 1 || n < 1) {
    // Counts with no product: the allocator reports them as for any work
    // array, and nothing is computed or stored.
    owned<matrix> W(m, n);
    if (!W) return false;
    copymat(W, m, n, C);
    return true;
  }
  // One block, zeroed: every sum starts from 0.
  block_matrix W(m, n, true);
  if (!W) return false;
  // W(i, j) = A(i, k) B(k, j) + W(i, j) for k = 1..p, each element from 0 in
  // increasing k; tiles of W are kept in registers while k runs.
  detail::update_block<detail::accumulate::add>(W, 1, m, 1, n, A, B, 1, p);
  copymat(W, m, n, C);
  return true;
}

void matmat(matrix A, matrix B, int m, int p, int n, matrix C) {
  detail::report_each("matmat", {detail::at_least(m, 1, 4), detail::at_least(p, 1, 5),
                                 detail::at_least(n, 1, 6)});
  detail::try_matmat(A, B, m, p, n, C);
}

// The extremes keep the first position in scan order among equal values.

Real minvec(vector a, int n, int* k) {
  detail::bad_count(n, 1, "minvec", 2);
  *k = 1;
  for (int i = 1; i <= n; ++i)
    if (a[i] < a[*k]) *k = i;
  return n < 1 ? 0 : a[*k];
}

Real maxvec(vector a, int n, int* k) {
  detail::bad_count(n, 1, "maxvec", 2);
  *k = 1;
  for (int i = 1; i <= n; ++i)
    if (a[i] > a[*k]) *k = i;
  return n < 1 ? 0 : a[*k];
}

namespace {

template <class Better>
Real extreme(matrix A, int m, int n, int* i, int* j, const char* fname, Better better) {
  detail::report_each(fname, {detail::at_least(m, 1, 2), detail::at_least(n, 1, 3)});
  *i = 1;
  *j = 1;
  if (m < 1 || n < 1) return 0;
  for (int r = 1; r <= m; ++r)
    for (int c = 1; c <= n; ++c)
      if (better(A[r][c], A[*i][*j])) {
        *i = r;
        *j = c;
      }
  return A[*i][*j];
}

}  // namespace

Real minmat(matrix A, int m, int n, int* i, int* j) {
  return extreme(A, m, n, i, j, "minmat", [](Real a, Real b) { return a < b; });
}

Real maxmat(matrix A, int m, int n, int* i, int* j) {
  return extreme(A, m, n, i, j, "maxmat", [](Real a, Real b) { return a > b; });
}

Real vecnorm(vector x, int n) {
  detail::bad_count(n, 1, "vecnorm", 2);
  Real r = 0;
  for (int i = 1; i <= n; ++i)
    if (std::fabs(x[i]) > r) r = std::fabs(x[i]);
  return r;
}

Real polynom(Real x, vector a, int n) {
  if (detail::bad_count(n, 0, "polynom", 3)) return 0;
  Real y = a[n + 1];
  for (int k = n; k >= 1; --k) y = y * x + a[k];
  return y;
}

void putcol(matrix A, int m, int n, int k, vector x) {
  const bool outside = k < 1 || k > n;
  detail::report_each("putcol", {detail::at_least(m, 1, 2), detail::at_least(n, 1, 3),
                                 {outside, 4, k}});
  if (outside) return;
  for (int i = 1; i <= m; ++i) A[i][k] = x[i];
}

void getcol(matrix A, int m, int n, int k, vector x) {
  const bool outside = k < 1 || k > n;
  detail::report_each("getcol", {detail::at_least(m, 1, 2), detail::at_least(n, 1, 3),
                                 {outside, 4, k}});
  if (outside) return;
  for (int i = 1; i <= m; ++i) x[i] = A[i][k];
}

}  // namespace zemik
