// The console toolkit as the user meets it: prompts, the framed tables on
// the console and on other streams, the menu, saving and printing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "reports.h"
#include "octave.h"
#include "owned.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::file_exists;
using zemik_test::owned;
using zemik_test::read_file;
using zemik_test::run_console;
using zemik_test::temp_dir;

namespace {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";
const std::string pause = "\nPress Enter to continue ...";

// The frame pieces: UTF-8 box drawing on the console.
const std::string TL = "\u250C", TR = "\u2510", BL = "\u2514", BR = "\u2518", V = "\u2502";

std::string times(const std::string& s, int k) {
  std::string out;
  for (int i = 0; i < k; ++i) out += s;
  return out;
}

std::string blanks(int k) { return std::string(static_cast<std::size_t>(k), ' '); }

// Everything a stream other than the console received.
template <class Body>
std::string listed(Body body) {
  std::FILE* f = std::tmpfile();
  body(f);
  std::rewind(f);
  std::string s;
  int c;
  while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// The 2 x 2 matrix A of the example, as its table shows it.
const char* const A_text = "100 -200, -200 401";

std::string A_table(const std::string& tl, const std::string& tr, const std::string& bl,
                    const std::string& br, const std::string& v, const std::string& h) {
  return "\n" + blanks(10) + "  1" + blanks(9) + "  2\n" +  //
         blanks(4) + tl + times(h, 24) + tr + "\n" +        //
         "A = " + v + "        100        -200 " + v + "\n" + blanks(4) + v +
         "       -200         401 " + v + "\n" +  //
         blanks(4) + bl + times(h, 24) + br + "\n";
}

TEST(Table, TwoByTwoOnTheConsoleAndOnAnotherStream) {
  owned<matrix> A(mat(2, 2, A_text), 2);
  auto got = run_console([&] { showmat("A", A, 2, 2, 0); }, "\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, A_table(TL, TR, BL, BR, V, "\u2500") + menu);
  EXPECT_EQ(listed([&](std::FILE* f) { listmat(f, "A", A, 2, 2, 0); }),
            A_table(" ", " ", " ", " ", "|", "-"));
}

TEST(Table, OneByOneIsOneLine) {
  auto got = run_console([] { showval("K(A)", 3612.f); }, "\n");
  EXPECT_EQ(got.out, "\nK(A) = 3612\n" + menu);
  got = run_console([] { showcval("z", {1.5f, -0.25f}); }, "\n");
  EXPECT_EQ(got.out, "\nz = 1.5-0.25j\n" + menu);
  EXPECT_EQ(listed([](std::FILE* f) {
              owned<matrix> A(mat(1, 1, "1e-07"), 1);
              listmat(f, "tiny", A, 1, 1, 1);
            }),
            "\ntiny = 1e-07\n");
}

// A column vector of 30 rows: row numbers every 5th row, a pause before
// row 21, the name on row 15.
TEST(Table, ThirtyRowColumnVector) {
  owned<vector> v(30);
  for (int i = 1; i <= 30; ++i) v[i] = static_cast<Real>(i) / 4;
  // The table with the given frame; the pause before row 21 (on the console
  // whatever the stream) is left out when pauses go elsewhere.
  auto table = [](const std::string& tl, const std::string& tr, const std::string& bl,
                  const std::string& br, const std::string& v, const std::string& h,
                  bool with_pause) {
    std::string rows;
    for (int r = 1; r <= 30; ++r) {
      if (r == 21 && with_pause) rows += pause;
      char line[64];
      std::snprintf(line, sizeof line, "%11.4g ", static_cast<double>(r) / 4);
      rows += (r == 15 ? std::string("v = ") : blanks(4)) + v + line + v;
      if (r % 5 == 0) {
        std::snprintf(line, sizeof line, "%3i", r);
        rows += line;
      }
      rows += "\n";
    }
    return "\n" + blanks(4) + tl + times(h, 12) + tr + "\n" + rows + blanks(4) + bl + times(h, 12) +
           br + "\n";
  };
  auto got = run_console([&] { showvec("v", v, 30, 0); }, "\n\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, table(TL, TR, BL, BR, V, "\u2500", true) + menu);
  got = run_console(
      [&] {
        owned<matrix> A(1, 30);
        for (int j = 1; j <= 30; ++j) A[1][j] = v[j];
        const std::string text = listed([&](std::FILE* f) { listmat(f, "v", A, 1, 30, 1); });
        std::printf("|%s", text.c_str());
      },
      "\n");
  EXPECT_EQ(got.out, pause + "|" + table(" ", " ", " ", " ", "|", "-", false));
  // Ten rows: no row numbers, no pause.
  got = run_console([&] { showvec("v", v, 10, 0); }, "\n");
  EXPECT_EQ(got.out.find(pause), std::string::npos);
  EXPECT_NE(got.out.find(V + "        2.5 " + V + "\n"), std::string::npos) << got.out;
}

// Seven real columns under a one-letter name: pages of 5 and 2 columns with
// a pause between them and the name on the first page only. The printer gets
// the same pages in the plain set, the pause still on the console.
TEST(Table, WideMatrixInPages) {
  owned<matrix> A(mat(2, 7, "1 2 3 4 5 6 7 8 9 10 11 12 13 14"), 2);
  struct set {
    std::string tl, tr, bl, br, v, h;
  };
  const set console{TL, TR, BL, BR, V, "\u2500"}, plain{" ", " ", " ", " ", "|", "-"};
  auto page = [](const set& c, const std::string& numbers, const std::string& row1,
                 const std::string& row2, int columns) {
    return "\n" + blanks(10) + numbers + "\n" + blanks(4) + c.tl + times(c.h, 12 * columns) + c.tr +
           "\n" + row1 + c.v + "\n" + blanks(4) + c.v + row2 + c.v + "\n" + blanks(4) + c.bl +
           times(c.h, 12 * columns) + c.br + "\n";
  };
  const std::string gap = blanks(9);
  auto first = [&](const set& c) {
    return page(c, "  1" + gap + "  2" + gap + "  3" + gap + "  4" + gap + "  5",
                "B = " + c.v + "          1           2           3           4           5 ",
                "          8           9          10          11          12 ", 5);
  };
  auto second = [&](const set& c) {
    return page(c, "  6" + gap + "  7", blanks(4) + c.v + "          6           7 ",
                "         13          14 ", 2);
  };
  auto got = run_console([&] { showmat("B", A, 2, 7, 0); }, "\n\n");
  EXPECT_EQ(got.out, first(console) + pause + second(console) + menu);
  // Printing: the listing goes to prn, the pause between pages to the console.
  temp_dir dir;
  got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        showmat("B", A, 2, 7, 0);
      },
      "\np\n\n");
  EXPECT_EQ(got.out, first(console) + pause + second(console) + menu + pause);
  EXPECT_EQ(read_file(dir.file("prn")), first(plain) + second(plain));
}

// Complex tables: 24 characters to a column, two columns to a page for a
// one-letter name.
TEST(Table, ComplexVectorAndPages) {
  owned<cvector> z(cvec(2, "10000 0, 0.0001 0"));
  auto got = run_console([&] { showcvec("roots", z, 2, 0); }, "\n");
  const std::string h24 = times("\u2500", 24);
  EXPECT_EQ(got.out, "\n" + blanks(8) + TL + h24 + TR + "\n" + "roots = " + V +
                         "      1e+04         +0j " + V + "\n" + blanks(8) + V +
                         "     0.0001         +0j " + V + "\n" + blanks(8) + BL + h24 + BR + "\n" +
                         menu);
  // Shown as a row: column numbers, borders of 23 c + 1.
  got = run_console([&] { showcvec("z", z, 2, 1); }, "\n");
  EXPECT_EQ(got.out, "\n" + blanks(15) + "  1" + blanks(20) + "  2\n" + blanks(4) + TL +
                         times("\u2500", 47) + TR + "\nz = " + V +
                         "      1e+04         +0j     0.0001         +0j " + V + "\n" + blanks(4) +
                         BL + times("\u2500", 47) + BR + "\n" + menu);
  owned<cmatrix> Z(cmat(1, 3, "1 -1 2 -2 3 -3"), 1);
  got = run_console(
      [&] {
        const std::string text = listed([&](std::FILE* f) { listcmat(f, "Z", Z, 1, 3, 0); });
        std::printf("|%s", text.c_str());
      },
      "\n");
  EXPECT_EQ(got.out, pause + "|\n" + blanks(15) + "  1" + blanks(20) + "  2\n" + blanks(4) + " " +
                         times("-", 47) +
                         " \nZ = |          1         -1j          2         -2j |\n" + blanks(4) +
                         " " + times("-", 47) + " \n" + "\n" + blanks(15) + "  3\n" + blanks(4) +
                         " " + times("-", 24) + " \n" + blanks(4) + "|          3         -3j |\n" +
                         blanks(4) + " " + times("-", 24) + " \n");
}

// A name too long for even one column still shows every column, one a page.
TEST(Table, LongNameStillPages) {
  owned<matrix> A(mat(2, 2, A_text), 2);
  const std::string name(90, 'n');
  auto got = run_console([&] { showmat(name.c_str(), A, 2, 2, 0); }, "\n\n", 10);
  EXPECT_EQ(got.status, 0);
  EXPECT_NE(got.out.find(name + " = " + V + "        100 " + V), std::string::npos);
  EXPECT_NE(got.out.find(blanks(93) + V + "        401 " + V), std::string::npos);
  // The end of input answers every pause and the menu.
  EXPECT_EQ(run_console([&] { showmat(name.c_str(), A, 2, 2, 0); }, "", 10).status, 0);
}

TEST(Table, WidthsCountCharactersNotBytes) {
  auto got = run_console([] { showval("\u03b1", 2.f); }, "\n");
  EXPECT_EQ(got.out, "\n\u03b1 = 2\n" + menu);
  owned<matrix> A(mat(2, 1, "1 2"), 2);
  got = run_console([&] { showmat("\u03b1\u03b2", A, 2, 1, 0); }, "\n");
  // Label width 5: the second row is indented by five blanks.
  EXPECT_NE(got.out.find("\n" + blanks(5) + V + "          2 " + V), std::string::npos);
}

TEST(Menu, EnterContinuesAndXExits) {
  owned<matrix> A(mat(2, 2, A_text), 2);
  struct answer {
    const char* input;
    bool exits;
  };
  for (const answer& a : {answer{"\n", false}, answer{"", false}, answer{"q\n", false},
                          answer{"eXit\n", false}, answer{"x\n", true}, answer{"Xit\n", true}}) {
    SCOPED_TRACE(a.input);
    auto got = run_console(
        [&] {
          showmat("A", A, 2, 2, 0);
          std::printf("|after");
        },
        a.input);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, A_table(TL, TR, BL, BR, V, "\u2500") + menu + (a.exits ? "" : "|after"));
  }
}

TEST(Menu, SaveAppendAndTheRememberedNames) {
  temp_dir dir;
  owned<matrix> A(mat(2, 2, A_text), 2);
  owned<matrix> B(mat(2, 2, "1 2 3 4"), 2);
  owned<cvector> z(cvec(1, "1 -2"));
  auto got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        showmat("A", A, 2, 2, 0);  // S, Enter: temp.m
        showmat("B", B, 2, 2, 1);  // S, result.dat: result.m, saved as given
        showval("k", 7.f);         // a, Enter: appended to result.m
        showcvec("z", z, 1, 0);    // s, Enter: the complex default, temp.m
        showmat("A", A, 2, 2, 0);  // A at the end of input: the default name
      },
      "S\n\nS\nresult.dat\na\n\ns\n\nA\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(read_file(dir.file("temp.m")), "1;\n1;\nz = [\n1 + j*-2\n];\n");
  EXPECT_EQ(read_file(dir.file("result.m")),
            "2;\n2;\nB = [\n1 2\n3 4\n];\n1;\n1;\nk = [\n7\n];\n"
            "2;\n2;\nA = [\n100 -200\n-200 401\n];\n");
  std::string offered;
  for (std::size_t at = 0; (at = got.out.find("\nEnter a file name <", at)) != std::string::npos;
       ++at)
    offered += got.out.substr(at + 20, got.out.find(">: ", at) - at - 20) + ",";
  // Names are remembered as typed, before completion; each kind has its own.
  EXPECT_EQ(offered, "temp.m,temp.m,result.dat,temp.m,result.dat,");
  EXPECT_FALSE(file_exists(dir.file("prn")));
}

