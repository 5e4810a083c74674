// Standard unconstrained test problems of the More-Garbow-Hillstrom
// collection, written from their mathematical definitions: each is a sum of
// squares f(x) = sum r_i(x)^2 of m residuals, given with its Jacobian, so
// that the gradient is 2 J^T r. Everything here is in double; the Real
// objective and gradient that the minimisers see are rounded once.
#ifndef ZEMIK_TESTS_OPTIM_MGH_H
#define ZEMIK_TESTS_OPTIM_MGH_H

#include <cmath>
#include <vector>

#include "zemik.h"

namespace mgh {

// r[0..m-1] at x[0..n-1]; J (m rows of n, row-major) when not null.
using residual_fn = void (*)(const double* x, int n, double* r, double* J);

// One test problem: n variables, m residuals, and a residual function that fills r[0..m-1] and,
// when given J, the m-by-n Jacobian row-major so that J[i*n + j] is the derivative of r[i] in
// x[j]; start must hold n values.
struct problem {
  const char* name;
  int n, m;
  residual_fn residuals;
  std::vector<double> start;
  // The known local minimum values (the global one first).
  std::vector<double> minima;
};

// Squares its argument once, so callers need not repeat a longer expression twice.
inline double sq(double t) { return t * t; }

// Two residuals whose squares sum to the Rosenbrock valley; at (1, 1) both are 0, so f = 0 there.
inline void rosenbrock(const double* x, int, double* r, double* J) {
  r[0] = 10 * (x[1] - x[0] * x[0]);
  r[1] = 1 - x[0];
  if (J) {
    J[0] = -20 * x[0], J[1] = 10;
    J[2] = -1, J[3] = 0;
  }
}

// The cubic in b is written in nested form; its derivatives are expanded, e.g. ((5 - b) b - 2) b =
// 5b^2 - b^3 - 2b gives 10b - 3b^2 - 2. At (5, 4) both residuals are 0.
inline void freudenstein_roth(const double* x, int, double* r, double* J) {
  const double b = x[1];
  r[0] = -13 + x[0] + ((5 - b) * b - 2) * b;
  r[1] = -29 + x[0] + ((b + 1) * b - 14) * b;
  if (J) {
    J[0] = 1, J[1] = 10 * b - 3 * b * b - 2;
    J[2] = 1, J[3] = 3 * b * b + 2 * b - 14;
  }
}

// The two residuals differ in scale by the factor 1e4 on x0 x1, which makes one term dominate the
// Jacobian.
inline void powell_badly_scaled(const double* x, int, double* r, double* J) {
  r[0] = 1e4 * x[0] * x[1] - 1;
  r[1] = std::exp(-x[0]) + std::exp(-x[1]) - 1.0001;
  if (J) {
    J[0] = 1e4 * x[1], J[1] = 1e4 * x[0];
    J[2] = -std::exp(-x[0]), J[3] = -std::exp(-x[1]);
  }
}

// Three residuals over two variables; at x = (1e6, 2e-6) all three vanish, since 1e6 * 2e-6 - 2 =
// 0.
inline void brown_badly_scaled(const double* x, int, double* r, double* J) {
  r[0] = x[0] - 1e6;
  r[1] = x[1] - 2e-6;
  r[2] = x[0] * x[1] - 2;
  if (J) {
    J[0] = 1, J[1] = 0;
    J[2] = 0, J[3] = 1;
    J[4] = x[1], J[5] = x[0];
  }
}

inline void beale(const double* x, int, double* r, double* J) {
  const double y[3] = {1.5, 2.25, 2.625};
  for (int i = 0; i < 3; ++i) {
    // p = x1^(i+1), so the derivative of -x0 (1 - p) in x1 is x0 (i+1) x1^i, which is the second
    // Jacobian entry.
    const double p = std::pow(x[1], i + 1);
    r[i] = y[i] - x[0] * (1 - p);
    if (J) {
      J[2 * i] = -(1 - p);
      J[2 * i + 1] = x[0] * (i + 1) * std::pow(x[1], i);
    }
  }
}

inline void jennrich_sampson(const double* x, int, double* r, double* J) {
  for (int i = 1; i <= 10; ++i) {
    // Residual i for i = 1..10 is stored at r[i - 1]; a and b are reused in the Jacobian as the
    // derivatives of the exponentials divided by i.
    const double a = std::exp(i * x[0]), b = std::exp(i * x[1]);
    r[i - 1] = 2 + 2 * i - (a + b);
    if (J) {
      J[2 * (i - 1)] = -i * a;
      J[2 * (i - 1) + 1] = -i * b;
    }
  }
}

inline void helical_valley(const double* x, int, double* r, double* J) {
  // theta is the polar angle in turns, not radians; adding 0.5 for x0 < 0 covers the left
  // half-plane, and x0 = 0 is set to a quarter turn by the sign of x1.
  const double pi2 = 2 * 3.14159265358979323846;
  double theta;
  if (x[0] > 0)
    theta = std::atan(x[1] / x[0]) / pi2;
  else if (x[0] < 0)
    theta = std::atan(x[1] / x[0]) / pi2 + 0.5;
  else
    theta = x[1] >= 0 ? 0.25 : -0.25;
  const double rho2 = x[0] * x[0] + x[1] * x[1], rho = std::sqrt(rho2);
  r[0] = 10 * (x[2] - 10 * theta);
  r[1] = 10 * (rho - 1);
  r[2] = x[2];
  if (J) {
    // With r0 = 10 x2 - 100 theta, the derivative of theta in x0 is -x1 / (2 pi rho2), so r0 gets
    // +100 x1 / (2 pi rho2); r1 uses d rho / dx = x / rho.
    J[0] = 100 * x[1] / (pi2 * rho2), J[1] = -100 * x[0] / (pi2 * rho2), J[2] = 10;
    J[3] = 10 * x[0] / rho, J[4] = 10 * x[1] / rho, J[5] = 0;
    J[6] = 0, J[7] = 0, J[8] = 1;
  }
}

inline void bard(const double* x, int, double* r, double* J) {
  const double y[15] = {0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39,
                        0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
  for (int i = 1; i <= 15; ++i) {
    // w is the smaller of i and 16 - i, so for i = 3 the values are u = 3, v = 13, w = 3, and for
    // i = 13 they are u = 13, v = 3, w = 3.
    const double u = i, v = 16 - i, w = std::fmin(u, v), den = v * x[1] + w * x[2];
    r[i - 1] = y[i - 1] - (x[0] + u / den);
    if (J) {
      double* row = J + 3 * (i - 1);
      row[0] = -1, row[1] = u * v / (den * den), row[2] = u * w / (den * den);
    }
  }
}

inline void gaussian(const double* x, int, double* r, double* J) {
  const double y[15] = {0.0009, 0.0044, 0.0175, 0.0540, 0.1295, 0.2420, 0.3521, 0.3989,
                        0.3521, 0.2420, 0.1295, 0.0540, 0.0175, 0.0044, 0.0009};
  for (int i = 1; i <= 15; ++i) {
    // t runs from 3.5 at i = 1 down to -3.5 at i = 15 in steps of 0.5; the Jacobian reuses e and s
    // = t - x2, whose derivative in x2 is -1.
    const double t = (8.0 - i) / 2, s = t - x[2], e = std::exp(-x[1] * s * s / 2);
    r[i - 1] = x[0] * e - y[i - 1];
    if (J) {
      double* row = J + 3 * (i - 1);
      row[0] = e, row[1] = -x[0] * e * s * s / 2, row[2] = x[0] * e * x[1] * s;
    }
  }
}

inline void meyer(const double* x, int, double* r, double* J) {
  const double y[16] = {34780, 28610, 23650, 19630, 16370, 13720, 11540, 9744,
                        8261,  7030,  6005,  5147,  4427,  3820,  3307,  2872};
  for (int i = 1; i <= 16; ++i) {
    // t runs from 50 to 125 in steps of 5; den is shared by the value and both derivatives
    // involving x1 and x2.
    const double t = 45 + 5.0 * i, den = t + x[2], e = std::exp(x[1] / den);
    r[i - 1] = x[0] * e - y[i - 1];
    if (J) {
      double* row = J + 3 * (i - 1);
      row[0] = e, row[1] = x[0] * e / den, row[2] = -x[0] * e * x[1] / (den * den);
    }
  }
}

inline void box3d(const double* x, int, double* r, double* J) {
  for (int i = 1; i <= 10; ++i) {
    const double t = 0.1 * i, a = std::exp(-t * x[0]), b = std::exp(-t * x[1]);
    // c does not depend on x, so at x = (1, 10, 1) each residual is a - b - c = 0.
    const double c = std::exp(-t) - std::exp(-10 * t);
    r[i - 1] = a - b - x[2] * c;
    if (J) {
      double* row = J + 3 * (i - 1);
      row[0] = -t * a, row[1] = t * b, row[2] = -c;
    }
  }
}

// Powell's singular function on each block of four variables.
inline void powell_singular(const double* x, int n, double* r, double* J) {
  // J is zeroed first because only the four-by-four diagonal blocks are written below; n is taken
  // in blocks of four.
  if (J)
    for (int k = 0; k < n * n; ++k) J[k] = 0;
  const double s5 = std::sqrt(5.0), s10 = std::sqrt(10.0);
  for (int b = 0; b < n; b += 4) {
    const double* z = x + b;
    r[b] = z[0] + 10 * z[1];
    r[b + 1] = s5 * (z[2] - z[3]);
    r[b + 2] = sq(z[1] - 2 * z[2]);
    r[b + 3] = s10 * sq(z[0] - z[3]);
    if (J) {
      // row points at row b, column b; each row += n moves one row down while staying in the
      // block's own columns.
      double* row = J + b * n + b;
      row[0] = 1, row[1] = 10;
      row += n;
      row[2] = s5, row[3] = -s5;
      row += n;
      row[1] = 2 * (z[1] - 2 * z[2]), row[2] = -4 * (z[1] - 2 * z[2]);
      row += n;
      row[0] = 2 * s10 * (z[0] - z[3]), row[3] = -2 * s10 * (z[0] - z[3]);
    }
  }
}

inline void wood(const double* x, int, double* r, double* J) {
  const double s90 = std::sqrt(90.0), s10 = std::sqrt(10.0);
  r[0] = 10 * (x[1] - x[0] * x[0]);
  r[1] = 1 - x[0];
  r[2] = s90 * (x[3] - x[2] * x[2]);
  r[3] = 1 - x[2];
  r[4] = s10 * (x[1] + x[3] - 2);
  r[5] = (x[1] - x[3]) / s10;
  if (J) {
    // Each Jacobian row is listed in full, zeros included, then copied row by row into the 6-by-4
    // J.
    const double rows[6][4] = {{-20 * x[0], 10, 0, 0},        {-1, 0, 0, 0},
                               {0, 0, -2 * s90 * x[2], s90}, {0, 0, -1, 0},
                               {0, s10, 0, s10},              {0, 1 / s10, 0, -1 / s10}};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 4; ++j) J[4 * i + j] = rows[i][j];
  }
}

inline void kowalik_osborne(const double* x, int, double* r, double* J) {
  const double y[11] = {0.1957, 0.1947, 0.1735, 0.1600, 0.0844, 0.0627,
                        0.0456, 0.0342, 0.0323, 0.0235, 0.0246};
  const double u[11] = {4, 2, 1, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625};
  for (int i = 0; i < 11; ++i) {
    // num and den are shared by the residual and all four derivatives; the last two come from the
    // quotient rule on den.
    const double num = u[i] * u[i] + u[i] * x[1], den = u[i] * u[i] + u[i] * x[2] + x[3];
    r[i] = y[i] - x[0] * num / den;
    if (J) {
      double* row = J + 4 * i;
      row[0] = -num / den, row[1] = -x[0] * u[i] / den;
      row[2] = x[0] * num * u[i] / (den * den), row[3] = x[0] * num / (den * den);
    }
  }
}

inline void brown_dennis(const double* x, int, double* r, double* J) {
  for (int i = 1; i <= 20; ++i) {
    const double t = i / 5.0;
    const double a = x[0] + t * x[1] - std::exp(t), b = x[2] + x[3] * std::sin(t) - std::cos(t);
    // Each residual is already a sum of squares a^2 + b^2, so its derivatives are 2a and 2b times
    // the derivatives of a and b.
    r[i - 1] = a * a + b * b;
    if (J) {
      double* row = J + 4 * (i - 1);
      row[0] = 2 * a, row[1] = 2 * a * t, row[2] = 2 * b, row[3] = 2 * b * std::sin(t);
    }
  }
}

inline void biggs_exp6(const double* x, int, double* r, double* J) {
  for (int i = 1; i <= 13; ++i) {
    const double t = 0.1 * i;
    // The data come from the same model, so x = (1, 10, 1, 5, 4, 3) makes every residual 0.
    const double y = std::exp(-t) - 5 * std::exp(-10 * t) + 3 * std::exp(-4 * t);
    const double a = std::exp(-t * x[0]), b = std::exp(-t * x[1]), c = std::exp(-t * x[4]);
    r[i - 1] = x[2] * a - x[3] * b + x[5] * c - y;
    if (J) {
      double* row = J + 6 * (i - 1);
      row[0] = -t * x[2] * a, row[1] = t * x[3] * b, row[2] = a;
      row[3] = -b, row[4] = -t * x[5] * c, row[5] = c;
    }
  }
}

inline void watson(const double* x, int n, double* r, double* J) {
  for (int i = 1; i <= 29; ++i) {
    const double t = i / 29.0;
    double s1 = 0, s2 = 0, p = 1;
    // p holds t^j as j goes up, so s2 = sum x_j t^j, while s1 = sum j x_j t^(j-1) is the
    // derivative of that polynomial.
    for (int j = 0; j < n; ++j) {
      s2 += x[j] * p;
      if (j > 0) s1 += j * x[j] * std::pow(t, j - 1);
      p *= t;
    }
    r[i - 1] = s1 - s2 * s2 - 1;
    if (J) {
      double* row = J + n * (i - 1);
      for (int j = 0; j < n; ++j)
        row[j] = (j > 0 ? j * std::pow(t, j - 1) : 0) - 2 * s2 * std::pow(t, j);
    }
  }
  // Two more residuals follow the 29 data rows, so m must be 31; their rows start at J + 29 n and
  // are zeroed over 2n entries before the few nonzeros are set.
  r[29] = x[0];
  r[30] = x[1] - x[0] * x[0] - 1;
  if (J) {
    double* row = J + 29 * n;
    for (int j = 0; j < 2 * n; ++j) row[j] = 0;
    row[0] = 1;
    row[n] = -2 * x[0], row[n + 1] = 1;
  }
}

inline void extended_rosenbrock(const double* x, int n, double* r, double* J) {
  // J is zeroed because each pair (x_i, x_{i+1}) touches only three entries; n is taken in pairs.
  if (J)
    for (int k = 0; k < n * n; ++k) J[k] = 0;
  for (int i = 0; i < n; i += 2) {
    r[i] = 10 * (x[i + 1] - x[i] * x[i]);
    r[i + 1] = 1 - x[i];
    if (J) {
      J[i * n + i] = -20 * x[i], J[i * n + i + 1] = 10;
      J[(i + 1) * n + i] = -1;
    }
  }
}

inline void penalty1(const double* x, int n, double* r, double* J) {
  const double sa = std::sqrt(1e-5);
  double s = 0;
  for (int i = 0; i < n; ++i) {
    r[i] = sa * (x[i] - 1);
    s += x[i] * x[i];
  }
  // The last residual couples all variables through the sum of squares, so it is row n of the
  // (n+1)-by-n Jacobian.
  r[n] = s - 0.25;
  if (J) {
    for (int k = 0; k < (n + 1) * n; ++k) J[k] = 0;
    for (int i = 0; i < n; ++i) {
      J[i * n + i] = sa;
      J[n * n + i] = 2 * x[i];
    }
  }
}

inline void penalty2(const double* x, int n, double* r, double* J) {
  const double sa = std::sqrt(1e-5), e = std::exp(-0.1);
  if (J)
    for (int k = 0; k < 2 * n * n; ++k) J[k] = 0;
  // The 2n residuals are x0 - 0.2, then n - 1 terms on neighbouring pairs, then n - 1 terms on
  // x[1..n-1], then one weighted sum: 1 + (n-1) + (n-1) + 1 = 2n.
  r[0] = x[0] - 0.2;
  if (J) J[0] = 1;
  for (int i = 1; i < n; ++i) {
    const double y = std::exp((i + 1) / 10.0) + std::exp(i / 10.0);
    const double a = std::exp(x[i] / 10), b = std::exp(x[i - 1] / 10);
    r[i] = sa * (a + b - y);
    if (J) J[i * n + i] = sa * a / 10, J[i * n + i - 1] = sa * b / 10;
  }
  for (int i = n; i < 2 * n - 1; ++i) {
    // For i from n to 2n - 2, the variable used is x[i - n + 1], i.e. x[1] up to x[n-1].
    const double a = std::exp(x[i - n + 1] / 10);
    r[i] = sa * (a - e);
    if (J) J[i * n + i - n + 1] = sa * a / 10;
  }
  double s = 0;
  for (int j = 0; j < n; ++j) s += (n - j) * x[j] * x[j];
  r[2 * n - 1] = s - 1;
  if (J)
    for (int j = 0; j < n; ++j) J[(2 * n - 1) * n + j] = 2 * (n - j) * x[j];
}

inline void variably_dimensioned(const double* x, int n, double* r, double* J) {
  double s = 0;
  for (int j = 0; j < n; ++j) {
    r[j] = x[j] - 1;
    s += (j + 1) * (x[j] - 1);
  }
  // The two extra rows use the same weighted sum s, its square giving the Jacobian row 2 s (j +
  // 1); at x = 1 all n + 2 residuals are 0.
  r[n] = s;
  r[n + 1] = s * s;
  if (J) {
    for (int k = 0; k < (n + 2) * n; ++k) J[k] = 0;
    for (int j = 0; j < n; ++j) {
      J[j * n + j] = 1;
      J[n * n + j] = j + 1;
      J[(n + 1) * n + j] = 2 * s * (j + 1);
    }
  }
}

inline void trigonometric(const double* x, int n, double* r, double* J) {
  double c = 0;
  // c is the sum of every cosine and enters each residual, so every row of J gets sin(x_j) in each
  // column and a further diagonal term.
  for (int j = 0; j < n; ++j) c += std::cos(x[j]);
  for (int i = 0; i < n; ++i) {
    r[i] = n - c + (i + 1) * (1 - std::cos(x[i])) - std::sin(x[i]);
    if (J) {
      for (int j = 0; j < n; ++j) J[i * n + j] = std::sin(x[j]);
      J[i * n + i] += (i + 1) * std::sin(x[i]) - std::cos(x[i]);
    }
  }
}

inline void brown_almost_linear(const double* x, int n, double* r, double* J) {
  double s = 0, p = 1;
  for (int j = 0; j < n; ++j) s += x[j], p *= x[j];
  for (int i = 0; i < n - 1; ++i) {
    r[i] = x[i] + s - (n + 1);
    if (J) {
      for (int j = 0; j < n; ++j) J[i * n + j] = 1;
      J[i * n + i] = 2;
    }
  }
  // The last row's derivative in x_j is the product of the other coordinates, formed directly,
  // with no division by x_j, so it also holds when some x_j is 0.
  r[n - 1] = p - 1;
  if (J)
    for (int j = 0; j < n; ++j) {
      double q = 1;
      for (int k = 0; k < n; ++k)
        if (k != j) q *= x[k];
      J[(n - 1) * n + j] = q;
    }
}

inline void discrete_boundary(const double* x, int n, double* r, double* J) {
  const double h = 1.0 / (n + 1);
  if (J)
    for (int k = 0; k < n * n; ++k) J[k] = 0;
  for (int i = 0; i < n; ++i) {
    // Values outside the grid count as 0; with h = 1 / (n + 1), t is the grid point (i + 1) h.
    const double t = (i + 1) * h, left = i > 0 ? x[i - 1] : 0, right = i < n - 1 ? x[i + 1] : 0;
    r[i] = 2 * x[i] - left - right + h * h * std::pow(x[i] + t + 1, 3) / 2;
    if (J) {
      J[i * n + i] = 2 + 1.5 * h * h * sq(x[i] + t + 1);
      if (i > 0) J[i * n + i - 1] = -1;
      if (i < n - 1) J[i * n + i + 1] = -1;
    }
  }
}

inline void broyden_tridiagonal(const double* x, int n, double* r, double* J) {
  if (J)
    for (int k = 0; k < n * n; ++k) J[k] = 0;
  for (int i = 0; i < n; ++i) {
    const double left = i > 0 ? x[i - 1] : 0, right = i < n - 1 ? x[i + 1] : 0;
    // Each residual depends only on its own variable and its two neighbours, so the Jacobian
    // written below is tridiagonal over a zeroed J.
    r[i] = (3 - 2 * x[i]) * x[i] - left - 2 * right + 1;
    if (J) {
      J[i * n + i] = 3 - 4 * x[i];
      if (i > 0) J[i * n + i - 1] = -1;
      if (i < n - 1) J[i * n + i + 1] = -2;
    }
  }
}

inline std::vector<double> filled(int n, double v) { return std::vector<double>(n, v); }

inline std::vector<double> ramp(int n, double first, double step) {
  std::vector<double> v(n);
  for (int j = 0; j < n; ++j) v[j] = first + j * step;
  return v;
}

inline std::vector<double> alternating(int n, double odd, double even) {
  std::vector<double> v(n);
  // Even indices get the first value, so alternating(10, -1.2, 1) gives -1.2, 1, -1.2, 1, and so
  // on.
  for (int j = 0; j < n; ++j) v[j] = j % 2 == 0 ? odd : even;
  return v;
}

inline std::vector<double> boundary_start(int n) {
  std::vector<double> v(n);
  for (int j = 0; j < n; ++j) {
    // v[j] = t (t - 1) at t = (j + 1) / (n + 1); for n = 10 the first value is (1/11)(-10/11) =
    // -10/121.
    const double t = (j + 1.0) / (n + 1);
    v[j] = t * (t - 1);
  }
  return v;
}

// The problems from their standard starts, with the minimum values of the
// collection's paper (rounded there to six digits).
inline const std::vector<problem>& problems() {
  // Built once on first call and shared by all later calls.
  static const std::vector<problem> all = {
      {"Rosenbrock", 2, 2, rosenbrock, {-1.2, 1}, {0}},
      {"Freudenstein-Roth", 2, 2, freudenstein_roth, {0.5, -2}, {0, 48.9842}},
      {"Powell badly scaled", 2, 2, powell_badly_scaled, {0, 1}, {0}},
      {"Brown badly scaled", 2, 3, brown_badly_scaled, {1, 1}, {0}},
      {"Beale", 2, 3, beale, {1, 1}, {0}},
      {"Jennrich-Sampson", 2, 10, jennrich_sampson, {0.3, 0.4}, {124.362}},
      {"helical valley", 3, 3, helical_valley, {-1, 0, 0}, {0}},
      {"Bard", 3, 15, bard, {1, 1, 1}, {8.21487e-3, 17.4286}},
      {"Gaussian", 3, 15, gaussian, {0.4, 1, 0}, {1.12793e-8}},
      {"Meyer", 3, 16, meyer, {0.02, 4000, 250}, {87.9458}},
      {"Box 3-D", 3, 10, box3d, {0, 10, 20}, {0}},
      {"Powell singular", 4, 4, powell_singular, {3, -1, 0, 1}, {0}},
      {"Wood", 4, 6, wood, {-3, -1, -3, -1}, {0, 7.87697}},
      {"Kowalik-Osborne", 4, 11, kowalik_osborne, {0.25, 0.39, 0.415, 0.39}, {3.07505e-4}},
      {"Brown-Dennis", 4, 20, brown_dennis, {25, 5, -5, -1}, {85822.2}},
      {"Biggs EXP6", 6, 13, biggs_exp6, {1, 2, 1, 1, 1, 1}, {0, 5.65565e-3}},
      {"Watson", 6, 31, watson, filled(6, 0), {2.28767e-3}},
      {"extended Rosenbrock", 10, 10, extended_rosenbrock, alternating(10, -1.2, 1), {0}},
      {"extended Powell singular", 8, 8, powell_singular,
       {3, -1, 0, 1, 3, -1, 0, 1}, {0}},
      {"penalty I", 4, 5, penalty1, ramp(4, 1, 1), {2.24997e-5}},
      {"penalty II", 4, 8, penalty2, filled(4, 0.5), {9.37629e-6}},
      {"variably dimensioned", 10, 12, variably_dimensioned, ramp(10, 0.9, -0.1), {0}},
      {"trigonometric", 10, 10, trigonometric, filled(10, 0.1), {0}},
      {"Brown almost-linear", 10, 10, brown_almost_linear, filled(10, 0.5), {0, 1}},
      {"discrete boundary value", 10, 10, discrete_boundary, boundary_start(10), {0}},
      {"Broyden tridiagonal", 10, 10, broyden_tridiagonal, filled(10, -1), {0}},
  };
  return all;
}

// f = sum r^2 and its gradient 2 J^T r, in double.
inline double value(const problem& p, const double* x) {
  std::vector<double> r(p.m);
  // Passing null for J skips the Jacobian, so the value costs only the residuals.
  p.residuals(x, p.n, r.data(), nullptr);
  double f = 0;
  for (double t : r) f += t * t;
  return f;
}

inline void gradient(const problem& p, const double* x, double* g) {
  // The size m * n is formed in size_t so the product is not computed in int.
  std::vector<double> r(p.m), J(static_cast<std::size_t>(p.m) * p.n);
  p.residuals(x, p.n, r.data(), J.data());
  for (int j = 0; j < p.n; ++j) {
    double s = 0;
    // Column j of J^T r: the sum over residuals of J[i][j] r[i], doubled.
    for (int i = 0; i < p.m; ++i) s += 2 * J[static_cast<std::size_t>(i) * p.n + j] * r[i];
    g[j] = s;
  }
}

// The problem that the Real objective and gradient below evaluate: the
// minimisers take plain function pointers, so it is chosen beforehand.
inline const problem*& current() {
  // Starts null, so it must be set to a problem before objective or objective_gradient is called,
  // since both dereference it.
  static const problem* p = nullptr;
  return p;
}

inline zemik::Real objective(zemik::vector x, int n) {
  std::vector<double> xd(n);
  // The Real vector is read from x[1] to x[n] and copied to a zero-based double array before the
  // double evaluation.
  for (int j = 0; j < n; ++j) xd[j] = x[j + 1];
  return static_cast<zemik::Real>(value(*current(), xd.data()));
}

inline void objective_gradient(zemik::vector x, int n, zemik::vector g) {
  std::vector<double> xd(n), gd(n);
  for (int j = 0; j < n; ++j) xd[j] = x[j + 1];
  gradient(*current(), xd.data(), gd.data());
  // Each gradient entry is rounded to Real only once, after the double computation, and stored
  // from g[1] on.
  for (int j = 0; j < n; ++j) g[j + 1] = static_cast<zemik::Real>(gd[j]);
}

}  // namespace mgh

#endif
