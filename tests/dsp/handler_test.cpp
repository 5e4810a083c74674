// A handler that throws each report: every report the transforms and filters
// can make comes out as the exception with its code, routine and argument,
// and leaves every array the call was given as it was (every routine of the
// family writes nothing before its checks pass and its work space is had).
// Under the sanitizer build the throws must also leak nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "handler.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::scoped_handler;
using zemik_test::thrown_report;
using zemik_test::throwing_handler;

namespace {

constexpr int len = 16;
constexpr int side = 8;
const Real nan_value = std::nanf("");

Real lowpass(Real f) { return f <= 0.5f ? 1.0f : 0.0f; }

// Every array a call can get, filled with values no routine would leave.
struct data {
  owned<cvector> z{cvec(len, "1 0 2 -1 3 -2 4 -3 5 -4 6 -5 7 -6 8 -7 9 -8 1 2 3 4 5 6 7 8 9 1 2 3 4 5")};
  owned<cmatrix> Z{cmat(side, side, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 "
                                    "25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 "
                                    "46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64"),
                   side};
  owned<vector> x{vec(len, "1 -2 3 -4 5 -6 7 -8 9 -10 11 -12 13 -14 15 -16")};
  owned<vector> y{vec(len, "2 1 0 -1 -2 -1 0 1 2 1 0 -1 -2 -1 0 1")};
  owned<vector> silent{len};  // a record of zeros
  owned<vector> A{vec(len, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7")};
  owned<vector> phi{vec(len, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7")};
  owned<vector> f{vec(len, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7")};
  owned<vector> b{vec(64, "7")};  // the first element 7, the others 0
  owned<vector> theta{vec(side, "0.5 -0.25 1 0.75 2 3 4 5")};
  owned<vector> p{vec(side, "0 1 0 2 3 4 5 6")};
  owned<vector> s{vec(side, "0 1 2 3 4 5 6 7")};
  owned<vector> w{vec(side, "0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8")};

  // Every element of every array, in one list (complex parts in turn).
  std::vector<Real> all() const {
    std::vector<Real> v;
    auto add = [&v](const Real* first, int count) { v.insert(v.end(), first, first + count); };
    add(&z[1].re, 2 * len);
    for (int i = 1; i <= side; ++i) add(&Z[i][1].re, 2 * side);
    for (const owned<vector>* u : {&x, &y, &silent, &A, &phi, &f}) add(&(*u)[1], len);
    add(&b[1], 64);
    for (const owned<vector>* u : {&theta, &p, &s, &w}) add(&(*u)[1], side);
    return v;
  }
};

// Bit for bit, so that a NaN written over a NaN would also count as equal
// and a changed sign of zero would not.
bool same_bits(const std::vector<Real>& a, const std::vector<Real>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(Real)) != 0) return false;
  return true;
}

TEST(Handler, EveryReportIsThrownAndLeavesTheArraysAsTheyWere) {
  struct row {
    const char* what;
    int code;
    const char* routine;
    int argno;
    Real value;  // NaN: not checked
    std::function<void(data&)> call;
  };
  const Real any = nan_value;
  const row rows[] = {
      {"dft: n below 2", 100, "dft", 2, 1, [](data& d) { dft(d.z, 1, 1); }},
      {"dft: direction 0", 100, "dft", 3, 0, [](data& d) { dft(d.z, len, 0); }},
      {"dft: n not a power of two", 300, "dft", 0, 0, [](data& d) { dft(d.z, 12, 1); }},
      {"dft2: m below 2", 100, "dft2", 2, 1, [](data& d) { dft2(d.Z, 1, side, 1); }},
      {"dft2: n below 2", 100, "dft2", 3, 0, [](data& d) { dft2(d.Z, side, 0, 1); }},
      {"dft2: direction 2", 100, "dft2", 4, 2, [](data& d) { dft2(d.Z, side, side, 2); }},
      {"dft2: m not a power of two", 300, "dft", 0, 0, [](data& d) { dft2(d.Z, 6, side, -1); }},
      {"spectra: n below 2", 100, "spectra", 2, -1,
       [](data& d) { spectra(d.x, -1, 100, d.A, d.phi, d.f); }},
      {"spectra: n not a power of two", 300, "spectra", 0, 0,
       [](data& d) { spectra(d.x, 12, 100, d.A, d.phi, d.f); }},
      {"crosscor: n below 2", 100, "crosscor", 3, 1,
       [](data& d) { crosscor(d.x, d.y, 1, 1, d.A); }},
      {"crosscor: m below 2", 100, "crosscor", 4, 1,
       [](data& d) { crosscor(d.x, d.y, len, 1, d.A); }},
      {"crosscor: m above n", 100, "crosscor", 4, 17,
       [](data& d) { crosscor(d.x, d.y, len, 17, d.A); }},
      {"crosscor: n not a power of two", 300, "dft", 0, 0,
       [](data& d) { crosscor(d.x, d.y, 12, 8, d.A); }},
      {"convolve: n below 2", 100, "convolve", 3, 0, [](data& d) { convolve(d.x, d.y, 0, d.A); }},
      {"convolve: n not a power of two", 300, "dft", 0, 0,
       [](data& d) { convolve(d.x, d.y, 12, d.A); }},
      {"fir: m below 0", 100, "fir", 3, -1, [](data& d) { fir(lowpass, -1, d.b); }},
      {"fir: 2m + 1 past the largest int", 100, "fir", 3, static_cast<Real>(INT_MAX),
       [](data& d) { fir(lowpass, INT_MAX, d.b); }},
      // The fine grid of 2^27 coefficients would have 2^31 samples: more than
      // a vector can index. Reported as the allocator reports a block it
      // cannot give, after the work vector of the coefficients was had.
      {"fir: a fine grid too long to index", 101, "vec", 0, any,
       [](data& d) { fir(lowpass, 1 << 27, d.b); }},
      {"freqrsp: n below 2", 100, "freqrsp", 3, 1,
       [](data& d) { freqrsp(d.x, d.y, 1, 100, d.A, d.phi, d.f); }},
      {"freqrsp: n not a power of two", 300, "spectra", 0, 0,
       [](data& d) { freqrsp(d.x, d.y, 12, 100, d.A, d.phi, d.f); }},
      {"arma: m below 0", 100, "arma", 4, -1, [](data& d) { arma(1, d.theta, d.p, -1, 2); }},
      {"arma: n below 0", 100, "arma", 5, -1, [](data& d) { arma(1, d.theta, d.p, 2, -1); }},
      {"arma: m + n + 1 past the largest int", 100, "arma", 4, static_cast<Real>(INT_MAX),
       [](data& d) { arma(1, d.theta, d.p, INT_MAX, 0); }},
      {"getarma: m below 0", 100, "getarma", 4, -1,
       [](data& d) { getarma(d.x, d.y, len, -1, 1, d.theta); }},
      {"getarma: n below 0", 100, "getarma", 5, -1,
       [](data& d) { getarma(d.x, d.y, len, 1, -1, d.theta); }},
      {"getarma: fewer samples than parameters", 302, "getarma", 1, 0,
       [](data& d) { getarma(d.x, d.y, 4, 2, 2, d.theta); }},
      {"getarma: more parameters than an int counts", 302, "getarma", 1, 0,
       [](data& d) { getarma(d.x, d.y, len, INT_MAX, 1, d.theta); }},
      // Reported after the regression matrix was made and the normal
      // equations were found singular.
      {"getarma: records with no frequency content", 303, "getarma", 1, 0,
       [](data& d) { getarma(d.silent, d.silent, len, 1, 1, d.theta); }},
      {"lms: mu 0", 100, "lms", 5, 0, [](data& d) { lms(1, 2, d.s, d.w, 0, 7); }},
      {"lms: mu NaN", 100, "lms", 5, any, [](data& d) { lms(1, 2, d.s, d.w, nan_value, 7); }},
      {"lms: m below 0", 100, "lms", 6, -1, [](data& d) { lms(1, 2, d.s, d.w, 0.1f, -1); }},
      {"lms: m the largest int", 100, "lms", 6, static_cast<Real>(INT_MAX),
       [](data& d) { lms(1, 2, d.s, d.w, 0.1f, INT_MAX); }},
  };
  const scoped_handler guard(throwing_handler);
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    data d;
    const std::vector<Real> before = d.all();
    try {
      r.call(d);
      ADD_FAILURE() << "no report";
    } catch (const thrown_report& t) {
      EXPECT_EQ(t.report.code, r.code);
      EXPECT_EQ(t.report.routine, r.routine);
      EXPECT_EQ(t.report.argno, r.argno);
      if (!std::isnan(r.value)) {
        EXPECT_EQ(t.report.value, r.value);
      }
    }
    EXPECT_TRUE(same_bits(d.all(), before));
  }
}

// A work array or a twiddle table that cannot be had: the allocator's report
// (code 101) thrown from each allocation of a call in turn leaves the arrays
// as they were, and no lock held nor a half-made table behind in the cache
// of twiddle tables: the same call then gives the result it gives normally.
TEST(Handler, AFailedAllocationAtAnyPointLeavesNothingBehind) {
  struct row {
    const char* what;
    std::function<void(data&)> call;
    int last = 0;  // the last allocation made to fail; 0: every one
  };
  const row rows[] = {
      {"dft inverse", [](data& d) { dft(d.z, len, -1); }},
      {"dft2 inverse", [](data& d) { dft2(d.Z, side, side, -1); }},
      {"spectra", [](data& d) { spectra(d.x, len, 100, d.A, d.phi, d.f); }},
      {"crosscor", [](data& d) { crosscor(d.x, d.y, len, 8, d.A); }},
      {"convolve", [](data& d) { convolve(d.x, d.y, len, d.A); }},
      {"freqrsp", [](data& d) { freqrsp(d.x, d.y, len, 100, d.A, d.phi, d.f); }},
      {"fir beyond 25 coefficients", [](data& d) { fir(lowpass, 30, d.b); }},
      // Only its own regression matrix (a block of row handles and 16
      // rows): the square solver below it loses its row block when the
      // element block cannot be had and the report throws.
      {"getarma", [](data& d) { getarma(d.x, d.y, len, 2, 1, d.theta); }, len + 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // The result of the call with every allocation given.
    data expected;
    r.call(expected);
    // The tables are kept for the 16 lengths and kinds used last: forward
    // transforms of 16 lengths push out those just made, so that the calls
    // below make their tables again, and fail while making them.
    for (int n = 2; n <= 1 << 16; n *= 2) {
      owned<cvector> v(n);
      dft(v, n, 1);
    }
    const scoped_handler guard(throwing_handler);
    for (int k = 1;; ++k) {
      SCOPED_TRACE(k);
      data d;
      const std::vector<Real> before = d.all();
      bool reported = false;
      detail::alloc_failure_countdown = r.last == 0 || k <= r.last ? k : 0;
      try {
        r.call(d);
      } catch (const thrown_report& t) {
        reported = true;
        EXPECT_EQ(t.report.code, 101);
      }
      detail::alloc_failure_countdown = 0;
      if (!reported) {
        // The k-th allocation was not reached: the call ran through.
        EXPECT_TRUE(same_bits(d.all(), expected.all()));
        EXPECT_GT(k, 1);
        break;
      }
      EXPECT_TRUE(same_bits(d.all(), before));
      ASSERT_LT(k, 100);
    }
  }
}

}  // namespace
