// Matlab data files: the block layouts, round trips through the readers and
// through Octave, and readers that survive damaged files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "owned.h"
#include "internal.h"
#include "reports.h"
#include "octave.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::owned;
using zemik_test::read_file;
using zemik_test::run_console;
using zemik_test::temp_dir;

namespace {

// The value a Real has after "%g" and reading back: six significant digits.
double written(Real x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(x));
  return std::strtod(buf, nullptr);
}

using zemik_test::argument_report;
using zemik_test::error_report;

// A file opened for reading, closed when the object goes.
struct in_file {
  explicit in_file(const std::string& path) : f(std::fopen(path.c_str(), "r")) {}
  ~in_file() {
    if (f != nullptr) std::fclose(f);
  }
  std::FILE* f;
};

// A stream that cannot seek: a pipe that a child process fills with the
// text and then closes.
struct pipe_in {
  explicit pipe_in(const std::string& text) {
    int fd[2];
    if (pipe(fd) != 0) return;
    std::fflush(stdout);
    writer = fork();
    if (writer == 0) {
      close(fd[0]);
      for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = write(fd[1], text.data() + done, text.size() - done);
        if (put <= 0) _exit(1);
        done += static_cast<std::size_t>(put);
      }
      _exit(0);
    }
    close(fd[1]);
    f = fdopen(fd[0], "r");
  }
  ~pipe_in() {
    if (f != nullptr) std::fclose(f);
    if (writer > 0) waitpid(writer, nullptr, 0);
  }
  std::FILE* f = nullptr;
  pid_t writer = -1;
};

void write_text(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// One array of each kind, with rows longer than 7 elements and values that
// "%g" rounds; freed when the object goes.
struct sample_arrays {
  owned<vector> v{vec(9, "1.5 -2 3e-05 4 5 6 7 8 123456")};
  owned<cvector> z{cvec(3, "1 -2, 0 0, -3.25 1e+10")};
  owned<matrix> A{3, 15};
  owned<cmatrix> Z{2, 9};
  sample_arrays() {
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 15; ++j) A[i][j] = static_cast<Real>(i * 100 + j) / 7;
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 9; ++j)
        Z[i][j] = {static_cast<Real>(i - j), static_cast<Real>(i * j) / 3};
  }
  // Appends every block to the file, in the order v, z, A, Z.
  void write(const std::string& file) const {
    putvec(v, 9, "v", file.c_str(), 0);
    putcvec(z, 3, "z", file.c_str(), 0);
    putmat(A, 3, 15, "A", file.c_str(), 0);
    putcmat(Z, 2, 9, "Z", file.c_str(), 0);
  }
};

TEST(Mfile, CompletesTheLastPathComponent) {
  const char* cases[][2] = {
      {"fig972", "fig972.m"},     {"result.dat", "result.m"}, {"data.txt", "data.m"},
      {"a.b.c", "a.m"},           {".hidden", ".m"},          {"", ".m"},
      {"out/run.1", "out/run.m"}, {"../data", "../data.m"},   {"d.x/y.z", "d.x/y.m"},
      {"already.m", "already.m"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c[0]);
    char out[64];
    mfile(c[0], out);
    EXPECT_STREQ(out, c[1]);
  }
  // A long name is completed whole.
  const std::string name(300, 'n');
  std::vector<char> out(name.size() + 3);
  mfile(name.c_str(), out.data());
  EXPECT_EQ(std::string(out.data()), name + ".m");
}