TEST(Menu, SavematRemembersInTheCallersBuffer) {
  temp_dir dir;
  owned<matrix> A(mat(1, 2, "1 2"), 1);
  const std::string long_name(120, 'L');
  auto got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        char name[80] = "first.m";
        savemat(name, A, 1, 2, "A", 1);  // Enter: first.m
        savemat(name, A, 1, 2, "B", 1);  // out.txt
        std::printf("|%s", name);
        savemat(name, A, 1, 2, "C", 1);  // a name too long to keep
        std::printf("|%s", name);
      },
      "\nout.txt\n" + long_name + "\n");
  EXPECT_EQ(got.out,
            "\nEnter a file name <first.m>: \nEnter a file name <first.m>: |out.txt"
            "\nEnter a file name <out.txt>: |out.txt");
  EXPECT_EQ(read_file(dir.file("first.m")), "1;\n2;\nA = [\n1 2\n];\n");
  EXPECT_EQ(read_file(dir.file("out.m")), "1;\n2;\nB = [\n1 2\n];\n");
  EXPECT_EQ(read_file(dir.file(long_name + ".m")), "1;\n2;\nC = [\n1 2\n];\n");
}

// Answers typed with CR LF line ends lose the carriage return with the line
// end: an empty answer takes the default name, and a typed name is used and
// remembered without it.
TEST(Menu, CarriageReturnsAreNotPartOfAnswers) {
  temp_dir dir;
  owned<matrix> A(mat(1, 1, "5"), 1);
  auto got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        showmat("A", A, 1, 1, 0);  // s, Enter: temp.m
        showmat("B", A, 1, 1, 0);  // s, out: out.m
        showmat("C", A, 1, 1, 0);  // a, Enter: appended to out.m
      },
      "s\r\n\r\ns\r\nout\r\na\r\n\r\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(read_file(dir.file("temp.m")), "1;\n1;\nA = [\n5\n];\n");
  EXPECT_EQ(read_file(dir.file("out.m")), "1;\n1;\nB = [\n5\n];\n1;\n1;\nC = [\n5\n];\n");
  EXPECT_EQ(got.out.find('\r'), std::string::npos);
  EXPECT_FALSE(file_exists(dir.file("\r.m")));
}

