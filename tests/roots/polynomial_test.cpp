// Laguerre's method and all roots of a real polynomial.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

using cd = std::complex<double>;
const double pi = std::acos(-1.0);

// p(z) and sum |a_i| |z|^i in double, from the float coefficients: the
// residual of a computed root against the size of the terms it cancels.
struct evaluation {
  cd value;
  double terms;
};
evaluation evaluate(const std::vector<double>& a, cd z) {
  evaluation e{0, 0};
  for (std::size_t i = a.size(); i-- > 0;) {
    e.value = e.value * z + a[i];
    e.terms = e.terms * std::abs(z) + std::fabs(a[i]);
  }
  return e;
}
cd derivative(const std::vector<double>& a, cd z) {
  cd d = 0;
  for (std::size_t i = a.size() - 1; i >= 1; --i) d = d * z + static_cast<double>(i) * a[i];
  return d;
}

// The ascending coefficients of prod (x - r) over real roots and
// prod (x^2 - 2 Re w x + |w|^2) over complex roots w, in double.
std::vector<double> from_roots(const std::vector<cd>& roots) {
  std::vector<double> a{1};
  auto times = [&a](std::vector<double> factor) {
    std::vector<double> b(a.size() + factor.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i)
      for (std::size_t j = 0; j < factor.size(); ++j) b[i + j] += a[i] * factor[j];
    a = b;
  };
  for (const cd& r : roots) {
    if (r.imag() == 0)
      times({-r.real(), 1});
    else if (r.imag() > 0)
      times({std::norm(r), -2 * r.real(), 1});
  }
  return a;
}

struct polynomial_case {
  std::string name;
  std::vector<double> a;   // ascending coefficients, exact in float
  std::vector<cd> roots;   // every root, with multiplicity
  int multiplicity;        // of the worst root
};

std::vector<polynomial_case> cases() {
  std::vector<polynomial_case> all;
  auto add = [&all](std::string name, std::vector<cd> roots, int multiplicity = 1) {
    all.push_back({name, from_roots(roots), roots, multiplicity});
  };
  add("(x - 1)...(x - 5)", {1, 2, 3, 4, 5});
  add("(x^2 + 1)(x^2 + 2x + 5)(x - 3)", {{0, 1}, {0, -1}, {-1, 2}, {-1, -2}, 3});
  add("double root (x - 1)^2 (x + 2)", {1, 1, -2}, 2);
  add("double complex pair (x^2 + 4)^2 (x - 1)", {{0, 2}, {0, -2}, {0, 2}, {0, -2}, 1}, 2);
  for (int n : {4, 7, 10}) {
    // Chebyshev T_n from T_{k+1} = 2x T_k - T_{k-1}; roots cos((2k - 1) pi / 2n).
    std::vector<double> t0{1}, t1{0, 1};
    for (int k = 1; k < n; ++k) {
      std::vector<double> t2(t1.size() + 1, 0);
      for (std::size_t i = 0; i < t1.size(); ++i) t2[i + 1] += 2 * t1[i];
      for (std::size_t i = 0; i < t0.size(); ++i) t2[i] -= t0[i];
      t0 = t1;
      t1 = t2;
    }
    std::vector<cd> roots;
    for (int k = 1; k <= n; ++k)  // the middle root of an odd degree is exactly 0
      roots.push_back(2 * k - 1 == n ? 0 : std::cos((2 * k - 1) * pi / (2 * n)));
    all.push_back({"Chebyshev T_" + std::to_string(n), t1, roots, 1});
  }
  // A cluster of small roots: p' is far below epsilon there, yet every
  // Laguerre step is an ordinary one.
  add("small roots 1e-3 .. 4e-3", {1e-3, 2e-3, 3e-3, 4e-3});
  {
    // x^8 - c with c the float nearest 1e24: roots of modulus c^(1/8), about
    // 1e3, where p p'' and p'^2 pass the largest float.
    const double c = static_cast<Real>(1e24);
    std::vector<double> a(9, 0);
    a[0] = -c;
    a[8] = 1;
    std::vector<cd> roots;
    for (int k = 0; k < 8; ++k) roots.push_back(std::polar(std::pow(c, 1.0 / 8), k * pi / 4));
    all.push_back({"x^8 - 1e24, roots near 1e3", a, roots, 1});
  }
  for (int n = 3; n <= 16; ++n)
    for (int sign : {1, -1}) {
      // x^n + sign: the n-th roots of -sign.
      std::vector<double> a(n + 1, 0);
      a[0] = sign;
      a[n] = 1;
      std::vector<cd> roots;
      for (int k = 0; k < n; ++k)
        roots.push_back(std::polar(1.0, (2 * k + (sign > 0 ? 1 : 0)) * pi / n));
      all.push_back({std::string("x^") + std::to_string(n) + (sign > 0 ? " + 1" : " - 1"), a,
                     roots, 1});
    }
  return all;
}

