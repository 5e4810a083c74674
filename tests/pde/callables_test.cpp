// Every solver of the family gives the same bits and makes the same number of
// calls whether its data are plain functions, lambdas capturing the problem's
// parameter, or function objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// The problems' parameter: a source strength, an initial amplitude and a
// boundary temperature all scale with it. The plain functions read it from
// here; the lambdas and objects carry their own copy.
const Real strength = 3;

// Calls of any user function, whichever form it takes.
long long calls = 0;

Real source(Real x, Real y) {
  ++calls;
  return -strength * (x + y);
}
Real edge(Real x, Real y) {
  ++calls;
  return strength * x * y;
}
Real profile(Real x) {
  ++calls;
  return strength * x * (1 - x);
}
Real end_data(Real t, int k) {
  ++calls;
  return k == 1 ? strength * t : 0;
}
Real plate_edge(Real t, Real x, Real y) {
  ++calls;
  return strength * t * (x + y);
}

struct plane_object {  // s (x + y) or s x y
  Real s;
  bool product;
  Real operator()(Real x, Real y) const {
    ++calls;
    return product ? s * x * y : -s * (x + y);
  }
};
struct profile_object {
  Real s;
  Real operator()(Real x) const {
    ++calls;
    return s * x * (1 - x);
  }
};
struct end_object {
  Real s;
  Real operator()(Real t, int k) const {
    ++calls;
    return k == 1 ? s * t : 0;
  }
};
struct plate_edge_object {
  Real s;
  Real operator()(Real t, Real x, Real y) const {
    ++calls;
    return s * t * (x + y);
  }
};

// The user functions of one form.
struct kit {
  realfun2 source, edge;
  realfun profile;
  heatfun1 ends;
  heatfun2 plate;
};

struct outcome {
  std::vector<std::uint32_t> bits;
  long long result = 0;
  long long calls = 0;

  void add(Real v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    bits.push_back(b);
  }
  void add(vector v, int n) {
    for (int i = 1; i <= n; ++i) add(v[i]);
  }
  void add(matrix A, int rows, int columns) {
    for (int i = 1; i <= rows; ++i) add(A[i], columns);
  }
};

const struct row {
  const char* routine;
  std::function<outcome(const kit&)> run;
} rows[] = {
    {"poisson",
     [](const kit& k) {
       outcome o;
       owned<vector> x(6), y(5);
       owned<matrix> u(6, 5);
       Real alpha = 0;
       o.result = poisson(1, 1, 6, 5, 500, 1e-6f, &alpha, x, y, u, k.source, k.edge);
       o.add(alpha);
       o.add(x, 6);
       o.add(y, 5);
       o.add(u, 6, 5);
       return o;
     }},
    {"heat1",
     [](const kit& k) {
       outcome o;
       owned<vector> t(11), x(5);
       owned<matrix> U(11, 5);
       heat1(0.5f, 1, 10, 5, 1, 0, 0.5f, t, x, U, k.profile, k.ends);
       o.add(t, 11);
       o.add(x, 5);
       o.add(U, 11, 5);
       return o;
     }},
    {"heat2",
     [](const kit& k) {
       outcome o;
       owned<vector> x(4), y(3);
       owned<matrix> U(4, 3);
       heat2(0.25f, 1, 1, 5, 4, 3, 1, x, y, U, k.edge, k.plate);
       o.add(x, 4);
       o.add(y, 3);
       o.add(U, 4, 3);
       return o;
     }},
    {"wave1",
     [](const kit& k) {
       outcome o;
       owned<vector> t(21), x(9);
       owned<matrix> U(21, 9);
       wave1(1, 1, 20, 9, 1, t, x, U, k.profile, k.profile);
       o.add(t, 21);
       o.add(x, 9);
       o.add(U, 21, 9);
       return o;
     }},
    {"wave2",
     [](const kit& k) {
       outcome o;
       owned<vector> x(4), y(4);
       owned<matrix> U(4, 4);
       wave2(1, 1, 1, 20, 4, 4, 1, x, y, U, k.edge, k.source);
       o.add(x, 4);
       o.add(y, 4);
       o.add(U, 4, 4);
       return o;
     }},
};

outcome counted(const row& c, const kit& k) {
  calls = 0;
  outcome o = c.run(k);
  o.calls = calls;
  return o;
}

TEST(PdeCallables, LambdasAndObjectsGiveThePlainFunctionsBits) {
  const Real s = strength;  // the parameter the lambdas capture
  long long* count = &calls;  // a counter the lambdas carry
  auto f = [s, count](Real x, Real y) {
    ++*count;
    return -s * (x + y);
  };
  auto g = [s, count](Real x, Real y) {
    ++*count;
    return s * x * y;
  };
  auto p = [s, count](Real x) {
    ++*count;
    return s * x * (1 - x);
  };
  auto ends = [s, count](Real t, int k) {
    ++*count;
    return k == 1 ? s * t : 0;
  };
  auto plate = [s, count](Real t, Real x, Real y) {
    ++*count;
    return s * t * (x + y);
  };
  plane_object fo{s, false}, go{s, true};
  profile_object po{s};
  end_object eo{s};
  plate_edge_object bo{s};

  const kit plain{source, edge, profile, end_data, plate_edge};
  const kit lambdas{f, g, p, ends, plate};
  const kit objects{fo, go, po, eo, bo};
  for (const row& c : rows) {
    SCOPED_TRACE(c.routine);
    const outcome want = counted(c, plain);
    EXPECT_GT(want.calls, 0);
    for (const kit* other : {&lambdas, &objects}) {
      const outcome got = counted(c, *other);
      EXPECT_EQ(got.bits, want.bits);
      EXPECT_EQ(got.result, want.result);
      EXPECT_EQ(got.calls, want.calls);
    }
  }
}

}  // namespace
