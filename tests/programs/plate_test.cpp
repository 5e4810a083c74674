// plate_deflection run as a user runs it: the transcript, the figures it
// shows, and the surface script it writes, run in Octave with a recording
// stand-in for mesh and drawn for real.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "drawing.h"
#include "octave.h"
#include "transcripts.h"

using zemik_test::file_exists;
using zemik_test::read_file;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

namespace pd = transcripts::plate_deflection;
using transcripts::menu;
using transcripts::shown_value;

const std::string plate = std::string(ZEMIK_BIN_DIR) + "/plate_deflection";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PlateDeflection, Transcripts) {
  struct run_case {
    const char* name;
    const char* input;
    std::string expected;
    bool plot_written;
  };
  const run_case cases[] = {
      {"Enter at every menu and at the end", "\n\n\n\n\n", pd::whole, true},
      {"no input at all", "", pd::whole, true},
      {"x at the first menu", "x\n", pd::through(1), false},
      {"x at the last menu", "\n\n\nX\n", pd::through(4), false},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(plate, c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_EQ(file_exists(dir.file("fig972.m")), c.plot_written);
    EXPECT_FALSE(file_exists(dir.file("prn")));
  }
}

TEST(PlateDeflection, ShownFiguresAreSound) {
  temp_dir dir;
  auto r = run_program(plate, "", dir.path());
  ASSERT_EQ(r.status, 0);
  std::size_t from = 0;
  const double first = shown_value(r.out, "Number of iterations", from);
  const double alpha = shown_value(r.out, "Relaxation parameter alpha", from);
  const double second = shown_value(r.out, "Number of iterations", from);
  const double deflection = shown_value(r.out, "Maximum deflection (m)", from);
  for (double sweeps : {first, second}) {
    EXPECT_GE(sweeps, 1);
    EXPECT_LT(sweeps, 500);  // converged before the limit
  }
  // 2 / (1 + sqrt(1 - mu^2)), mu = (cos(pi/20) + cos(pi/20)) / 2, for a
  // square grid of 20 x 20 interior points: 1.72946...
  EXPECT_NEAR(alpha, 1.7295, 1e-3);
  // The series solution of a simply supported square plate gives about
  // 0.00406 q a^4 / D = 0.00406 * (2000 / 15000) * 81 = 0.0439.
  EXPECT_NEAR(deflection, 0.0439, 0.001);
}

TEST(PlateDeflection, SurfaceScript) {
  temp_dir dir;
  auto r = run_program(plate, "\n\n\n\n\n", dir.path());
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = lines_of(read_file(dir.file("fig972.m")));
  // clear line, x (count, header, 20 values, close), y likewise, Z (two
  // counts, header, 20 rows of 20 values broken after every 7th, close),
  // command and four label lines.
  const std::size_t expected_lines = 1 + 23 + 23 + (3 + 20 * 3 + 1) + 1 + 4;
  ASSERT_EQ(lines.size(), expected_lines);
  EXPECT_EQ(lines[0], "clear x y Z");
  EXPECT_EQ(lines[1], "20;");
  EXPECT_EQ(lines[2], "x = [");
  EXPECT_EQ(lines[3], "0.142857");  // 3 / 21
  EXPECT_EQ(lines[22], "2.85714");  // 60 / 21
  EXPECT_EQ(lines[23], "];");
  EXPECT_EQ(lines[24], "20;");
  EXPECT_EQ(lines[25], "y = [");
  EXPECT_EQ(lines[47], "20;");
  EXPECT_EQ(lines[48], "20;");
  EXPECT_EQ(lines[49], "Z = [");
  EXPECT_EQ(lines[50].substr(lines[50].size() - 4), " ...");
  EXPECT_EQ(lines[lines.size() - 6], "];");
  const std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"mesh(x,y,Z)",
                                            "title('Deflection of a Plate under Area Load')",
                                            "xlabel('x (m)')", "ylabel('y (m)')",
                                            "zlabel('u (m)')"}));
}

TEST(PlateDeflection, SurfaceScriptRunsInOctave) {
  if (!zemik_test::octave_available()) GTEST_SKIP() << zemik_test::no_octave;
  temp_dir dir;
  auto r = run_program(plate, "", dir.path());
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(std::system(("mkdir " + dir.file("stubs")).c_str()), 0);
  // mesh records the grid sizes, the largest height and where it lies; the
  // labelling functions record their texts.
  std::FILE* mesh = std::fopen(dir.file("stubs/mesh.m").c_str(), "w");
  std::fputs(
      "function mesh(x, y, Z)\n"
      "  [top, at] = max(Z(:));\n"
      "  [j, i] = ind2sub(size(Z), at);\n"
      "  printf('mesh x %dx%d y %dx%d Z %dx%d max %.4g at x(%d) y(%d)\\n', size(x), size(y), "
      "size(Z), top, i, j);\n"
      "end\n",
      mesh);
  std::fclose(mesh);
  for (const char* f : {"title", "xlabel", "ylabel", "zlabel"}) {
    std::FILE* out = std::fopen(dir.file(std::string("stubs/") + f + ".m").c_str(), "w");
    std::fprintf(out, "function %s(s)\n  printf('%s %%s\\n', s);\nend\n", f, f);
    std::fclose(out);
  }
  auto octave = zemik_test::run_octave("addpath('stubs'); fig972", dir.path());
  ASSERT_EQ(octave.status, 0) << octave.errors;
  const std::vector<std::string> lines = lines_of(octave.out);
  ASSERT_EQ(lines.size(), 5u) << octave.out;
  // The largest height is the one shown, at a centre node.
  const std::string shown = "mesh x 20x1 y 20x1 Z 20x20 max 0.04361 at ";
  EXPECT_EQ(lines[0].substr(0, shown.size()), shown) << lines[0];
  int i = 0, j = 0;
  ASSERT_EQ(std::sscanf(lines[0].c_str() + shown.size(), "x(%d) y(%d)", &i, &j), 2);
  EXPECT_TRUE(i == 10 || i == 11) << i;
  EXPECT_TRUE(j == 10 || j == 11) << j;
  EXPECT_EQ(lines[1], "title Deflection of a Plate under Area Load");
  EXPECT_EQ(lines[4], "zlabel u (m)");
}

TEST(PlateDeflection, SurfaceScriptDrawsInOctave) {
  if (!zemik_test::drawing_available()) GTEST_SKIP() << zemik_test::no_drawing;
  temp_dir dir;
  auto r = run_program(plate, "", dir.path());
  ASSERT_EQ(r.status, 0);
  zemik_test::octave_result run;
  const auto coloured = zemik_test::draw_scripts({"fig972"}, dir.path(), run);
  ASSERT_EQ(run.status, 0) << run.out << run.errors;
  EXPECT_TRUE(zemik_test::is_png_picture(dir.file("fig972.png")));
  ASSERT_EQ(coloured.count("fig972"), 1u) << run.out << run.errors;
  EXPECT_GE(coloured.at("fig972"), zemik_test::least_coloured_pixels);
}

}  // namespace