// Every root, its residual and the order of the roots. A simple root r is
// found within C n eps S / |p'(r)| (the first-order effect of a residual of
// relative size n eps); a root of multiplicity 2 within about the square root
// of that, since p moves quadratically there.
TEST(Polyroot, RootsAgainstKnownValues) {
  const double eps = epsilon();
  const double residual_factor = 8;  // a small multiple of n eps
  for (const polynomial_case& pc : cases()) {
    SCOPED_TRACE(pc.name);
    const int n = static_cast<int>(pc.a.size()) - 1;
    owned<vector> a(n + 1);
    owned<cvector> c(n);
    for (int i = 1; i <= n + 1; ++i) a[i] = static_cast<Real>(pc.a[i - 1]);
    randinit(1);
    // tol = 0: every Laguerre run makes its 30 steps, the last ones in the
    // rounding noise around the root.
    polyroot(a, 0, n, 30, c);

    std::vector<cd> got;
    for (int i = 1; i <= n; ++i) got.push_back({c[i].re, c[i].im});
    // The residual relative to the sizes of the terms.
    for (const cd& z : got) {
      const evaluation e = evaluate(pc.a, z);
      EXPECT_LE(std::abs(e.value), residual_factor * n * eps * e.terms) << "at " << z;
    }
    // Decreasing modulus.
    for (int i = 1; i < n; ++i) EXPECT_GE(std::abs(got[i - 1]), std::abs(got[i]) * (1 - eps));
    // Each known root is matched by a distinct computed one.
    std::vector<bool> used(n, false);
    for (const cd& r : pc.roots) {
      const evaluation e = evaluate(pc.a, r);
      double reach = residual_factor * n * eps * e.terms;
      reach = pc.multiplicity == 1 ? reach / std::abs(derivative(pc.a, r))
                                   : 4 * std::sqrt(reach) + 4 * eps;
      reach = std::fmax(reach, 4 * eps * std::abs(r));
      int best = -1;
      for (int i = 0; i < n; ++i)
        if (!used[i] && (best < 0 || std::abs(got[i] - r) < std::abs(got[best] - r))) best = i;
      ASSERT_GE(best, 0);
      EXPECT_LE(std::abs(got[best] - r), reach) << "root " << r << " got " << got[best];
      used[best] = true;
    }
  }
}

// Degrees 30 and 40 with Gaussian coefficients: long steps reach points
// where p p'' overflows a float. Every root is finite, with a residual of
// a few eps relative to the terms (the roots themselves are not known).
TEST(Polyroot, HighDegreeRootsStayFinite) {
  const double eps = epsilon();
  const double residual_factor = 8;  // a small multiple of n eps, as above
  for (int n : {30, 40}) {
    for (int seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << "degree " << n << ", seed " << seed);
      randinit(seed);
      owned<vector> a(n + 1);
      std::vector<double> ad(n + 1);
      for (int i = 1; i <= n + 1; ++i) ad[i - 1] = a[i] = randg(0, 1);
      owned<cvector> c(n);
      polyroot(a, 0, n, 50, c);
      for (int i = 1; i <= n; ++i) {
        const cd z(c[i].re, c[i].im);
        ASSERT_TRUE(std::isfinite(z.real()) && std::isfinite(z.imag())) << "root " << i;
        const evaluation e = evaluate(ad, z);
        EXPECT_LE(std::abs(e.value), residual_factor * n * eps * e.terms) << "at " << z;
      }
    }
  }
}

TEST(Polyroot, SmallExamples) {
  randinit(1);
  // (x - 1)(x - 2)(x - 3): near 3, 2, 1 in that order, each nearly real.
  owned<vector> a(vec(4, "-6 11 -6 1"));
  owned<cvector> c(3);
  EXPECT_LT(polyroot(a, 1e-5f, 3, 50, c), 50);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(c[i].re, 4 - i, 1e-5);
    EXPECT_LT(std::fabs(c[i].im), 100 * epsilon());
  }
  // x^2 + 1 goes to the quadratic formula: exactly +i, then -i; count 0.
  owned<vector> q(vec(3, "1 0 1"));
  owned<cvector> w(2);
  EXPECT_EQ(polyroot(q, 1e-5f, 2, 50, w), 0);
  EXPECT_EQ(w[1].re, 0);
  EXPECT_EQ(w[1].im, 1);
  EXPECT_EQ(w[2].re, 0);
  EXPECT_EQ(w[2].im, -1);
  // A linear polynomial: the exact root, count 0.
  owned<vector> l(vec(2, "3 -4"));
  owned<cvector> z(1);
  EXPECT_EQ(polyroot(l, 1e-5f, 1, 50, z), 0);
  EXPECT_EQ(z[1].re, 0.75f);
  EXPECT_EQ(z[1].im, 0);
}

