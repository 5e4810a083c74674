// Every routine of the minimisation family that takes user functions, called
// with plain functions, with lambdas that capture the problem's parameters and
// with function objects: the same bits in every result and the same number of
// calls of the user functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// A valley f = (x1 - 1)^2 + k (x2 - x1^2)^2 with the stiffness k, one
// equality x1 + x2 = c and one inequality x1 <= c, c the budget.
constexpr Real stiffness = 10;
constexpr Real budget = 1.5f;

Real valley(vector x, int, Real k) {
  const Real a = x[1] - 1, b = x[2] - x[1] * x[1];
  return a * a + k * b * b;
}
void valley_gradient(vector x, Real k, vector g) {
  const Real b = x[2] - x[1] * x[1];
  g[1] = 2 * (x[1] - 1) - 4 * k * x[1] * b;
  g[2] = 2 * k * b;
}
void on_budget(vector x, int, vector u, Real c) { u[1] = x[1] + x[2] - c; }
void under_budget(vector x, int, vector v, Real c) { v[1] = c - x[1]; }

// Calls of any user function, whatever its kind.
long long calls = 0;

// The plain functions read the parameters from constants.
Real plain_f(vector x, int n) {
  ++calls;
  return valley(x, n, stiffness);
}
void plain_g(vector x, int, vector g) {
  ++calls;
  valley_gradient(x, stiffness, g);
}
void plain_u(vector x, int n, int, vector u) {
  ++calls;
  on_budget(x, n, u, budget);
}
void plain_v(vector x, int n, int, vector v) {
  ++calls;
  under_budget(x, n, v, budget);
}

// The function objects hold them.
struct objective {
  Real k;
  Real operator()(vector x, int n) const {
    ++calls;
    return valley(x, n, k);
  }
};
struct gradient {
  Real k;
  void operator()(vector x, int, vector g) const {
    ++calls;
    valley_gradient(x, k, g);
  }
};
struct equality {
  Real c;
  void operator()(vector x, int n, int, vector u) const {
    ++calls;
    on_budget(x, n, u, c);
  }
};
struct inequality {
  Real c;
  void operator()(vector x, int n, int, vector v) const {
    ++calls;
    under_budget(x, n, v, c);
  }
};

struct functions {
  objfun f;
  gradfun g;
  eqfun pf;
  ineqfun qf;
};

// What a call left: its Reals (results, outputs, the final point) and its
// integers (results, counts, flags, and the calls of the user functions).
struct outcome {
  std::vector<Real> reals;
  std::vector<long long> ints;
};

std::uint32_t bits(Real r) {
  std::uint32_t b;
  std::memcpy(&b, &r, sizeof b);
  return b;
}

// The start (-1.2, 1) and the steepest-descent direction there.
constexpr int n = 2;

