// Every routine of the family with hostile arguments: counts of 0, -1 and
// INT_MAX, NaN and infinite data and step sizes, a response that returns NaN,
// each report answered with continue. Each call must return, end the child
// cleanly (no crash, and no sanitizer report or leak in sanitized builds),
// and give its documented failure result where one is defined.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

constexpr int len = 16;  // every array the calls get has 16 elements
const Real nan_value = std::nanf("");
const Real inf_value = HUGE_VALF;

Real nan_response(Real) { return nan_value; }
Real flat(Real) { return 1; }

// The arrays of one call: real vectors of 16 samples (x, y ramps; out filled
// with 7), a complex vector and a complex 16 by 16 matrix.
struct arrays {
  owned<vector> x{vec(len, "1 -2 3 -4 5 -6 7 -8 9 -10 11 -12 13 -14 15 -16")};
  owned<vector> y{vec(len, "2 1 0 -1 -2 -1 0 1 2 1 0 -1 -2 -1 0 1")};
  owned<vector> out{vec(len, "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7")};
  owned<vector> a{len}, b{len};
  owned<cvector> z{len};
  owned<cmatrix> Z{len, len};
  bool out_untouched() const {
    for (int i = 1; i <= len; ++i)
      if (out[i] != 7) return false;
    return true;
  }
};

// Whether every one of the first count elements is NaN.
bool all_nan(vector v, int count) {
  for (int i = 1; i <= count; ++i)
    if (!std::isnan(v[i])) return false;
  return true;
}

