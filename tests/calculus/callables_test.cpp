// Every routine of the differentiation and integration family, called with a
// plain function, with a lambda that captures the problem's parameter and
// with a function object: the same bits in every result and the same number
// of calls of the integrand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// A damped wave exp(-k x) cos(3 x) with the decay rate k, and its product
// over a box for montecarlo; evaluated in double and rounded once.
constexpr Real decay = 0.75f;

Real damped(Real x, Real k) {
  return static_cast<Real>(std::exp(-static_cast<double>(k) * x) * std::cos(3.0 * x));
}
Real damped_box(vector x, int n, Real k) {
  Real p = 1;
  for (int i = 1; i <= n; ++i) p = p * damped(x[i], k);
  return p;
}

long long calls = 0;

Real plain_f(Real x) {
  ++calls;
  return damped(x, decay);
}
Real plain_box(vector x, int n) {
  ++calls;
  return damped_box(x, n, decay);
}

struct wave {
  Real k;
  Real operator()(Real x) const {
    ++calls;
    return damped(x, k);
  }
};
struct wave_box {
  Real k;
  Real operator()(vector x, int n) const {
    ++calls;
    return damped_box(x, n, k);
  }
};

struct functions {
  realfun f;
  vecfun box;
};

std::uint32_t bits(Real r) {
  std::uint32_t b;
  std::memcpy(&b, &r, sizeof b);
  return b;
}

struct outcome {
  Real value;
  int rows;  // romberg's k, else 0
  long long calls;
};

TEST(CalculusCallables, CapturingLambdasAndObjectsGiveThePlainFunctionsBits) {
  const struct {
    const char* name;
    std::function<Real(const functions&, int*)> call;
  } cases[] = {
      {"deriv central", [](const functions& fn, int*) { return deriv(0.4f, 0.01f, 5, 0, 0, fn.f); }},
      {"deriv backward, extrapolated",
       [](const functions& fn, int*) { return deriv(0.4f, 0.01f, 4, -1, 1, fn.f); }},
      {"deriv2 forward", [](const functions& fn, int*) { return deriv2(0.4f, 0.02f, 4, 1, 0, fn.f); }},
      {"deriv2 central, extrapolated",
       [](const functions& fn, int*) { return deriv2(0.4f, 0.02f, 5, 0, 1, fn.f); }},
      {"trapint", [](const functions& fn, int*) { return trapint(0, 2, 1000, fn.f); }},
      {"simpson", [](const functions& fn, int*) { return simpson(0, 2, 1000, fn.f); }},
      {"midpoint", [](const functions& fn, int*) { return midpoint(0, 2, 1000, fn.f); }},
      {"romberg", [](const functions& fn, int* k) { return romberg(0, 2, 1e-5f, 10, k, fn.f); }},
      {"gausquad", [](const functions& fn, int*) { return gausquad(0, 2, 10, fn.f); }},
      {"montecarlo",
       [](const functions& fn, int*) {
         owned<vector> a(vec(2, "0 0")), b(vec(2, "1 2"));
         return montecarlo(a, b, 2, 5000, fn.box);
       }},
  };

  const Real k = decay;
  long long counted = 0;  // a mutable capture, counting its own calls
  auto f = [k, &counted](Real x) mutable {
    ++counted;
    ++calls;
    return damped(x, k);
  };
  auto box = [k](vector x, int n) {
    ++calls;
    return damped_box(x, n, k);
  };
  const wave fo{decay};
  const wave_box boxo{decay};
  const functions plain{plain_f, plain_box}, lambdas{f, box}, objects{fo, boxo};

  // montecarlo draws from the shared generator, whose shuffle table a reseed
  // does not refill: each of its calls runs in a child forked from the same
  // state, after randinit, and sends its outcome back.
  const auto run = [](const auto& c, const functions& fn) {
    const auto once = [&] {
      outcome o{0, 0, 0};
      calls = 0;
      o.value = c.call(fn, &o.rows);
      o.calls = calls;
      return o;
    };
    if (c.name != std::string("montecarlo")) return once();
    const auto child = zemik_test::run_console([&] {
      randinit(11);
      const outcome o = once();
      std::printf("%u %d %lld", static_cast<unsigned>(bits(o.value)), o.rows, o.calls);
    });
    EXPECT_EQ(child.status, 0);
    unsigned b = 0;
    outcome o{0, 0, 0};
    EXPECT_EQ(std::sscanf(child.out.c_str(), "%u %d %lld", &b, &o.rows, &o.calls), 3);
    const std::uint32_t held = b;
    std::memcpy(&o.value, &held, sizeof o.value);
    return o;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const outcome want = run(c, plain);
    ASSERT_GT(want.calls, 0);
    counted = 0;
    const outcome by_lambda = run(c, lambdas);
    const outcome by_object = run(c, objects);
    for (const outcome& got : {by_lambda, by_object}) {
      EXPECT_EQ(bits(got.value), bits(want.value)) << got.value << " vs " << want.value;
      EXPECT_EQ(got.rows, want.rows);
      EXPECT_EQ(got.calls, want.calls);
    }
    // The lambda's own count is the scalar integrand's calls (montecarlo
    // calls the other one).
    EXPECT_EQ(counted, c.name == std::string("montecarlo") ? 0 : want.calls);
  }
}

}  // namespace