// A saved block assigns to a variable that Matlab and Octave accept, made from
// the shown name; a name that is a variable name already is kept.
struct saved_name {
  const char* shown;
  const char* variable;
};
const saved_name saved_names[] = {
    {"A", "A"},
    {"x_1", "x_1"},
    {"ending", "ending"},
    {"inv(A)", "inv_A_"},
    {"K(A)", "K_A_"},
    {"Number of iterations", "Number_of_iterations"},
    {"Maximum deflection (m)", "Maximum_deflection__m_"},
    {"a.b-c", "a_b_c"},
    {"2nd", "x2nd"},
    {"_tmp", "x_tmp"},
    {"", "x"},
    {"end", "xend"},
    {"\u03C3 (MPa)", "x___MPa_"},  // sigma, two bytes, is one character
};

TEST(Menu, SavedUnderAVariableNameMadeFromTheShownName) {
  temp_dir dir;
  owned<matrix> A(mat(1, 1, "7"), 1);
  owned<cmatrix> Z(cmat(1, 1, "1 -2"), 1);
  for (const saved_name& c : saved_names) {
    SCOPED_TRACE(c.shown);
    const std::string file = dir.file("saved");
    auto got = run_console(
        [&] {
          char name[80];
          std::snprintf(name, sizeof name, "%s", file.c_str());
          savemat(name, A, 1, 1, c.shown, 1);
          std::snprintf(name, sizeof name, "%s", (file + "_complex").c_str());
          savecmat(name, Z, 1, 1, c.shown, 1);
        },
        "\n\n");
    EXPECT_EQ(got.status, 0);
    const std::string variable = c.variable;
    EXPECT_EQ(read_file(file + ".m"), "1;\n1;\n" + variable + " = [\n7\n];\n");
    EXPECT_EQ(read_file(file + "_complex.m"), "1;\n1;\n" + variable + " = [\n1 + j*-2\n];\n");
  }
  // The menu saves through the same dialogue.
  auto got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        showval("Relaxation parameter alpha", 1.5f);
      },
      "s\nalpha\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(read_file(dir.file("alpha.m")), "1;\n1;\nRelaxation_parameter_alpha = [\n1.5\n];\n");
}

