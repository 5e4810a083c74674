// The eigenvalue routines over a table of matrix classes that a user meets:
// random nonsymmetric matrices of several orders and seeds, symmetric ones,
// many complex pairs, clustered and graded spectra, Jordan blocks, the
// companion matrices of x^n - 1, the zero matrix and the orders 1 and 2.
// qr must converge within 30 n steps and agree with a double-precision
// reference; house must give an orthogonal similarity to Hessenberg form;
// danilevsky's pairs and jacobi's must satisfy A v = lambda v to rounding.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "owned.h"
#include "reference.h"
#include "zemik.h"

using namespace zemik;
using namespace eigen_test;

namespace {

const double eps = epsilon();

// ---- bounds, relative to ||A|| (Frobenius)

// qr's eigenvalues: the deflation tolerance 10 eps ||A|| plus the backward
// error of the reduction and the steps, a few rounding errors per element
// for O(n) rotations and reflections, times a condition of order one for
// these well-conditioned classes. Measured up to 3 n eps ||A|| (graded).
double qr_bound(int n, double normA) { return 8 * n * eps * normA; }

// An eigenvalue of a Jordan block of order k moves by the k-th root of a
// perturbation: the backward error n eps ||A|| gives (n eps)^(1/k) ||A||.
double defective_bound(int n, int k, double normA) {
  return 4 * std::pow(n * eps, 1.0 / k) * normA;
}

// house: P^T A P - H and P^T P - I, a few roundings per element of each of
// the n - 2 reflections, and H zero below its subdiagonal.
double similarity_bound(int n, double normA) { return 4 * n * eps * normA; }
double orthogonality_bound(int n) { return 4 * n * eps; }

// Residuals |A v - lambda v| / |v| (largest magnitudes) of danilevsky's and
// jacobi's pairs: the eigenvalue's own error (qr_bound) plus the rounding of
// v and of the product, with ||A|| the largest row sum.
double residual_bound(int n, double normA) { return 8 * n * eps * normA; }

// qr's average steps per eigenvalue on random matrices; a double shift
// needs two or three per pair, a single shift two or three per value.
constexpr double steps_per_eigenvalue = 10;

// ---- the classes

// An orthogonal matrix: the transformation of house for a random matrix.
void orthogonal(matrix Q, int n) {
  owned<matrix> R(n, n), H(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) R[i][j] = randu(-1, 1);
  house(R, n, H, Q);
}

// A = Q^T B Q for a random orthogonal Q, in double, rounded once.
void conjugate(matrix B, int n, matrix A) {
  owned<matrix> Q(n, n);
  orthogonal(Q, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0;
      for (int k = 1; k <= n; ++k)
        for (int l = 1; l <= n; ++l) s += static_cast<double>(Q[k][i]) * B[k][l] * Q[l][j];
      A[i][j] = static_cast<Real>(s);
    }
}

void random(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = randu(-1, 1);
}

void symmetric(matrix A, int n) {
  random(A, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j < i; ++j) A[i][j] = A[j][i];
}

// Rotations by angles 0.3, 0.6, ... with radii 1 .. 2: n/2 complex pairs.
void complex_pairs(matrix A, int n) {
  owned<matrix> B(n, n);
  for (int b = 1; b + 1 <= n; b += 2) {
    const double t = 0.3 * (b + 1) / 2, rho = 1 + static_cast<double>(b) / n;
    B[b][b] = B[b + 1][b + 1] = static_cast<Real>(rho * std::cos(t));
    B[b][b + 1] = static_cast<Real>(-rho * std::sin(t));
    B[b + 1][b] = static_cast<Real>(rho * std::sin(t));
  }
  conjugate(B, n, A);
}

// Eigenvalues 1 + 1e-4 k, k = 1..n, in a random orthogonal basis.
void clustered(matrix A, int n) {
  owned<matrix> B(n, n);
  for (int k = 1; k <= n; ++k) B[k][k] = 1 + 1e-4f * static_cast<Real>(k);
  conjugate(B, n, A);
}

// Rows and columns scaled by 10^(-k/4): A(i, j) = R(i, j) 10^(-(i+j)/4).
void graded(matrix A, int n) {
  random(A, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] *= std::pow(10.0f, -static_cast<Real>(i + j) / 4);
}

// Jordan blocks of orders 3 (eigenvalue 2) and 2 (eigenvalue -1) and
// distinct values 0.5, -3, ... for the rest, in a random orthogonal basis.
void jordan(matrix A, int n) {
  owned<matrix> B(n, n);
  for (int i = 1; i <= 3; ++i) B[i][i] = 2;
  B[1][2] = B[2][3] = 1;
  B[4][4] = B[5][5] = -1;
  B[4][5] = 1;
  for (int i = 6; i <= n; ++i) B[i][i] = static_cast<Real>(i % 2 == 0 ? 0.5 * i : -0.5 * i);
  conjugate(B, n, A);
}

// First row (0, ..., 0, 1), ones below the diagonal: x^n - 1.
void cyclic(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = 0;
  A[1][n] = 1;
  for (int i = 2; i <= n; ++i) A[i][i - 1] = 1;
}

// A class multiplied by a power of ten: the methods must not depend on the
// scale, whose squares leave the range of float at 1e-20 (and at 1e20).
std::function<void(matrix, int)> scaled(void (*fill)(matrix, int), Real factor) {
  return [fill, factor](matrix A, int n) {
    fill(A, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) A[i][j] *= factor;
  };
}

std::vector<cd> roots_of_unity(int n) {
  std::vector<cd> v;
  for (int k = 0; k < n; ++k) v.push_back(std::polar(1.0, 2 * M_PI * k / n));
  return v;
}

struct matrix_class {
  std::string name;
  int n;
  int seed;
  std::function<void(matrix, int)> fill;
  bool random_general;  // counts towards the steps per eigenvalue
  bool is_symmetric;
  int jordan_order;                                // largest Jordan block, 1 if none
  std::function<std::vector<cd>(int)> closed_form;  // else the double reference
  // Danilevsky's transformation may find no pivot above epsilon (result -1):
  // the zero matrix has none, a graded one has rows below epsilon (the
  // pivot test is absolute), and a matrix close to a multiple of the
  // identity, or with a repeated eigenvalue, has no well-conditioned Krylov
  // basis, the columns of S.
  bool frobenius_may_fail = false;
};

std::vector<matrix_class> classes() {
  std::vector<matrix_class> v;
  for (int n : {10, 50, 100})
    for (int seed : {1, 2, 3})
      v.push_back({"random", n, seed, random, true, false, 1, nullptr});
  v.push_back({"random", 200, 1, random, true, false, 1, nullptr});
  v.push_back({"random", 1, 4, random, true, false, 1, nullptr});
  v.push_back({"random", 2, 5, random, true, false, 1, nullptr});
  for (int n : {30, 100}) v.push_back({"symmetric", n, 6, symmetric, false, true, 1, nullptr});
  v.push_back({"complex pairs", 40, 7, complex_pairs, false, false, 1, nullptr});
  v.push_back({"clustered", 20, 8, clustered, false, true, 1, nullptr, true});
  v.push_back({"graded", 24, 9, graded, false, false, 1, nullptr, true});
  v.push_back({"jordan 3 and 2", 10, 10, jordan, false, false, 3, nullptr, true});
  // The absolute pivot test of danilevsky fails at the small scale.
  v.push_back({"random x 1e-20", 30, 13, scaled(random, 1e-20f), false, false, 1, nullptr, true});
  v.push_back({"random x 1e20", 30, 14, scaled(random, 1e20f), false, false, 1, nullptr});
  v.push_back({"symmetric x 1e-20", 20, 15, scaled(symmetric, 1e-20f), false, true, 1, nullptr,
               true});
  for (int n : {2, 3, 4, 5, 6, 7, 8, 12, 16})
    v.push_back({"x^n - 1", n, 11, cyclic, false, false, 1, roots_of_unity});
  v.push_back({"zero", 5, 12, [](matrix, int) {}, false, true, 1,
               [](int n) { return std::vector<cd>(static_cast<size_t>(n), 0); }, true});
  return v;
}

double frobenius(matrix A, int n) {
  double s = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) s += static_cast<double>(A[i][j]) * A[i][j];
  return std::sqrt(s);
}

