// Every routine of the family that takes a user function gives the same bits,
// the same count and the same number of calls whether its functions are plain
// functions, lambdas capturing the problem's parameter, or function objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// A forced, damped oscillator x1' = x2, x2' = -k x1 - x2 / 4 + cos t, with its
// Jacobian and time derivative, and the boundary-value problem u'' = k u.
// The plain functions read the spring constant from here; the lambdas and
// objects carry their own copy of it.
const Real spring = 4;

// Calls of any user function, whichever form it takes.
long long calls = 0;

void oscillator(Real t, vector x, int, vector dx) {
  ++calls;
  dx[1] = x[2];
  dx[2] = -spring * x[1] - x[2] / 4 + std::cos(t);
}
void oscillator_jacobian(Real, vector, int, matrix A) {
  ++calls;
  A[1][1] = 0;
  A[1][2] = 1;
  A[2][1] = -spring;
  A[2][2] = -0.25f;
}
void oscillator_dt(Real t, vector, int, vector v) {
  ++calls;
  v[1] = 0;
  v[2] = -std::sin(t);
}
Real growth(Real, Real u, Real) {
  ++calls;
  return spring * u;
}

struct oscillator_object {
  Real k;
  void operator()(Real t, vector x, int, vector dx) const {
    ++calls;
    dx[1] = x[2];
    dx[2] = -k * x[1] - x[2] / 4 + std::cos(t);
  }
};
struct jacobian_object {
  Real k;
  void operator()(Real, vector, int, matrix A) const {
    ++calls;
    A[1][1] = 0;
    A[1][2] = 1;
    A[2][1] = -k;
    A[2][2] = -0.25f;
  }
};
struct dt_object {
  void operator()(Real t, vector, int, vector v) const {
    ++calls;
    v[1] = 0;
    v[2] = -std::sin(t);
  }
};
struct growth_object {
  Real k;
  Real operator()(Real, Real u, Real) const {
    ++calls;
    return k * u;
  }
};

// The user functions of one form.
struct kit {
  odefun f;
  jacfun J;
  odefun D;
  bvpfun g;
};

// What a run leaves: every output as bits, the result, and the calls made.
struct outcome {
  std::vector<std::uint32_t> bits;
  long long result;
  long long calls;
};

struct recorder {
  outcome o{{}, 0, 0};
  void add(Real v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    o.bits.push_back(b);
  }
  void add(vector v, int n) {
    for (int i = 1; i <= n; ++i) add(v[i]);
  }
  void add(matrix A, int rows, int columns) {
    for (int i = 1; i <= rows; ++i) add(A[i], columns);
  }
};

const Real start[] = {1, 0};

// A state of two components at the start.
void set_start(vector x) {
  x[1] = start[0];
  x[2] = start[1];
}

// One interval, for the routines of that form.
using interval_routine = int (*)(vector, Real, Real, int, Real, int, Real*, odefun);
outcome interval(interval_routine routine, const kit& k) {
  recorder r;
  owned<vector> x(2);
  set_start(x);
  Real e = -1;
  r.o.result = routine(x, 0, 2, 2, 1e-5f, 100000, &e, k.f);
  r.add(x, 2);
  r.add(e);
  return r.o;
}

// Five samples over [0, 2], for the samplers of that form.
using sampler = int (*)(vector, Real, Real, int, int, Real, int, vector, matrix, Real*, odefun);
outcome sampled(sampler routine, const kit& k) {
  recorder r;
  owned<vector> x0(2), t(5);
  set_start(x0);
  owned<matrix> X(2, 5);
  Real e = -1;
  r.o.result = routine(x0, 0, 2, 2, 5, 1e-5f, 100000, t, X, &e, k.f);
  r.add(t, 5);
  r.add(X, 2, 5);
  r.add(e);
  return r.o;
}

outcome stiff_interval(const kit& k, bool with_derivatives) {
  recorder r;
  owned<vector> x(2);
  set_start(x);
  Real e = -1;
  r.o.result = with_derivatives ? stiff0(x, 0, 2, 2, 1e-4f, 100000, &e, k.f, k.J, k.D)
                                : stiff0(x, 0, 2, 2, 1e-4f, 100000, &e, k.f, nullptr, nullptr);
  r.add(x, 2);
  r.add(e);
  return r.o;
}

