// Matlab plot scripts: the lines written, the announcement, the sampling of
// user functions, what the plotting functions receive when Octave runs each
// kind of script, and the pictures Octave draws from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "console.h"
#include "drawing.h"
#include "octave.h"
#include "owned.h"
#include "reports.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::file_exists;
using zemik_test::owned;
using zemik_test::read_file;
using zemik_test::run_console;
using zemik_test::temp_dir;

namespace {

// This is the exact text each graph routine prints after writing its script, starting with a blank
// line. name is the full path, including ".m".
std::string announced(const std::string& name) {
  return "\nMatlab plot file " + name + " created.\n";
}

// With flag 1, putstr0 starts the file afresh, and with 0 it appends. putstr1 and putstr2 write
// only the labels that are not empty. addlabel does not write to s.txt at all; its text line goes
// to s.m.
TEST(Writers, LinesLabelsAndAnnotations) {
  temp_dir dir;
  const std::string file = dir.file("s.txt");  // used as it is
  putstr0("first", file.c_str(), 1);
  putstr0("second", file.c_str(), 0);
  putstr1("T", "", "y (m)", file.c_str());
  putstr2("", "x", "", "z", file.c_str());
  addlabel(1.5f, -2, "peak", file.c_str());  // completed: s.m
  EXPECT_EQ(read_file(file),
            "first\nsecond\ntitle('T')\nylabel('y (m)')\nxlabel('x')\nzlabel('z')\n");
  // The coordinates appear in their shortest form, 1.5 and -2, with no padding or trailing zeros.
  EXPECT_EQ(read_file(dir.file("s.m")), "text(1.5,-2,'peak')\n");
  // Flag 1 truncates the file, so the five lines written earlier are gone.
  putstr0("again", file.c_str(), 1);
  EXPECT_EQ(read_file(file), "again\n");
  // A label of any length is written whole.
  const std::string title(200, 't');
  // The title is 200 characters long and must not be cut short.
  putstr1(title.c_str(), "", "", file.c_str());
  EXPECT_EQ(read_file(file), "again\ntitle('" + title + "')\n");
}

// A path inside a directory that does not exist fails when opened, while /dev/full opens but fails
// on the write. Each failure gives one report, with code 102, and each report takes one of the
// four "c" answers.
TEST(Writers, FilesThatCannotBeWritten) {
  temp_dir dir;
  const std::string missing = dir.file("no/such");
  auto got = run_console(
      [&] {
        putstr0("x", missing.c_str(), 1);
        putstr1("t", "", "", missing.c_str());
        addlabel(0, 0, "a", missing.c_str());
        putstr0("x", "/dev/full", 1);  // opens, but the line never reaches it
      },
      "cccc");
  EXPECT_EQ(got.status, 0);
  // Builds the expected report for a routine and the path that it printed.
  auto report = [](const char* fname, const std::string& file) {
    return zemik_test::error_report(102, fname, "Could not output to file " + file + ". ***\n");
  };
  // addlabel shows the name it received, before completion.
  EXPECT_EQ(got.out, report("putstr0", missing) + report("putstr1", missing) +
                         report("addlabel", missing) + report("putstr0", "/dev/full"));
}

// The vector script is a clear line, the count followed by a semicolon, the values one per line in
// shortest form (3e+06), then plot, the labels that are not empty, and box on.
TEST(Graphs, CurveOfAVector) {
  temp_dir dir;
  owned<vector> y(vec(3, "1 -2.5 3e+06"));
  const std::string name = dir.file("out.m");
  // The name is passed with no extension. The routine appends ".m" and announces the full name.
  auto got = run_console([&] { graphvec(y, 3, "T", "", "", dir.file("out").c_str()); });
  EXPECT_EQ(got.out, announced(name));
  EXPECT_EQ(read_file(name),
            "clear y\n3;\ny = [\n1\n-2.5\n3e+06\n];\nplot(y)\ntitle('T')\nbox on\n");
}

// All six routines are given g.dat, yet each writes g.m, so the extension passed is replaced.
// Matrices are written transposed: the caller's Y, with rows 1 2 and 3 4, appears in the script as
// the columns 1 3 and 2 4.
TEST(Graphs, CurvesOfMatrices) {
  temp_dir dir;
  const std::string file = dir.file("g.dat"), name = dir.file("g.m");
  owned<vector> x(vec(2, "0 1"));
  owned<matrix> Y(mat(2, 2, "1 2 3 4"), 2);
  // X and Y7 hold only zeros and are 7 by 2, so the script writes them as 2 by 7 blocks of zeros.
  owned<matrix> X(7, 2);
  owned<matrix> Y7(7, 2);
  struct script {
    const char* what;
    std::function<void()> draw;
    std::string text;
  };
  std::string colours;
  // With flag 1, each row becomes its own curve, with the colours cycling b g r c m y and back to
  // b. Only the last curve gets the marker s, so the seventh curve here is 'bs'.
  for (int i = 1; i <= 7; ++i) {
    const char letter = "bgrcmybgrcmy"[i - 1];
    colours += "plot(X(:," + std::to_string(i) + "),Y(:," + std::to_string(i) + "),'" + letter +
               (i == 7 ? "s')\n" : "')\n");
  }
  // This is the X block. The Y block is the same text with the character at index 3 (the X)
  // replaced by Y.
  const std::string zeros7 = "7;\nX = [\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n];\n";
  const script scripts[] = {
      {"graphmat", [&] { graphmat(Y, 2, 2, "", "x", "", file.c_str()); },
       "clear Y\n2;\n2;\nY = [\n1 3\n2 4\n];\nplot(Y)\nxlabel('x')\nbox on\n"},
      {"graphxy", [&] { graphxy(x, x, 2, "", "", "", file.c_str()); },
       "clear x y\n2;\nx = [\n0\n1\n];\n2;\ny = [\n0\n1\n];\nplot(x,y)\nbox on\n"},
      {"graphxm", [&] { graphxm(x, Y, 2, 2, "", "", "Y", file.c_str()); },
       "clear x Y\n2;\nx = [\n0\n1\n];\n2;\n2;\nY = [\n1 3\n2 4\n];\nplot(x,Y)\n"
       "ylabel('Y')\nbox on\n"},
      {"graphmm flag 0", [&] { graphmm(Y, Y, 2, 2, "", "", "", file.c_str(), 0); },
       "clear X Y\n2;\n2;\nX = [\n1 3\n2 4\n];\n2;\n2;\nY = [\n1 3\n2 4\n];\nplot(X,Y)\nbox on\n"},
      {"graphmm flag 1", [&] { graphmm(X, Y7, 7, 2, "", "", "", file.c_str(), 1); },
       "clear X Y\n2;\n" + zeros7 + "2;\n" + zeros7.substr(0, 3) + "Y" + zeros7.substr(4) +
           "hold on\n" + colours + "hold off\nbox on\n"},
      {"plotmat", [&] { plotmat(Y, 2, 2, "T", "", "", "h", file.c_str()); },
       "clear Z\n2;\n2;\nZ = [\n1 3\n2 4\n];\nmesh(Z)\ntitle('T')\nzlabel('h')\n"},
  };
  // Each routine runs in its own child and overwrites g.m, so the file is read back after every
  // run.
  for (const script& s : scripts) {
    SCOPED_TRACE(s.what);
    auto got = run_console(s.draw);
    EXPECT_EQ(got.out, announced(name));
    EXPECT_EQ(read_file(name), s.text);
  }
}

// The grid surface: Z written as its transpose, n x m.
TEST(Graphs, SurfaceOverAGrid) {
  temp_dir dir;
  owned<vector> x(vec(3, "0 1 2"));
  owned<vector> y(vec(2, "10 20"));
  // Z has three rows, which follow x, and two columns, which follow y. The script writes it as 2
  // by 3, with rows 1 3 5 and 2 4 6.
  owned<matrix> Z(mat(3, 2, "1 2 3 4 5 6"), 3);
  auto got = run_console([&] {
    plotxyz(x, y, Z, 3, 2, "Deflection", "x (m)", "y (m)", "u (m)", dir.file("fig972").c_str());
  });
  // fig972 is given with no extension and announced with ".m".
  EXPECT_EQ(got.out, announced(dir.file("fig972.m")));
  EXPECT_EQ(read_file(dir.file("fig972.m")),
            "clear x y Z\n3;\nx = [\n0\n1\n2\n];\n2;\ny = [\n10\n20\n];\n2;\n3;\nZ = [\n1 3 5\n"
            "2 4 6\n];\nmesh(x,y,Z)\ntitle('Deflection')\nxlabel('x (m)')\nylabel('y (m)')\n"
            "zlabel('u (m)')\n");
}

// Counts the calls to the user function. Since the routines run in the child, the count is checked
// there, and "calls N" is printed only when it is wrong, so a wrong count makes the output check
// fail.
int calls = 0;
Real counted_square(Real x) {
  ++calls;
  return x * x;
}
// The value 10x + y tells the two coordinates apart. At x = 0.1 and y = 0.1 it gives 1.1, and at x
// = 1 and y = 0.01 it gives 10.01, so swapped indices show up.
Real counted_product(Real x, Real y) {
  ++calls;
  return x * 10 + y;
}

// The samples and the order of the calls: x[i] = a + (b - a)(i - 1)/(k - 1),
// and for a surface y varies fastest.
TEST(Graphs, SampledFunctions) {
  temp_dir dir;
  const std::string file = dir.file("f"), name = dir.file("f.m");
  calls = 0;
  auto got = run_console([&] {
    graphfun(-1, 2, "", "", "", counted_square, file.c_str());
    // graphfun must call the function exactly once for each of its 301 samples.
    if (calls != 301) std::printf("calls %i", calls);
  });
  EXPECT_EQ(got.out, announced(name));
  // getvec reads back a count line and its values in the layout the writer produced, giving x
  // first and then y.
  std::FILE* f = std::fopen(name.c_str(), "r");
  char line[80];
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  EXPECT_STREQ(line, "clear x y\n");
  int n = 0;
  owned<vector> x(getvec(f, &n));
  ASSERT_EQ(n, 301);
  owned<vector> y(getvec(f, &n));
  ASSERT_EQ(n, 301);
  std::fclose(f);
  const Real a = -1, b = 2;
  for (int i = 1; i <= 301; ++i) {
    // For example, i = 1 gives -1, i = 151 gives -1 + 3·150/300 = 0.5, and i = 301 gives 2. The
    // expected value goes through %g text and back, so it matches the six significant digits
    // stored in the file before the exact comparison.
    const Real xi = a + (b - a) * static_cast<Real>(i - 1) / 300;
    char want[32];
    std::snprintf(want, sizeof want, "%g", static_cast<double>(xi));
    EXPECT_EQ(x[i], static_cast<Real>(std::strtod(want, nullptr))) << i;
    std::snprintf(want, sizeof want, "%g", static_cast<double>(xi * xi));
    EXPECT_EQ(y[i], static_cast<Real>(std::strtod(want, nullptr))) << i;
  }

  got = run_console([&] {
    calls = 0;
    // This surface has 61 points each way, so 61·61 = 3721 calls. The x step is 6/60 = 0.1 and the
    // y step is 0.6/60 = 0.01.
    plotfun(0, 6, 0, 0.6f, "", "", "", "", counted_product, file.c_str());
    if (calls != 3721) std::printf("calls %i", calls);
  });
  EXPECT_EQ(got.out, announced(name));
  f = std::fopen(name.c_str(), "r");
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  EXPECT_STREQ(line, "clear x y Z\n");
  int m = 0;
  // getmat sets m and n, and only then is the matrix handed to its owner along with m.
  owned<vector> x2(getvec(f, &n)), y2(getvec(f, &n));
  matrix read = getmat(f, &m, &n);
  owned<matrix> Z(read, m);
  std::fclose(f);
  ASSERT_EQ(m, 61);
  ASSERT_EQ(n, 61);
  // The last x sample lands exactly on b = 6. y2[11] is 10·0.01 = 0.1.
  EXPECT_EQ(x2[61], 6);
  EXPECT_EQ(y2[11], 0.1f);
  EXPECT_EQ(Z[11][2], 1.1f);  // Z(j, i) = f(x[i], y[j]) = 10 x[i] + y[j]
  EXPECT_EQ(Z[2][11], 10.01f);
}

// A count of 1 is reported, and the script is still written. A count of 0 or below is reported,
// and nothing is written.
TEST(Graphs, CountChecks) {
  temp_dir dir;
  const std::string file = dir.file("c");
  owned<vector> v(vec(2, "1 2"));
  owned<matrix> A(mat(2, 2, "1 2 3 4"), 2);
  // argno is the 1-based position of the offending count among the routine's arguments.
  auto report = [](const char* fname, int argno, int value) {
    return zemik_test::argument_report(fname, argno, std::to_string(value));
  };
  struct bad {
    std::function<void()> draw;
    std::string reports;
    bool written;  // a one-point curve or line surface goes on; no data stops
  };
  const bad cases[] = {
      {[&] { graphvec(v, 1, "", "", "", file.c_str()); }, report("graphvec", 2, 1), true},
      {[&] { graphvec(v, 0, "", "", "", file.c_str()); }, report("graphvec", 2, 0), false},
      {[&] { graphmat(A, 0, 2, "", "", "", file.c_str()); }, report("graphmat", 2, 0), false},
      {[&] { graphxy(v, v, 1, "", "", "", file.c_str()); }, report("graphxy", 3, 1), true},
      {[&] { graphxm(v, A, 2, 1, "", "", "", file.c_str()); }, report("graphxm", 4, 1), true},
      {[&] { graphmm(A, A, -1, 2, "", "", "", file.c_str(), 1); }, report("graphmm", 3, -1), false},
      {[&] { plotmat(A, 1, 2, "", "", "", "", file.c_str()); }, report("plotmat", 2, 1), true},
      {[&] { plotxyz(v, v, A, 2, 0, "", "", "", "", file.c_str()); }, report("plotxyz", 5, 0),
       false},
      // Both counts bad: the rows are reported first, each with its own number.
      {[&] { graphmat(A, 0, 1, "", "", "", file.c_str()); },
       report("graphmat", 2, 0) + report("graphmat", 3, 1), false},
      {[&] { graphxm(v, A, 0, 1, "", "", "", file.c_str()); },
       report("graphxm", 3, 0) + report("graphxm", 4, 1), false},
      {[&] { graphmm(A, A, 0, 1, "", "", "", file.c_str(), 0); },
       report("graphmm", 3, 0) + report("graphmm", 4, 1), false},
      {[&] { plotmat(A, 1, 1, "", "", "", "", file.c_str()); },
       report("plotmat", 2, 1) + report("plotmat", 3, 1), true},
      {[&] { plotxyz(v, v, A, 1, 1, "", "", "", "", file.c_str()); },
       report("plotxyz", 4, 1) + report("plotxyz", 5, 1), true},
  };
  for (const bad& c : cases) {
    // Removing the script first makes file_exists show whether this case wrote it.
    std::remove((file + ".m").c_str());
    // "cc" answers up to two reports.
    auto got = run_console(c.draw, "cc");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, c.reports + (c.written ? announced(file + ".m") : ""));
    EXPECT_EQ(file_exists(file + ".m"), c.written);
  }
}

