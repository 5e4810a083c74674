// The error handler: what it receives, what each decision does, installing
// and restoring it, and a throwing handler leaving the allocators and the
// arithmetic routines with nothing leaked and outputs as documented.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "handler.h"
#include "internal.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::continue_prompt;
using zemik_test::recorded;
using zemik_test::recording_handler;
using zemik_test::run_console;
using zemik_test::scoped_handler;
using zemik_test::thrown_report;
using zemik_test::throwing_handler;

namespace {

// Every code the library has, an unknown one, and names left null.
TEST(Handler, ReceivesTheFieldsAndTheTextTheConsolePrints) {
  struct row {
    int code;
    const char* routine;
    int argno;
    Real value;
    const char* file;
  };
  const row rows[] = {
      {100, "lufac", 2, -3.5f, ""},  {101, "mat", 0, 4096, ""},
      {102, "putvec", 0, 0, "out/a.m"}, {103, "getvec", 0, 0, ""},
      {104, "cdiv", 0, 0, ""},       {300, "dft", 0, 0, ""},
      {301, "f", 2, 0, ""},          {302, "getarma", 4, 0, ""},
      {303, "getarma", 1, 0, ""},    {304, "roots", 3, 0, ""},
      {305, "bisect", 0, 0, ""},     {306, "jacobi", 0, 0, ""},
      {307, "rkf", 0, 0, ""},        {308, "f", 0, 0, ""},
      {309, "piece", 0, 0, ""},      {310, "secant", 0, 0, ""},
      {311, "rkf0", 0, 1.5e-6f, ""}, {312, "heat1", 0, 0, ""},
      {250, "g", 7, 1, "x.m"},       {100, nullptr, 1, 0, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.code);
    auto console = run_console([&] { reporterr(r.code, r.routine, r.argno, r.value, r.file); }, "c");
    ASSERT_EQ(console.status, 0);
    {
      scoped_handler guard(recording_handler);
      reporterr(r.code, r.routine, r.argno, r.value, r.file);
    }
    ASSERT_EQ(recorded().size(), 1u);
    const zemik_test::kept_report& got = recorded()[0];
    EXPECT_EQ(got.code, r.code);
    EXPECT_EQ(got.routine, r.routine != nullptr ? r.routine : "");
    EXPECT_EQ(got.argno, r.argno);
    EXPECT_EQ(got.value, r.value);
    EXPECT_EQ(got.file, r.file != nullptr ? r.file : "");
    EXPECT_EQ(got.text + continue_prompt, console.out);
  }
}

// A handler that shows the report and the prompt as the console does and
// continues, as a user typing c would.
erraction show_and_continue(const errreport& r) {
  std::fputs(r.text, stdout);
  std::fputs(continue_prompt.c_str(), stdout);
  return errcontinue;
}

// Calls that report and then go on, printing what they give.
void misuse_and_print() {
  Real a[] = {3, -1, 2};
  vector v(a);
  int k = 0;
  std::printf("[%a %a %d]", double(inner(v, v, 0)), double(minvec(v, 0, &k)), k);
  std::printf("[%a]", double(polynom(2, v, -1)));
  const complex q = cdiv(cmplx(1, 1), cmplx(0, 0));
  std::printf("[%a %a]", double(q.re), double(q.im));
  Real y[] = {7, 7};
  matvec(matrix(), v, 0, 3, vector(y));
  std::printf("[%a %a]", double(y[0]), double(y[1]));
  svector S = svec(1, -2, "ab");
  std::printf("[%d]", bool(S));
  vector e = vec(0, "1");
  std::printf("[%d]", bool(e));
  freevec(e);
}

TEST(Handler, ContinuingGoesOnExactlyAsAfterC) {
  auto typed = run_console(misuse_and_print, std::string(20, 'c'));
  auto handled = run_console([] {
    seterrhandler(show_and_continue);
    misuse_and_print();
  });
  EXPECT_EQ(typed.status, 0);
  EXPECT_EQ(handled.status, 0);
  EXPECT_EQ(handled.out, typed.out);
  // Several reports were made along the way.
  EXPECT_GE(zemik_test::reports(typed.out).size(), 8u);
}

TEST(Handler, ExitEndsWithStatusOneAfterFlushingOutput) {
  auto r = run_console([] {
    seterrhandler([](const errreport&) { return errexit; });
    std::printf("before");
    reporterr(100, "vec", 1, 0, "");
    std::printf("after");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "before");
}

erraction other_handler(const errreport&) { return errcontinue; }

TEST(Handler, SetReturnsThePreviousAndNullRestoresTheConsole) {
  ASSERT_EQ(geterrhandler(), nullptr);  // the console dialogue, by default
  EXPECT_EQ(seterrhandler(recording_handler), nullptr);
  EXPECT_EQ(geterrhandler(), recording_handler);
  EXPECT_EQ(seterrhandler(other_handler), recording_handler);
  EXPECT_EQ(geterrhandler(), other_handler);
  EXPECT_EQ(seterrhandler(nullptr), other_handler);
  EXPECT_EQ(geterrhandler(), nullptr);

  // Back at the console: the dialogue asks, and the end of input exits.
  const std::string shown = zemik_test::argument_report("vec", 1, "0");
  auto asked = run_console([] {
    seterrhandler(recording_handler);
    seterrhandler(nullptr);
    reporterr(100, "vec", 1, 0, "");
    std::printf("[continued]");
  });
  EXPECT_EQ(asked.status, 1);
  EXPECT_EQ(asked.out, shown);
  // errconsole installed by name is the same dialogue.
  auto by_name = run_console(
      [] {
        seterrhandler(errconsole);
        reporterr(100, "vec", 1, 0, "");
        std::printf("[continued]");
      },
      "c");
  EXPECT_EQ(by_name.status, 0);
  EXPECT_EQ(by_name.out, shown + "[continued]");
}

// Continues past the first skip reports, throws at the next one.
int reports_to_skip = 0;
erraction throw_after_skipping(const errreport& r) {
  if (reports_to_skip-- > 0) return errcontinue;
  return throwing_handler(r);
}

// A throwing handler at a report made at entry, and at one made after work
// space or part of a result was had: the exception leaves the routine, the
// holder of each work array releases it, and an allocator releases what it
// had made of the array before it reports. Each case runs in a child whose
// leak check (sanitize preset) turns a lost block into status leak_status.
TEST(Handler, ThrowingLeavesNothingAllocated) {
  struct row {
    const char* name;
    int skip;            // reports continued before the one that throws
    int failing_alloc;   // the allocation that fails (0: none made to fail)
    std::function<void()> call;
    const char* thrown;  // "routine code argno" of the report thrown
  };
  static Real data[] = {1, 2, 3, 4};
  static Real row1[] = {1, 2}, row2[] = {3, 4};
  static vector rows2[] = {vector(row1), vector(row2)};
  const vector v(data);
  const matrix A(rows2);
  const row rows[] = {
      {"vec count", 0, 0, [] { vec(-1, ""); }, "vec 100 1"},
      {"vec negative size", 1, 0, [] { vec(-1, ""); }, "vec 101 0"},
      {"vec no memory", 0, 1, [] { vec(4, "1 2"); }, "vec 101 0"},
      {"cvec no memory", 0, 1, [] { cvec(4, ""); }, "cvec 101 0"},
      {"mat third row of four", 0, 4, [] { mat(4, 5, "1 2 3"); }, "mat 101 0"},
      {"mat row block", 0, 1, [] { mat(4, 5, ""); }, "mat 101 0"},
      {"mat negative width", 1, 0, [] { mat(3, -2, ""); }, "mat 101 0"},
      {"cmat second row of three", 0, 3, [] { cmat(3, 2, ""); }, "cmat 101 0"},
      {"svec third string of three", 0, 4, [] { svec(3, 4, "abcdefgh"); }, "svec 101 0"},
      {"svec width below -1", 1, 0, [] { svec(2, -2, ""); }, "svec 101 0"},
      {"randvec count", 0, 0, [] { randvec(-1, 0, 1); }, "randvec 100 1"},
      {"randvec in vec", 2, 0, [] { randvec(-1, 0, 1); }, "vec 101 0"},
      {"randmat second row", 0, 3, [] { randmat(3, 3, 0, 1); }, "mat 101 0"},
      {"transpose count", 0, 0, [=] { transpose(A, 2, 0, A); }, "transpose 100 4"},
      // After the work matrix with no rows was had, its copy reports.
      {"transpose copy", 2, 0, [=] { transpose(A, 2, 0, A); }, "copymat 100 3"},
      {"transpose work", 0, 2, [=] { transpose(A, 2, 2, A); }, "mat 101 0"},
      {"vecmat copy", 2, 0, [=] { vecmat(v, A, 2, 0, v); }, "copyvec 100 0"},
      {"matvec copy", 2, 0, [=] { matvec(A, v, 0, 2, v); }, "copyvec 100 0"},
      {"matvec work", 0, 1, [=] { matvec(A, v, 2, 2, v); }, "vec 101 0"},
      {"matmat copy", 2, 0, [=] { matmat(A, A, 2, 2, 0, A); }, "copymat 100 4"},
      {"matmat work rows", 0, 1, [=] { matmat(A, A, 2, 2, 2, A); }, "mat 101 0"},
      {"matmat work elements", 0, 2, [=] { matmat(A, A, 2, 2, 2, A); }, "mat 101 0"},
      {"inner", 0, 0, [=] { inner(v, v, 0); }, "inner 100 3"},
      {"outer", 0, 0, [=] { outer(v, v, -1, A); }, "outer 100 4"},
      {"maxmat", 0, 0, [=] { int i, j; maxmat(A, 2, 0, &i, &j); }, "maxmat 100 3"},
      {"getcol", 0, 0, [=] { getcol(A, 2, 2, 3, v); }, "getcol 100 4"},
      {"putcol", 1, 0, [=] { putcol(A, 0, 0, 3, v); }, "putcol 100 3"},
      {"cdiv", 0, 0, [] { cdiv(cmplx(1, 0), cmplx(0, 0)); }, "cdiv 104 0"},
      {"csort", 0, 0, [] { csort(cvector(), 0); }, "csort 100 2"},
      {"cpoly", 0, 0, [=] { cpoly(cmplx(1, 0), v, -1); }, "cpoly 100 2"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto got = run_console([&] {
      reports_to_skip = r.skip;
      seterrhandler(throw_after_skipping);
      detail::alloc_failure_countdown = r.failing_alloc;
      try {
        r.call();
        std::printf("returned");
      } catch (const thrown_report& t) {
        std::printf("%s %d %d", t.report.routine.c_str(), t.report.code, t.report.argno);
      }
      detail::alloc_failure_countdown = 0;
      // The inputs and outputs the calls name are untouched: each throws
      // before its result is stored.
      std::printf(" [%g %g %g %g]", double(data[0]), double(data[1]), double(row1[0]),
                  double(row2[1]));
    });
    EXPECT_EQ(got.status, 0) << (got.status == zemik_test::leak_status ? "leaked" : "");
    EXPECT_EQ(got.out, std::string(r.thrown) + " [1 2 1 4]");
  }
}

}  // namespace