// Octave runs every saved block, for the names above and for every word that
// it reserves, and finds one variable with a valid name holding the value.
TEST(Menu, OctaveRunsTheBlockSavedUnderAnyShownName) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  auto reserved = zemik_test::run_octave("k = iskeyword(); printf('%s\\n', k{:});", dir.path());
  ASSERT_EQ(reserved.status, 0) << reserved.errors;
  // Shown names and the variables they are saved under; a reserved word gets
  // the prefix.
  std::vector<std::string> shown, expected;
  for (const saved_name& c : saved_names) {
    shown.push_back(c.shown);
    expected.push_back(c.variable);
  }
  std::istringstream words(reserved.out);
  for (std::string word; words >> word;) {
    shown.push_back(word);
    expected.push_back("x" + word);
  }
  ASSERT_GT(shown.size(), std::size(saved_names) + 20) << reserved.out;
  owned<matrix> A(1, 1);
  auto got = run_console(
      [&] {
        for (std::size_t i = 0; i < shown.size(); ++i) {
          char name[80];
          std::snprintf(name, sizeof name, "%s/s%zu", dir.path().c_str(), i);
          A[1][1] = static_cast<Real>(i);
          savemat(name, A, 1, 1, shown[i].c_str(), 1);
        }
      },
      std::string(shown.size(), '\n'));
  ASSERT_EQ(got.status, 0);
  std::FILE* f = std::fopen(dir.file("loads_one.m").c_str(), "w");
  std::fputs(
      "function loads_one(file)\n"
      "  source(file);\n"
      "  names = setdiff(who(), {'file', 'ans'});\n"
      "  printf('%d %d %s %g\\n', numel(names), isvarname(names{1}), names{1}, "
      "eval(names{1}));\n"
      "end\n",
      f);
  std::fclose(f);
  auto octave = zemik_test::run_octave(
      "for i = 0:" + std::to_string(shown.size() - 1) + "\n  loads_one(sprintf('s%d.m', i));\nend",
      dir.path());
  ASSERT_EQ(octave.status, 0) << octave.out << octave.errors;
  std::istringstream lines(octave.out);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i]);
    int count = 0, valid = 0;
    std::string variable;
    double value = -1;
    ASSERT_TRUE(lines >> count >> valid >> variable >> value) << octave.out;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(value, static_cast<double>(i));
    EXPECT_EQ(variable, expected[i]);
  }
}

