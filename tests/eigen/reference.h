// Test matrices with known spectra and double-precision references computed
// without the library: the characteristic polynomial by the Faddeev-Leverrier
// recursion in double and its roots by simultaneous (Durand-Kerner)
// iteration in complex double, and a matching of computed eigenvalues to
// reference values.
#ifndef ZEMIK_TESTS_EIGEN_REFERENCE_H
#define ZEMIK_TESTS_EIGEN_REFERENCE_H

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "owned.h"
#include "zemik.h"

namespace eigen_test {

using zemik::cvector;
using zemik::matrix;
using zemik::Real;
using cd = std::complex<double>;
using zemik_test::owned;

// ---- matrices, exact in float

// Tridiagonal Toeplitz: a on the diagonal, b above it, c below it.
inline void toeplitz(matrix A, int n, Real a, Real b, Real c) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = i == j ? a : j == i + 1 ? b : j == i - 1 ? c : 0;
}

// Its eigenvalues a + 2 sqrt(bc) cos(k pi / (n+1)), k = 1..n (bc > 0).
inline std::vector<cd> toeplitz_eigenvalues(int n, double a, double b, double c) {
  std::vector<cd> v;
  for (int k = 1; k <= n; ++k)
    v.emplace_back(a + 2 * std::sqrt(b * c) * std::cos(k * M_PI / (n + 1)), 0);
  return v;
}

// Frank matrix: F(i, j) = n + 1 - max(i, j) for j >= i - 1, else 0.
inline void frank(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      A[i][j] = j >= i - 1 ? static_cast<Real>(n + 1 - std::max(i, j)) : 0;
}

// Wilkinson's W(2m+1)+: diagonal |m + 1 - i|, ones beside it.
inline void wilkinson(matrix A, int n) {
  const int m = (n - 1) / 2;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      A[i][j] = i == j ? static_cast<Real>(std::abs(m + 1 - i)) : std::abs(i - j) == 1 ? 1 : 0;
}

// Hilbert matrix 1 / (i + j - 1), rounded to float: the reference is taken
// from the rounded matrix, not from the exact one.
inline void hilbert(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = 1.0f / static_cast<Real>(i + j - 1);
}

// Circulant with first row r: A(i, j) = r((j - i) mod n).
inline void circulant(matrix A, int n, const std::vector<Real>& r) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = r[static_cast<size_t>(((j - i) % n + n) % n)];
}

// Its eigenvalues: the DFT of the first row, sum r(j) w^(jk), w = e^(2 pi i/n).
inline std::vector<cd> circulant_eigenvalues(const std::vector<Real>& r) {
  const int n = static_cast<int>(r.size());
  std::vector<cd> v;
  for (int k = 0; k < n; ++k) {
    cd s = 0;
    for (int j = 0; j < n; ++j)
      s += static_cast<double>(r[static_cast<size_t>(j)]) * std::polar(1.0, 2 * M_PI * j * k / n);
    v.push_back(s);
  }
  return v;
}

// ---- double-precision references

// Characteristic polynomial det(xI - A), ascending powers, by Faddeev-Leverrier in double.
inline std::vector<double> charpoly(matrix A, int n) {
  std::vector<std::vector<double>> a(n, std::vector<double>(n)), B(n, std::vector<double>(n)),
      T = B;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = B[i][j] = A[i + 1][j + 1];
  std::vector<double> c(n + 1, 0.0);
  c[n] = 1;
  for (int k = 1; k <= n; ++k) {
    double tr = 0;
    for (int i = 0; i < n; ++i) tr += B[i][i];
    c[n - k] = -tr / k;
    if (k == n) break;
    for (int i = 0; i < n; ++i) B[i][i] += c[n - k];
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double s = 0;
        for (int l = 0; l < n; ++l) s += a[i][l] * B[l][j];
        T[i][j] = s;
      }
    B = T;
  }
  return c;
}

// All roots of a monic polynomial (ascending coefficients) by Durand-Kerner.
inline std::vector<cd> polyroots(const std::vector<double>& c) {
  const int n = static_cast<int>(c.size()) - 1;
  auto p = [&](cd x) {
    cd y = c[static_cast<size_t>(n)];
    for (int k = n - 1; k >= 0; --k) y = y * x + c[static_cast<size_t>(k)];
    return y;
  };
  double bound = 1;
  for (int k = 0; k < n; ++k) bound = std::max(bound, 1 + std::fabs(c[static_cast<size_t>(k)]));
  std::vector<cd> z(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k)
    z[static_cast<size_t>(k)] = std::polar(0.5 * bound, 0.4 + 2 * M_PI * k / n);
  for (int it = 0; it < 5000; ++it) {
    double change = 0;
    for (int k = 0; k < n; ++k) {
      cd d = 1;
      for (int j = 0; j < n; ++j)
        if (j != k) d *= z[static_cast<size_t>(k)] - z[static_cast<size_t>(j)];
      const cd step = p(z[static_cast<size_t>(k)]) / d;
      z[static_cast<size_t>(k)] -= step;
      change = std::max(change, std::abs(step));
    }
    if (change < 1e-15 * bound) break;
  }
  return z;
}

inline std::vector<cd> eigenvalues(matrix A, int n) { return polyroots(charpoly(A, n)); }

