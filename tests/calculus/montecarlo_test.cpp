// Monte Carlo integration over a box: the volume, the points drawn, the fall
// of the error with the number of samples, long sums, and the count checks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calculus/calculus_internal.h"
#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Seeds the generator and draws until every slot of its shuffle table has
// been refilled from the seeded sequence (which slot a draw refills depends on
// the sequence alone), so that what follows depends on the seed only, not on
// the draws of earlier tests.
void reseed(int seed) {
  randinit(seed);
  for (int i = 0; i < 2000; ++i) randu(0, 1);
}

Real one(vector, int) { return 1; }
Real product(vector x, int) { return x[1] * x[2]; }

// The points f sees, one row of n coordinates per sample.
std::vector<Real> points;
Real record(vector x, int n) {
  for (int i = 1; i <= n; ++i) points.push_back(x[i]);
  return x[1] + 2 * x[n];
}

TEST(Montecarlo, ConstantGivesTheBoxVolume) {
  // One axis reversed: the volume and the integral change sign.
  owned<vector> a(vec(3, "0 -1 2")), b(vec(3, "2 3 1.5"));
  EXPECT_FLOAT_EQ(montecarlo(a, b, 3, 1000, one), -4);
  EXPECT_FLOAT_EQ(montecarlo(a, b, 1, 7, one), 2);
}

// Each sample draws x[1] .. x[n] from randu in order, and the estimate is the
// mean of f times the volume. Two children start from the same generator
// state: one integrates, the other draws the same sequence by hand.
TEST(Montecarlo, DrawsEachCoordinateInOrder) {
  for (int m : {1, 5}) {
    SCOPED_TRACE(testing::Message() << m << " samples");
    const auto integrated = run_console([m] {
      owned<vector> a(vec(2, "0 10")), b(vec(2, "1 12"));
      points.clear();
      const Real r = montecarlo(a, b, 2, m, record);
      double sum = 0;
      for (std::size_t k = 0; k < points.size(); k += 2) {
        std::printf("%a %a\n", static_cast<double>(points[k]), static_cast<double>(points[k + 1]));
        sum += points[k] + 2 * points[k + 1];  // the values f returned, in double
      }
      const double volume = 2;
      std::printf("%d\n", std::fabs(r - sum * volume / m) <= 2 * epsilon() * std::fabs(r));
    });
    const auto drawn = run_console([m] {
      for (int k = 0; k < m; ++k) {
        const Real x1 = randu(0, 1);
        const Real x2 = randu(10, 12);
        std::printf("%a %a\n", static_cast<double>(x1), static_cast<double>(x2));
      }
      std::printf("1\n");
    });
    EXPECT_EQ(integrated.status, 0);
    EXPECT_EQ(integrated.out, drawn.out);
  }
}

// The error falls as 1 / sqrt(m): about tenfold from 10^3 to 10^5 samples.
// Averaged over several seeds, so that one lucky estimate does not decide.
TEST(Montecarlo, ErrorFallsWithTheSquareRootOfTheSamples) {
  owned<vector> a(vec(2, "0 0")), b(vec(2, "1 1"));
  const double exact = 0.25;
  const int seeds[] = {11, 222, 3333, 44444, 555555, 6666666, 77777777, 123456789};
  double few = 0, many = 0;
  for (int seed : seeds) {
    reseed(seed);
    few += std::pow(montecarlo(a, b, 2, 1000, product) - exact, 2);
    reseed(seed);
    many += std::pow(montecarlo(a, b, 2, 100000, product) - exact, 2);
  }
  const double ratio = std::sqrt(few / many);
  EXPECT_GT(ratio, 5) << "root-mean-square errors " << std::sqrt(few / 8) << ", "
                      << std::sqrt(many / 8);
  EXPECT_LT(ratio, 20);
  // The standard deviation of x1 x2 is sqrt(1/9 - 1/16): the errors at 10^5
  // samples are of the size sqrt(7/144 / 10^5), about 7e-4.
  EXPECT_LT(std::sqrt(many / 8), 3 * std::sqrt(7.0 / 144 / 1e5));
}

// 3 10^7 samples of 1: a Real sum would stop at 2^24, about half of them.
TEST(Montecarlo, LongSumsKeepGrowing) {
  owned<vector> a(vec(1, "0")), b(vec(1, "3"));
  EXPECT_FLOAT_EQ(montecarlo(a, b, 1, 30000000, one), 3);
}

// m = INT_MAX samples is a valid call, whose loop must end after sample m:
// the samples INT_MAX - 1 and INT_MAX are drawn by montecarlo's own loop, in
// a child that is stopped if it runs on.
TEST(Montecarlo, SampleLoopEndsAtTheLargestCount) {
  const auto got = run_console(
      [] {
        owned<vector> a(vec(2, "0 10")), b(vec(2, "1 12")), x(2);
        points.clear();
        const double sum = zemik::detail::sample_sum(a, b, 2, INT_MAX - 1, INT_MAX, x, record);
        std::printf("%zu %d", points.size(), sum > 2 * 20 && sum < 2 * 25);
      },
      "", 10);
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "4 1");
}

// The routine reports itself as Monte-Carlo, both counts independently, and
// without a point or a sample it returns 0 without calling f.
TEST(Montecarlo, CountsAreCheckedIndependently) {
  const struct {
    int n, m;
    std::vector<std::string> reports;
  } cases[] = {
      {0, 10, {"Monte-Carlo 100 4 0"}},
      {2, -3, {"Monte-Carlo 100 5 -3"}},
      {-1, 0, {"Monte-Carlo 100 4 -1", "Monte-Carlo 100 5 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reports[0]);
    const auto got = run_console(
        [&] {
          owned<vector> a(vec(2, "0 0")), b(vec(2, "1 1"));
          points.clear();
          const Real r = montecarlo(a, b, c.n, c.m, record);
          std::printf("|%g %zu", static_cast<double>(r), points.size());
        },
        "cc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), c.reports);
    EXPECT_EQ(got.out.substr(got.out.rfind('|')), "|0 0");
  }
  const auto whole = run_console([] { montecarlo(vector(), vector(), 0, 1, one); }, "c");
  EXPECT_EQ(whole.out, zemik_test::argument_report("Monte-Carlo", 4, 0));
}

}  // namespace