// The printer is the file prn, opened for appending on the first print and
// kept open: listings accumulate after what was there.
TEST(Printer, ListingsAccumulateInPrn) {
  temp_dir dir;
  owned<vector> v(vec(2, "1 2"));
  owned<cvector> z(cvec(2, "1 2, 3 -4"));
  owned<matrix> B(mat(2, 2, "1 2 3 4"), 2);
  const std::string before = "earlier listing\n";
  {
    std::FILE* f = std::fopen(dir.file("prn").c_str(), "w");
    std::fputs(before.c_str(), f);
    std::fclose(f);
  }
  auto got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        listval("x", 1.5f);
        listvec("v", v, 2, 1);
        showmat("B", B, 2, 2, 1);  // shown transposed, printed as given
        showcvec("z", z, 2, 0);    // Printing ... and 13 backspaces
        listcval("w", {0, -1});
        listcvec("z", z, 2, 0);
      },
      "p\np\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_NE(got.out.find("\nPrinting ... \b\b\b\b\b\b\b\b\b\b\b\b\b"), std::string::npos);
  const std::string numbers = "\n" + blanks(10) + "  1" + blanks(9) + "  2\n";
  const std::string border24 = blanks(4) + " " + times("-", 24) + " \n";
  const std::string z_table = "\n" + border24 + "z = |          1         +2j |\n" + blanks(4) +
                              "|          3         -4j |\n" + border24;
  const std::string expected =
      before + "\nx = 1.5\n" + numbers + border24 + "v = |          1           2 |\n" + border24 +
      numbers + border24 + "B = |          1           2 |\n" + blanks(4) +
      "|          3           4 |\n" + border24 + z_table + "\nw = 0-1j\n" + z_table;
  EXPECT_EQ(read_file(dir.file("prn")), expected);
}

