// Reports of the file, display and plot-script routines under a handler that
// throws: the right report comes out, no file stays open, a reader's array
// is released (the child's leak check under the sanitizers), and the files
// hold only what the documentation allows.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "console.h"
#include "handler.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::file_exists;
using zemik_test::owned;
using zemik_test::read_file;
using zemik_test::run_console;
using zemik_test::scoped_handler;
using zemik_test::temp_dir;
using zemik_test::thrown_report;
using zemik_test::throwing_handler;

namespace {

// Open file descriptors of this process (the listing's own included, the
// same each time).
int open_files() {
  DIR* d = opendir("/proc/self/fd");
  if (d == nullptr) return -1;
  int count = 0;
  while (readdir(d) != nullptr) ++count;
  closedir(d);
  return count;
}

// Reads a block from a file holding text, as a reader's caller does: opens,
// reads, closes (also when the reader throws).
template <class Read>
void read_from(const char* text, Read read) {
  std::FILE* f = std::fopen("in.m", "w+");
  std::fputs(text, f);
  std::rewind(f);
  struct closer {
    std::FILE* f;
    ~closer() { std::fclose(f); }
  } done{f};
  int m = 0, n = 0;
  read(f, &m, &n);
  // Reached only if no report came; the counts stay 0 when one throws.
  std::printf("read %i %i\n", m, n);
}

// Makes the printer unreachable: prn becomes a folder.
void no_printer() { mkdir("prn", 0700); }

constexpr const char* old = "old\n";  // what out.m holds before each call

struct thrown_case {
  const char* what;
  std::function<void()> call;  // run in the case's folder
  const char* input;           // console answers
  const char* report;          // "code routine argno value file"
  const char* out_m;           // what out.m holds afterwards; null: not checked
  const char* absent;          // a file that must not exist afterwards, or null
};

owned<vector> v(vec(3, "1 2 3"));
owned<cvector> z(cvec(3, "1 2, 3 4, 5 6"));
owned<matrix> A(mat(2, 2, "1 2, 3 4"), 2);
owned<cmatrix> Z(cmat(2, 2, ""), 2);

const thrown_case cases[] = {
    // A bad count while the file is open: appended, the file is as it was;
    // created, it is empty.
    {"putvec n = 0", [] { putvec(v, 0, "v", "out", 0); }, "", "100 putvec 3 0 ", old, nullptr},
    {"putcvec n = -1", [] { putcvec(z, -1, "z", "out", 1); }, "", "100 putcvec 3 -1 ", "",
     nullptr},
    {"putmat m = 0", [] { putmat(A, 0, 2, "A", "out", 0); }, "", "100 putmat 3 0 ", old, nullptr},
    {"putcmat n = 0", [] { putcmat(Z, 2, 0, "Z", "out", 1); }, "", "100 putcmat 4 0 ", "",
     nullptr},
    // Files that cannot be written.
    {"putvec unwritable", [] { putvec(v, 3, "v", "no/such", 1); }, "",
     "102 putvec 0 0 no/such.m", old, nullptr},
    {"putcmat unwritable", [] { putcmat(Z, 2, 2, "Z", "no/such", 0); }, "",
     "102 putcmat 0 0 no/such.m", old, nullptr},
    {"putstr1 unwritable", [] { putstr1("t", "x", "y", "no/such"); }, "",
     "102 putstr1 0 0 no/such", old, nullptr},
    {"addlabel unwritable", [] { addlabel(1, 2, "a", "no/such"); }, "",
     "102 addlabel 0 0 no/such", old, nullptr},
    {"graphvec unwritable", [] { graphvec(v, 3, "t", "", "", "no/such"); }, "",
     "102 putstr0 0 0 no/such.m", old, nullptr},
    {"graphfun unwritable",
     [] { graphfun(0, 1, "t", "", "", [](Real x) { return x * x; }, "no/such"); }, "",
     "102 putstr0 0 0 no/such.m", old, nullptr},
    {"plotfun unwritable",
     [] { plotfun(0, 1, 0, 1, "", "", "", "", [](Real x, Real y) { return x + y; }, "no/such"); },
     "", "102 putstr0 0 0 no/such.m", old, nullptr},
    // Work space that cannot be had half-way through a script (its first
    // row, after the row block): the script holds the lines before it.
    {"graphmat, no work space",
     [] {
       detail::alloc_failure_countdown = 2;
       graphmat(A, 2, 2, "t", "", "", "out");
     },
     "", "101 mat 0 8 ", "clear Y\n", nullptr},
    // A script with a bad count is not begun.
    {"graphvec n = 1", [] { graphvec(v, 1, "t", "", "", "g"); }, "", "100 graphvec 2 1 ", old,
     "g.m"},
    {"plotxyz n = 1", [] { plotxyz(v, v, A, 2, 1, "", "", "", "", "g"); }, "",
     "100 plotxyz 5 1 ", old, "g.m"},
    // Damaged blocks, reported in the middle of reading: the array is released.
    {"getvec element 2",
     [] { read_from("3;\nx = [\n1\nabc\n3\n];\n", [](std::FILE* f, int*, int* n) { getvec(f, n); }); },
     "", "100 getvec 1 2 ", old, nullptr},
    {"getcvec element 3",
     [] {
       read_from("3;\nz = [\n1 + j*2\n3 + j*4\n5 + k*6\n];\n",
                 [](std::FILE* f, int*, int* n) { getcvec(f, n); });
     },
     "", "100 getcvec 1 3 ", old, nullptr},
    {"getmat cut short at element 4",
     [] {
       read_from("2;\n2;\nA = [\n1 2\n3\n", [](std::FILE* f, int* m, int* n) { getmat(f, m, n); });
     },
     "", "100 getmat 1 4 ", old, nullptr},
    {"getcmat element 2",
     [] {
       read_from("1;\n2;\nZ = [\n1 + j*1 x\n];\n",
                 [](std::FILE* f, int* m, int* n) { getcmat(f, m, n); });
     },
     "", "100 getcmat 1 2 ", old, nullptr},
    {"getvec count -2",
     [] { read_from("-2;\nx = [\n];\n", [](std::FILE* f, int*, int* n) { getvec(f, n); }); }, "",
     "100 vec 1 -2 ", old, nullptr},
    {"getsvec null stream",
     [] {
       int m = 0, n = 0;
       getsvec(nullptr, &m, &n);
     },
     "", "103 getsvec 0 0 ", old, nullptr},
    {"skipcomm null stream",
     [] {
       char buf[80];
       skipcomm(nullptr, '%', buf);
     },
     "", "103 skipcomm 0 0 ", old, nullptr},
    // The printer cannot be opened (prn is a folder here).
    {"openprn", [] { no_printer();
       openprn(); }, "", "102 openprn 0 0 prn", old, nullptr},
    {"listvec, no printer", [] { no_printer();
       listvec("v", v, 3, 0); }, "",
     "102 openprn 0 0 prn", old, nullptr},
    {"showvec, Print without printer", [] { no_printer();
       showvec("v", v, 3, 1); }, "p\n",
     "102 openprn 0 0 prn", old, nullptr},
    // Saving from a display to a file that cannot be written, while the
    // display holds its copy of the vector.
    {"showcvec, Save unwritable", [] { showcvec("z", z, 3, 0); }, "s\nno/such\n",
     "102 putcmat 0 0 no/such.m", old, nullptr},
    {"savemat unwritable",
     [] {
       char name[80] = "no/such";
       savemat(name, A, 2, 2, "A", 1);
     },
     "\n", "102 putmat 0 0 no/such.m", old, nullptr},
    // Argument checks at entry.
    {"prompt hi < lo", [] { prompt("x", 2, 1, 1); }, "", "100 prompt 3 1 ", old, nullptr},
    {"prompt default outside", [] { prompt("x", 0, 1, 5); }, "", "100 prompt 4 5 ", old, nullptr},
    {"showvec n = 0", [] { showvec("v", v, 0, 0); }, "", "100 showvec 3 0 ", old, nullptr},
    {"listcvec n = -1", [] { listcvec("z", z, -1, 0); }, "", "100 listcvec 3 -1 ", old, nullptr},
    {"showmat m = 0", [] { showmat("A", A, 0, 2, 0); }, "", "100 mat 1 0 ", old, nullptr},
};

TEST(ThrowingHandler, ReportsLeaveNoOpenFileNorArray) {
  for (const thrown_case& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const auto got = run_console(
        [&] {
          if (chdir(dir.path().c_str()) != 0) return;
          std::FILE* f = std::fopen("out.m", "w");
          std::fputs(old, f);
          std::fclose(f);
          const int before = open_files();
          scoped_handler guard(throwing_handler);
          try {
            c.call();
            std::printf("no report\n");
          } catch (const thrown_report& t) {
            const auto& r = t.report;
            std::printf("[%i %s %i %g %s]", r.code, r.routine.c_str(), r.argno,
                        static_cast<double>(r.value), r.file.c_str());
          }
          std::printf(" files %+i", open_files() - before);
        },
        c.input);
    EXPECT_EQ(got.status, 0);  // under the sanitizers: nothing leaked
    const std::string want = "[" + std::string(c.report) + "] files +0";
    // The display routines print before they report; the report ends the output.
    ASSERT_GE(got.out.size(), want.size()) << got.out;
    EXPECT_EQ(got.out.substr(got.out.size() - want.size()), want) << got.out;
    if (c.out_m != nullptr) {
      EXPECT_EQ(read_file(dir.file("out.m")), c.out_m);
    }
    if (c.absent != nullptr) {
      EXPECT_FALSE(file_exists(dir.file(c.absent)));
    }
  }
}

}  // namespace
