// Every root finder that takes a user function, called with a plain function,
// with a capturing lambda and with a function object that compute the same
// thing: the results must agree bit for bit, with the same step counts and
// the same number of calls of the user function. The problems carry a
// parameter (the c of x^3 - c, the radius of a circle) that the plain
// functions hold as a constant and the lambdas and objects capture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;

namespace {

// What a run leaves: the routine's count, every Real it wrote, and the number
// of calls of the user functions.
struct outcome {
  int count = 0;
  std::vector<Real> values;
  long calls = 0;
};

enum kind { plain, lambda, object };
const char* const kind_names[] = {"plain function", "capturing lambda", "function object"};

// ---------------------------------------------------- x^3 - c, c = 5
// The parameter as a run-time value, so that the lambdas and objects really
// hold it.
Real parameter_c() {
  static volatile Real c = 5;
  return c;
}

long plain_calls = 0;

Real cube(Real x) {
  ++plain_calls;
  return x * x * x - 5;
}
Real cube_k(Real x, int k) {
  ++plain_calls;
  return k == 0 ? x * x * x - 5 : 3 * x * x;
}
complex cube_z(complex z) {
  ++plain_calls;
  const complex z3 = cmul(cmul(z, z), z);
  return {z3.re - 5, z3.im};
}

struct cube_object {
  Real c;
  long calls = 0;
  Real operator()(Real x) {
    ++calls;
    return x * x * x - c;
  }
};
struct cube_k_object {
  Real c;
  long calls = 0;
  Real operator()(Real x, int k) {
    ++calls;
    return k == 0 ? x * x * x - c : 3 * x * x;
  }
};
struct cube_z_object {
  Real c;
  long calls = 0;
  complex operator()(complex z) {
    ++calls;
    const complex z3 = cmul(cmul(z, z), z);
    return {z3.re - c, z3.im};
  }
};

// Runs body with the function of the given kind for Sig, the counts of calls
// added to the outcome. Plain is passed through a fnref made from the plain
// function, which must then call it directly.
template <class Fn, class Plain, class Object, class Lambda, class Body>
outcome with(kind k, Plain* plainfn, Object obj, Lambda make_lambda, Body body) {
  outcome o;
  if (k == plain) {
    plain_calls = 0;
    const Fn f(plainfn);
    EXPECT_TRUE(f == plainfn);
    body(f, o);
    o.calls = plain_calls;
  } else if (k == lambda) {
    long calls = 0;
    auto f = make_lambda(parameter_c(), calls);
    body(Fn(f), o);
    o.calls = calls;
  } else {
    body(Fn(obj), o);
    o.calls = obj.calls;
  }
  return o;
}

template <class Body>
outcome with_cube(kind k, Body body) {
  return with<realfun>(
      k, cube, cube_object{parameter_c()},
      [](Real c, long& calls) {
        return [c, &calls](Real x) {
          ++calls;
          return x * x * x - c;
        };
      },
      body);
}

template <class Body>
outcome with_cube_k(kind k, Body body) {
  return with<derivfun>(
      k, cube_k, cube_k_object{parameter_c()},
      [](Real c, long& calls) {
        return [c, &calls](Real x, int d) {
          ++calls;
          return d == 0 ? x * x * x - c : 3 * x * x;
        };
      },
      body);
}

template <class Body>
outcome with_cube_z(kind k, Body body) {
  return with<complexfun>(
      k, cube_z, cube_z_object{parameter_c()},
      [](Real c, long& calls) {
        return [c, &calls](complex z) {
          ++calls;
          const complex z3 = cmul(cmul(z, z), z);
          return complex{z3.re - c, z3.im};
        };
      },
      body);
}

// ------------------------- a circle of radius^2 r2 = 4 and the curve x1 x2 = 1
void circle(vector x, int, vector y) {
  ++plain_calls;
  y[1] = x[1] * x[1] + x[2] * x[2] - 4;
  y[2] = x[1] * x[2] - 1;
}
void circle_jac(vector x, int, matrix A) {
  ++plain_calls;
  A[1][1] = 2 * x[1];
  A[1][2] = 2 * x[2];
  A[2][1] = x[2];
  A[2][2] = x[1];
}

struct circle_object {
  Real r2;
  long calls = 0;
  void operator()(vector x, int, vector y) {
    ++calls;
    y[1] = x[1] * x[1] + x[2] * x[2] - r2;
    y[2] = x[1] * x[2] - 1;
  }
  void operator()(vector x, int, matrix A) {
    ++calls;
    A[1][1] = 2 * x[1];
    A[1][2] = 2 * x[2];
    A[2][1] = x[2];
    A[2][2] = x[1];
  }
};

// Body receives the system and its Jacobian of one kind.
template <class Body>
outcome with_circle(kind k, Body body) {
  outcome o;
  const Real r2 = parameter_c() - 1;  // 4
  if (k == plain) {
    plain_calls = 0;
    body(sysfun(circle), sysjacfun(circle_jac), o);
    o.calls = plain_calls;
  } else if (k == lambda) {
    long calls = 0;
    auto f = [r2, &calls](vector x, int, vector y) {
      ++calls;
      y[1] = x[1] * x[1] + x[2] * x[2] - r2;
      y[2] = x[1] * x[2] - 1;
    };
    auto J = [&calls](vector x, int, matrix A) {
      ++calls;
      A[1][1] = 2 * x[1];
      A[1][2] = 2 * x[2];
      A[2][1] = x[2];
      A[2][2] = x[1];
    };
    body(sysfun(f), sysjacfun(J), o);
    o.calls = calls;
  } else {
    circle_object both{r2};
    body(sysfun(both), sysjacfun(both), o);
    o.calls = both.calls;
  }
  return o;
}

std::vector<Real> elements(matrix A, int n) {
  std::vector<Real> v;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) v.push_back(A[i][j]);
  return v;
}

