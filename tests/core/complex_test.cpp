// Complex arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Compares the real and imaginary parts separately, each within tol; the default 4e-7 leaves room
// for rounding in Real results, such as cexpon(1) giving 2.7182817 rather than e.
void expect_near(complex z, double re, double im, double tol = 4e-7) {
  EXPECT_NEAR(z.re, re, tol);
  EXPECT_NEAR(z.im, im, tol);
}

// Worked values: (1+2i)(3+4i) = 3+4i+6i+8i² = -5+10i, so dividing -5+10i by 3+4i must give back
// 1+2i; 1/i is -i.
TEST(Complex, Arithmetic) {
  expect_near(cadd(cmplx(1, 2), cmplx(3, -5)), 4, -3);
  expect_near(csub(cmplx(1, 2), cmplx(3, -5)), -2, 7);
  expect_near(cmul(cmplx(1, 2), cmplx(3, 4)), -5, 10);
  expect_near(cdiv(cmplx(1, 0), cmplx(0, 1)), 0, -1);
  expect_near(cdiv(cmplx(-5, 10), cmplx(3, 4)), 1, 2);
  EXPECT_EQ(cmag(cmplx(3, -4)), 5);
  // The squared modulus of these divisors lies beyond the largest Real, while
  // the quotients are ordinary numbers.
  expect_near(cdiv(cmplx(1e20f, 1e20f), cmplx(1e20f, 1e20f)), 1, 0);
  // 2e19 squared is 4e38, past the largest Real, yet 3e19/2e19 is simply 1.5.
  expect_near(cdiv(cmplx(3e19f, 0), cmplx(2e19f, 0)), 1.5, 0);
  // Here the divisor squared is 4e60, and (4e30 i)/(2e30) is 2i.
  expect_near(cdiv(cmplx(0, 4e30f), cmplx(2e30f, 0)), 0, 2);
}

// Exact equality is used, so the expected angles are written as the nearest float values of pi and
// -pi/2.
TEST(Complex, AnglesRootsAndExponential) {
  EXPECT_EQ(cangle(cmplx(0, 0)), 0);
  EXPECT_EQ(cangle(cmplx(-1, 0)), 3.1415927f);
  EXPECT_EQ(cangle(cmplx(0, -1)), -1.5707964f);
  expect_near(csqroot(cmplx(-4, 0)), 0, 2);
  expect_near(csqroot(cmplx(4, 0)), 2, 0);
  expect_near(csqroot(cmplx(0, 2)), 1, 1);
  // Euler's identity: e^(i·pi) = -1 within the tolerance.
  expect_near(cexpon(cmplx(0, 3.1415927f)), -1, 0);
  expect_near(cexpon(cmplx(1, 0)), 2.7182817, 0);
}

// At i, 1 + i² = 0. At 1+i, (1+i)² = 2i, giving 1+2i. With degree 0 only the constant coefficient
// 1 is used.
TEST(Complex, HornerWithRealCoefficients) {
  owned<vector> a(vec(3, "1 0 1"));  // 1 + z^2
  expect_near(cpoly(cmplx(0, 1), a, 2), 0, 0);
  expect_near(cpoly(cmplx(1, 1), a, 2), 1, 2);
  expect_near(cpoly(cmplx(5, 5), a, 0), 1, 0);
}

// The moduli 1, 3 and 2 sort to 3i, -2, 1. In the second vector every modulus is 1, so the order
// must stay as given.
TEST(Complex, SortByDecreasingModulusKeepsTies) {
  owned<cvector> z(cvec(3, "1 0, 0 3, -2 0"));
  csort(z, 3);
  expect_near(z[1], 0, 3);
  expect_near(z[2], -2, 0);
  expect_near(z[3], 1, 0);
  owned<cvector> t(cvec(4, "0 1, 1 0, -1 0, 0 -1"));
  csort(t, 4);
  expect_near(t[1], 0, 1);
  expect_near(t[2], 1, 0);
  expect_near(t[3], -1, 0);
  expect_near(t[4], 0, -1);
}

TEST(Complex, DivisionBelowPrecisionIsReported) {
  const std::string report =
      "\n*** ZEMIK error 104 in function cdiv.\n    Complex division by zero. ***\n\nEnter x to "
      "exit, or c to continue ... ";
  struct divisor {
    float re;
    bool reported;
  };
  // Divisors of 0 and 1e-8 count as zero and raise error 104; 1e-6 divides without a report.
  // Answering c lets the call return with status 0.
  for (divisor d : {divisor{0, true}, divisor{1e-8f, true}, divisor{1e-6f, false}}) {
    SCOPED_TRACE(d.re);
    auto r = run_console([&] { cdiv(cmplx(1, 0), cmplx(d.re, 0)); }, "c");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, d.reported ? report : "");
  }
}

// For both cpoly and csort the count is their second argument, so the report must name argument 2
// and quote the bad value.
TEST(Complex, CountChecksUseTheirOwnArgumentNumbers) {
  auto r = run_console([] { cpoly(cmplx(1, 1), vector(), -1); }, "c");
  EXPECT_NE(r.out.find("function cpoly.\n    Argument 2 out of range. The value was -1."),
            std::string::npos);
  auto s = run_console([] { csort(cvector(), 0); }, "c");
  EXPECT_NE(s.out.find("function csort.\n    Argument 2 out of range. The value was 0."),
            std::string::npos);
}

}  // namespace
