// References to user functions: each kind of callable that a routine may be
// given, how it is called, when it tests empty, and what == compares.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "zemik.h"

using namespace zemik;

namespace {

Real square(Real x) { return x * x; }
Real cube(Real x) { return x * x * x; }

// A function object with state, called through a const operator().
struct scaled_square {
  Real k;
  Real operator()(Real x) const { return k * x * x; }
};

// A function object whose call changes it: counts its calls.
struct counting_square {
  int calls = 0;
  Real operator()(Real x) {
    ++calls;
    return x * x;
  }
};

int plain_calls = 0;
Real counted_square(Real x) {
  ++plain_calls;
  return x * x;
}

// Each call gives a temporary of the same closure type, so +plus_one() is
// always the same plain function.
auto plus_one() {
  return [](Real x) { return x + 1; };
}

TEST(Callables, EachKindIsCalledAndComparedAsItShouldBe) {
  const Real k = 2.5f;
  Real shift = 0;
  auto capturing = [k](Real x) { return k * x * x; };
  auto by_reference = [&shift](Real x) { return x * x + shift; };
  auto captureless = [](Real x) { return x * x; };
  scaled_square object{3};
  const scaled_square const_object{0.5f};

  struct row {
    const char* kind;
    realfun f;
    Real (*twin)(Real);  // a plain function of the same formula, same operations
    Real at_2;           // f(2)
    bool is_square;      // f == square
  };
  const row rows[] = {
      {"plain function", square, square, 4, true},
      {"captureless lambda", captureless, square, 4, false},
      {"capturing lambda", capturing, [](Real x) { return 2.5f * x * x; }, 10, false},
      {"lambda capturing by reference", by_reference, [](Real x) { return x * x + 0; }, 4, false},
      {"function object", object, [](Real x) { return 3 * x * x; }, 12, false},
      {"const function object", const_object, [](Real x) { return 0.5f * x * x; }, 2, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_TRUE(r.f);
    EXPECT_FALSE(r.f == nullptr);
    EXPECT_TRUE(r.f != nullptr);
    EXPECT_EQ(r.f(2), r.at_2);
    EXPECT_EQ(r.f == square, r.is_square);
    EXPECT_EQ(r.f != square, !r.is_square);
    EXPECT_FALSE(r.f == cube);
    // A routine gives the same bits through the reference as with the plain
    // function of the same formula.
    EXPECT_EQ(simpson(0, 2, 8, r.f), simpson(0, 2, 8, r.twin));
  }
  // The captureless lambda became its own plain function.
  EXPECT_TRUE(rows[1].f == +captureless);
}

// A reference to an object sees the object as it is at each call, not a copy
// made when the reference was made.
TEST(Callables, ObjectsAreReferredToNotCopied) {
  Real shift = 0;
  auto by_reference = [&shift](Real x) { return x + shift; };
  realfun f = by_reference;
  shift = 5;
  EXPECT_EQ(f(1), 6);

  int n = 0;
  auto mutable_counter = [n](Real) mutable { return static_cast<Real>(++n); };
  realfun g = mutable_counter;
  EXPECT_EQ(g(0), 1);
  EXPECT_EQ(g(0), 2);
  EXPECT_EQ(mutable_counter(0), 3);  // the same object counted the calls

  // The routine's calls reach the object itself: it counts as many as a
  // plain function counting in a global does.
  counting_square counter;
  const Real area = simpson(0, 2, 8, counter);
  plain_calls = 0;
  EXPECT_EQ(area, simpson(0, 2, 8, counted_square));
  EXPECT_EQ(counter.calls, plain_calls);
  EXPECT_GT(plain_calls, 0);
}

// A captureless lambda becomes its plain function, so a reference made from
// a temporary one stays good after the full expression that made it.
TEST(Callables, TemporaryCapturelessLambdaBecomesItsPlainFunction) {
  realfun f = plus_one();
  realfun g = [](Real x) { return 2 * x; };
  EXPECT_TRUE(f == +plus_one());
  EXPECT_EQ(f(2), 3);
  EXPECT_EQ(g(2), 4);
  EXPECT_EQ(simpson(0, 1, 4, f), simpson(0, 1, 4, [](Real x) -> Real { return x + 1; }));
}

TEST(Callables, EmptyReferencesTestFalse) {
  Real (*no_function)(Real) = nullptr;
  const realfun empties[] = {realfun(), realfun(nullptr), realfun(no_function)};
  for (const realfun& e : empties) {
    EXPECT_FALSE(e);
    EXPECT_TRUE(e == nullptr);
    EXPECT_TRUE(nullptr == e);
    EXPECT_FALSE(e != nullptr);
    EXPECT_FALSE(nullptr != e);
    EXPECT_FALSE(e == square);
  }
  // An optional function passed as nullptr arrives empty.
  gradfun absent = nullptr;
  EXPECT_FALSE(absent);
}

// A result of another type is converted to the reference's result type once:
// a lambda computing in double gives the nearest Real.
TEST(Callables, ResultConvertsToTheDeclaredType) {
  auto tenth = [](Real x) { return 0.1 * static_cast<double>(x); };
  static_assert(std::is_same_v<decltype(tenth(1)), double>);
  realfun f = tenth;
  static_assert(std::is_same_v<decltype(f(1)), Real>);
  EXPECT_EQ(f(1), 0.1f);
  EXPECT_EQ(f(3), static_cast<Real>(0.1 * 3.0));
  // Passed straight to a routine, as it would usually be: x / 2 is exact in
  // either type, so the same bits as the plain function.
  EXPECT_EQ(simpson(0, 1, 2, [](Real x) { return 0.5 * static_cast<double>(x); }),
            simpson(0, 1, 2, [](Real x) { return 0.5f * x; }));
}

// A plain function, a lambda and a function object with the same state fill
// the same outputs through a reference with vector arguments.
TEST(Callables, VectorSignaturesPassTheirArguments) {
  const Real c = 3;
  auto scaled_sum = [c](vector x, int n) {
    Real s = 0;
    for (int i = 1; i <= n; ++i) s = s + c * x[i];
    return s;
  };
  objfun f = scaled_sum;
  Real data[] = {1, 2, 4};
  EXPECT_EQ(f(vector(data), 3), 21);
  // The handle is passed as given: the callee writes the caller's storage.
  sysfun fill = [](vector x, int n, vector y) {
    for (int i = 1; i <= n; ++i) y[i] = 2 * x[i];
  };
  Real out[3] = {};
  fill(vector(data), 3, vector(out));
  EXPECT_EQ(out[2], 8);
}

}  // namespace
