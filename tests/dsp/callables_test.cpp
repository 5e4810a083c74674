// fir takes its amplitude response as any callable: a plain function, a
// lambda that captures the cut-off frequency and a function object holding it
// must give the same coefficients bit for bit, from the same evaluations.
#include <gtest/gtest.h>

#include <cstring>

#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// An ideal low-pass response, cut off at 0.3 of half the sampling rate.
Real lowpass_plain(Real f) { return f <= 0.3f ? 1.0f : 0.0f; }

struct lowpass_object {
  Real cutoff;
  Real operator()(Real f) const { return f <= cutoff ? 1.0f : 0.0f; }
};

bool same_bits(vector a, vector b, int n) {
  return std::memcmp(a.data(), b.data(), sizeof(Real) * static_cast<size_t>(n)) == 0;
}

TEST(Callables, FirGivesTheSameCoefficientsFromEveryKindOfCallable) {
  const Real cutoff = 0.3f;
  struct row {
    int m;
    int calls;  // 100 for the centre, 101 for the coarse rule, k + 1 on the fine grid
  };
  // m = 40 passes 25, so its coefficients beyond 25 come from the fine grid
  // of k = 256 intervals (the smallest power of two from 128 with 4m <= k).
  const row rows[] = {{0, 100}, {10, 201}, {40, 100 + 101 + 257}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.m);
    const int taps = 2 * r.m + 1;
    owned<vector> plain(taps), captured(taps), object(taps);
    fir(lowpass_plain, r.m, plain);
    int calls = 0;
    fir(
        [cutoff, &calls](Real f) {
          ++calls;
          return f <= cutoff ? 1.0f : 0.0f;
        },
        r.m, captured);
    fir(lowpass_object{cutoff}, r.m, object);
    EXPECT_TRUE(same_bits(plain, captured, taps));
    EXPECT_TRUE(same_bits(plain, object, taps));
    EXPECT_EQ(calls, r.calls);
    // 30 of the 100 centre points k/99 lie at or below 0.3 (k <= 29).
    EXPECT_EQ(plain[r.m + 1], 0.3f);
  }
}

}  // namespace
