// The generator, the shuffled uniform numbers, Gaussian numbers, the machine
// precision and the base-2 formatter.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::run_console;

namespace {

// Started again with ZEMIK_START_STATE_PROBE set, this program prints draws
// of a fresh process and ends before any test runs, so that the start state
// can be checked whatever the tests before it drew: the raw sequence and the
// first fill of the shuffle table ("raw"), or unseeded uniform and Gaussian
// draws ("draws").
const bool start_state_probe = [] {
  const char* probe = std::getenv("ZEMIK_START_STATE_PROBE");
  if (probe == nullptr) return false;
  if (std::string(probe) == "draws") {
    for (int i = 0; i < 5; ++i) std::printf("%.9g %.9g ", double(randu(0, 1)), double(randg(0, 1)));
    std::fflush(stdout);
    std::_Exit(0);
  }
  const int first = randint(0), second = randint(0), third = randint(0);
  int k = 0;
  for (int i = 4; i <= 10000; ++i) k = randint(0);
  std::printf("%d %d %d %d", first, second, third, k);
  // The table is still empty here: the first randu fills T[0..63] with the
  // next 64 raw values in order, then the 65th chooses the slot it returns.
  randint(1);
  const float u = randu(0, 1);
  randint(1);
  int raw[66];
  for (int& r : raw) r = randint(0);
  const int slot = raw[64] / (1 << 25);
  std::printf(" %s", u == static_cast<float>(static_cast<float>(raw[slot]) / 2147483648.0)
                         ? "first-fill-ok"
                         : "first-fill-wrong");
  std::fflush(stdout);
  std::_Exit(0);
}();

// What a freshly started copy of this program prints for the probe.
std::string fresh_process(const char* probe) {
  return run_console([probe] {
           setenv("ZEMIK_START_STATE_PROBE", probe, 1);
           execl("/proc/self/exe", "start-state-probe", static_cast<char*>(nullptr));
         })
      .out;
}

TEST(Generator, MinimalStandardSequenceFromStateOne) {
  EXPECT_EQ(fresh_process("raw"), "16807 282475249 1622650073 1043618065 first-fill-ok");
}

TEST(Generator, Seeding) {
  EXPECT_EQ(randint(5), 5);
  EXPECT_EQ(randint(0), 84035);
  for (int seed : {0, -3}) {
    const long before = static_cast<long>(std::time(nullptr));
    const int s = randinit(seed);
    const long after = static_cast<long>(std::time(nullptr));
    EXPECT_GE(s, before);
    EXPECT_LE(s, after);
  }
  EXPECT_EQ(randinit(42), 42);
  // The modulus itself would be a fixed point of the recurrence at 0; it is
  // reduced like a clock seed, so the generator keeps going.
  EXPECT_EQ(randint(2147483647), 1);
  EXPECT_EQ(randint(0), 16807);
}

TEST(Generator, GaussianIsTheCosineBranchOfTwoUniformDraws) {
  // Both children start from the same generator state and shuffle table.
  auto gaussian = run_console([] { std::printf("%.9g", double(randg(3, 0.5f))); });
  auto by_hand = run_console([] {
    const float u1 = randu(0, 1), u2 = randu(0, 1);
    const double g = 3 + 0.5 * std::cos(6.2831855f * double(u2)) * std::sqrt(-2 * std::log(double(u1)));
    std::printf("%.9g", double(static_cast<float>(g)));
  });
  EXPECT_EQ(gaussian.out, by_hand.out);
  EXPECT_FALSE(gaussian.out.empty());
}

TEST(Generator, UniformOverTheWidestRangeStaysInside) {
  // b - a exceeds the largest Real here, though every result does not.
  for (int i = 0; i < 200; ++i) {
    const float u = randu(-3e38f, 3e38f);
    ASSERT_TRUE(std::isfinite(u));
    EXPECT_GE(u, -3e38f);
    EXPECT_LE(u, 3e38f);
  }
}

TEST(Generator, UnseededRunsRepeat) {
  // Two separate runs of a program, neither of which seeds the generator.
  const std::string a = fresh_process("draws"), b = fresh_process("draws");
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::count(a.begin(), a.end(), ' '), 10) << a;
}

TEST(Generator, UniformDrawsUseTheShuffleTable) {
  // Each call picks slot k div 2^25 with one raw value and refills it with
  // the next. After a reseed the raw sequence is known, so once a slot has
  // been refilled every later draw from it is known too, whatever the table
  // held before.
  auto r = run_console([] {
    const int n = 2000;
    randu(0, 1);  // the table is filled by now, whoever drew first
    randint(1);
    std::vector<double> draws(n);
    for (double& d : draws) d = randu(0, 1);
    randint(1);
    std::vector<int> raw(2 * n);
    for (int& v : raw) v = randint(0);
    std::vector<int> table(64, 0);
    std::vector<bool> known(64, false);
    int checked = 0;
    for (int i = 0; i < n; ++i) {
      const int j = raw[2 * i] / (1 << 25);
      if (known[j]) {
        const float expected = static_cast<float>(static_cast<float>(table[j]) / 2147483648.0);
        if (static_cast<float>(draws[i]) != expected) {
          std::printf("mismatch at draw %d", i);
          return;
        }
        ++checked;
      }
      if (draws[i] <= 0 || draws[i] > 1) {
        std::printf("draw %d out of range", i);
        return;
      }
      table[j] = raw[2 * i + 1];
      known[j] = true;
    }
    std::printf(checked > n / 2 ? "ok" : "too few checked");
  });
  EXPECT_EQ(r.out, "ok");
}

TEST(Generator, UniformAndGaussianProperties) {
  EXPECT_EQ(randu(2, 2), 2);
  double sum = 0, sum2 = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    float u = randu(3, -1);  // b < a gives values in [b, a]
    EXPECT_GE(u, -1);
    EXPECT_LE(u, 3);
    double g = randg(10, 2);
    sum += g;
    sum2 += g * g;
  }
  const double mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
  EXPECT_NEAR(mean, 10, 0.1);
  EXPECT_NEAR(sd, 2, 0.1);
}

TEST(Precision, Epsilon) {
  const float e = epsilon();
  EXPECT_EQ(e, 1.1920929e-07f);
  volatile float one_plus = 1.0f + e, one_plus_half = 1.0f + e / 2;
  EXPECT_GT(one_plus, 1.0f);
  EXPECT_EQ(one_plus_half, 1.0f);
}

TEST(Binary, SixteenDigits) {
  char buf[17];
  binstr(5, buf);
  EXPECT_STREQ(buf, "0000000000000101");
  binstr(65535, buf);
  EXPECT_STREQ(buf, "1111111111111111");
  binstr(0, buf);
  EXPECT_STREQ(buf, "0000000000000000");
  binstr(32768 + 3, buf);
  EXPECT_STREQ(buf, "1000000000000011");
}

}  // namespace