TEST(Printer, NoPrnWithoutPrintingAndAReportWhenItCannotBeOpened) {
  temp_dir dir;
  owned<matrix> A(mat(1, 1, "1"), 1);
  auto got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        showmat("A", A, 1, 1, 0);
        showval("a", 1.f);
      },
      "\ns\n\n");
  EXPECT_EQ(got.status, 0);
  EXPECT_FALSE(file_exists(dir.file("prn")));
  // A folder named prn cannot be opened as the printer: reported, nothing printed.
  ASSERT_EQ(mkdir(dir.file("prn").c_str(), 0700), 0);
  got = run_console(
      [&] {
        if (chdir(dir.path().c_str()) != 0) return;
        showmat("A", A, 1, 1, 0);
        std::printf("|after");
      },
      "p\nc");
  EXPECT_EQ(got.out, "\nA = 1\n" + menu +
                         "\n*** ZEMIK error 102 in function openprn.\n    Could not output to "
                         "file prn. ***\n\nEnter x to exit, or c to continue ... |after");
}

TEST(Display, CountChecks) {
  owned<vector> v(vec(1, "1"));
  owned<cvector> z(cvec(1, "1 1"));
  const std::string tail = ". ***\n\nEnter x to exit, or c to continue ... ";
  auto got = run_console(
      [&] {
        showvec("v", v, 0, 0);
        showcvec("z", z, -1, 0);
        listvec("v", v, 0, 0);
        listcvec("z", z, 0, 1);
      },
      "cccc");
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out,
            "\n*** ZEMIK error 100 in function showvec.\n    Argument 3 out of range. The value "
            "was 0" +
                tail +
                "\n*** ZEMIK error 100 in function showcvec.\n    Argument 3 out of range. The "
                "value was -1" +
                tail +
                "\n*** ZEMIK error 100 in function listvec.\n    Argument 3 out of range. The "
                "value was 0" +
                tail +
                "\n*** ZEMIK error 100 in function listcvec.\n    Argument 3 out of range. The "
                "value was 0" +
                tail);
}

TEST(Prompt, FormsDefaultsAndRange) {
  const Real big = FLT_MAX;
  struct row {
    Real lo, hi, def;
    std::string input;
    const char* shown;  // the prompt as printed once
    int asked;          // how many times it was printed
    Real result;
  };
  const row rows[] = {
      {0, 10, 5, "\n", "\nn (0 to 10, default: 5): ", 1, 5},
      {0, 10, 5, "7.5\n", "\nn (0 to 10, default: 5): ", 1, 7.5f},
      {0, 10, 5, "11\n3\n", "\nn (0 to 10, default: 5): ", 2, 3},
      {0, 10, 5, "abc\n", "\nn (0 to 10, default: 5): ", 1, 0},
      {1, 10, 5, "abc\n2\n", "\nn (1 to 10, default: 5): ", 2, 2},
      {1, 10, 5, "nan\n\n", "\nn (1 to 10, default: 5): ", 2, 5},
      {1, big, 5, "1e30\n", "\nn (down to 1, default: 5): ", 1, 1e30f},
      {-big, 10, -5, "-1e30\n", "\nn (up to 10, default: -5): ", 1, -1e30f},
      {-big, big, 0.25f, "\n", "\nn (default: 0.25): ", 1, 0.25f},
      {-big, big, 0.25f, "1e39\n-2\n", "\nn (default: 0.25): ", 2, -2},
      {0, 10, 5, "", "\nn (0 to 10, default: 5): ", 1, 5},      // end of input
      {0, 10, 5, "99\n", "\nn (0 to 10, default: 5): ", 2, 5},  // then end of input
      {0, 10, 5, std::string(300, ' ') + "4\n6\n",              // a long line, whole
       "\nn (0 to 10, default: 5): ", 1, 4},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    auto got = run_console(
        [&] {
          const Real x = prompt("n", r.lo, r.hi, r.def);
          std::printf("|%.9g", static_cast<double>(x));
        },
        r.input);
    char result[32];
    std::snprintf(result, sizeof result, "|%.9g", static_cast<double>(r.result));
    EXPECT_EQ(got.out, times(r.shown, r.asked) + result);
  }
}

