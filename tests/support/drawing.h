// Draws plot scripts for real: Octave runs each one with the gnuplot toolkit,
// which needs no display, and prints the figure to a PNG image; the test then
// checks that the image holds a picture and not an empty page. Header only.
#ifndef ZEMIK_TESTS_DRAWING_H
#define ZEMIK_TESTS_DRAWING_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "octave.h"

namespace zemik_test {

// Whether Octave and gnuplot, which it draws through, are both on the PATH.
inline bool drawing_available() {
  return octave_available() && std::system("command -v gnuplot >/dev/null 2>&1") == 0;
}

constexpr const char* no_drawing =
    "GNU Octave (octave-cli) or gnuplot is not on the PATH; install the packages octave, "
    "gnuplot-nox and fonts-freefont-otf to run this test";

// Runs each script name.m in the folder cwd in a figure of its own and prints
// the figure to name.png. For each script that was drawn, the number of its
// image's pixels that are clearly coloured (the channels differ by more than
// a quarter of their range): axes, ticks and texts are drawn in greys, so
// these pixels are the curves and surfaces themselves. The Octave run is
// returned through run for the messages of a failure.
inline std::map<std::string, long> draw_scripts(const std::vector<std::string>& names,
                                                const std::string& cwd, octave_result& run) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "'" : ", '") + name + "'";
  run = run_octave(
      "graphics_toolkit('gnuplot');\n"
      "warning('off', 'all');\n"
      "drawn_names = {" + list + "};\n"
      "for drawn_k = 1:numel(drawn_names)\n"
      "  drawn_name = drawn_names{drawn_k};\n"
      "  figure('visible', 'off');\n"
      "  run([drawn_name '.m']);\n"
      "  print('-dpngcairo', [drawn_name '.png']);\n"
      "  close all;\n"
      "  drawn_image = imread([drawn_name '.png']);\n"
      "  drawn_spread = max(drawn_image, [], 3) - min(drawn_image, [], 3);\n"
      "  printf('%s %d\\n', drawn_name, nnz(drawn_spread > 64));\n"
      "end\n",
      cwd);
  std::map<std::string, long> coloured;
  std::istringstream lines(run.out);
  std::string name;
  long count;
  while (lines >> name >> count) coloured[name] = count;
  return coloured;
}

// Whether the file at path is a PNG image of a sensible size (signature, then
// the IHDR chunk with width and height, and enough bytes for a picture).
inline ::testing::AssertionResult is_png_picture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return ::testing::AssertionFailure() << path << " is not a PNG image";
  auto big_endian = [&](std::size_t at) {
    unsigned long v = 0;
    for (std::size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[i]);
    return v;
  };
  const unsigned long width = big_endian(16), height = big_endian(20);
  // The default figure prints at some 400 x 300 pixels; an empty white page
  // of that size compresses to well under a kilobyte.
  constexpr unsigned long least_side = 200;
  constexpr std::size_t least_bytes = 3000;
  if (width < least_side || height < least_side || bytes.size() < least_bytes)
    return ::testing::AssertionFailure()
           << path << " is " << width << " x " << height << " pixels in " << bytes.size()
           << " bytes, too small for a drawn figure";
  return ::testing::AssertionSuccess();
}

// Coloured pixels that a drawn curve or surface leaves at the least; a figure
// with axes and labels only has none.
constexpr long least_coloured_pixels = 100;

}  // namespace zemik_test

#endif