// Laguerre from the origin, where p' and p'' of x^n + c vanish together:
// the iteration still reaches a root of modulus |c|^(1/n), with no report.
TEST(Laguerre, StartWherePrimeAndSecondDerivativeVanish) {
  const auto out = run_console([] {
    for (int n : {3, 6, 16}) {
      owned<vector> a(n + 1);
      a[1] = 16;
      a[n + 1] = 1;
      complex root;
      const int k = laguerre({0, 0}, 1e-4f, 60, a, n, &root);
      const double modulus = std::pow(16.0, 1.0 / n);
      if (k >= 60 || std::fabs(cmag(root) - modulus) > 1e-4) std::exit(3);
    }
  });
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(out.status, 0);
}

TEST(Laguerre, CountsAndTheStrictTest) {
  owned<vector> a(vec(4, "-6 11 -6 1"));
  complex root;
  // Degrees 1 and 2 are closed forms: no iteration.
  EXPECT_EQ(laguerre({5, 5}, 0, 10, a, 1, &root), 0);
  EXPECT_EQ(root.re, 6.0f / 11);
  EXPECT_EQ(laguerre({5, 5}, 0, 10, a, 2, &root), 0);
  // At a root already, one step is still made. The test |p(x)| < tol is
  // strict, so tol = 0 runs all m steps even where p(x) is exactly 0.
  EXPECT_EQ(laguerre({2, 0}, 1e-5f, 10, a, 3, &root), 1);
  EXPECT_EQ(laguerre({2, 0}, 0, 10, a, 3, &root), 10);
  EXPECT_EQ(root.re, 2);
  EXPECT_EQ(root.im, 0);
  // At the triple root of x^3 the steps go to 0 and stay there once x^3
  // underflows to 0: no step of modulus 1 throws x back to the unit circle.
  owned<vector> cube(vec(4, "0 0 0 1"));
  const double normal_cube = std::cbrt(static_cast<double>(std::numeric_limits<Real>::min()));
  for (complex start : {complex{0.5f, 0.1f}, complex{-3, 2}, complex{1e-3f, 0}}) {
    SCOPED_TRACE(testing::Message() << start.re << " " << start.im);
    EXPECT_EQ(laguerre(start, 0, 30, cube, 3, &root), 30);
    EXPECT_LT(cmag(root), normal_cube);
  }
  owned<vector> b(vec(4, "-2 0 0 1"));  // x^3 - 2
  EXPECT_EQ(laguerre({1, 0}, 0, 7, b, 3, &root), 7);
  EXPECT_NEAR(root.re, std::cbrt(2.0), 4 * epsilon());
  EXPECT_LT(laguerre({1, 0}, 1e-5f, 7, b, 3, &root), 7);
}

// The Laguerre iteration written plainly with the library's complex
// routines, for a start where no step is bounded: the library's evaluation
// of p, p' and p'' must give the same iterates to the last bit.
complex plain_laguerre(complex x, vector a, int n, int steps) {
  owned<vector> p1(n), p2(n - 1);
  for (int i = 1; i <= n; ++i) p1[i] = static_cast<Real>(i) * a[i + 1];
  for (int i = 1; i <= n - 1; ++i) p2[i] = static_cast<Real>(i * (i + 1)) * a[i + 2];
  const Real rn = static_cast<Real>(n), rn1 = static_cast<Real>(n - 1);
  complex y = cpoly(x, a, n);
  for (int k = 0; k < steps; ++k) {
    const complex y1 = cpoly(x, p1, n - 1), y2 = cpoly(x, p2, n - 2);
    complex t = cmul(y, y2);
    t = {t.re * rn / rn1, t.im * rn / rn1};
    complex r = csqroot(csub(cmul(y1, y1), t));
    r = {r.re * rn1, r.im * rn1};
    const complex d1 = cadd(y1, r), d2 = csub(y1, r);
    const double q1 = double(d1.re) * d1.re + double(d1.im) * d1.im;
    const double q2 = double(d2.re) * d2.re + double(d2.im) * d2.im;
    complex delta = cdiv(y, q2 > q1 ? d2 : d1);
    x = csub(x, {delta.re * rn, delta.im * rn});
    y = cpoly(x, a, n);
  }
  return x;
}

