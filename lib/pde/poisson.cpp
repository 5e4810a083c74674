// Poisson's equation u_xx + u_yy = f on a rectangle with Dirichlet boundary
// values, by the five-point formula and successive over-relaxation.
//
// Only the m x n interior values are stored; a neighbour on the boundary is
// g at that point, evaluated afresh each time. When f or g is absent the
// sweep is compiled without it: no call and no test per node.
#include <cmath>

#include "pde/pde_internal.h"

namespace zemik {

namespace {

// Constants of the update at one node:
//   delta = alpha [ (dy2 (west + east) + dx2 (south + north)) / c - u ]
//           - alpha dx2 dy2 f / c
struct stencil {
  Real dx2, dy2, c, alpha;
  Real source_factor;  // alpha dx2 dy2, taken in that order
};

// The boundary values g(x, y), or 0 everywhere when g is absent.
struct zero_boundary {
  Real operator()(Real, Real) const { return 0; }
};
struct given_boundary {
  realfun2 g;
  Real operator()(Real x, Real y) const { return g(x, y); }
};

// The source term's share of the change, or none when f is absent.
struct no_source {
  Real operator()(Real delta, Real, Real, const stencil&) const { return delta; }
};
struct given_source {
  realfun2 f;
  Real operator()(Real delta, Real x, Real y, const stencil& k) const {
    return delta - k.source_factor * f(x, y) / k.c;
  }
};

// West or east neighbours of a row: an interior row (0-based pointer), or
// the boundary column at x = xb.
struct interior_row {
  const Real* v;
  Real operator()(int j) const { return v[j]; }
};
template <class Boundary>
struct boundary_column {
  Boundary g;
  Real xb;
  const Real* y;
  Real operator()(int j) const { return g(xb, y[j]); }
};

// The larger of two changes; a NaN change gives NaN. A NaN largest may give
// way to a later change, but a node (i, j) turned NaN spoils, in the same
// sweep, the nodes (i', j') with i' >= i and j' >= j (as their south or west
// neighbour), the last node (m, n) included, whose change comes last: a sweep
// with a NaN change ends with a NaN largest and never counts as converged.
Real larger(Real largest, Real change) { return change <= largest ? largest : change; }

// One row of the grid being relaxed in place, j increasing: the south
// neighbour is the value just updated (Gauss-Seidel order). Indices are
// 0-based (j = 0 is the node at y(1)).
template <class West, class East, class Source>
struct row_relaxer {
  Real* u;
  int n;
  West west;
  East east;
  Real south, north, xi;
  const Real* y;
  const stencil& k;
  Source source;
  Real largest = 0;