// The clustered matrix is symmetric only up to the rounding of Q^T D Q.
void symmetrize(matrix A, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j < i; ++j) A[i][j] = A[j][i];
}

TEST(MatrixClasses, QrConvergesAndAgreesWithTheReference) {
  long long steps = 0, values = 0;
  for (const matrix_class& c : classes()) {
    SCOPED_TRACE(testing::Message() << c.name << ", n = " << c.n << ", seed " << c.seed);
    const int n = c.n;
    randinit(c.seed);
    owned<matrix> A(n, n);
    c.fill(A, n);
    if (c.is_symmetric) symmetrize(A, n);
    const double normA = frobenius(A, n);
    const std::vector<cd> ref = c.closed_form ? c.closed_form(n) : eigenvalues_double(A, n);
    owned<cvector> z(n);
    const int m = 30 * n;
    const int r = qr(A, n, m, static_cast<Real>(10 * eps * normA), z);
    EXPECT_LT(r, m) << "not converged";
    const double err = spectrum_error(z, n, ref);
    const double bound = c.jordan_order > 1 ? defective_bound(n, c.jordan_order, normA)
                                            : qr_bound(n, normA);
    EXPECT_LE(err, bound) << "error " << err / (n * eps * normA) << " n eps ||A||";
    if (c.random_general && n >= 10) {
      EXPECT_LE(r + 1, steps_per_eigenvalue * n);
      steps += r + 1;
      values += n;
    }
  }
  EXPECT_LE(steps, steps_per_eigenvalue * values);
  RecordProperty("qr steps per eigenvalue", std::to_string(static_cast<double>(steps) / values));
}