// Every kind of script run by Octave with the drawing and labelling functions
// replaced by stubs that record what reaches them.
TEST(Octave, RunsEveryKindOfScript) {
  // The test is skipped where Octave cannot be run.
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  const std::string stubs = dir.file("stubs");
  ASSERT_EQ(std::system(("mkdir " + stubs).c_str()), 0);
  // Each stub prints its name and, for each argument, its size and values.
  for (const char* f : {"plot", "mesh", "title", "xlabel", "ylabel", "zlabel", "hold", "box"}) {
    // Each stub defines a function with its own name, so once the stubs directory is added to
    // Octave's path, the stubs are called instead of the built-in functions. The doubled %%
    // survives fprintf as a single % for Octave's printf. Values are printed column by column with
    // %.9g.
    std::FILE* out = std::fopen((stubs + "/" + f + ".m").c_str(), "w");
    std::fprintf(out,
                 "function %s(varargin)\n"
                 "  printf('%s');\n"
                 "  for k = 1:numel(varargin)\n"
                 "    a = varargin{k};\n"
                 "    if ischar(a), printf(' <%%s>', a);\n"
                 "    else printf(' [%%dx%%d:', rows(a), columns(a)); printf(' %%.9g', a); "
                 "printf(']'); end\n"
                 "  end\n"
                 "  printf('\\n');\n"
                 "end\n",
                 f, f);
    std::fclose(out);
  }
  owned<vector> v(vec(3, "1 2 3"));
  owned<vector> x(vec(3, "0 0.5 1"));
  owned<vector> y(vec(2, "10 20"));
  owned<matrix> Y(mat(2, 3, "1 2 3 4 5 6"), 2);
  owned<matrix> X(mat(2, 3, "0 1 2 0 1 2"), 2);
  owned<matrix> Z(mat(3, 2, "1 2 3 4 5 6"), 3);
  owned<matrix> W(8, 2);
  // Row i of W is (i, i). With flag 1, curve i therefore joins two points that both equal i.
  for (int i = 1; i <= 8; ++i) W[i][1] = W[i][2] = static_cast<Real>(i);
  auto at = [&](const char* name) { return dir.file(name); };
  // One child writes all ten scripts, named a to h, k and l.
  auto got = run_console([&] {
    graphvec(v, 3, "vec", "i", "v", at("a").c_str());
    graphmat(Y, 2, 3, "mat", "", "", at("b").c_str());
    graphfun(
        0, 3, "fun", "", "", [](Real t) { return t * t; }, at("c").c_str());
    graphxy(x, v, 3, "", "", "", at("d").c_str());
    graphxm(x, Y, 2, 3, "", "", "", at("e").c_str());
    graphmm(X, Y, 2, 3, "", "", "", at("f").c_str(), 0);
    graphmm(W, W, 8, 2, "", "", "", at("g").c_str(), 1);
    plotmat(Z, 3, 2, "surf", "", "", "z", at("h").c_str());
    plotfun(
        0, 1, 0, 2, "", "", "", "", [](Real s, Real t) { return s + 10 * t; }, at("k").c_str());
    plotxyz(x, y, Z, 3, 2, "grid", "x", "y", "u", at("l").c_str());
  });
  ASSERT_EQ(got.status, 0);
  // The driver runs the scripts in turn and prints "== name" before each one, so every stub line
  // can be traced to its script.
  auto oct = zemik_test::run_octave(
      "addpath('stubs');\n"
      "for s = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'k', 'l'}\n"
      "  printf('== %s\\n', s{1});\n"
      "  run([s{1} '.m']);\n"
      "end\n",
      dir.path());
  ASSERT_EQ(oct.status, 0) << oct.out << oct.errors;
  const std::string& out = oct.out;
  auto has = [&](const std::string& s) {
    EXPECT_NE(out.find(s), std::string::npos) << s << "\nin\n" << out;
  };
  // The vector arrives as a 3 by 1 column, and each label that is not empty becomes one call.
  has("== a\nplot [3x1: 1 2 3]\ntitle <vec>\nxlabel <i>\nylabel <v>\nbox <on>\n");
  // Each row of Y a column of the variable, drawn as one curve.
  has("== b\nplot [3x2: 1 2 3 4 5 6]\ntitle <mat>\nbox <on>\n");
  has("== d\nplot [3x1: 0 0.5 1] [3x1: 1 2 3]\nbox <on>\n");
  has("== e\nplot [3x1: 0 0.5 1] [3x2: 1 2 3 4 5 6]\nbox <on>\n");
  has("== f\nplot [3x2: 0 1 2 0 1 2] [3x2: 1 2 3 4 5 6]\nbox <on>\n");
  // With flag 1, the script sets hold on, then gives one plot per curve with its colour: b and g
  // for the first two.
  has("== g\nhold <on>\nplot [2x1: 1 1] [2x1: 1 1] <b>\nplot [2x1: 2 2] [2x1: 2 2] <g>\n");
  // Curve 6 is y, curve 7 cycles back to b, and the last curve, 8, is gs, followed by hold off.
  has("plot [2x1: 6 6] [2x1: 6 6] <y>\nplot [2x1: 7 7] [2x1: 7 7] <b>\n"
      "plot [2x1: 8 8] [2x1: 8 8] <gs>\nhold <off>\nbox <on>\n");
  // Element (i, j) of the caller's Z is the height at (x[i], y[j]): Z(j, i).
  has("== h\nmesh [2x3: 1 2 3 4 5 6]\ntitle <surf>\nzlabel <z>\n== k");
  has("== l\nmesh [3x1: 0 0.5 1] [2x1: 10 20] [2x3: 1 2 3 4 5 6]\ntitle <grid>\nxlabel <x>\n"
      "ylabel <y>\nzlabel <u>\n");
  // The sampled function and surface: sizes, ends and one inner point each.
  std::istringstream lines(out.substr(out.find("== c\n")));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  // graphfun on 0 to 3 sends 301 samples. x starts at 0 and ends at 3, which closes the first
  // bracket, and y = t² starts at 0 and ends at 9.
  EXPECT_EQ(line.substr(0, 15), "plot [301x1: 0 ") << line;
  EXPECT_NE(line.find(" 3] [301x1: 0 "), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 3), " 9]");
  std::istringstream k(out.substr(out.find("== k\n")));
  std::getline(k, line);
  std::getline(k, line);
  // plotfun samples 61 points each way. The x step is 1/60, printed as 0.0166667, which starts
  // with "0.01".
  EXPECT_EQ(line.substr(0, 18), "mesh [61x1: 0 0.01") << line;
  // Z(j, i) = x[i] + 10 y[j]: the first column runs over y, the last value is 21.
  EXPECT_NE(line.find("] [61x61: 0 0.333333"), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 4), " 21]");
}