  void update(int j) {
    const Real above = j + 1 < n ? u[j + 1] : north;
    Real delta = k.alpha * ((k.dy2 * (west(j) + east(j)) + k.dx2 * (south + above)) / k.c - u[j]);
    delta = source(delta, xi, y[j], k);
    u[j] = u[j] + delta;
    south = u[j];
    largest = larger(largest, std::fabs(delta));
  }
};

template <class Row>
void relax_alone(Row& r) {
  for (int j = 0; j < r.n; ++j) r.update(j);
}

// Rows i and i+1 together, node (i+1, j-1) beside node (i, j): each uses
// exactly the values it would in row order, since (i+1, j-1) needs (i, j-1)
// and (i+1, j-2) and neither needs the other. The two chains of dependent
// updates then overlap instead of following one another.
template <class Row1, class Row2>
void relax_together(Row1& r1, Row2& r2) {
  r1.update(0);
  for (int j = 1; j < r1.n; ++j) {
    r1.update(j);
    r2.update(j - 1);
  }
  r2.update(r2.n - 1);
}

// One sweep over the grid, rows i = 1..m; returns the largest change.
template <class Boundary, class Source>
Real sweep(matrix u, int m, int n, Real a, Real b, vector x, vector y, const stencil& k,
           Boundary g, Source source) {
  const Real* yv = y.data();
  const boundary_column<Boundary> west_edge{g, 0, yv}, east_edge{g, a, yv};
  auto row = [&](int i, auto west, auto east) {
    return row_relaxer<decltype(west), decltype(east), Source>{
        u[i].data(), n, west, east, g(x[i], 0), g(x[i], b), x[i], yv, k, source};
  };
  auto neighbour = [&](int i) { return interior_row{u[i].data()}; };
  // Calls then with the west (or east) neighbours of row i.
  auto with_west = [&](int i, auto&& then) {
    if (i == 1)
      then(west_edge);
    else
      then(neighbour(i - 1));
  };
  auto with_east = [&](int i, auto&& then) {
    if (i == m)
      then(east_edge);
    else
      then(neighbour(i + 1));
  };

  Real largest = 0;
  for (long long i = 1; i <= m; i += 2) {
    with_west(i, [&](auto west) {
      if (i == m) {
        with_east(i, [&](auto east) {
          auto r = row(i, west, east);
          relax_alone(r);
          largest = larger(largest, r.largest);
        });
        return;
      }
      with_east(i + 1, [&](auto east) {
        auto r1 = row(i, west, neighbour(i + 1));
        auto r2 = row(i + 1, neighbour(i), east);
        relax_together(r1, r2);
        largest = larger(larger(largest, r1.largest), r2.largest);
      });
    });
  }
  return largest;
}

// Sweeps until the largest change is below tol or q sweeps are made (at
// least one); returns the number of sweeps.
template <class Boundary, class Source>
int relax(matrix u, int m, int n, Real a, Real b, vector x, vector y, const stencil& k, int q,
          Real tol, Boundary g, Source source) {
  int sweeps = 0;
  Real d;
  do {
    d = sweep(u, m, n, a, b, x, y, k, g, source);
    ++sweeps;
  } while (!(d < tol) && sweeps < q);
  return sweeps;
}

template <class Boundary>
int relax_with(matrix u, int m, int n, Real a, Real b, vector x, vector y, const stencil& k,
               int q, Real tol, Boundary g, realfun2 f) {
  if (f == nullptr) return relax(u, m, n, a, b, x, y, k, q, tol, g, no_source{});
  return relax(u, m, n, a, b, x, y, k, q, tol, g, given_source{f});
}

// The over-relaxation parameter 2 / (1 + sqrt(1 - rho^2)), with rho the
// Jacobi spectral radius estimate built from cos(pi/m) and cos(pi/n) weighted
// by gamma = dx2/dy2. Cosine and root are taken in double.
Real relaxation(Real dx2, Real dy2, int m, int n) {
  const Real pi = 3.1415927f;
  const Real gamma = dx2 / dy2;
  const Real cos_m = detail::to_real(std::cos(detail::to_double(pi / m)));
  const Real cos_n = detail::to_real(std::cos(detail::to_double(pi / n)));
  const Real rho = (cos_m + gamma * cos_n) / (1 + gamma);
  const Real root = detail::to_real(std::sqrt(detail::to_double(1 - rho * rho)));
  return 2 / (1 + root);
}

// The mean of g over the 2(m + n) + 4 boundary points, corners included.
Real mean_boundary(Real a, Real b, int m, int n, vector x, vector y, realfun2 g) {
  Real sum = g(0, 0) + g(0, b) + g(a, 0) + g(a, b);
  for (long long i = 1; i <= m; ++i) sum = sum + g(x[i], 0) + g(x[i], b);
  for (long long j = 1; j <= n; ++j) sum = sum + g(0, y[j]) + g(a, y[j]);
  return sum / static_cast<Real>(2 * (static_cast<long long>(m) + n) + 4);
}

}  // namespace

int poisson(Real a, Real b, int m, int n, int q, Real tol, Real* alpha, vector x, vector y,
            matrix u, realfun2 f, realfun2 g) {
  detail::report_first("poisson", {{a <= 0, 1, a},
                                   {b <= 0, 2, b},
                                   detail::at_least(m, 1, 3),
                                   detail::at_least(n, 1, 4),
                                   detail::at_least(q, 1, 5),
                                   {tol < 0, 6, tol}});
  if (m < 1 || n < 1) return 0;  // no grid: nothing is written
  const Real dx = detail::grid_spacing(a, m), dy = detail::grid_spacing(b, n);
  stencil k;
  k.dx2 = dx * dx;
  k.dy2 = dy * dy;
  k.c = 2 * (k.dx2 + k.dy2);
  k.alpha = relaxation(k.dx2, k.dy2, m, n);
  k.source_factor = k.alpha * k.dx2 * k.dy2;
  *alpha = k.alpha;

  for (long long i = 1; i <= m; ++i) x[i] = static_cast<Real>(i) * dx;
  for (long long j = 1; j <= n; ++j) y[j] = static_cast<Real>(j) * dy;
  const Real start = g != nullptr ? mean_boundary(a, b, m, n, x, y, g) : 0;
  for (long long i = 1; i <= m; ++i)
    for (long long j = 1; j <= n; ++j) u[i][j] = start;

  if (g == nullptr) return relax_with(u, m, n, a, b, x, y, k, q, tol, zero_boundary{}, f);
  return relax_with(u, m, n, a, b, x, y, k, q, tol, given_boundary{g}, f);
}

}  // namespace zemik