outcome run(const char* routine, const functions& fn) {
  owned<vector> x(vec(n, "-1.2 1"));
  owned<vector> d(vec(n, "0 0"));
  owned<vector> g(n);
  valley_gradient(x, stiffness, d);
  for (int i = 1; i <= n; ++i) d[i] = -d[i] / 100;
  const std::string name = routine;
  outcome o;
  calls = 0;
  const Real mu = 10;
  int count = -1;
  if (name == "penfunc") {
    o.reals = {penfunc(x, mu, n, 1, 1, fn.f, fn.pf, fn.qf)};
  } else if (name == "pengrad") {
    o.ints = {pengrad(x, mu, n, 1, 1, g, fn.f, fn.pf, fn.qf)};
    o.reals = {g[1], g[2], x[1], x[2]};
  } else if (name == "bracket") {
    Real a = -1, b = -1, c = -1;
    int err = -1;
    o.ints = {bracket(0.5f, x, d, mu, n, 1, 1, &a, &b, &c, &err, fn.f, fn.pf, fn.qf), err};
    o.reals = {a, b, c};
  } else if (name == "golden") {
    Real s = -1;
    o.ints = {golden(x, d, 0, 2, 1e-4f, mu, n, 1, 1, &s, fn.f, fn.pf, fn.qf)};
    o.reals = {s};
  } else if (name == "bisectd") {
    Real s = -1;
    o.ints = {bisectd(x, d, 0, 2, 1e-4f, 0, n, 0, 0, &s, fn.f, fn.g, nullptr, nullptr)};
    o.reals = {s};
  } else if (name == "bisectd by differences") {
    Real s = -1;
    o.ints = {bisectd(x, d, 0, 2, 1e-4f, mu, n, 1, 1, &s, fn.f, nullptr, fn.pf, fn.qf)};
    o.reals = {s};
  } else if (name == "conjgrad") {
    o.ints = {conjgrad(x, 1e-3f, n, 200, n, &count, fn.f, fn.g), count};
  } else if (name == "conjgrad by differences") {
    o.ints = {conjgrad(x, 1e-3f, n, 200, n, &count, fn.f, nullptr), count};
  } else if (name == "dfp") {
    o.ints = {dfp(x, 1e-3f, n, 200, n, &count, fn.f, fn.g), count};
  } else if (name == "dfp by differences") {
    o.ints = {dfp(x, 1e-3f, n, 200, n, &count, fn.f, nullptr), count};
  } else if (name == "penalty") {
    o.ints = {penalty(x, 1e-3f, mu, n, 1, 1, 200, &count, fn.f, fn.pf, fn.qf), count};
  } else if (name == "anneal") {
    owned<vector> lo(vec(n, "-2 -2")), hi(vec(n, "2 2"));
    o.ints = {anneal(x, 0, 10, 1e-3f, 1e-3f, 0.5f, 100, n, 100, lo, hi, &count, fn.f), count};
  } else {
    ADD_FAILURE() << "no call for " << routine;
  }
  o.reals.push_back(x[1]);
  o.reals.push_back(x[2]);
  o.ints.push_back(calls);
  return o;
}

// The outcome as text, every Real as its bits. anneal draws its steps from
// the shared generator, whose shuffle table a reseed does not refill: each of
// its calls runs in a child forked from the same state, after randinit.
std::string shown(const char* routine, const functions& fn) {
  const auto text = [](const outcome& o) {
    std::string t;
    for (Real r : o.reals) t += std::to_string(bits(r)) + " ";
    t += "|";
    for (long long k : o.ints) t += " " + std::to_string(k);
    return t;
  };
  if (std::string(routine) != "anneal") return text(run(routine, fn));
  const auto child = zemik_test::run_console([&] {
    randinit(7);
    std::printf("%s", text(run(routine, fn)).c_str());
  });
  EXPECT_EQ(child.status, 0);
  return child.out;
}

TEST(OptimCallables, CapturingLambdasAndObjectsGiveThePlainFunctionsBits) {
  const functions plain{plain_f, plain_g, plain_u, plain_v};

  const Real k = stiffness, c = budget;
  long long counted = 0;  // a mutable capture, counting its own calls
  auto f = [k, &counted](vector x, int m) mutable {
    ++counted;
    ++calls;
    return valley(x, m, k);
  };
  auto g = [k](vector x, int, vector out) {
    ++calls;
    valley_gradient(x, k, out);
  };
  auto u = [c](vector x, int m, int, vector out) {
    ++calls;
    on_budget(x, m, out, c);
  };
  auto v = [c](vector x, int m, int, vector out) {
    ++calls;
    under_budget(x, m, out, c);
  };
  const functions lambdas{f, g, u, v};

  const objective fo{stiffness};
  const gradient go{stiffness};
  const equality uo{budget};
  const inequality vo{budget};
  const functions objects{fo, go, uo, vo};

  for (const char* routine :
       {"penfunc", "pengrad", "bracket", "golden", "bisectd", "bisectd by differences",
        "conjgrad", "conjgrad by differences", "dfp", "dfp by differences", "penalty", "anneal"}) {
    SCOPED_TRACE(routine);
    const std::string want = shown(routine, plain);
    EXPECT_NE(want.substr(want.size() - 2), " 0");  // the functions were called
    counted = 0;
    EXPECT_EQ(shown(routine, lambdas), want);
    // The objective is called (bisectd with a gradient calls only that; a
    // child's count stays in the child).
    const std::string name = routine;
    if (name != "anneal" && name != "bisectd") {
      EXPECT_GT(counted, 0);
    }
    EXPECT_EQ(shown(routine, objects), want);
  }
}

}  // namespace