TEST(Prompt, BadBoundsAreReported) {
  auto got =
      run_console([] { std::printf("|%g", static_cast<double>(prompt("n", 10, 0, 5))); }, "cc");
  EXPECT_EQ(got.out,
            "\n*** ZEMIK error 100 in function prompt.\n    Argument 3 out of range. The value was "
            "0. ***\n\nEnter x to exit, or c to continue ... "
            "\n*** ZEMIK error 100 in function prompt.\n    Argument 4 out of range. The value was "
            "5. ***\n\nEnter x to exit, or c to continue ... |5");
  got = run_console([] { std::printf("|%g", static_cast<double>(prompt("n", 0, 1, 2))); },
                    "c\n\n0.5\n");
  // The rest of the reporter's line is the first answer; the default is out of range.
  EXPECT_NE(got.out.find("Argument 4 out of range. The value was 2."), std::string::npos);
  EXPECT_EQ(got.out.substr(got.out.size() - 4), "|0.5");
}

// A NaN bound leaves no answer that could be accepted: it is reported and
// the default returned without asking. A NaN default is outside any range.
TEST(Prompt, NaNBoundsAndDefaults) {
  const Real nan = std::nanf("");
  struct row {
    Real lo, hi, def;
    const char* input;
    std::vector<std::string> reports;
    const char* result;
  };
  const row rows[] = {
      {nan, 10, 5, "c\n3\n", {"prompt 100 2 nan"}, "|5"},
      {0, nan, 5, "c\n3\n", {"prompt 100 3 nan"}, "|5"},
      {nan, nan, nan, "ccc\n3\n", {"prompt 100 2 nan", "prompt 100 3 nan", "prompt 100 4 nan"},
       "|nan"},
      // The rest of the reporter's line is an empty answer, which the NaN
      // default cannot satisfy; the next answer can.
      {0, 10, nan, "c\n7\n", {"prompt 100 4 nan"}, "|7"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    auto got = run_console(
        [&] { std::printf("|%g", static_cast<double>(prompt("n", r.lo, r.hi, r.def))); },
        r.input);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(zemik_test::reports(got.out), r.reports);
    EXPECT_EQ(got.out.substr(got.out.rfind('|')), r.result);
  }
}

TEST(Waitkey, FirstCharacterInUpperCase) {
  struct row {
    const char* msg;
    const char* input;
    const char* shown;
    int key;
  };
  const row rows[] = {
      {"Go on?", "s\n", "\nGo on?", 'S'},
      {"", "Save\n", "\nPress Enter to continue ... ", 'S'},
      {"", "\n", "\nPress Enter to continue ... ", 10},
      {"", "", "\nPress Enter to continue ... ", 10},
      {"", "\r\n", "\nPress Enter to continue ... ", 10},  // a line typed with CR LF
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.input);
    auto got = run_console([&] { std::printf("|%i", waitkey(r.msg)); }, r.input);
    EXPECT_EQ(got.out, std::string(r.shown) + "|" + std::to_string(r.key));
  }
  // A whole line is taken: nothing is left for the next question.
  auto got = run_console(
      [] {
        int a = pausekey();
        int b = pausekey();
        std::printf("|%c%c", a, b);
      },
      std::string(500, 'y') + "\nno\n");
  EXPECT_EQ(got.out, "\nPress Enter to continue ... \nPress Enter to continue ... |YN");
}

}  // namespace
