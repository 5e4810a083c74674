// sampled_chord run as a user runs it: the whole console output and the exit
// status. The found frequencies and amplitudes of the two tones must be the
// known ones (100 Hz of 1.5 and 252 Hz of 0.5, both on lines of the 4 Hz
// grid), and the filtered amplitudes those the filter's response predicts.
#include <gtest/gtest.h>

#include <string>

#include "console.h"

using zemik_test::file_exists;
using zemik_test::run_program;
using zemik_test::temp_dir;

namespace {

const std::string program = std::string(ZEMIK_BIN_DIR) + "/sampled_chord";

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

const std::string tones =
    "\n"
    "Spectrum of a sampled tone: fs = 1024 Hz, n = 256\n"
    "Per tone: frequency known, found (Hz); amplitude known, found\n"
    "\n"
    "                1           2           3           4\n"
    "        ┌────────────────────────────────────────────────┐\n"
    "Tones = │        100         100         1.5         1.5 │\n"
    "        │        252         252         0.5         0.5 │\n"
    "        └────────────────────────────────────────────────┘\n" +
    menu;

// The 100 Hz tone lies in the pass band, the 252 Hz one in the stop band, 77
// Hz past the cut-off at 175 Hz. The design transcribed in double (centre the
// mean of the 100 samples, Simpson's rule for the rest, Hamming window) gives
// the gains 0.99846 and -0.0036789 there: amplitudes 1.4977 and 0.0018394.
const std::string filtered =
    "\n"
    "After the 41-tap low-pass at 175 Hz: amplitude predicted, found\n"
    "\n"
    "                   1           2\n"
    "           ┌────────────────────────┐\n"
    "Filtered = │      1.498       1.498 │\n"
    "           │   0.001839    0.001839 │\n"
    "           └────────────────────────┘\n" +
    menu;

TEST(SampledChord, Transcripts) {
  struct run_case {
    const char* name;
    const char* input;
    std::string expected;
  };
  const run_case cases[] = {
      {"no input at all", "", tones + filtered},
      {"Enter at every menu", "\n\n", tones + filtered},
      {"x at the first menu", "x\n", tones},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    auto r = run_program(program, c.input, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.expected);
    EXPECT_FALSE(file_exists(dir.file("prn")));
  }
}

}  // namespace
