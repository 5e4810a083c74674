// Eigenvalues and eigenvectors of matrices with known spectra, against closed
// forms and double-precision references, and the invariants that tie them to
// the matrix: trace, determinant, residuals, orthonormality.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "reference.h"
#include "zemik.h"

using namespace zemik;
using namespace eigen_test;

namespace {

const double eps = epsilon();

// qr's deflation tolerance in these tests: a subdiagonal element below
// n eps ||A|| is at the level of the rounding that every step makes anyway.
Real deflation_tol(int n, double normA) { return static_cast<Real>(n * eps * normA); }

// Eigenvalues of a symmetric matrix move by at most the norm of the backward
// error, a few rounding errors per element for each of the O(n) reflections
// and the rotations: 16 n eps ||A||.
double symmetric_bound(int n, double normA) { return 16 * n * eps * normA; }

// Well separated eigenvalues of a general matrix: the backward error of the
// QR steps plus the deflation tolerance, times a condition number of a few
// units for these matrices: 64 n eps ||A||.
double general_bound(int n, double normA) { return 64 * n * eps * normA; }

// A complex pair deflated as a 2 by 2 block when the element beside it is
// below tol moves by about sqrt(tol ||A||): the block's coupling enters the
// pair's eigenvalues to second order only after the pair's own splitting.
double pair_bound(int n, double normA) { return 4 * std::sqrt(n * eps) * normA; }

// Danilevsky's similarity is not orthogonal, and the power basis
// (lambda^(n-1), ..., 1) weighs the rounding by the spread of the powers; a
// vector that misses the residual bound is refined by inverse iteration, so
// every pair ends within a few n eps ||A|| (8 n eps ||A||), where a wrong
// vector has a residual of order ||A||.
double frobenius_bound(int n, double normA) { return 8 * n * eps * normA; }

struct known_spectrum {
  std::string name;
  int n;
  std::function<void(matrix)> fill;
  std::function<std::vector<cd>(matrix)> reference;
  bool symmetric;
  bool complex_pairs;
};

std::vector<known_spectrum> cases() {
  const std::vector<Real> row5 = {4, 1, -2, 0.5f, 3};
  const std::vector<Real> row6 = {1, 2, 0, -1, 0.25f, 3};
  return {
      {"toeplitz 12 (2, 1, 0.25)", 12, [](matrix A) { toeplitz(A, 12, 2, 1, 0.25f); },
       [](matrix) { return toeplitz_eigenvalues(12, 2, 1, 0.25); }, false, false},
      {"toeplitz 30 symmetric (-1, 1, 1)", 30, [](matrix A) { toeplitz(A, 30, -1, 1, 1); },
       [](matrix) { return toeplitz_eigenvalues(30, -1, 1, 1); }, true, false},
      {"frank 6", 6, [](matrix A) { frank(A, 6); }, [](matrix A) { return eigenvalues(A, 6); },
       false, false},
      {"hilbert 4", 4, [](matrix A) { hilbert(A, 4); }, [](matrix A) { return eigenvalues(A, 4); },
       true, false},
      {"wilkinson 7", 7, [](matrix A) { wilkinson(A, 7); },
       [](matrix A) { return eigenvalues(A, 7); }, true, false},
      {"circulant 5", 5, [row5](matrix A) { circulant(A, 5, row5); },
       [row5](matrix) { return circulant_eigenvalues(row5); }, false, true},
      {"circulant 6", 6, [row6](matrix A) { circulant(A, 6, row6); },
       [row6](matrix) { return circulant_eigenvalues(row6); }, false, true},
  };
}

double trace(matrix A, int n) {
  double t = 0;
  for (int i = 1; i <= n; ++i) t += A[i][i];
  return t;
}

TEST(Accuracy, QrFindsKnownSpectra) {
  randinit(4242);
  for (const known_spectrum& c : cases()) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    owned<matrix> A(n, n);
    c.fill(A);
    const double normA = norm(A, n);
    const std::vector<cd> ref = c.reference(A);
    owned<cvector> z(n);
    const int steps = qr(A, n, 40 * n, deflation_tol(n, normA), z);
    EXPECT_LT(steps, 40 * n) << "not converged";
    const double bound = c.complex_pairs ? pair_bound(n, normA) : general_bound(n, normA);
    const double err = spectrum_error(z, n, ref);
    EXPECT_LE(err, bound) << "worst error " << err / (eps * normA) << " eps ||A||";
    // Sorted by decreasing modulus.
    for (int i = 1; i < n; ++i) EXPECT_GE(cmag(z[i]), cmag(z[i + 1])) << "at " << i;
    // Sum = trace (imaginary parts cancel in conjugate pairs), product = det.
    // To first order the product's relative error is the sum of the
    // eigenvalues' relative errors, each at most bound / min |lambda|.
    cd sum = 0, product = 1, ref_product = 1;
    double smallest = INFINITY;
    for (int i = 1; i <= n; ++i) {
      sum += cd(z[i].re, z[i].im);
      product *= cd(z[i].re, z[i].im);
      ref_product *= ref[static_cast<size_t>(i - 1)];
      smallest = std::min(smallest, std::abs(ref[static_cast<size_t>(i - 1)]));
    }
    EXPECT_NEAR(sum.real(), trace(A, n), n * bound);
    EXPECT_NEAR(sum.imag(), 0, n * bound);
    EXPECT_LE(std::abs(product - ref_product), 2 * n * bound / smallest * std::abs(ref_product))
        << product << " vs " << ref_product;
  }
}

