// conjgrad and dfp with exact gradients on the More-Garbow-Hillstrom
// problems from their standard starts: a count below the limit is a claim
// of convergence, and it must hold at the point returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mgh.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// The analytic gradients against a central difference in double with the
// step 1e-6 max(1, |x_j|), at the start and at a point beside it: the
// difference is good to about h^2 f''' + eps f / h: the 1e-5 relative
// agreement asked, beside that rounding, is far above the first, and a slip
// in a Jacobian entry is far above both.
TEST(MGHProblems, GradientsMatchCentralDifferences) {
  for (const auto& p : mgh::problems()) {
    for (double shift : {0.0, 0.1}) {
      SCOPED_TRACE(std::string(p.name) + (shift > 0 ? ", beside the start" : ", at the start"));
      std::vector<double> x = p.start, g(p.n);
      for (int j = 0; j < p.n; ++j) x[j] += shift * (j + 1) / p.n;
      mgh::gradient(p, x.data(), g.data());
      double scale = 1;
      for (double gj : g) scale = std::max(scale, std::fabs(gj));
      for (int j = 0; j < p.n; ++j) {
        const double saved = x[j], h = 1e-6 * std::max(1.0, std::fabs(saved));
        x[j] = saved + h;
        const double up = mgh::value(p, x.data());
        x[j] = saved - h;
        const double down = mgh::value(p, x.data());
        x[j] = saved;
        // The rounding of f itself, a few eps |f| over 2h, is added.
        const double rounding = 1e-15 * std::max(std::fabs(up), std::fabs(down)) / h;
        EXPECT_NEAR(g[j], (up - down) / (2 * h), 1e-5 * scale + rounding) << "component " << j + 1;
      }
    }
  }
}

using minimiser = int (*)(vector, Real, int, int, int, int*, objfun, gradfun);

// Every run that returns a count below the limit has met the gradient test
// at the point it returned (the gradient taken there as the method takes
// it), and its value is one of the problem's known minimum values. A run
// that ends any other way returns the limit. Neither method may get there
// by returning the limit everywhere: each solves at least half the set.
TEST(MGHProblems, ACountBelowTheLimitMeansTheGradientTestWasMet) {
  const Real tol = 1e-4f;
  const int limit = 2000;
  const struct {
    const char* name;
    minimiser method;
  } methods[] = {{"conjgrad", conjgrad}, {"dfp", dfp}};
  for (const auto& m : methods) {
    int solved = 0;
    for (const auto& p : mgh::problems()) {
      SCOPED_TRACE(std::string(p.name) + ", " + m.name);
      mgh::current() = &p;
      owned<vector> x(p.n), g(p.n);
      for (int j = 1; j <= p.n; ++j) x[j] = static_cast<Real>(p.start[j - 1]);
      int count = 0;
      const int k = m.method(x, tol, p.n, limit, p.n, &count, mgh::objective,
                             mgh::objective_gradient);
      EXPECT_GE(k, 0);
      EXPECT_LE(k, limit);
      EXPECT_GT(count, 0);
      if (k == limit) continue;
      ++solved;
      mgh::objective_gradient(x, p.n, g);
      for (int j = 1; j <= p.n; ++j) EXPECT_LE(std::fabs(g[j]), tol) << "component " << j;
      // The known values are given to six digits; a gradient of 1e-4 leaves
      // the value above its minimum by at most 1e-4^2 / (2 lambda_min),
      // below 1e-3 for the curvatures here.
      std::vector<double> xd(p.n);
      for (int j = 0; j < p.n; ++j) xd[j] = x[j + 1];
      const double f = mgh::value(p, xd.data());
      bool known = false;
      for (double fstar : p.minima)
        known = known || std::fabs(f - fstar) <= 1e-3 * std::max(1.0, std::fabs(fstar));
      EXPECT_TRUE(known) << "f = " << f;
    }
    EXPECT_GE(2 * solved, static_cast<int>(mgh::problems().size())) << m.name;
  }
}

// With r = 1 both methods are steepest descent with the same line searches:
// dfp resets H to the identity after every step, so that d = -g exactly.
// The iterates, the iteration counts and the evaluation counts agree to the
// bit, for the user's gradient and for differences, at the limit and
// before it.
TEST(MGHProblems, RestartingEveryStepDfpIsConjgrad) {
  const struct {
    const char* name;
    bool with_gradient;
    int limit;
  } cases[] = {
      {"Rosenbrock", true, 30},   {"Rosenbrock", false, 30}, {"Beale", true, 200},
      {"helical valley", true, 50}, {"Box 3-D", false, 50},    {"penalty I", true, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.with_gradient ? ", user gradient" : ", differences"));
    const mgh::problem* p = nullptr;
    for (const auto& q : mgh::problems())
      if (std::string(q.name) == c.name) p = &q;
    ASSERT_NE(p, nullptr);
    mgh::current() = p;
    owned<vector> x(p->n), y(p->n);
    for (int j = 1; j <= p->n; ++j) x[j] = y[j] = static_cast<Real>(p->start[j - 1]);
    const gradfun grad = c.with_gradient ? mgh::objective_gradient : nullptr;
    int count_cg = 0, count_dfp = 0;
    const int k_cg = conjgrad(x, 1e-4f, p->n, c.limit, 1, &count_cg, mgh::objective, grad);
    const int k_dfp = dfp(y, 1e-4f, p->n, c.limit, 1, &count_dfp, mgh::objective, grad);
    EXPECT_EQ(k_cg, k_dfp);
    EXPECT_EQ(count_cg, count_dfp);
    EXPECT_GT(k_cg, 1);
    for (int j = 1; j <= p->n; ++j) EXPECT_EQ(x[j], y[j]) << j;
  }
}

}  // namespace
