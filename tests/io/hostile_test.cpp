// The writers, displays and plot scripts with hostile counts (0 and -1) and
// NaN data, bounds and user functions, each report answered with c and each
// menu with Enter. Each call must return (within the timeout) and the child
// must end normally: no crash, and under the sanitizers no report and no
// leak. (The readers take no count from the caller; they are fuzzed. An
// INT_MAX count of a writer would only describe an array that is not there.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "console.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Every case builds fresh arrays inside the child, so a call that writes into them cannot change
// the next case. v and z each hold a NaN, A holds a NaN and an infinity, and Z is built from an
// empty value string.
struct arrays {
  owned<vector> v{vec(3, "1 nan 3")};
  owned<cvector> z{cvec(3, "1 0, nan 1, 0 inf")};
  owned<matrix> A{mat(3, 3, "1 2 3, 4 nan 6, 7 8 inf"), 3};
  owned<cmatrix> Z{cmat(3, 3, ""), 3};
};

// Each of these user functions returns a quiet NaN for every input: the first for graphfun, which
// samples one variable, and the second for plotfun, which samples two.
Real nan_of(Real) { return std::nanf(""); }
Real nan_of2(Real, Real) { return std::nanf(""); }

// Pairs the label that SCOPED_TRACE shows when a case fails with the call that the case runs on
// the child's arrays.
struct hostile {
  const char* what;
  std::function<void(arrays&)> call;
};

// The hostile values go only into the count arguments, and the arrays themselves stay valid. Where
// two calls are joined by the comma operator, both run in order in the same child, so one case
// covers a bad count and then NaN data.
const hostile cases[] = {
    {"putvec n = 0", [](arrays& a) { putvec(a.v, 0, "v", "f", 1); }},
    {"putvec n = -1, NaN",
     [](arrays& a) { putvec(a.v, -1, "v", "f", 1), putvec(a.v, 3, "v", "f", 0); }},
    {"putcvec n = -1", [](arrays& a) { putcvec(a.z, -1, "z", "f", 1); }},
    {"putmat m = 0", [](arrays& a) { putmat(a.A, 0, 3, "A", "f", 1); }},
    {"putmat n = -1, NaN",
     [](arrays& a) { putmat(a.A, 3, -1, "A", "f", 1), putmat(a.A, 3, 3, "A", "f", 0); }},
    {"putcmat n = 0", [](arrays& a) { putcmat(a.Z, 3, 0, "Z", "f", 1); }},
    {"showvec n = 0", [](arrays& a) { showvec("v", a.v, 0, 0); }},
    {"showvec NaN", [](arrays& a) { showvec("v", a.v, 3, 1); }},
    {"showcvec n = -1", [](arrays& a) { showcvec("z", a.z, -1, 0); }},
    {"showmat m = 0", [](arrays& a) { showmat("A", a.A, 0, 3, 0); }},
    {"showmat n = -1", [](arrays& a) { showmat("A", a.A, 3, -1, 1); }},
    {"showcmat m = -1", [](arrays& a) { showcmat("Z", a.Z, -1, 3, 0); }},
    {"showval NaN", [](arrays&) { showval("x", std::nanf("")); }},
    {"listvec n = -1", [](arrays& a) { listvec("v", a.v, -1, 0); }},
    {"listcvec n = 0", [](arrays& a) { listcvec("z", a.z, 0, 0); }},
    {"listmat m = 0", [](arrays& a) { listmat(stdout, "A", a.A, 0, 3, 0); }},
    {"listcmat n = -1", [](arrays& a) { listcmat(stdout, "Z", a.Z, 3, -1, 1); }},
    {"savemat m = -1",
     [](arrays& a) {
       // The file name goes in as a writable 80-character buffer rather than a literal, as it does
       // for savecmat below.
       char name[80] = "s.m";
       savemat(name, a.A, -1, 3, "A", 1);
     }},
    {"savecmat n = 0",
     [](arrays& a) {
       char name[80] = "s.m";
       savecmat(name, a.Z, 3, 0, "Z", 1);
     }},
    {"prompt NaN bounds", [](arrays&) { prompt("x", std::nanf(""), std::nanf(""), 1); }},
    {"prompt NaN default", [](arrays&) { prompt("x", 0, 1, std::nanf("")); }},
    {"graphvec n = 0", [](arrays& a) { graphvec(a.v, 0, "t", "x", "y", "g"); }},
    {"graphvec n = 1", [](arrays& a) { graphvec(a.v, 1, "t", "x", "y", "g"); }},
    {"graphmat m = -1", [](arrays& a) { graphmat(a.A, -1, 3, "t", "x", "y", "g"); }},
    {"graphmat n = 0", [](arrays& a) { graphmat(a.A, 3, 0, "t", "x", "y", "g"); }},
    {"graphfun NaN", [](arrays&) { graphfun(0, 1, "t", "x", "y", nan_of, "g"); }},
    {"graphfun NaN interval",
     [](arrays&) { graphfun(std::nanf(""), 1, "t", "x", "y", sinf, "g"); }},
    {"graphxy n = -1", [](arrays& a) { graphxy(a.v, a.v, -1, "t", "x", "y", "g"); }},
    {"graphxm m = 0", [](arrays& a) { graphxm(a.v, a.A, 0, 3, "t", "x", "y", "g"); }},
    {"graphmm n = -1", [](arrays& a) { graphmm(a.A, a.A, 3, -1, "t", "x", "y", "g", 0); }},
    {"plotmat m = 0", [](arrays& a) { plotmat(a.A, 0, 3, "t", "x", "y", "z", "g"); }},
    {"plotmat NaN", [](arrays& a) { plotmat(a.A, 3, 3, "t", "x", "y", "z", "g"); }},
    {"plotfun NaN", [](arrays&) { plotfun(0, 1, 0, 1, "t", "x", "y", "z", nan_of2, "g"); }},
    {"plotxyz n = -1", [](arrays& a) { plotxyz(a.v, a.v, a.A, 3, -1, "t", "x", "y", "z", "g"); }},
    {"addlabel NaN", [](arrays&) { addlabel(std::nanf(""), INFINITY, "l", "g"); }},
};

// Each case runs in a child through run_console, with the answer lines fed to it and 20 passed as
// the timeout.
TEST(Hostile, EveryRoutineReturns) {
  std::string answers;
  // Fifty "c" lines are more answers than any one case asks for. Each line answers a report with
  // c, and its newline answers a menu.
  for (int k = 0; k < 50; ++k) answers += "c\n";
  for (const hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh temporary directory, so the files that one case writes are never read
    // by, or overwritten by, the next.
    zemik_test::temp_dir dir;
    const auto got = run_console(
        [&] {
          // Only the child changes directory, so the test process keeps its own working directory.
          // Exit code 4 marks a failed chdir, which differs from the status 0 that the test
          // expects.
          if (chdir(dir.path().c_str()) != 0) std::exit(4);
          arrays a;
          c.call(a);
        },
        answers, 20);
    // On failure, the captured output is printed to show which report or prompt the child reached.
    EXPECT_EQ(got.status, 0) << got.out;
  }
}

}  // namespace