TEST(Laguerre, SameIteratesAsThePlainTranscription) {
  owned<vector> a(vec(7, "3 -1 4 1 -5 9 2"));
  for (complex start : {complex{0.3f, 0.2f}, complex{-2, 1}, complex{1, 0}}) {
    for (int steps = 1; steps <= 3; ++steps) {
      SCOPED_TRACE(testing::Message() << start.re << " " << start.im << " " << steps);
      complex root;
      laguerre(start, 0, steps, a, 6, &root);
      const complex want = plain_laguerre(start, a, 6, steps);
      EXPECT_EQ(root.re, want.re);
      EXPECT_EQ(root.im, want.im);
    }
  }
}

// When polishing turns the last root complex there is no room for its
// conjugate: it is kept, and nothing is written past c[n]. Several seeds,
// since the random starts decide which root comes last.
TEST(Polyroot, LastComplexRootStaysInside) {
  owned<vector> a(vec(4, "-2 5 -4 1"));  // (x - 1)^2 (x - 2)
  const int n = 3;
  bool lone_complex = false;
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    randinit(seed);
    owned<cvector> c(n + 1);
    c[n + 1] = {7, 7};
    polyroot(a, 1e-6f, n, 50, c);
    EXPECT_EQ(c[n + 1].re, 7);
    EXPECT_EQ(c[n + 1].im, 7);
    int complex_roots = 0;
    for (int i = 1; i <= n; ++i) {
      if (std::fabs(c[i].im) >= 100 * epsilon()) ++complex_roots;
      // Every root is one of the roots, within the double root's spread.
      const double to_nearest = std::fmin(std::abs(cd(c[i].re, c[i].im) - 1.0),
                                          std::abs(cd(c[i].re, c[i].im) - 2.0));
      EXPECT_LT(to_nearest, 16 * std::sqrt(epsilon()));
    }
    if (complex_roots % 2 == 1) lone_complex = true;
  }
  EXPECT_TRUE(lone_complex) << "no seed left a lone complex root; the case is not exercised";
}

TEST(PolynomialRoots, ArgumentChecks) {
  struct row {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> want;
  };
  const row rows[] = {
      {"laguerre: tol", [] { owned<vector> a(vec(4, "-6 11 -6 1")); complex r;
         laguerre({0, 0}, -1, 5, a, 3, &r); }, {"laguerre 100 2 -1"}},
      {"laguerre: m", [] { owned<vector> a(vec(4, "-6 11 -6 1")); complex r;
         laguerre({0, 0}, 0, 0, a, 3, &r); }, {"laguerre 100 3 0"}},
      {"laguerre: degree 0 returns at once, root untouched",
       [] { owned<vector> a(vec(1, "5")); complex r{9, 9};
         if (laguerre({0, 0}, 0, 5, a, 0, &r) != 0 || r.re != 9) std::exit(3); },
       {"laguerre 100 5 0"}},
      {"polyroot: tol", [] { owned<vector> a(vec(3, "1 0 1")); owned<cvector> c(2);
         polyroot(a, -1, 2, 5, c); }, {"polyroot 100 2 -1"}},
      {"polyroot: degree 0 returns at once",
       [] { owned<vector> a(vec(1, "5")); owned<cvector> c(1); c[1] = {9, 9};
         if (polyroot(a, 0, 0, 5, c) != 0 || c[1].re != 9) std::exit(3); },
       {"polyroot 100 3 0"}},
      {"polyroot: m, reported once", [] { owned<vector> a(vec(4, "-6 11 -6 1"));
         owned<cvector> c(3); polyroot(a, 1e-5f, 3, 0, c); }, {"polyroot 100 4 0"}},
      {"polyroot: leading coefficient 0",
       [] { owned<vector> a(vec(4, "-6 11 -6 0")); owned<cvector> c(3);
         polyroot(a, 1e-5f, 3, 5, c); }, {"polyroot 304"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(r.call, "cccccc");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(zemik_test::reports(out.out), r.want);
  }
  const auto out = run_console(
      [] {
        owned<vector> a(vec(3, "1 2 0"));
        owned<cvector> c(2);
        polyroot(a, 0, 2, 5, c);
      },
      "c");
  EXPECT_NE(out.out.find("The polynomial is not of degree 2."), std::string::npos);
}

}  // namespace
