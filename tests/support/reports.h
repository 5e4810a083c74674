// The error reporter's text as a test expects it, and the reports found in a
// console transcript.
#ifndef ZEMIK_TESTS_REPORTS_H
#define ZEMIK_TESTS_REPORTS_H

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace zemik_test {

const std::string continue_prompt = "\nEnter x to exit, or c to continue ... ";

// The whole report of an error: banner, message and the exit-or-continue prompt.
inline std::string error_report(int code, const std::string& fname, const std::string& message) {
  return "\n*** ZEMIK error " + std::to_string(code) + " in function " + fname + ".\n    " +
         message + continue_prompt;
}

// The report of code 100 with the value as it is shown.
inline std::string argument_report(const std::string& fname, int argno, const std::string& value) {
  return error_report(100, fname,
                      "Argument " + std::to_string(argno) + " out of range. The value was " +
                          value + ". ***\n");
}

// The same with the value printed as the reporter prints it ("%g").
inline std::string argument_report(const std::string& fname, int argno, double value) {
  char shown[32];
  std::snprintf(shown, sizeof shown, "%g", value);
  return argument_report(fname, argno, std::string(shown));
}

// The reports in a transcript, one short line each, so that a test can state
// the whole sequence of reports a call makes: "fname code argno value" for
// code 100, "fname code" otherwise.
inline std::vector<std::string> reports(const std::string& out) {
  static const std::regex banner(
      R"(\*\*\* ZEMIK error (\d+) in function ([\w-]+)\.\n    (Argument (\d+) out of range\. The value was (\S+)\. \*\*\*)?)");
  std::vector<std::string> found;
  for (std::sregex_iterator it(out.begin(), out.end(), banner), end; it != end; ++it) {
    const std::smatch& m = *it;
    std::string r = m[2].str() + " " + m[1].str();
    if (m[3].matched) r += " " + m[4].str() + " " + m[5].str();
    found.push_back(r);
  }
  return found;
}

}  // namespace zemik_test

#endif