struct routine_case {
  const char* name;
  std::function<outcome(kind)> run;
};

const routine_case cases[] = {
    {"bisect",
     [](kind k) {
       return with_cube(k, [](realfun f, outcome& o) {
         Real x = 0;
         o.count = bisect(1, 2, 1e-5f, 60, &x, f);
         o.values = {x};
       });
     }},
    {"falsepos",
     [](kind k) {
       return with_cube(k, [](realfun f, outcome& o) {
         Real x = 0;
         o.count = falsepos(1, 2, 1e-5f, 60, &x, f);
         o.values = {x};
       });
     }},
    {"secant",
     [](kind k) {
       return with_cube(k, [](realfun f, outcome& o) {
         Real x = 0;
         o.count = secant(1, 2, 1e-5f, 60, &x, f);
         o.values = {x};
       });
     }},
    {"aitken",
     [](kind k) {
       return with_cube(k, [](realfun f, outcome& o) {
         Real x = 0;
         o.count = aitken(1.5f, 0.1f, 1e-5f, 60, 1, &x, f);
         o.values = {x};
       });
     }},
    {"Newton1",
     [](kind k) {
       return with_cube_k(k, [](derivfun f, outcome& o) {
         Real x = 0;
         o.count = Newton1(1, 1e-5f, 60, &x, f);
         o.values = {x};
       });
     }},
    {"muller",
     [](kind k) {
       return with_cube_z(k, [](complexfun f, outcome& o) {
         complex x = {0, 0};
         o.count = muller({-1, 1}, {-0.8f, 1.5f}, {-0.9f, 1.4f}, 1e-5f, 60, &x, f);
         o.values = {x.re, x.im};
       });
     }},
    {"newton, Jacobian given",
     [](kind k) {
       return with_circle(k, [](sysfun f, sysjacfun J, outcome& o) {
         owned<vector> x(vec(2, "2 0.5"));
         o.count = newton(x, 1e-5f, 2, 60, f, J);
         o.values = {x[1], x[2]};
       });
     }},
    {"newton, difference Jacobian",
     [](kind k) {
       return with_circle(k, [](sysfun f, sysjacfun, outcome& o) {
         owned<vector> x(vec(2, "2 0.5"));
         o.count = newton(x, 1e-5f, 2, 60, f, nullptr);
         o.values = {x[1], x[2]};
       });
     }},
    {"jacobian",
     [](kind k) {
       return with_circle(k, [](sysfun f, sysjacfun, outcome& o) {
         owned<vector> x(vec(2, "1.9 0.6"));
         owned<matrix> A(2, 2);
         jacobian(x, 2, A, f);
         o.values = elements(A, 2);
       });
     }},
};

bool same_bits(const std::vector<Real>& a, const std::vector<Real>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Real)) == 0;
}

TEST(Callables, EveryKindOfFunctionGivesTheSameRunBitForBit) {
  for (const routine_case& c : cases) {
    SCOPED_TRACE(c.name);
    const outcome reference = c.run(plain);
    // The runs must do something for the comparison to mean anything.
    EXPECT_FALSE(reference.values.empty());
    EXPECT_GT(reference.calls, 0);
    for (kind k : {lambda, object}) {
      SCOPED_TRACE(kind_names[k]);
      const outcome o = c.run(k);
      EXPECT_EQ(o.count, reference.count);
      EXPECT_EQ(o.calls, reference.calls);
      EXPECT_TRUE(same_bits(o.values, reference.values));
    }
  }
}

}  // namespace