TEST(Hostile, EveryRoutineReturnsAndFailsAsDocumented) {
  struct row {
    const char* what;
    // The call; false when its documented result is not there.
    std::function<bool(arrays&)> call;
  };
  const row rows[] = {
      // Transforms: a count below 2, a length that is not a power of two and
      // a direction other than 1 or -1 leave the data untouched.
      {"dft n = 0", [](arrays& s) { dft(s.z, 0, 1); return s.z[1].re == 0; }},
      {"dft n = -1", [](arrays& s) { dft(s.z, -1, 1); return s.z[1].re == 0; }},
      {"dft n = INT_MAX", [](arrays& s) { dft(s.z, INT_MAX, 1); return s.z[1].re == 0; }},
      {"dft dir = 0", [](arrays& s) { s.z[1] = {1, 1}; dft(s.z, len, 0); return s.z[1].re == 1; }},
      {"dft NaN and infinite data", [](arrays& s) {
         s.z[2] = {nan_value, 0};
         s.z[3] = {inf_value, 0};
         dft(s.z, len, 1);
         return std::isnan(s.z[1].re);
       }},
      {"dft2 m = 0", [](arrays& s) { dft2(s.Z, 0, len, 1); return s.Z[1][1].re == 0; }},
      {"dft2 n = -1", [](arrays& s) { dft2(s.Z, len, -1, 1); return s.Z[1][1].re == 0; }},
      {"dft2 m = INT_MAX", [](arrays& s) { dft2(s.Z, INT_MAX, len, -1); return s.Z[1][1].re == 0; }},
      {"dft2 dir = INT_MAX", [](arrays& s) { dft2(s.Z, len, len, INT_MAX); return s.Z[1][1].re == 0; }},
      {"spectra n = 0", [](arrays& s) { spectra(s.x, 0, 1, s.out, s.out, s.out); return s.out_untouched(); }},
      {"spectra n = -1", [](arrays& s) { spectra(s.x, -1, 1, s.out, s.out, s.out); return s.out_untouched(); }},
      {"spectra n = INT_MAX", [](arrays& s) { spectra(s.x, INT_MAX, 1, s.out, s.out, s.out); return s.out_untouched(); }},
      {"spectra NaN sample and fs", [](arrays& s) {
         s.x[4] = nan_value;
         spectra(s.x, len, nan_value, s.out, s.a, s.b);
         return all_nan(s.out, len) && all_nan(s.b, len);
       }},
      {"crosscor n = 0", [](arrays& s) { crosscor(s.x, s.y, 0, 4, s.out); return s.out_untouched(); }},
      {"crosscor n = INT_MAX", [](arrays& s) { crosscor(s.x, s.y, INT_MAX, 4, s.out); return s.out_untouched(); }},
      {"crosscor m = -1", [](arrays& s) { crosscor(s.x, s.y, len, -1, s.out); return true; }},
      {"crosscor m = INT_MAX", [](arrays& s) { crosscor(s.x, s.y, len, INT_MAX, s.out); return s.out_untouched(); }},
      {"crosscor infinite sample", [](arrays& s) {
         s.y[2] = inf_value;
         crosscor(s.x, s.y, len, len, s.out);
         return std::isnan(s.out[1]);
       }},
      {"convolve n = -1", [](arrays& s) { convolve(s.x, s.y, -1, s.out); return s.out_untouched(); }},
      {"convolve n = INT_MAX", [](arrays& s) { convolve(s.x, s.y, INT_MAX, s.out); return s.out_untouched(); }},
      {"convolve NaN sample", [](arrays& s) {
         s.x[1] = nan_value;
         convolve(s.x, s.y, len, s.out);
         return all_nan(s.out, len);
       }},
      // Filters.
      {"fir m = -1", [](arrays& s) { fir(flat, -1, s.out); return s.out_untouched(); }},
      {"fir m = INT_MAX", [](arrays& s) { fir(flat, INT_MAX, s.out); return s.out_untouched(); }},
      {"fir NaN response", [](arrays& s) { fir(nan_response, 7, s.out); return all_nan(s.out, 15); }},
      {"fir NaN response on the fine grid", [](arrays&) {
         owned<vector> b(61);
         fir(nan_response, 30, b);
         return all_nan(b, 61);
       }},
      {"freqrsp n = 0", [](arrays& s) { freqrsp(s.x, s.y, 0, 1, s.out, s.out, s.out); return s.out_untouched(); }},
      {"freqrsp n = INT_MAX", [](arrays& s) { freqrsp(s.x, s.y, INT_MAX, 1, s.out, s.out, s.out); return s.out_untouched(); }},
      {"freqrsp NaN and infinite samples", [](arrays& s) {
         s.x[3] = nan_value;
         s.y[5] = inf_value;
         freqrsp(s.x, s.y, len, inf_value, s.out, s.a, s.b);
         return true;  // phases of NaN lines must not keep the wrap loops going
       }},
      {"arma m = -1", [](arrays& s) { return arma(1, s.y, s.out, -1, 0) == 0 && s.out_untouched(); }},
      {"arma n = INT_MAX", [](arrays& s) { return arma(1, s.y, s.out, 1, INT_MAX) == 0 && s.out_untouched(); }},
      {"arma m = INT_MAX", [](arrays& s) { return arma(1, s.y, s.out, INT_MAX, 0) == 0 && s.out_untouched(); }},
      {"arma NaN input", [](arrays& s) { return std::isnan(arma(nan_value, s.y, s.a, 2, 3)); }},
      {"getarma N = 0", [](arrays& s) { return getarma(s.x, s.y, 0, 1, 1, s.out) == 0 && s.out_untouched(); }},
      {"getarma N = -1", [](arrays& s) { return getarma(s.x, s.y, -1, 1, 1, s.out) == 0 && s.out_untouched(); }},
      {"getarma m = -1", [](arrays& s) { return getarma(s.x, s.y, len, -1, 1, s.out) == 0 && s.out_untouched(); }},
      {"getarma m = INT_MAX", [](arrays& s) { return getarma(s.x, s.y, len, INT_MAX, 0, s.out) == 0 && s.out_untouched(); }},
      {"getarma n = INT_MAX", [](arrays& s) { return getarma(s.x, s.y, len, 0, INT_MAX, s.out) == 0 && s.out_untouched(); }},
      {"getarma NaN record", [](arrays& s) {
         s.y[6] = nan_value;
         getarma(s.x, s.y, len, 1, 1, s.out);
         return true;
       }},
      {"lms mu = NaN", [](arrays& s) {  // the weights stay as they were
         lms(1, 2, s.a, s.out, nan_value, 3);
         return s.out_untouched();
       }},
      {"lms mu = 0", [](arrays& s) { lms(1, 2, s.a, s.b, 0, 3); return true; }},
      {"lms m = -1", [](arrays& s) { return lms(1, 2, s.a, s.out, 0.5f, -1) == 0 && s.out_untouched(); }},
      {"lms m = INT_MAX", [](arrays& s) { return lms(1, 2, s.a, s.out, 0.5f, INT_MAX) == 0 && s.out_untouched(); }},
      {"lms infinite input", [](arrays& s) { return !std::isfinite(lms(inf_value, 2, s.a, s.b, 0.5f, 3)); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    const auto out = run_console(
        [&] {
          arrays s;
          if (!r.call(s)) std::exit(3);
        },
        std::string(8, 'c') + "\n", 20);
    EXPECT_EQ(out.status, 0) << out.out;
  }
}

}  // namespace