// One script from each graph routine drawn by Octave into an image: the
// scripts are valid drawing commands, not only data that a stub accepts.
TEST(Octave, DrawsAPictureFromEveryKindOfScript) {
  // The test is skipped where Octave cannot draw images.
  if (!zemik_test::drawing_available()) GTEST_SKIP() << zemik_test::no_drawing;
  temp_dir dir;
  const int n = 40, m = 3;
  owned<vector> x(n), y(n), g(m);
  owned<matrix> X(m, n), Y(m, n), Z(n, m), W(8, 2);
  // x runs over 40 points from 0 to 39/8. Row i of X is x + i, row i of Y is sin(x + i), and
  // column i of Z is i·cos x.
  for (int j = 1; j <= n; ++j) {
    x[j] = static_cast<Real>(j - 1) / 8;
    y[j] = std::sin(x[j]);
    for (int i = 1; i <= m; ++i) {
      X[i][j] = x[j] + static_cast<Real>(i);
      Y[i][j] = std::sin(x[j] + static_cast<Real>(i));
      Z[j][i] = std::cos(x[j]) * static_cast<Real>(i);
    }
  }
  for (int i = 1; i <= m; ++i) g[i] = static_cast<Real>(i);
  // Row i of W is (i, i + 1), so with W as both X and Y, curve i runs from (i, i) to (i + 1, i +
  // 1).
  for (int i = 1; i <= 8; ++i) {
    W[i][1] = static_cast<Real>(i);
    W[i][2] = static_cast<Real>(i + 1);
  }
  const std::vector<std::string> names = {
      "drawn_graphvec", "drawn_graphmat", "drawn_graphfun", "drawn_graphxy", "drawn_graphxm",
      "drawn_graphmm",  "drawn_graphmm1", "drawn_plotmat",  "drawn_plotfun", "drawn_plotxyz"};
  auto at = [&](const std::string& name) { return dir.file(name); };
  auto got = run_console([&] {
    graphvec(y, n, "graphvec", "i", "y", at(names[0]).c_str());
    graphmat(Y, m, n, "graphmat", "", "", at(names[1]).c_str());
    graphfun(
        -2, 2, "graphfun", "x", "", [](Real t) { return t * t * t - t; }, at(names[2]).c_str());
    graphxy(x, y, n, "graphxy", "x", "sin x", at(names[3]).c_str());
    graphxm(x, Y, m, n, "graphxm", "", "", at(names[4]).c_str());
    graphmm(X, Y, m, n, "graphmm", "", "", at(names[5]).c_str(), 0);
    graphmm(W, W, 8, 2, "graphmm, one colour a curve", "", "", at(names[6]).c_str(), 1);
    plotmat(Z, n, m, "plotmat", "", "", "z", at(names[7]).c_str());
    plotfun(
        -1, 1, -1, 1, "plotfun", "x", "y", "z", [](Real s, Real t) { return s * s - t * t; },
        at(names[8]).c_str());
    plotxyz(x, g, Z, n, m, "plotxyz", "x", "y", "z", at(names[9]).c_str());
  });
  ASSERT_EQ(got.status, 0) << got.out;
  zemik_test::octave_result run;
  // draw_scripts fills run with Octave's status and output and returns the number of coloured
  // pixels in each picture, keyed by script name.
  const auto coloured = zemik_test::draw_scripts(names, dir.path(), run);
  ASSERT_EQ(run.status, 0) << run.out << run.errors;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(zemik_test::is_png_picture(dir.file(name + ".png")));
    ASSERT_EQ(coloured.count(name), 1u) << run.out << run.errors;
    // A script that runs but leaves too few coloured pixels does not pass.
    EXPECT_GE(coloured.at(name), zemik_test::least_coloured_pixels);
  }
}

}  // namespace