// All eigenvalues of A in double, for orders where the characteristic
// polynomial is useless: reduction to Hessenberg form by elimination with
// row and column exchanges (a similarity that is not orthogonal), then the
// QR iteration in complex arithmetic with one shift per step, the
// eigenvalue of the trailing 2 by 2 block nearer to its last element.
inline std::vector<cd> eigenvalues_double(matrix A, int n) {
  std::vector<std::vector<cd>> a(static_cast<size_t>(n), std::vector<cd>(static_cast<size_t>(n)));
  auto at = [&](int i, int j) -> cd& { return a[static_cast<size_t>(i)][static_cast<size_t>(j)]; };
  double scale = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      at(i, j) = static_cast<double>(A[i + 1][j + 1]);
      scale = std::max(scale, std::abs(at(i, j)));
    }
  for (int j = 0; j + 2 < n; ++j) {
    int p = j + 1;
    for (int i = j + 2; i < n; ++i)
      if (std::abs(at(i, j)) > std::abs(at(p, j))) p = i;
    if (at(p, j) == cd(0)) continue;
    std::swap(a[static_cast<size_t>(p)], a[static_cast<size_t>(j + 1)]);
    for (int i = 0; i < n; ++i) std::swap(at(i, p), at(i, j + 1));
    for (int i = j + 2; i < n; ++i) {
      const cd f = at(i, j) / at(j + 1, j);
      if (f == cd(0)) continue;
      for (int c = j; c < n; ++c) at(i, c) -= f * at(j + 1, c);
      for (int r = 0; r < n; ++r) at(r, j + 1) += f * at(r, i);
    }
  }
  std::vector<cd> values;
  std::vector<cd> cs(static_cast<size_t>(n)), sn(static_cast<size_t>(n));
  int hi = n - 1, its = 0;
  while (hi >= 0) {
    int lo = hi;
    while (lo > 0 && std::abs(at(lo, lo - 1)) >
                         1e-16 * (std::abs(at(lo, lo)) + std::abs(at(lo - 1, lo - 1)) + 1e-300 * scale))
      --lo;
    if (lo > 0) at(lo, lo - 1) = 0;
    if (lo == hi) {
      values.push_back(at(hi, hi));
      --hi;
      its = 0;
      continue;
    }
    ++its;
    // The eigenvalue of the trailing block nearer to its last element; an
    // exceptional shift now and then.
    const cd p = at(hi - 1, hi - 1), q = at(hi - 1, hi), r = at(hi, hi - 1), s = at(hi, hi);
    const cd half = 0.5 * (p - s), root = std::sqrt(half * half + q * r);
    cd mu = std::abs(half + root) > std::abs(half - root) ? s - q * r / (half + root)
                                                           : s - q * r / (half - root);
    if (half + root == cd(0) && half - root == cd(0)) mu = s;
    if (its % 11 == 0) mu = s + cd(0.7, 0.3) * std::abs(r);
    for (int i = lo; i <= hi; ++i) at(i, i) -= mu;
    for (int i = lo; i < hi; ++i) {
      const cd x = at(i, i), y = at(i + 1, i);
      const double h = std::sqrt(std::norm(x) + std::norm(y));
      const cd c = h == 0 ? cd(1) : x / h, t = h == 0 ? cd(0) : y / h;
      for (int j = i; j <= hi; ++j) {
        const cd u = at(i, j), v = at(i + 1, j);
        at(i, j) = std::conj(c) * u + std::conj(t) * v;
        at(i + 1, j) = -t * u + c * v;
      }
      cs[static_cast<size_t>(i)] = c;
      sn[static_cast<size_t>(i)] = t;
    }
    for (int i = lo; i < hi; ++i) {
      const cd c = cs[static_cast<size_t>(i)], t = sn[static_cast<size_t>(i)];
      for (int rr = lo; rr <= std::min(i + 1, hi); ++rr) {
        const cd u = at(rr, i), v = at(rr, i + 1);
        at(rr, i) = u * c + v * t;
        at(rr, i + 1) = -u * std::conj(t) + v * std::conj(c);
      }
    }
    for (int i = lo; i <= hi; ++i) at(i, i) += mu;
  }
  return values;
}

// Largest distance between the computed eigenvalues z(1..n) and the
// references, each reference used once: every computed value takes the
// nearest reference not yet taken.
inline double spectrum_error(cvector z, int n, std::vector<cd> ref) {
  double worst = 0;
  for (int i = 1; i <= n; ++i) {
    const cd v(z[i].re, z[i].im);
    size_t best = 0;
    for (size_t k = 1; k < ref.size(); ++k)
      if (std::abs(ref[k] - v) < std::abs(ref[best] - v)) best = k;
    worst = std::max(worst, std::abs(ref[best] - v));
    ref.erase(ref.begin() + static_cast<long>(best));
  }
  return worst;
}

// Infinity norm of A in double.
inline double norm(matrix A, int n) {
  double m = 0;
  for (int i = 1; i <= n; ++i) {
    double s = 0;
    for (int j = 1; j <= n; ++j) s += std::fabs(A[i][j]);
    m = std::max(m, s);
  }
  return m;
}

// ||A v - lambda v|| / ||v|| (largest components) for column i of a complex V, in double.
inline double residual(matrix A, int n, cd lambda, const std::vector<cd>& v) {
  double r = 0, size = 0;
  for (int i = 1; i <= n; ++i) {
    cd s = 0;
    for (int j = 1; j <= n; ++j) s += static_cast<double>(A[i][j]) * v[static_cast<size_t>(j - 1)];
    r = std::max(r, std::abs(s - lambda * v[static_cast<size_t>(i - 1)]));
    size = std::max(size, std::abs(v[static_cast<size_t>(i - 1)]));
  }
  return r / size;
}

}  // namespace eigen_test

#endif