TEST(Writers, BlockLayouts) {
  temp_dir dir;
  const std::string file = dir.file("block");
  struct layout {
    const char* what;
    std::function<void()> write;
    const char* text;
  };
  owned<vector> x(vec(3, "1,2,3"));
  owned<matrix> A(mat(2, 2, "100 -200, -200 401"), 2);
  owned<matrix> R7(mat(1, 7, "1 2 3 4 5 6 7"), 1);
  owned<matrix> R8(mat(2, 8, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"), 2);
  owned<matrix> R15(mat(1, 15, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"), 1);
  owned<cvector> z(cvec(2, "1 -2, 0.5 3e-07"));
  owned<cmatrix> Z(cmat(2, 8, "1 -1 2 2 3 3 4 4 5 5 6 6 7 7 8 -8 9 9 0 0 0 0 0 0 0 0 0 0 0 0 -1 1"), 2);
  const layout cases[] = {
      {"vector", [&] { putvec(x, 3, "x", file.c_str(), 1); }, "3;\nx = [\n1\n2\n3\n];\n"},
      {"matrix", [&] { putmat(A, 2, 2, "A", file.c_str(), 1); },
       "2;\n2;\nA = [\n100 -200\n-200 401\n];\n"},
      {"row of 7", [&] { putmat(R7, 1, 7, "R", file.c_str(), 1); },
       "1;\n7;\nR = [\n1 2 3 4 5 6 7\n];\n"},
      {"rows of 8", [&] { putmat(R8, 2, 8, "R", file.c_str(), 1); },
       "2;\n8;\nR = [\n1 2 3 4 5 6 7 ...\n8\n9 10 11 12 13 14 15 ...\n16\n];\n"},
      {"row of 15", [&] { putmat(R15, 1, 15, "R", file.c_str(), 1); },
       "1;\n15;\nR = [\n1 2 3 4 5 6 7 ...\n8 9 10 11 12 13 14 ...\n15\n];\n"},
      {"complex vector", [&] { putcvec(z, 2, "z", file.c_str(), 1); },
       "2;\nz = [\n1 + j*-2\n0.5 + j*3e-07\n];\n"},
      {"complex matrix", [&] { putcmat(Z, 2, 8, "Z", file.c_str(), 1); },
       "2;\n8;\nZ = [\n1 + j*-1 2 + j*2 3 + j*3 4 + j*4 5 + j*5 6 + j*6 7 + j*7 ...\n"
       "8 + j*-8\n9 + j*9 0 + j*0 0 + j*0 0 + j*0 0 + j*0 0 + j*0 0 + j*0 ...\n-1 + j*1\n];\n"},
  };
  for (const layout& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_EQ(read_file(file + ".m"), c.text);
  }
}

TEST(Writers, AppendModeCollectsBlocksThatReadBackInTurn) {
  temp_dir dir;
  const std::string file = dir.file("both.txt");  // completed to both.m
  owned<vector> x(vec(3, "1,2,3"));
  owned<vector> y(vec(2, "-4.5,1e-20"));
  putvec(x, 3, "x", file.c_str(), 1);
  putvec(y, 2, "y", file.c_str(), 0);
  EXPECT_EQ(read_file(dir.file("both.m")), "3;\nx = [\n1\n2\n3\n];\n2;\ny = [\n-4.5\n1e-20\n];\n");
  putvec(y, 2, "y", file.c_str(), 1);  // mode 1 empties the file first
  EXPECT_EQ(read_file(dir.file("both.m")), "2;\ny = [\n-4.5\n1e-20\n];\n");
}

// Every writer's block comes back from its reader, several blocks in one
// file behind comment and blank lines, and the end of the file gives a null
// handle with zero counts.
TEST(Readers, RoundTripOfEveryKindInOneFile) {
  temp_dir dir;
  const std::string file = dir.file("all.m");
  write_text(file, "% written by the test\n\n%" + std::string(200, 'c') + "\n\n");
  const sample_arrays arrays;
  const vector v = arrays.v;
  const cvector z = arrays.z;
  const matrix A = arrays.A;
  const cmatrix Z = arrays.Z;
  arrays.write(file);

  in_file in(file);
  ASSERT_NE(in.f, nullptr);
  int n = -1, m = -1;
  vector v2 = getvec(in.f, &n);
  ASSERT_EQ(n, 9);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(v2[i], static_cast<Real>(written(v[i]))) << i;
  cvector z2 = getcvec(in.f, &n);
  ASSERT_EQ(n, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(z2[i].re, static_cast<Real>(written(z[i].re))) << i;
    EXPECT_EQ(z2[i].im, static_cast<Real>(written(z[i].im))) << i;
  }
  matrix A2 = getmat(in.f, &m, &n);
  ASSERT_EQ(m, 3);
  ASSERT_EQ(n, 15);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 15; ++j) EXPECT_EQ(A2[i][j], static_cast<Real>(written(A[i][j])));
  cmatrix Z2 = getcmat(in.f, &m, &n);
  ASSERT_EQ(m, 2);
  ASSERT_EQ(n, 9);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 9; ++j) {
      EXPECT_EQ(Z2[i][j].re, static_cast<Real>(written(Z[i][j].re)));
      EXPECT_EQ(Z2[i][j].im, static_cast<Real>(written(Z[i][j].im)));
    }
  // The end of the file: no report, a null handle, zero counts.
  EXPECT_FALSE(getvec(in.f, &n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(getcmat(in.f, &m, &n));
  EXPECT_EQ(m, 0);
  EXPECT_EQ(n, 0);
  freevec(v2);
  freecvec(z2);
  freemat(A2, 3);
  freecmat(Z2, 2);
}

TEST(Writers, FileThatCannotBeOpenedIsReportedWithTheCompletedName) {
  temp_dir dir;
  const std::string file = dir.file("missing/out.txt");
  owned<vector> v(vec(2, "1 2"));
  owned<matrix> A(mat(1, 1, "5"), 1);
  auto got = run_console(
      [&] {
        putvec(v, 2, "v", file.c_str(), 1);
        putmat(A, 1, 1, "A", file.c_str(), 0);
      },
      "cc");
  const std::string shown = dir.file("missing/out.m");
  const std::string message = "Could not output to file " + shown + ". ***\n";
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, error_report(102, "putvec", message) + error_report(102, "putmat", message));
  EXPECT_FALSE(zemik_test::file_exists(dir.file("missing")));
}

// Counts are checked after the file is opened; going on writes the count
// lines and the name line only.
TEST(Writers, BadCountsWriteTheHeadOfTheBlockOnly) {
  temp_dir dir;
  const std::string file = dir.file("bad");
  owned<vector> v(vec(1, "7"));
  owned<matrix> A(mat(1, 1, "7"), 1);
  owned<cvector> z(cvec(1, "7 1"));
  struct bad {
    std::function<void()> write;
    std::string reports;
    const char* text;
  };
  const bad cases[] = {
      {[&] { putvec(v, 0, "v", file.c_str(), 1); }, argument_report("putvec", 3, 0), "0;\nv = [\n"},
      {[&] { putcvec(z, -2, "z", file.c_str(), 1); }, argument_report("putcvec", 3, -2),
       "-2;\nz = [\n"},
      {[&] { putmat(A, 0, 1, "A", file.c_str(), 1); }, argument_report("putmat", 3, 0),
       "0;\n1;\nA = [\n"},
      {[&] { putmat(A, 0, -1, "A", file.c_str(), 1); },
       argument_report("putmat", 3, 0) + argument_report("putmat", 4, -1), "0;\n-1;\nA = [\n"},
  };
  for (const bad& c : cases) {
    auto got = run_console(c.write, "cc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, c.reports);
    EXPECT_EQ(read_file(file + ".m"), c.text);
  }
  // x at the report ends the program, as at every report.
  EXPECT_EQ(run_console([&] { putvec(v, 0, "v", file.c_str(), 1); }, "x").status, 1);
}

TEST(Readers, NullStreamIsReportedAndGivesNothing) {
  auto got = run_console(
      [] {
        int m = 5, n = 5;
        bool all_null = !getvec(nullptr, &n) && n == 0;
        all_null = all_null && !getcvec(nullptr, &n) && n == 0;
        all_null = all_null && !getmat(nullptr, &m, &n) && m == 0 && n == 0;
        all_null = all_null && !getcmat(nullptr, &m, &n) && m == 0 && n == 0;
        all_null = all_null && !getsvec(nullptr, &m, &n) && m == 0 && n == 0;
        std::printf(all_null ? "\nnull" : "\nnot null");
      },
      "ccccc");
  std::string expected;
  for (const char* f : {"getvec", "getcvec", "getmat", "getcmat", "getsvec"})
    expected += error_report(103, f, "File not opened for input. ***\n");
  EXPECT_EQ(got.out, expected + "\nnull");
}

// Files that are not laid out as the writers lay them out: each is reported
// once, with the reader's name and the element that could not be read (0 for
// a count line), or by the allocator for a count below 1.
TEST(Readers, DamagedBlocksAreReported) {
  struct damaged {
    const char* text;
    bool matrix;
    std::string reports;
    int rows, cols;             // counts returned
    std::vector<float> values;  // elements returned, in storage order
  };
  const damaged cases[] = {
      {"3;\nx = [\n1\nabc\n3\n];\n", false, argument_report("getvec", 1, 2), 0, 3, {1, 0, 0}},
      {"x;\nx = [\n1\n];\n", false, argument_report("getvec", 1, 0), 0, 0, {}},
      {"0;\nx = [\n];\n", false, argument_report("vec", 1, 0), 0, 0, {}},
      {"-4;\nx = [\n];\n",
       false,
       argument_report("vec", 1, -4) +
           error_report(101, "vec", "Insufficient memory. Attempt to allocate -16 bytes. ***\n"),
       0,
       0,
       {}},
      {"2000000000;\nx = [\n1\n];\n", false, argument_report("getvec", 1, 0), 0, 0, {}},
      // Counts beyond the range of int are damage, not a count cut to int.
      {"4294967298;\nx = [\n1\n];\n", false, argument_report("getvec", 1, 0), 0, 0, {}},
      {"99999999999999999999;\nx = [\n];\n", false, argument_report("getvec", 1, 0), 0, 0, {}},
      {"2;\n4294967297;\nA = [\n];\n", true, argument_report("getmat", 1, 0), 0, 0, {}},
      {"0x2;\n010;\nA = [\n1 2 3 4 5 6 7 ...\n8\n1 2 3 4 5 6 7 ...\n0\n];\n",
       true,
       "",
       2,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 0}},
      {"2;\n3;\nA = [\n1 2 3\n4 x 6\n];\n",
       true,
       argument_report("getmat", 1, 5),
       2,
       3,
       {1, 2, 3, 4, 0, 0}},
      {"2;\n\nA = [\n1 2\n3 4\n];\n", true, argument_report("getmat", 1, 0), 0, 0, {}},
      {"0;\n3;\nA = [\n];\n", true, argument_report("mat", 1, 0), 0, 0, {}},
      {"2;\n0;\nA = [\n];\n", true, argument_report("mat", 2, 0), 0, 0, {}},
      {"65536;\n65536;\nA = [\n1\n];\n", true, argument_report("getmat", 1, 0), 0, 0, {}},
  };
  temp_dir dir;
  const std::string file = dir.file("damaged.m");
  for (const damaged& c : cases) {
    SCOPED_TRACE(c.text);
    write_text(file, c.text);
    auto got = run_console(
        [&] {
          in_file in(file);
          int m = -1, n = -1;
          std::vector<float> values;
          if (c.matrix) {
            matrix A = getmat(in.f, &m, &n);
            for (int i = 1; i <= m; ++i)
              for (int j = 1; j <= n; ++j) values.push_back(A[i][j]);
            if (A) freemat(A, m);
          } else {
            owned<vector> v(getvec(in.f, &n));
            m = 0;
            for (int i = 1; i <= n; ++i) values.push_back(v[i]);
          }
          std::printf("|%i %i", m, n);
          for (float x : values) std::printf(" %g", static_cast<double>(x));
        },
        "cc");
    EXPECT_EQ(got.status, 0);
    std::ostringstream tail;
    tail << "|" << c.rows << " " << c.cols;
    for (float x : c.values) tail << " " << x;
    EXPECT_EQ(got.out, c.reports + tail.str());
  }
}

// Each reader, on its block cut short at every byte: no crash, no hang, no
// leak; an empty file is a clean end, a cut inside the data is reported,
// and a cut after the last element gives every value.
TEST(Readers, EveryTruncationOfABlock) {
  temp_dir dir;
  const std::string full = dir.file("full.m");
  const std::string cut = dir.file("cut.m");
  owned<vector> v(vec(9, "1 -2.5 3 4 5 6 7 8 9"));
  owned<cvector> z(cvec(2, "1 -2, 3.5 4"));
  owned<matrix> A(mat(2, 8, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16.25"), 2);
  owned<cmatrix> Z(cmat(1, 8, "1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 -8"), 1);
  struct kind {
    const char* name;
    std::function<void()> write;
    std::function<std::string(std::FILE*)> read;  // the values read, or "null"
  };
  auto values = [](auto handle, int count, auto get) {
    if (!handle) return std::string("null");
    std::string s;
    for (int i = 1; i <= count; ++i) s += get(handle, i) + ",";
    return s;
  };
  auto real = [](Real x) { return std::to_string(x); };
  const kind kinds[] = {
      {"getvec", [&] { putvec(v, 9, "v", full.c_str(), 1); },
       [&](std::FILE* f) {
         int n;
         vector r = getvec(f, &n);
         std::string s = values(r, n, [&](vector h, int i) { return real(h[i]); });
         freevec(r);
         return s;
       }},
      {"getcvec", [&] { putcvec(z, 2, "z", full.c_str(), 1); },
       [&](std::FILE* f) {
         int n;
         cvector r = getcvec(f, &n);
         std::string s =
             values(r, n, [&](cvector h, int i) { return real(h[i].re) + " " + real(h[i].im); });
         freecvec(r);
         return s;
       }},
      {"getmat", [&] { putmat(A, 2, 8, "A", full.c_str(), 1); },
       [&](std::FILE* f) {
         int m, n;
         matrix r = getmat(f, &m, &n);
         std::string s = values(
             r, m * n, [&](matrix h, int k) { return real(h[(k - 1) / n + 1][(k - 1) % n + 1]); });
         if (r) freemat(r, m);
         return s;
       }},
      {"getcmat", [&] { putcmat(Z, 1, 8, "Z", full.c_str(), 1); },
       [&](std::FILE* f) {
         int m, n;
         cmatrix r = getcmat(f, &m, &n);
         std::string s = values(r, m * n, [&](cmatrix h, int k) {
           complex c = h[(k - 1) / n + 1][(k - 1) % n + 1];
           return real(c.re) + " " + real(c.im);
         });
         if (r) freecmat(r, m);
         return s;
       }},
  };
  for (const kind& k : kinds) {
    SCOPED_TRACE(k.name);
    k.write();
    const std::string text = read_file(full);
    const std::string expected = [&] {
      in_file in(full);
      return k.read(in.f);
    }();
    // The data ends with the line end after the last element.
    const std::size_t data_end = text.rfind("];\n");
    // The elements start after the line that opens the block.
    const std::size_t data_start = text.find("[\n") + 2;
    const std::string zero = std::to_string(Real(0));
    auto entries = [](const std::string& list) {
      std::vector<std::string> items;
      std::size_t from = 0, comma;
      while ((comma = list.find(',', from)) != std::string::npos) {
        items.push_back(list.substr(from, comma - from));
        from = comma + 1;
      }
      return items;
    };
    auto got = run_console(
        [&] {
          for (std::size_t len = 0; len <= text.size(); ++len) {
            write_text(cut, text.substr(0, len));
            in_file in(cut);
            std::printf("\n@%zu %s\n", len, k.read(in.f).c_str());
          }
        },
        std::string(2 * text.size(), 'c'), 120);
    ASSERT_EQ(got.status, 0);
    // Each marker line is preceded by what the read printed.
    std::size_t from = 0;
    const std::string banner = std::string("*** ZEMIK error 100 in function ") + k.name + ".";
    for (std::size_t len = 0; len <= text.size(); ++len) {
      SCOPED_TRACE(len);
      const std::string marker = "\n@" + std::to_string(len) + " ";
      const std::size_t at = got.out.find(marker, from);
      ASSERT_NE(at, std::string::npos);
      const std::string before = got.out.substr(from, at - from);
      const std::size_t line_end = got.out.find('\n', at + 1);
      const std::string result = got.out.substr(at + marker.size(), line_end - at - marker.size());
      from = line_end + 1;
      if (len == 0) {
        EXPECT_EQ(before, "");
        EXPECT_EQ(result, "null");
      } else if (len < data_start) {
        EXPECT_NE(before.find(banner), std::string::npos) << before;
      } else if (len < data_end) {
        // Cut inside the elements: the array comes back with the elements
        // read so far and zeros after them, and the report names the first
        // element that could not be read.
        EXPECT_NE(before.find(banner), std::string::npos) << before;
        const std::vector<std::string> got_entries = entries(result), all = entries(expected);
        ASSERT_EQ(got_entries.size(), all.size()) << result;
        std::size_t read = 0;
        while (read < all.size() && got_entries[read] == all[read]) ++read;
        for (std::size_t i = read; i < all.size(); ++i)
          EXPECT_TRUE(got_entries[i] == zero || got_entries[i] == zero + " " + zero) << result;
        EXPECT_NE(before.find("The value was " + std::to_string(read + 1) + ". ***"),
                  std::string::npos)
            << before << " after " << read << " elements";
      } else {
        EXPECT_EQ(before, "");
        EXPECT_EQ(result, expected);
      }
    }
  }
}

// A huge row count with no columns is refused before any row is made: the
// allocator reports the column count as it always did, and the third
// allocation (a second row) never happens.
TEST(Readers, NoColumnsRefusedBeforeAnyRowIsMade) {
  temp_dir dir;
  const std::string file = dir.file("rows.m");
  write_text(file, "50000000;\n0;\nA = [\n];\n");
  struct reader {
    const char* name;
    std::function<bool(std::FILE*, int*, int*)> read;  // whether a handle came back
  };
  const reader readers[] = {
      {"mat", [](std::FILE* f, int* m, int* n) { return bool(getmat(f, m, n)); }},
      {"cmat", [](std::FILE* f, int* m, int* n) { return bool(getcmat(f, m, n)); }},
  };
  for (const reader& r : readers) {
    SCOPED_TRACE(r.name);
    auto got = run_console(
        [&] {
          in_file in(file);
          int m = -1, n = -1;
          detail::alloc_failure_countdown = 3;
          const bool handle = r.read(in.f, &m, &n);
          std::printf("|%d %i %i", handle, m, n);
        },
        "ccc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), std::vector<std::string>{std::string(r.name) + " 100 2 0"});
    EXPECT_EQ(got.out.substr(got.out.rfind('|')), "|0 0 0");
  }
}

// On a pipe a count is a promise that only the elements arriving can keep:
// a count far beyond them costs no allocation (the first one would fail
// here) and the block is reported at the element that did not come.
TEST(Readers, PipeCountsAreCheckedAgainstWhatArrives) {
  struct promise {
    const char* text;
    std::function<bool(std::FILE*, int*, int*)> read;  // whether a handle came back
    const char* report;
  };
  const promise cases[] = {
      {"2147483647;\nx = [\n1\n2\n",
       [](std::FILE* f, int* m, int* n) { *m = 0; return bool(getvec(f, n)); }, "getvec 100 1 3"},
      {"2147483647;\nz = [\n1 + j*2\n",
       [](std::FILE* f, int* m, int* n) { *m = 0; return bool(getcvec(f, n)); }, "getcvec 100 1 2"},
      {"2;\n2147483647;\nA = [\n1 2\n",
       [](std::FILE* f, int* m, int* n) { return bool(getmat(f, m, n)); }, "getmat 100 1 3"},
      {"2147483647;\n2147483647;\nZ = [\n",
       [](std::FILE* f, int* m, int* n) { return bool(getcmat(f, m, n)); }, "getcmat 100 1 1"},
  };
  for (const promise& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = run_console(
        [&] {
          pipe_in in(c.text);
          int m = -1, n = -1;
          detail::alloc_failure_countdown = 1;
          const bool handle = c.read(in.f, &m, &n);
          std::printf("|%d %i %i", handle, m, n);
        },
        "cc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), std::vector<std::string>{c.report});
    EXPECT_EQ(got.out.substr(got.out.rfind('|')), "|0 0 0");
  }
}

// A block larger than any count believed at once arrives whole through a
// pipe, and the next block after it is read too.
TEST(Readers, LargeBlocksThroughAPipe) {
  const int n = (1 << 20) + 3;
  std::string text = std::to_string(n) + ";\nv = [\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i % 97) + "\n";
  text += "];\n2;\n524289;\nA = [\n";
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 524289; ++j)
      text += std::to_string((i * j) % 89) + (j == 524289 ? "\n" : j % 7 == 0 ? " ...\n" : " ");
  text += "];\n";
  pipe_in in(text);
  int m = 0, count = 0;
  owned<vector> v(getvec(in.f, &count));
  ASSERT_EQ(count, n);
  int wrong = 0;
  for (int i = 1; i <= n; ++i) wrong += v[i] != static_cast<Real>(i % 97);
  EXPECT_EQ(wrong, 0);
  matrix read = getmat(in.f, &m, &count);
  owned<matrix> A(read, m);
  ASSERT_EQ(m, 2);
  ASSERT_EQ(count, 524289);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 524289; ++j) wrong += A[i][j] != static_cast<Real>((i * j) % 89);
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(getvec(in.f, &count));  // the clean end of the pipe
}

// A stream that cannot be read (a folder opened as a file, a file opened only
// for writing) is reported by every reader, never taken for the end of a file.
TEST(Readers, ReadErrorsAreReported) {
  temp_dir dir;
  const std::string written_only = dir.file("out.m");
  write_text(written_only, "1;\nx = [\n1\n];\n");
  struct source {
    const char* what;
    std::string path;
    const char* mode;
  };
  const source sources[] = {{"folder", dir.path(), "r"}, {"write-only file", written_only, "a"}};
  for (const source& src : sources) {
    SCOPED_TRACE(src.what);
    auto got = run_console(
        [&] {
          int m = -1, n = -1;
          char buf[80];
          auto open = [&] { return std::fopen(src.path.c_str(), src.mode); };
          std::FILE* f = open();
          if (f == nullptr) return;
          // Whether anything but a null handle with zero counts came back.
          std::string results;
          auto result = [&](bool something) { results += something ? "|1" : "|0"; };
          result(bool(getvec(f, &n)) || n != 0);
          result(bool(getcvec(f, &n)) || n != 0);
          result(bool(getmat(f, &m, &n)) || m != 0 || n != 0);
          result(bool(getcmat(f, &m, &n)) || m != 0 || n != 0);
          result(bool(getsvec(f, &m, &n)) || m != 0 || n != 0);
          results += "|" + std::to_string(skipcomm(f, '%', buf));
          std::printf("%s", results.c_str());
          std::fclose(f);
        },
        "cccccc");
    EXPECT_EQ(got.status, 0);
    const std::vector<std::string> expected{"getvec 103",  "getcvec 103", "getmat 103",
                                            "getcmat 103", "getsvec 103", "skipcomm 103"};
    EXPECT_EQ(zemik_test::reports(got.out), expected);
    EXPECT_EQ(got.out.substr(got.out.rfind("continue ... ") + 13), "|0|0|0|0|0|-1");
  }
}

TEST(Readers, SkipcommCountsCommentAndBlankLines) {
  temp_dir dir;
  const std::string file = dir.file("c.m");
  const std::string long_comment(150, 'k');
  write_text(file, "% first\n\n%" + long_comment + "\n\n12;\n");
  in_file in(file);
  char buf[80] = "untouched";
  EXPECT_EQ(skipcomm(in.f, '%', buf), 4);
  EXPECT_EQ(std::string(buf), long_comment.substr(0, 79));
  EXPECT_EQ(std::fgetc(in.f), '1');  // the first character of the block is put back
  write_text(file, "%only a comment");
  in_file in2(file);
  EXPECT_EQ(skipcomm(in2.f, '%', buf), -1);
  EXPECT_STREQ(buf, "only a comment");
}

TEST(Putcomm, PrefixesEveryLine) {
  struct row {
    const char* text;
    const char* written;
  };
  const row rows[] = {{"one", ";one\n"}, {"a\nb", ";a\n;b\n"}, {"", ""}, {"end\n", ";end\n;\n"}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    std::FILE* f = std::tmpfile();
    putcomm(f, r.text);
    std::rewind(f);
    char buf[64] = {0};
    std::size_t got = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buf, got), r.written);
  }
}

// The width comes from the first line; a longer line fills several strings;
// the last line counts even without its line end.
TEST(Getsvec, ReadsTheLinesAfterTheComments) {
  temp_dir dir;
  const std::string file = dir.file("lines.txt");
  write_text(file, "% names\n\nabc\nde\n\nabcdefgh\nlast");
  in_file in(file);
  int m = 0, n = 0;
  svector S = getsvec(in.f, &m, &n);
  ASSERT_TRUE(S);
  EXPECT_EQ(n, 5);  // "abc\n" and 1
  const char* expected[] = {"abc\n", "de\n", "\n", "abcd", "efgh", "\n", "last"};
  ASSERT_EQ(m, 7);
  for (int i = 1; i <= m; ++i) EXPECT_STREQ(S[i], expected[i - 1]) << i;
  freesvec(S, m);
}

// Lines are read from where the stream stood, not from the file's start.
TEST(Getsvec, ReadsFromTheCurrentPosition) {
  temp_dir dir;
  const std::string file = dir.file("mixed.m");
  write_text(file, "1;\nx = [\n5\n];\n% notes\nfirst note\nsecond\n");
  in_file in(file);
  int m = 0, n = 0;
  owned<vector> x(getvec(in.f, &n));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(x[1], 5);
  svector S = getsvec(in.f, &m, &n);
  ASSERT_EQ(m, 2);
  EXPECT_STREQ(S[1], "first note\n");
  EXPECT_STREQ(S[2], "second\n");
  freesvec(S, m);
  EXPECT_FALSE(getsvec(in.f, &m, &n));  // clean end of file
  EXPECT_EQ(m, 0);
}

// Lines holding NUL bytes: the width counts every character of the first
// line, and every line is read, on a file and on a pipe alike; the lines
// come through a pipe as from a file.
TEST(Getsvec, NulBytesAndPipes) {
  struct text_case {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> strings;  // each with the bytes up to its NUL
  };
  const text_case cases[] = {
      {"NUL first", std::string("\0\nb\n", 4), 3, {std::string("\0\n", 2), "b\n"}},
      {"NUL inside", std::string("a\0c\nxyz\nlast\nz", 14), 5,
       {std::string("a\0c\n", 4), "xyz\n", "last", "\n", "z"}},
      {"plain", "abc\nde\n\nabcdefgh\nlast", 5, {"abc\n", "de\n", "\n", "abcd", "efgh", "\n", "last"}},
  };
  temp_dir dir;
  const std::string file = dir.file("lines.txt");
  for (const text_case& c : cases) {
    for (const bool through_pipe : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (through_pipe ? " on a pipe" : " in a file"));
      write_text(file, c.text);
      auto got = run_console(
          [&] {
            in_file in(file);
            pipe_in p(c.text);
            int m = 0, n = 0;
            svector S = getsvec(through_pipe ? p.f : in.f, &m, &n);
            std::printf("%i %i", m, n);
            // The first n characters of each string, NUL bytes shown as '@'.
            for (int i = 1; i <= m; ++i) {
              std::printf("|");
              for (int k = 0; k < n; ++k) std::putchar(S[i][k] == '\0' ? '@' : S[i][k]);
            }
            if (S) freesvec(S, m);
          },
          "", 10);
      EXPECT_EQ(got.status, 0);
      std::string expected = std::to_string(c.strings.size()) + " " + std::to_string(c.width);
      // Each string: its line, the NUL that ends it, blanks to the width.
      for (const std::string& str : c.strings) {
        std::string shown = str + '\0' + std::string(c.width - 1 - str.size(), ' ');
        for (char& ch : shown)
          if (ch == '\0') ch = '@';
        expected += "|" + shown;
      }
      EXPECT_EQ(got.out, expected);
    }
  }
}

// Octave, the real client of these files, loads what every writer wrote with
// the values the library's own readers give.
TEST(Octave, LoadsEveryKindOfBlock) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  const sample_arrays arrays;
  const vector v = arrays.v;
  const cvector z = arrays.z;
  const matrix A = arrays.A;
  const cmatrix Z = arrays.Z;
  arrays.write(dir.file("blocks"));
  std::ostringstream expected;
  expected.precision(17);
  auto put = [&](const char* name, int rows, int cols) {
    expected << name << " " << rows << " " << cols << "\n";
  };
  put("v", 9, 1);
  for (int i = 1; i <= 9; ++i) expected << written(v[i]) << " 0\n";
  put("z", 3, 1);
  for (int i = 1; i <= 3; ++i) expected << written(z[i].re) << " " << written(z[i].im) << "\n";
  put("A", 3, 15);
  for (int j = 1; j <= 15; ++j)  // Octave lists column by column
    for (int i = 1; i <= 3; ++i) expected << written(A[i][j]) << " 0\n";
  put("Z", 2, 9);
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 2; ++i)
      expected << written(Z[i][j].re) << " " << written(Z[i][j].im) << "\n";
  auto got = zemik_test::run_octave(
      "blocks;\n"
      "for name = {'v', 'z', 'A', 'Z'}\n"
      "  x = eval(name{1});\n"
      "  printf('%s %d %d\\n', name{1}, rows(x), columns(x));\n"
      "  printf('%.17g %.17g\\n', [real(x(:)) imag(x(:))].');\n"
      "end\n",
      dir.path());
  EXPECT_EQ(got.status, 0) << got.errors;
  // Octave writes the same numbers in its own way; compare them as numbers.
  std::istringstream want(expected.str()), have(got.out);
  std::string w, h;
  while (want >> w) {
    ASSERT_TRUE(have >> h) << got.out;
    if (std::isalpha(static_cast<unsigned char>(w[0])))
      EXPECT_EQ(h, w);
    else
      EXPECT_EQ(std::strtod(h.c_str(), nullptr), std::strtod(w.c_str(), nullptr)) << w;
  }
  EXPECT_FALSE(have >> h) << "extra output: " << got.out;
}

}  // namespace