TEST(Accuracy, JacobiFindsSymmetricSpectraWithOrthonormalVectors) {
  for (const known_spectrum& c : cases()) {
    if (!c.symmetric) continue;
    SCOPED_TRACE(c.name);
    const int n = c.n;
    owned<matrix> A(n, n), V(n, n);
    owned<vector> d(n);
    c.fill(A);
    const double normA = norm(A, n);
    const int rotations = jacobi(A, n, 100 * n * n, static_cast<Real>(eps * normA), d, V);
    EXPECT_LT(rotations, 100 * n * n) << "not converged";
    std::vector<cd> ref = c.reference(A);
    owned<cvector> z(n);
    for (int i = 1; i <= n; ++i) z[i] = {d[i], 0};
    const double bound = symmetric_bound(n, normA);
    EXPECT_LE(spectrum_error(z, n, ref), bound);
    for (int i = 1; i < n; ++i) EXPECT_GE(std::fabs(d[i]), std::fabs(d[i + 1])) << "at " << i;
    // V^T V = I, and A v = d v column by column.
    double worst_orth = 0, worst_residual = 0;
    for (int i = 1; i <= n; ++i) {
      std::vector<cd> v;
      for (int r = 1; r <= n; ++r) v.emplace_back(V[r][i], 0);
      worst_residual = std::max(worst_residual, residual(A, n, d[i], v));
      for (int j = 1; j <= n; ++j) {
        double s = 0;
        for (int r = 1; r <= n; ++r) s += static_cast<double>(V[r][i]) * V[r][j];
        worst_orth = std::max(worst_orth, std::fabs(s - (i == j ? 1 : 0)));
      }
    }
    EXPECT_LE(worst_orth, 16 * n * eps);
    EXPECT_LE(worst_residual, bound);
  }
}

// Tridiagonal Toeplitz eigenvectors: component j of the k-th is
// sin(j k pi / (n+1)), for the symmetric case up to sign and scale.
TEST(Accuracy, JacobiEigenvectorsOfToeplitzAreSines) {
  const int n = 10;
  owned<matrix> A(n, n), V(n, n);
  owned<vector> d(n);
  toeplitz(A, n, 0, 1, 1);  // eigenvalues 2 cos(k pi / 11), distinct magnitudes
  jacobi(A, n, 10000, static_cast<Real>(eps), d, V);
  double worst = 0;
  for (int i = 1; i <= n; ++i) {
    const double k = std::round(std::acos(d[i] / 2) * (n + 1) / M_PI);
    double dot = 0, norm2 = 0;
    for (int j = 1; j <= n; ++j) {
      const double s = std::sin(j * k * M_PI / (n + 1));
      dot += s * V[j][i];
      norm2 += s * s;
    }
    // |cos| of the angle between v and the sine vector is 1.
    worst = std::max(worst, std::fabs(1 - std::fabs(dot) / std::sqrt(norm2)));
  }
  // Close eigenvalues (gaps about 0.1 here) bend the vectors by eps / gap.
  EXPECT_LE(worst, 64 * n * eps);
}

// Danilevsky's eigenvectors: the residual of each column, relative to its
// largest component, is small relative to ||A||.
TEST(Accuracy, DanilevskyEigenvectorsSatisfyAvEqualsLambdaV) {
  randinit(99);
  for (const known_spectrum& c : cases()) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    owned<matrix> A(n, n);
    owned<cvector> z(n);
    owned<cmatrix> V(n, n);
    c.fill(A);
    const double normA = norm(A, n);
    const int r = danilevsky(A, n, 40 * n, deflation_tol(n, normA), z, V);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 40 * n);
    double worst = 0;
    for (int i = 1; i <= n; ++i) {
      std::vector<cd> v;
      for (int j = 1; j <= n; ++j) v.emplace_back(V[j][i].re, V[j][i].im);
      worst = std::max(worst, residual(A, n, cd(z[i].re, z[i].im), v));
    }
    const double bound = frobenius_bound(n, normA);
    EXPECT_LE(worst, bound) << "worst residual " << worst / (eps * normA) << " eps ||A||";
  }
}