TEST(MatrixClasses, HouseIsAnOrthogonalSimilarityToHessenbergForm) {
  for (const matrix_class& c : classes()) {
    SCOPED_TRACE(testing::Message() << c.name << ", n = " << c.n << ", seed " << c.seed);
    const int n = c.n;
    randinit(c.seed);
    owned<matrix> A(n, n), H(n, n), P(n, n);
    c.fill(A, n);
    house(A, n, H, P);
    // A P in double, then P^T (A P) - H and P^T P - I.
    std::vector<double> AP(static_cast<size_t>(n) * n);
    for (int i = 1; i <= n; ++i)
      for (int k = 1; k <= n; ++k) {
        const double a = A[i][k];
        for (int j = 1; j <= n; ++j) AP[static_cast<size_t>((i - 1) * n + j - 1)] += a * P[k][j];
      }
    double sim = 0, orth = 0, below = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = 0, o = 0;
        for (int k = 1; k <= n; ++k) {
          s += static_cast<double>(P[k][i]) * AP[static_cast<size_t>((k - 1) * n + j - 1)];
          o += static_cast<double>(P[k][i]) * P[k][j];
        }
        sim += (s - H[i][j]) * (s - H[i][j]);
        orth += (o - (i == j)) * (o - (i == j));
        if (i > j + 1) below = std::max(below, std::fabs(static_cast<double>(H[i][j])));
      }
    const double normA = frobenius(A, n);
    EXPECT_LE(std::sqrt(sim), similarity_bound(n, normA));
    EXPECT_LE(std::sqrt(orth), orthogonality_bound(n));
    EXPECT_EQ(below, 0);
  }
}

// |A v - lambda v| / |v| for column i of a complex V.
double pair_residual(matrix A, int n, complex lambda, cmatrix V, int i) {
  std::vector<cd> v;
  for (int r = 1; r <= n; ++r) v.emplace_back(V[r][i].re, V[r][i].im);
  return residual(A, n, cd(lambda.re, lambda.im), v);
}

TEST(MatrixClasses, DanilevskyPairsSatisfyAvEqualsLambdaV) {
  for (const matrix_class& c : classes()) {
    if (c.n > 100 || c.n < 2) continue;
    SCOPED_TRACE(testing::Message() << c.name << ", n = " << c.n << ", seed " << c.seed);
    const int n = c.n;
    randinit(c.seed);
    owned<matrix> A(n, n);
    c.fill(A, n);
    owned<cvector> z(n);
    owned<cmatrix> V(n, n);
    const double normA = norm(A, n);
    const int r = danilevsky(A, n, 30 * n, static_cast<Real>(10 * eps * frobenius(A, n)), z, V);
    if (r == -1 && c.frobenius_may_fail) continue;
    ASSERT_GE(r, 0);
    EXPECT_LT(r, 30 * n);
    double worst = 0;
    for (int i = 1; i <= n; ++i) worst = std::max(worst, pair_residual(A, n, z[i], V, i));
    EXPECT_LE(worst, residual_bound(n, normA)) << worst / (n * eps * normA) << " n eps ||A||";
  }
}

TEST(MatrixClasses, JacobiVectorsAreOrthonormalEigenvectors) {
  for (const matrix_class& c : classes()) {
    if (!c.is_symmetric) continue;
    SCOPED_TRACE(testing::Message() << c.name << ", n = " << c.n << ", seed " << c.seed);
    const int n = c.n;
    randinit(c.seed);
    owned<matrix> A(n, n), V(n, n);
    owned<vector> d(n);
    c.fill(A, n);
    symmetrize(A, n);
    const double normA = frobenius(A, n);
    const int m = 100 * n * n;
    // tol = 0 would ask for rotations forever (the zero matrix): FLT_MIN.
    EXPECT_LT(jacobi(A, n, m, static_cast<Real>(eps * normA) + FLT_MIN, d, V), m);
    double orth = 0, worst = 0;
    for (int i = 1; i <= n; ++i) {
      std::vector<cd> v;
      for (int r = 1; r <= n; ++r) v.emplace_back(V[r][i], 0);
      worst = std::max(worst, residual(A, n, d[i], v));
      for (int j = 1; j <= n; ++j) {
        double s = 0;
        for (int r = 1; r <= n; ++r) s += static_cast<double>(V[r][i]) * V[r][j];
        orth = std::max(orth, std::fabs(s - (i == j)));
      }
    }
    EXPECT_LE(orth, orthogonality_bound(n));
    EXPECT_LE(worst, residual_bound(n, norm(A, n)));
  }
}

}  // namespace
