// rkf0 across the whole interval of each non-stiff test problem of classes
// A, B, C and E in one call: the result is finite, and within 100 tol of a
// reference computed another way, or the count says the budget was spent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "detest.h"
#include "internal.h"
#include "owned.h"
#include "problems.h"

using namespace zemik;
using zemik_test::owned;

namespace {

const detest::problem* current = nullptr;

// The problem's right-hand side in double, rounded once to float.
void single(Real t, vector x, int n, vector dx) {
  std::vector<double> y(n), dy(n);
  for (int i = 0; i < n; ++i) y[i] = x[i + 1];
  current->f(t, y.data(), dy.data());
  for (int i = 0; i < n; ++i) dx[i + 1] = static_cast<Real>(dy[i]);
}

// The reference integration agrees with the closed forms where they exist,
// far inside the tolerances below.
TEST(Detest, ReferenceAgreesWithClosedForms) {
  const double agreement = 1e-9;
  for (const auto& p : detest::problems()) {
    if (!p.exact) continue;
    SCOPED_TRACE(p.name);
    const std::vector<double> ref = detest::reference(p);
    for (size_t i = 0; i < ref.size(); ++i)
      EXPECT_NEAR(ref[i], p.exact(static_cast<int>(i)), agreement) << "component " << i + 1;
  }
}

// Each step's error is held to tol max(1, |x|) at that step, so the global
// error is measured against max(1, the largest state along the way): the
// largest component error over it, allowed to be 100 times tol. The forced
// Duffing equation E3 is not sensitive to its start (a perturbation grows
// less than twofold), but at tol 1e-4 and 1e-5 it takes 170 to 250 steps,
// each held to up to 5 tol by its scale, and their errors add up to about
// 100 tol at the end: it is allowed twice as much.
TEST(Detest, Rkf0OverTheWholeIntervalIsFiniteAndWithinTolerance) {
  const int q = 2000000;
  for (const auto& p : detest::problems()) {
    // global error in units of the per-step tolerance
    const double allowed = std::string(p.name) == "E3" ? 200 : 100;
    double largest = 0;
    const std::vector<double> ref = detest::reference(p, &largest);
    const int n = static_cast<int>(p.y0.size());
    const double scale = std::fmax(1, largest);
    for (Real tol : {1e-3f, 1e-4f, 1e-5f}) {
      SCOPED_TRACE(testing::Message() << p.name << ", tol " << tol);
      current = &p;
      detail::keep_rkf_step(0);
      owned<vector> x(n);
      for (int i = 1; i <= n; ++i) x[i] = static_cast<Real>(p.y0[i - 1]);
      Real e = -1;
      const int count = rkf0(x, 0, static_cast<Real>(detest::t_end), n, tol, q, &e, single);
      EXPECT_TRUE(std::isfinite(e)) << e;
      double error = 0;
      for (int i = 1; i <= n; ++i) {
        EXPECT_TRUE(std::isfinite(x[i])) << "component " << i;
        error = std::fmax(error, std::fabs(x[i] - ref[i - 1]) / scale);
      }
      if (count < q) {
        EXPECT_LE(error, allowed * tol) << "count " << count;
      }
    }
  }
  detail::keep_rkf_step(0);
}

}  // namespace