TEST(Accuracy, LeverrierOfACompanionMatrixGivesItsPolynomial) {
  // p(x) = (x - 1)(x + 2)(x - 0.5)(x + 3)(x - 4), monic, exact in float.
  const std::vector<double> p = {-12, 29, -2.5, -15, -0.5, 1};
  const int n = 5;
  owned<matrix> C(n, n);
  for (int j = 1; j <= n; ++j) C[1][j] = static_cast<Real>(-p[static_cast<size_t>(n - j)]);
  for (int j = 1; j < n; ++j) C[j + 1][j] = 1;
  owned<vector> c(n + 1);
  leverrier(C, n, c);
  for (int i = 1; i <= n + 1; ++i)
    EXPECT_NEAR(c[i], p[static_cast<size_t>(i - 1)],
                8 * n * eps * std::fabs(p[static_cast<size_t>(i - 1)]) + eps)
        << "c(" << i << ")";
}

TEST(Accuracy, LeverrierAgreesWithTheIntegerPolynomialOfFrank) {
  // Frank's matrix is integer, so every step of the recursion in double is
  // exact; the float recursion must agree to rounding of the largest term.
  const int n = 6;
  owned<matrix> A(n, n);
  frank(A, n);
  const std::vector<double> ref = charpoly(A, n);
  owned<vector> c(n + 1);
  leverrier(A, n, c);
  double scale = 0;
  for (double v : ref) scale = std::max(scale, std::fabs(v));
  for (int i = 1; i <= n + 1; ++i)
    EXPECT_NEAR(c[i], ref[static_cast<size_t>(i - 1)], 4 * n * eps * scale) << "c(" << i << ")";
  EXPECT_EQ(c[1], 1);  // (-1)^n det(A), det = 1
}

TEST(Accuracy, RootsOfAPolynomialWithKnownRoots) {
  // (x - 1)(x + 2)(x - 0.5)(x + 3)(x - 4) and (x^2 + 1)(x^2 - 2x + 5)(x - 2).
  struct row {
    std::vector<Real> a;
    std::vector<cd> roots;
  };
  const row rows[] = {
      {{-12, 29, -2.5f, -15, -0.5f, 1}, {1, -2, 0.5, -3, 4}},
      {{-10, 9, -14, 10, -4, 1}, {cd(0, 1), cd(0, -1), cd(1, 2), cd(1, -2), 2}},
  };
  randinit(7);
  for (const row& r : rows) {
    const int n = static_cast<int>(r.roots.size());
    SCOPED_TRACE(testing::Message() << "degree " << n << ", root " << r.roots[0]);
    owned<vector> a(n + 1);
    for (int i = 1; i <= n + 1; ++i) a[i] = r.a[static_cast<size_t>(i - 1)];
    owned<cvector> z(n);
    const int steps = roots(a, static_cast<Real>(n * eps * 30), n, 50 * n, z);
    EXPECT_LT(steps, 50 * n);
    // Companion matrices are badly scaled (norm about 30 here): a root moves
    // by its condition times n eps ||C||.
    EXPECT_LE(spectrum_error(z, n, r.roots), pair_bound(n, 30));
  }
}

TEST(Accuracy, PowerMethodsFindTheExtremeEigenpairs) {
  // Symmetric Toeplitz: largest 2 + 2 cos(pi/9), smallest 2 - 2 cos(pi/9);
  // the eigenvectors sin(j pi / 9) and (-1)^j sin(j pi / 9).
  const int n = 8;
  owned<matrix> A(n, n);
  toeplitz(A, n, 2, -1, -1);
  const double big = 2 + 2 * std::cos(M_PI / 9), small = 2 - 2 * std::cos(M_PI / 9);
  struct row {
    int dir;
    double lambda;
    int alternate;
  };
  for (row r : {row{1, big, 1}, row{0, small, 0}}) {
    SCOPED_TRACE(r.dir);
    owned<vector> x(n);  // e1: (1, ..., 1) is orthogonal to the largest's vector
    x[1] = 1;
    Real lambda = 0;
    const int k = powereig(A, n, static_cast<Real>(64 * eps), 5000, r.dir, &lambda, x);
    EXPECT_LT(k, 5000);
    // The residual test stops at 64 eps; the Rayleigh quotient is then good
    // to about its square over the gap, far below the rounding of lambda.
    EXPECT_NEAR(lambda, r.lambda, 64 * eps * r.lambda + 16 * n * eps);
    double worst = 0, top = 0;
    for (int j = 1; j <= n; ++j) top = std::max(top, std::sin(j * M_PI / 9));
    for (int j = 1; j <= n; ++j) {
      const double s = std::sin(j * M_PI / 9) / top * (r.alternate && j % 2 == 0 ? -1 : 1);
      worst = std::max(worst, std::fabs(std::fabs(x[j]) - std::fabs(s)));
    }
    EXPECT_LE(worst, 1e-4);  // the vector converges like sqrt of the residual's tolerance
  }
}

}  // namespace
