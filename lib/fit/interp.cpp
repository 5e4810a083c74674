// Interpolation of tabulated data: piecewise-linear, natural cubic spline,
// and bilinear on a rectangular grid, with the interval search they share.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "internal.h"

namespace zemik {

namespace {

// The interval [xs(k), xs(k+1)] used for the point t among n >= 2 abscissae:
// starting from k = 1, k advances while t > xs(k+1) and k < n-1. So the
// result is the first k with t <= xs(k+1), or n-1 when there is none; a point
// on an inner knot takes the interval on its left, points beyond the ends
// take the end intervals, and a NaN point (or a NaN knot) stops the search.
// The order of the abscissae is not assumed: for abscissae out of order the
// result is still that of the scan, so that piece and bilin see the interval
// the scan would use. The scan passes over whole blocks of knots that all lie
// below t before it looks at single knots; the comparisons of a block do not
// depend on each other, so they run side by side.
int interval(Real t, vector xs, int n) {
  constexpr int block = 16;
  const Real* x = xs.data();  // x[j - 1] is xs(j)
  int j = 2;                   // the knot xs(k+1) compared, k = j - 1
  for (; j + block - 1 <= n - 1; j += block) {
    int below = 1;
    for (int i = 0; i < block; ++i) below &= static_cast<int>(t > x[j - 1 + i]);
    if (!below) break;
  }
  while (j <= n - 1 && t > x[j - 1]) ++j;
  return j - 1;
}

// Abscissae that coincide in the interval actually used leave the
// interpolant undefined: report, and end the program whatever the answer.
[[noreturn]] void not_increasing(const char* fname) {
  reporterr(309, fname, 0, 0, "");
  std::exit(1);
}

bool coincide(Real left, Real right) { return std::fabs(right - left) < epsilon(); }

}  // namespace

Real piece(Real x, vector xs, vector ys, int n) {
  if (detail::bad_count(n, 2, "piece", 4)) return 0;  // no interval to use
  const int k = interval(x, xs, n);
  if (coincide(xs[k], xs[k + 1])) not_increasing("piece");
  const Real t = (x - xs[k]) / (xs[k + 1] - xs[k]);
  return (1 - t) * ys[k] + t * ys[k + 1];
}

namespace {

// Rows of the spline's work matrix: the tridiagonal system in the three-row
// form of tridec, then the spacings and the right-hand side.
enum { super = 1, diag = 2, sub = 3, spacing = 4, rhs = 5, work_rows = 5 };

// Second derivatives c(1..n) of the natural cubic spline through (xs, ys):
// c(1) = c(n) = 0 and, inside,
//   h(k-1) c(k-1) + 2 (h(k-1) + h(k)) c(k) + h(k) c(k+1) = 6 (d(k) - d(k-1))
// with h(k) the spacings and d(k) the slopes of the chords. False, with c
// untouched, when the abscissae do not increase or the system cannot be
// solved (spacings so small that a pivot is negligible).
bool second_derivatives(vector xs, vector ys, vector c, int n) {
  detail::owned<matrix> W(work_rows, n);
  if (!W) return false;
  vector h = W[spacing], r = W[rhs];
  Real slope = 0;  // d(k-1)
  for (int k = 1; k <= n - 1; ++k) {
    h[k] = xs[k + 1] - xs[k];
    if (!(h[k] > 0)) {
      std::printf("\nThe independent variables in spline must be");
      std::printf("\nstrictly increasing.\n");
      return false;
    }
    const Real d = (ys[k + 1] - ys[k]) / h[k];
    if (k > 1) r[k] = 6 * (d - slope);
    slope = d;
  }
  W[diag][1] = 1;
  W[diag][n] = 1;
  for (int k = 2; k <= n - 1; ++k) {
    W[sub][k - 1] = h[k - 1];
    W[diag][k] = 2 * (h[k - 1] + h[k]);
    W[super][k] = h[k];
  }
  // The solver's own check of the system's size, as tridec makes it: only
  // two knots, accepted after a continue, fall below it.
  detail::bad_count(n, 3, "tridec", 3);
  Real det = 0;
  return detail::tridiag_solve(W, r, n, c, &det);
}

}  // namespace

Real spline(Real x, vector xs, vector ys, vector c, int n, int init) {
  // Two knots still make a spline (a straight line) after a continue; fewer
  // leave no interval to evaluate on.
  if (detail::bad_count(n, 3, "spline", 5) && n < 2) return 0;
  if (init != 0 && !second_derivatives(xs, ys, c, n)) return 0;
  const int k = interval(x, xs, n);
  const Real h = xs[k + 1] - xs[k];
  const Real u = x - xs[k];
  const Real v = xs[k + 1] - x;
  const Real A = (6 * ys[k + 1] - h * h * c[k + 1]) / (6 * h);
  const Real B = (6 * ys[k] - h * h * c[k]) / (6 * h);
  // The cubes, and with them the whole sum, are carried in double and
  // rounded to a Real once at the end.
  using detail::to_double;
  const Real linear = u * A + v * B;
  const double cu = to_double(u) * to_double(u) * to_double(u);
  const double cv = to_double(v) * to_double(v) * to_double(v);
  const double cubic = (cu * to_double(c[k + 1]) + cv * to_double(c[k])) / to_double(6 * h);
  return detail::to_real(to_double(linear) + cubic);
}

Real bilin(Real x, Real y, vector xs, vector ys, matrix Z, int m, int n) {
  if (detail::report_each("bilin", {detail::at_least(m, 2, 6), detail::at_least(n, 2, 7)}))
    return 0;  // no cell to interpolate in
  const int i = interval(x, xs, m);
  const int j = interval(y, ys, n);
  if (coincide(xs[i], xs[i + 1]) || coincide(ys[j], ys[j + 1])) not_increasing("bilin");
  const Real s = (x - xs[i]) / (xs[i + 1] - xs[i]);
  const Real t = (y - ys[j]) / (ys[j + 1] - ys[j]);
  return s * t * Z[i + 1][j + 1] + (1 - s) * t * Z[i][j + 1] + s * (1 - t) * Z[i + 1][j] +
         (1 - s) * (1 - t) * Z[i][j];
}

}  // namespace zemik
