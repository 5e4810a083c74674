// Every routine of the minimisation family with hostile arguments: sizes 0,
// -1 and INT_MAX, NaN and infinite data, weights and tolerances, callbacks
// that return NaN. Each call runs in a child that answers c to every report;
// it must return (no hang), exit normally (no crash, and under the
// sanitizers no report and no leak) and give the documented failure or
// limit result where one is defined.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "console.h"
#include "internal.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::run_console;

namespace {

// Sums x[i]^2 over the 1-based entries 1..n, so its minimum 0 lies at the origin; from x = 3 along
// d = -1 the line function (3 - s)^2 has its minimum at s = 3, which the golden and bisectd cases
// below expect.
Real sphere(vector x, int n) {
  Real s = 0;
  for (int i = 1; i <= n; ++i) s = s + x[i] * x[i];
  return s;
}
// The exact gradient 2 x[i], given to the routines that take one; where nullptr is passed instead,
// the routine forms its gradient by differences.
void sphere_gradient(vector x, int n, vector g) {
  for (int i = 1; i <= n; ++i) g[i] = 2 * x[i];
}
// Because it never reads x, penfunc can be called with n INT_MAX over a one-element vector without
// any element beyond the first being read here.
Real seven(vector, int) { return 7; }  // reads nothing of x, whatever n is
// Every comparison with its NaN result is false, so a search that waits for a decrease or for a
// change under tol never gets one.
Real nan_objective(vector, int) { return NAN; }
// Fills all n entries with NaN, so no gradient entry can end a search by being small.
void nan_gradient(vector, int n, vector g) {
  for (int i = 1; i <= n; ++i) g[i] = NAN;
}
// Constraint functions that write every value they are asked for: a call
// without its vector would write through a null handle.
void equalities(vector x, int, int p, vector u) {
  // The loop bound is p itself, so p = -1 or 0 writes nothing; with x = 3 each value is 2.
  for (int i = 1; i <= p; ++i) u[i] = x[1] - 1;
}
// As for the equalities: q values, each x[1] - 1, and none for q <= 0.
void inequalities(vector x, int, int q, vector v) {
  for (int j = 1; j <= q; ++j) v[j] = x[1] - 1;
}

// The result as the child prints it: an int, or a Real with %g.
std::string shown(int k) { return std::to_string(k); }
// Formats with %g, so the float maximum prints as 3.40282e+38 and a NaN as nan, the texts the
// cases expect; the float is widened to double for the variadic call.
std::string shown(Real r) {
  char s[32];
  std::snprintf(s, sizeof s, "%g", static_cast<double>(r));
  return s;
}

// The next allocation of the library fails, as for a size whose work
// cannot be had.
void fail_next_allocation() { detail::alloc_failure_countdown = 1; }

// Each output starts at -1, so an output a routine leaves alone shows through, as with s in the
// INT_MAX cases of golden and bisectd.
struct search_out {
  Real a = -1, b = -1, c = -1, s = -1;
  int err = -1;
};

// Where a size is INT_MAX the caller's arrays cannot be made here; those
// calls run with the next allocation failing (the path a caller meets when
// the work for such a size cannot be had), which must end the routine
// before it touches any other work space or the caller's arrays.
TEST(OptimHostile, EveryRoutineReturnsWithTheDocumentedResult) {
  const Real nan = NAN, inf = INFINITY;
  // Each row names the case for the trace, gives a closure that runs in the child and returns its
  // result as text, the text expected (null where only a return is required), and whether an
  // allocation failure must be reported.
  const struct {
    const char* name;
    std::function<std::string()> call;
    const char* expected;  // the result printed, or null where none is defined
    bool failing_allocation;  // the call runs after fail_next_allocation(): one 101 report
  } cases[] = {
      // ---- penfunc, pengrad, linept (no checks)
      {"penfunc mu NaN forms no penalty", [] {
         // From x = 3 sphere gives 9, and 9 is expected although one equality and one inequality
         // are active: with mu NaN no penalty is added.
         owned<vector> x(vec(1, "3"));
         return shown(penfunc(x, NAN, 1, 1, 1, sphere, equalities, inequalities));
       }, "9", false},
      {"penfunc n INT_MAX", [] {
         // x has one element while n is INT_MAX; with p = q = 0 and the objective seven, the
         // expected result is the objective alone.
         owned<vector> x(1);
         return shown(penfunc(x, 0, INT_MAX, 0, 0, seven, nullptr, nullptr));
       }, "7", false},
      {"penfunc q INT_MAX without its vector", [] {
         // With q INT_MAX the inequality values cannot be allocated; the expected result is the
         // float maximum rather than any penalised sum.
         owned<vector> x(1);
         fail_next_allocation();
         return shown(penfunc(x, 1, 1, -1, INT_MAX, sphere, equalities, inequalities));
       }, "3.40282e+38", true},
      {"penfunc NaN objective", [] {
         // A NaN objective passes straight through to the result.
         owned<vector> x(vec(1, "3"));
         return shown(penfunc(x, 1, 1, 0, 0, nan_objective, nullptr, nullptr));
       }, "nan", false},
      {"penfunc infinite weight: the cap", [] {
         // One equality value of 2 under an infinite weight: the expected result is capped at the
         // float maximum instead of being infinite.
         owned<vector> x(vec(1, "3"));
         return shown(penfunc(x, INFINITY, 1, 1, 0, sphere, equalities, nullptr));
       }, "3.40282e+38", false},
      {"pengrad mu NaN", [] {
         owned<vector> x(vec(1, "3")), g(1);
         const int k = pengrad(x, NAN, 1, 1, 1, g, sphere, equalities, inequalities);
         // pengrad gets no gradient function, so its gradient is formed by differences; rounding
         // absorbs their error, leaving 2 x = 6 at x = 3.
         return shown(k) + " " + shown(std::round(g[1]));
       }, "2 6", false},
      {"pengrad n 0 and -1", [] {
         owned<vector> x(1), g(1);
         // Both calls must return 0, so their sum prints as 0.
         return shown(pengrad(x, 0, 0, 0, 0, g, sphere, nullptr, nullptr) +
                      pengrad(x, 0, -1, 0, 0, g, sphere, nullptr, nullptr));
       }, "0", false},
      {"linept n 0 and -1", [] {
         owned<vector> x(vec(1, "1")), d(vec(1, "1"));
         // With n 0 or -1 no coordinate is stepped, even with a NaN step and the output aliasing
         // x, so x[1] stays 1.
         linept(x, NAN, d, 0, x);
         linept(x, NAN, d, -1, x);
         return shown(x[1]);
       }, "1", false},
      {"boxcon outside anneal, n 0 and -1", [] {
         owned<vector> x(1), v(2);
         // Called outside anneal with n 0 and -1, the expected v[1] is 0.
         boxcon(x, 0, 0, v);
         boxcon(x, -1, 0, v);
         return shown(v[1]);
       }, "0", false},
      // ---- bracket
      {"bracket s0 NaN and infinite", [] {
         owned<vector> x(1), d(vec(1, "1"));
         search_out o, p;
         // A NaN and an infinite first step: both calls must return 0 and set err to 1, hence the
         // sum 2.
         const int k = bracket(NAN, x, d, 0, 1, 0, 0, &o.a, &o.b, &o.c, &o.err, sphere, nullptr,
                               nullptr) +
                       bracket(INFINITY, x, d, 0, 1, 0, 0, &p.a, &p.b, &p.c, &p.err, sphere,
                               nullptr, nullptr);
         return shown(k) + " " + shown(o.err + p.err);
       }, "0 2", false},
      {"bracket mu NaN with constraints", [] {
         owned<vector> x(vec(1, "3")), d(vec(1, "-1"));
         search_out o;
         // The weight is NaN while both constraints are active; the bracket from x = 3 along -1
         // must still succeed with err 0.
         bracket(1, x, d, NAN, 1, 1, 1, &o.a, &o.b, &o.c, &o.err, sphere, equalities,
                 inequalities);
         return shown(o.err);
       }, "0", false},
      {"bracket n 0, -1", [] {
         search_out o, p;
         // Null handles with n 0 and -1; both calls must return 0 with err 1 each, without reading
         // either handle.
         const int k = bracket(1, vector(), vector(), 0, 0, 0, 0, &o.a, &o.b, &o.c, &o.err,
                               sphere, nullptr, nullptr) +
                       bracket(1, vector(), vector(), 0, -1, 0, 0, &p.a, &p.b, &p.c, &p.err,
                               sphere, nullptr, nullptr);
         return shown(k) + " " + shown(o.err + p.err);
       }, "0 2", false},
      {"bracket n INT_MAX", [] {
         owned<vector> x(1), d(1);
         search_out o;
         fail_next_allocation();
         // The allocation for INT_MAX coordinates fails; the call must return 0 with err 1.
         const int k = bracket(1, x, d, 0, INT_MAX, 0, 0, &o.a, &o.b, &o.c, &o.err, sphere,
                               nullptr, nullptr);
         return shown(k) + " " + shown(o.err);
       }, "0 1", true},
      {"bracket p, q -1 and INT_MAX", [] {
         owned<vector> x(vec(1, "3")), d(vec(1, "-1"));
         search_out o;
         fail_next_allocation();
         // p INT_MAX and q -1: only the equality values are asked for, and their allocation is
         // made to fail.
         const int k = bracket(1, x, d, 1, 1, INT_MAX, -1, &o.a, &o.b, &o.c, &o.err, sphere,
                               equalities, inequalities);
         return shown(k) + " " + shown(o.err);
       }, "0 1", true},
      {"bracket NaN point and NaN objective", [] {
         owned<vector> x(vec(1, "1")), d(vec(1, "-1"));
         x[1] = NAN;
         search_out o, p;
         // A NaN start point, then a NaN objective from a finite point; the two error flags must
         // sum to 2.
         bracket(1, x, d, 0, 1, 0, 0, &o.a, &o.b, &o.c, &o.err, sphere, nullptr, nullptr);
         x[1] = 1;
         bracket(1, x, d, 0, 1, 0, 0, &p.a, &p.b, &p.c, &p.err, nan_objective, nullptr, nullptr);
         return shown(o.err + p.err);
       }, "2", false},
      // ---- golden, bisectd
      {"golden tol and mu NaN, constraints", [] {
         owned<vector> x(vec(1, "3")), d(vec(1, "-1"));
         search_out o;
         // tol and mu are both NaN with constraints active, yet the search over [0, 4] must round
         // to the minimum at s = 3.
         golden(x, d, 0, 4, NAN, NAN, 1, 1, 1, &o.s, sphere, equalities, inequalities);
         return shown(std::round(o.s));
       }, "3", false},
      {"golden infinite tol, NaN and infinite interval", [] {
         owned<vector> x(vec(1, "3")), d(vec(1, "-1"));
         search_out o;
         // An infinite tol, a NaN lower end and an infinite interval: only a return is required,
         // no result is checked.
         golden(x, d, 0, 4, INFINITY, 0, 1, 0, 0, &o.s, sphere, nullptr, nullptr);
         golden(x, d, NAN, 4, 1e-3f, 0, 1, 0, 0, &o.s, sphere, nullptr, nullptr);
         golden(x, d, -INFINITY, INFINITY, 1e-3f, 0, 1, 0, 0, &o.s, sphere, nullptr, nullptr);
         return std::string();
       }, nullptr, false},
      {"golden, bisectd: the minimum at s = 0, inside [-1, 1]", [] {
         // The width is measured against |mid|, which goes to 0 with it:
         // the search ends where the interval stops shrinking.
         owned<vector> x(vec(1, "0")), d(vec(1, "1"));
         Real s1 = -1, s2 = -1;
         // Both searches must come within 1e-3 of s = 0, which the first of these two calls
         // reaches by golden sections and the second by the exact gradient.
         golden(x, d, -1, 1, 1e-3f, 0, 1, 0, 0, &s1, sphere, nullptr, nullptr);
         bisectd(x, d, -1, 1, 1e-3f, 0, 1, 0, 0, &s2, sphere, sphere_gradient, nullptr, nullptr);
         return shown(std::fabs(s1) < 1e-3f && std::fabs(s2) < 1e-3f ? 1 : 0);
       }, "1", false},
      {"golden n 0, -1", [] {
         search_out o;
         // Null handles with n 0 and -1; each call must return 0.
         return shown(golden(vector(), vector(), 0, 1, 1e-3f, 0, 0, 0, 0, &o.s, sphere, nullptr,
                             nullptr) +
                      golden(vector(), vector(), 0, 1, 1e-3f, 0, -1, 0, 0, &o.s, sphere, nullptr,
                             nullptr));
       }, "0", false},
      {"golden n INT_MAX", [] {
         owned<vector> x(1), d(1);
         search_out o;
         fail_next_allocation();
         // The failed allocation must make golden return 0 and leave s at its sentinel -1.
         return shown(golden(x, d, 0, 1, 1e-3f, 0, INT_MAX, 0, 0, &o.s, sphere, nullptr,
                             nullptr)) + " " + shown(o.s);
       }, "0 -1", true},
      {"bisectd mu NaN, differences with constraints", [] {
         owned<vector> x(vec(1, "3")), d(vec(1, "-1"));
         search_out o;
         // No gradient is given, so the derivative along d comes from differences of the penalised
         // function with mu NaN; the result must still round to 3.
         bisectd(x, d, 0, 4, 1e-3f, NAN, 1, 1, 1, &o.s, sphere, nullptr, equalities,
                 inequalities);
         return shown(std::round(o.s));
       }, "3", false},
      {"bisectd NaN gradient and tol", [] {
         owned<vector> x(vec(1, "3")), d(vec(1, "-1"));
         search_out o;
         // With a NaN gradient and NaN tol the only check is that s stays within [0, 4].
         bisectd(x, d, 0, 4, NAN, 0, 1, 0, 0, &o.s, sphere, nan_gradient, nullptr, nullptr);
         return shown(o.s <= 4 && o.s >= 0 ? 1 : 0);
       }, "1", false},
      {"bisectd n INT_MAX", [] {
         owned<vector> x(1), d(1);
         search_out o;
         fail_next_allocation();
         // As for golden: 0 returned and s left at -1.
         return shown(bisectd(x, d, 0, 1, 1e-3f, 0, INT_MAX, 0, 0, &o.s, sphere, nullptr,
                              nullptr, nullptr)) + " " + shown(o.s);
       }, "0 -1", true},
      // ---- conjgrad, dfp: m (20) is "not converged"
      {"conjgrad n 0, -1; m 0, -1", [] {
         owned<vector> x(vec(2, "1 1"));
         int count = 0;
         // Both n values and both m values must return 0, so the four sum to 0.
         return shown(conjgrad(vector(), 1e-4f, 0, 20, 1, &count, sphere, nullptr) +
                      conjgrad(vector(), 1e-4f, -1, 20, 1, &count, sphere, nullptr) +
                      conjgrad(x, 1e-4f, 2, 0, 1, &count, sphere, nullptr) +
                      conjgrad(x, 1e-4f, 2, -1, 1, &count, sphere, nullptr));
       }, "0", false},
      {"dfp n 0, -1; m 0, -1", [] {
         owned<vector> x(vec(2, "1 1"));
         int count = 0;
         return shown(dfp(vector(), 1e-4f, 0, 20, 1, &count, sphere, nullptr) +
                      dfp(vector(), 1e-4f, -1, 20, 1, &count, sphere, nullptr) +
                      dfp(x, 1e-4f, 2, 0, 1, &count, sphere, nullptr) +
                      dfp(x, 1e-4f, 2, -1, 1, &count, sphere, nullptr));
       }, "0", false},
      {"conjgrad n INT_MAX", [] {
         owned<vector> x(1);
         int count = 5;
         fail_next_allocation();
         // count starts at 5 and must read 0 after the failed allocation.
         const int k = conjgrad(x, 1e-4f, INT_MAX, 20, 1, &count, sphere, nullptr);
         return shown(k) + " " + shown(count);
       }, "0 0", true},
      {"dfp n INT_MAX", [] {
         owned<vector> x(1);
         int count = 5;
         fail_next_allocation();
         const int k = dfp(x, 1e-4f, INT_MAX, 20, 1, &count, sphere, nullptr);
         return shown(k) + " " + shown(count);
       }, "0 0", true},
      {"conjgrad, dfp m INT_MAX, r 0, -1, INT_MAX", [] {
         // x and y are separate so dfp starts from (1, -2) and not from the point conjgrad left in
         // x.
         owned<vector> x(vec(2, "1 -2")), y(vec(2, "1 -2"));
         int count = 0;
         // With m INT_MAX and r at INT_MAX, 0 and -1, the sum of the three counts must stay under
         // 20.
         const int k = conjgrad(x, 1e-4f, 2, INT_MAX, INT_MAX, &count, sphere, sphere_gradient) +
                       conjgrad(x, 1e-4f, 2, 20, 0, &count, sphere, sphere_gradient) +
                       dfp(y, 1e-4f, 2, INT_MAX, -1, &count, sphere, sphere_gradient);
         return shown(k < 20 ? 1 : 0);
       }, "1", false},
      {"conjgrad tol NaN", [] {
         owned<vector> x(vec(2, "1 -2"));
         int count = 0;
         // A NaN tol is never met, so all m = 20 iterations are used.
         return shown(conjgrad(x, NAN, 2, 20, 2, &count, sphere, sphere_gradient));
       }, "20", false},
      {"dfp tol NaN", [] {
         owned<vector> x(vec(2, "1 -2"));
         int count = 0;
         return shown(dfp(x, NAN, 2, 20, 2, &count, sphere, sphere_gradient));
       }, "20", false},
      {"conjgrad, dfp infinite tol", [] {
         owned<vector> x(vec(2, "1 -2"));
         int count = 0;
         // An infinite tol is met at once: each call must return 0.
         return shown(conjgrad(x, INFINITY, 2, 20, 2, &count, sphere, sphere_gradient) +
                      dfp(x, INFINITY, 2, 20, 2, &count, sphere, sphere_gradient));
       }, "0", false},
      {"conjgrad NaN objective and gradient", [] {
         owned<vector> x(vec(2, "1 -2"));
         int count = 0;
         // With a NaN objective, the exact NaN gradient and the difference gradient alike must run
         // to the limit 20.
         return shown(conjgrad(x, 1e-4f, 2, 20, 2, &count, nan_objective, nan_gradient)) + " " +
                shown(conjgrad(x, 1e-4f, 2, 20, 2, &count, nan_objective, nullptr));
       }, "20 20", false},
      {"dfp NaN objective and gradient", [] {
         owned<vector> x(vec(2, "1 -2"));
         int count = 0;
         return shown(dfp(x, 1e-4f, 2, 20, 2, &count, nan_objective, nan_gradient)) + " " +
                shown(dfp(x, 1e-4f, 2, 20, 2, &count, nan_objective, nullptr));
       }, "20 20", false},
      {"conjgrad, dfp NaN and infinite start", [] {
         owned<vector> x(vec(2, "1 1")), y(vec(2, "1 1"));
         x[1] = NAN;
         y[2] = INFINITY;
         int count = 0;
         // A NaN coordinate given to conjgrad and an infinite one given to dfp: each must return
         // the limit 20.
         return shown(conjgrad(x, 1e-4f, 2, 20, 2, &count, sphere, sphere_gradient)) + " " +
                shown(dfp(y, 1e-4f, 2, 20, 2, &count, sphere, nullptr));
       }, "20 20", false},
      // ---- penalty
      {"penalty mu NaN with constraints", [] {
         owned<vector> x(vec(1, "3"));
         int count = 0;
         // With mu NaN and both constraints active, the run must end under 50 iterations with x at
         // sphere's minimum 0.
         const int k = penalty(x, 1e-3f, NAN, 1, 1, 1, 50, &count, sphere, equalities,
                               inequalities);
         return shown(k < 50 ? 1 : 0) + " " + shown(std::round(x[1]) + 0.0f);  // not -0
       }, "1 0", false},
      {"penalty tol NaN, NaN objective", [] {
         owned<vector> x(vec(1, "3"));
         int count = 0;
         // A NaN tol and a NaN objective both run to the limit 20.
         return shown(penalty(x, NAN, 0, 1, 0, 0, 20, &count, sphere, nullptr, nullptr)) + " " +
                shown(penalty(x, 1e-4f, 0, 1, 0, 0, 20, &count, nan_objective, nullptr, nullptr));
       }, "20 20", false},
      {"penalty n 0, -1; p, q -1; m 0, -1", [] {
         owned<vector> x(vec(1, "3"));
         int count = 0;
         // Four calls with n 0, n -1, m 0 and m -1, each returning 0; then j runs with p = q = -1,
         // which must converge under 50.
         const int k = penalty(vector(), 1e-4f, 1, 0, 0, 0, 20, &count, sphere, nullptr, nullptr) +
                       penalty(vector(), 1e-4f, 1, -1, 0, 0, 20, &count, sphere, nullptr,
                               nullptr) +
                       penalty(x, 1e-4f, 1, 1, 0, 0, 0, &count, sphere, nullptr, nullptr) +
                       penalty(x, 1e-4f, 1, 1, 0, 0, -1, &count, sphere, nullptr, nullptr);
         const int j = penalty(x, 1e-3f, 1, 1, -1, -1, 50, &count, sphere, equalities,
                               inequalities);
         return shown(k) + " " + shown(j < 50 ? 1 : 0);
       }, "0 1", false},
      {"penalty n INT_MAX", [] {
         owned<vector> x(1);
         int count = 5;
         fail_next_allocation();
         // count starts at 5 and must read 0 once the INT_MAX allocation fails.
         const int k = penalty(x, 1e-4f, 0, INT_MAX, 0, 0, 20, &count, sphere, nullptr, nullptr);
         return shown(k) + " " + shown(count);
       }, "0 0", true},
      {"penalty q INT_MAX", [] {
         owned<vector> x(vec(1, "3"));
         int count = 5;
         fail_next_allocation();
         const int k =
             penalty(x, 1e-4f, 1, 1, 0, INT_MAX, 20, &count, sphere, nullptr, inequalities);
         return shown(k) + " " + shown(count);
       }, "0 0", true},
      // ---- anneal
      {"anneal mu NaN", [] {
         randinit(3);
         owned<vector> x(vec(1, "0.5")), a(vec(1, "-1")), b(vec(1, "1"));
         int count = 0;
         // With mu NaN the final point must stay inside the box [-1, 1].
         anneal(x, -0.1f, 1, 0.5f, 1e-3f, 0.5f, NAN, 1, 20, a, b, &count, sphere);
         return shown(std::fabs(x[1]) <= 1 ? 1 : 0);
       }, "1", false},
      {"anneal f0, tol1, tol2, r NaN; a NaN bound", [] {
         randinit(3);
         owned<vector> x(vec(1, "0.5")), a(vec(1, "-1")), b(vec(1, "1"));
         b[1] = NAN;
         int count = 0;
         // NaN in four of the scalar parameters and a NaN upper bound; only a return is required.
         anneal(x, -0.1f, NAN, NAN, NAN, NAN, 1, 1, 20, a, b, &count, sphere);
         return std::string();
       }, nullptr, false},
      {"anneal n 0, -1, INT_MAX", [] {
         owned<vector> x(1), a(1), b(1);
         int count = 5;
         // count starts at 5; the three calls must sum to 0 and leave count 0, and n INT_MAX is
         // not marked as an allocation failure.
         const int k = anneal(vector(), -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, 0, 20, vector(),
                              vector(), &count, sphere) +
                       anneal(vector(), -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, -1, 20, vector(),
                              vector(), &count, sphere) +
                       anneal(x, -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, INT_MAX, 20, a, b, &count,
                              sphere);
         return shown(k) + " " + shown(count);
       }, "0 0", false},
      {"anneal m 0, -1, INT_MAX", [] {
         randinit(3);
         owned<vector> x(vec(1, "0.5")), a(vec(1, "-1")), b(vec(1, "1"));
         int count = 0;
         anneal(x, -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, 1, 0, a, b, &count, sphere);
         anneal(x, -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, 1, -1, a, b, &count, sphere);
         // m 0, -1 and INT_MAX, the last with 0.9 in the place the others hold 0.5; only a return
         // is required.
         anneal(x, -0.1f, 1, 0.9f, 1e-3f, 0.5f, 1, 1, INT_MAX, a, b, &count, sphere);
         return std::string();
       }, nullptr, false},
      {"anneal NaN objective, infinite fmin", [] {
         randinit(3);
         owned<vector> x(vec(1, "0.5")), a(vec(1, "-1")), b(vec(1, "1"));
         int count = 0;
         // A NaN objective must end the run at the limit 20; the call with an infinite fmin must
         // only return.
         const int k = anneal(x, -0.1f, 1, 0.5f, 1e-3f, 0.5f, 1, 1, 20, a, b, &count,
                              nan_objective);
         anneal(x, -INFINITY, 1, 0.5f, 1e-3f, 0.5f, 1, 1, 20, a, b, &count, sphere);
         // Nothing is accepted, and the final run's NaN gradient is the limit.
         return shown(k);
       }, "20", false},
  };
  (void)nan;
  (void)inf;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string answers;
    // One answer line c per report the child may make, up to 40.
    for (int i = 0; i < 40; ++i) answers += "c\n";
    const auto got = run_console(
        [&] {
          // The call runs in the child; the countdown is cleared afterwards so that no later
          // allocation in the child fails.
          const std::string result = c.call();
          detail::alloc_failure_countdown = 0;
          // Bars around the result let an empty result match as || and keep a value from matching
          // a piece of the report text.
          std::printf("|%s|", result.c_str());
        },
        answers, 60);
    // Status 0 means the child exited normally; its output is shown when it did not.
    EXPECT_EQ(got.status, 0) << got.out;
    if (c.failing_allocation) {
      // A case run with a failing allocation must have left its error 101 report in the output.
      EXPECT_NE(got.out.find("error 101"), std::string::npos) << got.out;
    }
    // Search for the expected text between bars, or for || when only a return was required.
    if (c.expected != nullptr)
      EXPECT_NE(got.out.find("|" + std::string(c.expected) + "|"), std::string::npos) << got.out;
    else
      EXPECT_NE(got.out.find("||"), std::string::npos) << got.out;
  }
}

}  // namespace