const struct row {
  const char* routine;
  std::function<outcome(const kit&)> run;
} rows[] = {
    {"rkfstep",
     [](const kit& k) {
       recorder r;
       owned<vector> x(2), y(2);
       set_start(x);
       r.add(rkfstep(x, 0, 0.25f, 2, y, k.f));
       r.add(y, 2);
       return r.o;
     }},
    {"rkf0",
     [](const kit& k) {
       detail::keep_rkf_step(0);  // each run starts without a kept step
       return interval(rkf0, k);
     }},
    {"rkf",
     [](const kit& k) {
       detail::keep_rkf_step(0);
       return sampled(rkf, k);
     }},
    {"bsext0", [](const kit& k) { return interval(bsext0, k); }},
    {"bsext", [](const kit& k) { return sampled(bsext, k); }},
    {"stiff0 with J and D", [](const kit& k) { return stiff_interval(k, true); }},
    {"stiff0 by differences", [](const kit& k) { return stiff_interval(k, false); }},
    {"stiff",
     [](const kit& k) {
       recorder r;
       owned<vector> x0(2), t(5);
  set_start(x0);
       owned<matrix> X(2, 5);
       Real e = -1;
       r.o.result = stiff(x0, 0, 2, 2, 5, 1e-4f, 100000, t, X, &e, k.f, k.J, k.D);
       r.add(t, 5);
       r.add(X, 2, 5);
       r.add(e);
       return r.o;
     }},
    {"odejac",
     [](const kit& k) {
       recorder r;
       owned<vector> x(2);
  set_start(x);
       owned<matrix> A(2, 2);
       odejac(0.5f, x, 2, A, k.f);
       r.add(A, 2, 2);
       return r.o;
     }},
    {"odedt",
     [](const kit& k) {
       recorder r;
       owned<vector> x(2), v(2);
       set_start(x);
       odedt(0.5f, x, 2, v, k.f);
       r.add(v, 2);
       return r.o;
     }},
    {"bvp",
     [](const kit& k) {
       recorder r;
       const int n = 9;
       owned<vector> x(n + 2), u(n + 2);
       Real e = -1;
       r.o.result = bvp(0, 1, 0, 1, 1e-5f, n, 20, x, u, &e, k.g);
       r.add(x, n + 2);
       r.add(u, n + 2);
       r.add(e);
       return r.o;
     }},
    {"bvpres",
     [](const kit& k) {
       recorder r;
       const int n = 4;
       owned<vector> w(n + 2), res(n);
       for (int i = 1; i <= n + 2; ++i) w[i] = static_cast<Real>(i * i) / 10;
       bvpres(vector(vector(w).data() + 1), 0, 1, n, res, k.g);  // addressed from 0
       r.add(res, n);
       return r.o;
     }},
};

outcome counted(const row& c, const kit& k) {
  calls = 0;
  outcome o = c.run(k);
  o.calls = calls;
  return o;
}

TEST(OdeCallables, LambdasAndObjectsGiveThePlainFunctionsBits) {
  const Real k = spring;  // the parameter the lambdas capture
  long long* count = &calls;  // a counter the lambdas carry
  auto f = [k, count](Real t, vector x, int, vector dx) {
    ++*count;
    dx[1] = x[2];
    dx[2] = -k * x[1] - x[2] / 4 + std::cos(t);
  };
  auto J = [k, count](Real, vector, int, matrix A) {
    ++*count;
    A[1][1] = 0;
    A[1][2] = 1;
    A[2][1] = -k;
    A[2][2] = -0.25f;
  };
  auto D = [count](Real t, vector, int, vector v) {
    ++*count;
    v[1] = 0;
    v[2] = -std::sin(t);
  };
  auto g = [k, count](Real, Real u, Real) {
    ++*count;
    return k * u;
  };
  oscillator_object fo{k};
  jacobian_object Jo{k};
  dt_object Do;
  growth_object go{k};

  const kit plain{oscillator, oscillator_jacobian, oscillator_dt, growth};
  const kit lambdas{f, J, D, g};
  const kit objects{fo, Jo, Do, go};
  for (const row& c : rows) {
    SCOPED_TRACE(c.routine);
    const outcome want = counted(c, plain);
    ASSERT_FALSE(want.bits.empty());
    EXPECT_GT(want.calls, 0);
    for (const kit* other : {&lambdas, &objects}) {
      const outcome got = counted(c, *other);
      EXPECT_EQ(got.bits, want.bits);
      EXPECT_EQ(got.result, want.result);
      EXPECT_EQ(got.calls, want.calls);
    }
  }
  detail::keep_rkf_step(0);
}

}  // namespace
