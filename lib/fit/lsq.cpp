// Weighted least-squares polynomials built from the polynomials orthogonal
// under the weighted sum over the data points, and smoothing by them.
//
// A fit record P has 3 rows and m+1 columns: row 1 the coefficients a(i) of
// the fit in the orthogonal basis, rows 2 and 3 the recurrence constants
//   p0 = 1,  p1 = x - alpha(1),  pk = (x - alpha(k)) p(k-1) - beta(k) p(k-2).
// All sums run over the points in increasing order, in single precision.
#include <climits>

#include "internal.h"

namespace zemik {

namespace {

enum { coef = 1, alpha = 2, beta = 3 };

// One step of the recurrence: p(k) from p(k-1) and p(k-2). Every routine
// here advances it with this one expression, so that the fit, the evaluation
// and orthpoly give the same values to the last bit.
Real next_poly(Real x, matrix P, int k, Real p1, Real p2) {
  if (k == 1) return x - P[alpha][1];
  return (x - P[alpha][k]) * p1 - P[beta][k] * p2;
}

// Fills the fit record of degree m for the n points: column i from the
// values of p(i-1) and p(i-2) at all points, which are then advanced to the
// next degree in place (two rows of work space instead of a polynomial
// evaluation per point and per sum).
bool fit_record(vector xs, vector ys, vector w, matrix P, int n, int m) {
  detail::owned<matrix> W(2, n);
  if (!W) return false;
  vector cur = W[1], prev = W[2];  // p(i-1) and p(i-2) at every point
  for (int j = 1; j <= n; ++j) cur[j] = 1;
  Real prev_square = 0;  // weighted square sum of p(i-2)
  // Columns i = 1..m+1; the loop ends by i > m, so that m + 1 is never
  // formed (it overflows for m = INT_MAX).
  for (int i = 1;; ++i) {
    Real square = 0, x_square = 0, cross = 0, y_sum = 0;
    for (int j = 1; j <= n; ++j) {
      square = square + w[j] * cur[j] * cur[j];
      x_square = x_square + w[j] * xs[j] * cur[j] * cur[j];
      cross = cross + w[j] * xs[j] * cur[j] * prev[j];
      y_sum = y_sum + w[j] * ys[j] * cur[j];
    }
    P[beta][i] = i > 1 ? cross / prev_square : 0;
    P[alpha][i] = x_square / square;
    P[coef][i] = y_sum / square;
    prev_square = square;
    if (i > m) break;
    for (int j = 1; j <= n; ++j) {
      const Real p = next_poly(xs[j], P, i, cur[j], prev[j]);
      prev[j] = cur[j];
      cur[j] = p;
    }
  }
  return true;
}

}  // namespace

Real orthpoly(Real x, matrix P, int m, int k) {
  // A degree outside the record is reported with the record's own degree.
  if (detail::report_first("orthpoly", {detail::at_least(m, 0, 3), {k < 0 || k > m, 4, k}}) &&
      m >= 0)
    showval("m = ", static_cast<Real>(m));
  if (k == 0) return 1;
  // Rows 2 and 3 hold m+1 columns, enough for p(m+1); beyond that (or below
  // 0) the record has nothing to read. (k - 1 > m, since m + 1 overflows for
  // m = INT_MAX.)
  if (k < 0 || k - 1 > m) return 0;
  Real p2 = 0, p1 = 1;
  // i = 1..k, ended by i == k, so that k = INT_MAX does not carry i past it.
  for (int i = 1;; ++i) {
    const Real p = next_poly(x, P, i, p1, p2);
    p2 = p1;
    p1 = p;
    if (i == k) break;
  }
  return p1;
}

Real polyfit(Real x, vector xs, vector ys, vector w, matrix P, int n, int m, int init) {
  // Without points there is nothing to fit, but a stored record can still be
  // evaluated; the degree is judged against n only when n is sound.
  if (detail::report_first("polyfit", {detail::at_least(n, 1, 6), {m < 0 || m >= n, 7, m}}) &&
      n < 1 && init != 0)
    return 0;
  // No degree, no record. A degree at or above the number of points
  // determines no fit (the square sum of p(n) over n points vanishes), and
  // the caller's record need not have its m + 1 columns: nothing is written
  // or read. No record has INT_MAX + 1 columns.
  if (m < 0 || m == INT_MAX || (n >= 1 && m >= n)) return 0;
  if (init != 0 && !fit_record(xs, ys, w, P, n, m)) return 0;
  Real sum = 0, p2 = 0, p1 = 1;
  for (int i = 1;; ++i) {  // i = 1..m+1
    sum = sum + P[coef][i] * p1;
    if (i > m) break;
    const Real p = next_poly(x, P, i, p1, p2);
    p2 = p1;
    p1 = p;
  }
  return sum;
}

void smooth(vector xs, vector ys, int n, int m, vector s) {
  // No points, no degree, or more coefficients than points: the fit is not
  // determined, and s is left as it is. (Going on with a degree m >= n would
  // take a record of m + 1 columns and have polyfit report m at every point.)
  if (detail::report_each("smooth", {detail::at_least(n, 1, 3), {m < 0 || m >= n, 4, m}}))
    return;
  detail::owned<vector> w(n);
  if (!w) return;
  detail::owned<matrix> P(3, m + 1);
  if (!P) return;
  for (int j = 1; j <= n; ++j) w[j] = 1;
  polyfit(0, xs, ys, w, P, n, m, 1);
  for (int i = 1; i <= n; ++i) s[i] = polyfit(xs[i], xs, ys, w, P, n, m, 0);
}

}  // namespace zemik
