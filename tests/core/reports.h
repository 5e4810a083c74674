// The error reports in a console transcript, one short line each, so that a
// test can state the whole sequence of reports a call makes.
#ifndef ZEMIK_TESTS_CORE_REPORTS_H
#define ZEMIK_TESTS_CORE_REPORTS_H

#include <regex>
#include <string>
#include <vector>

namespace zemik_test {

// "fname code argno value" for code 100, "fname code" otherwise.
inline std::vector<std::string> reports(const std::string& out) {
  static const std::regex banner(
      R"(\*\*\* ZEMIK error (\d+) in function (\w+)\.\n    (Argument (\d+) out of range\. The value was (\S+)\. \*\*\*)?)");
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
