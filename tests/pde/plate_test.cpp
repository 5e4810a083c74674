// The plate under a uniform load, as two Poisson solves in succession: the
// second takes the first solution, interpolated bilinearly, as its source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// The grid and first solution, read by the second source function.
const int nx = 20, ny = 20;
vector X, Y;
matrix U;

Real load(Real, Real) { return 2000.0f / 15000.0f; }
Real first_solution(Real x, Real y) { return bilin(x, y, X, Y, U, nx, ny); }

TEST(Plate, TwoSolvesGiveTheDeflection) {
  const Real a = 3, b = 3, tol = 1e-5f;
  const int q = 500;
  X = vec(nx, "");
  Y = vec(ny, "");
  U = mat(nx, ny, "");
  owned<matrix> V(nx, ny);
  Real alpha1 = 0, alpha2 = 0;

  const int sweeps1 = poisson(a, b, nx, ny, q, tol, &alpha1, X, Y, U, load, nullptr);
  const int sweeps2 = poisson(a, b, nx, ny, q, tol, &alpha2, X, Y, V, first_solution, nullptr);
  int i = 0, j = 0;
  const Real largest = maxmat(V, nx, ny, &i, &j);

  EXPECT_NEAR(alpha1, 1.729, 0.001);
  EXPECT_EQ(alpha2, alpha1);
  EXPECT_GE(sweeps1, 1);
  EXPECT_LT(sweeps1, q);  // converged, not stopped by the limit
  EXPECT_GE(sweeps2, 1);
  EXPECT_LT(sweeps2, q);
  EXPECT_TRUE(i == 10 || i == 11) << i;
  EXPECT_TRUE(j == 10 || j == 11) << j;
  // A simply supported square plate of side a deflects at most
  // 0.00406 (q/D) a^4 by the series solution; the 20 x 20 grid comes within
  // a few per cent of it.
  EXPECT_GT(largest, 0);
  EXPECT_NEAR(largest, 0.00406 * (2000.0 / 15000.0) * 81, 0.03 * largest);
  RecordProperty("sweeps", std::to_string(sweeps1) + " " + std::to_string(sweeps2));
  RecordProperty("largest", std::to_string(largest));

  freemat(U, nx);
  freevec(X);
  freevec(Y);
}

}  // namespace
