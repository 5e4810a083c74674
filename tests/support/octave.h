// Runs GNU Octave on a piece of code, for tests that load what the library
// writes into a real client of its files. Header only.
#ifndef ZEMIK_TESTS_OCTAVE_H
#define ZEMIK_TESTS_OCTAVE_H

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace zemik_test {

// Whether an Octave interpreter is on the PATH.
inline bool octave_available() { return std::system("command -v octave-cli >/dev/null 2>&1") == 0; }

// The message a test shows when it skips for want of Octave.
constexpr const char* no_octave =
    "GNU Octave (octave-cli) is not on the PATH; install the package octave to run this test";

struct octave_result {
  std::string out;     // standard output
  std::string errors;  // standard error (some builds print a spurious line here at exit)
  int status;          // exit status of the interpreter
};

// Runs code as a script in the folder cwd (it may use the files there), with
// no start-up files and no display.
inline octave_result run_octave(const std::string& code, const std::string& cwd,
                                unsigned timeout_seconds = 120) {
  const std::string script = "zemik_check.m";
  std::ofstream(cwd + "/" + script) << code << "\n";
  const std::string command = "cd '" + cwd + "' && timeout " + std::to_string(timeout_seconds) +
                              " octave-cli --norc --quiet --no-window-system " + script +
                              " 2>zemik_check.err";
  std::fflush(stdout);
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", "popen failed", -1};
  octave_result result{"", "", 0};
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, pipe)) > 0) result.out.append(buf, got);
  const int wstatus = pclose(pipe);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  std::ifstream errors(cwd + "/zemik_check.err");
  result.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace zemik_test

#endif
