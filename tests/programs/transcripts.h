// The transcripts that the example programs print when every menu is
// answered with Enter, piece by piece, so that a test can put together the
// runs that stop early.
#ifndef ZEMIK_TESTS_TRANSCRIPTS_H
#define ZEMIK_TESTS_TRANSCRIPTS_H

#include <sstream>
#include <string>
#include <vector>

namespace transcripts {

const std::string menu = "\nSave, Append, Print, eXit, press Enter to continue ... ";

// The rows of the framed tables in a transcript: the numbers between each
// line's bars.
inline std::vector<std::vector<double>> table_rows(const std::string& out) {
  const std::string bar = "│";
  std::vector<std::vector<double>> rows;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto open = line.find(bar), close = line.rfind(bar);
    if (open == std::string::npos || close == open) continue;
    std::istringstream numbers(line.substr(open + bar.size(), close - open - bar.size()));
    std::vector<double> row;
    for (double v; numbers >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// The number shown after "name = " in a transcript, searched from the given
// position, which is moved past it; -1 when it is not there.
inline double shown_value(const std::string& out, const std::string& name, std::size_t& from) {
  const std::size_t at = out.find("\n" + name + " = ", from);
  if (at == std::string::npos) return -1;
  from = at + 1;
  return std::stod(out.substr(at + name.size() + 4));
}

namespace condition_number {

const std::string banner = "\nExample 2.5.3: Condition Number\n";

const std::string table_A =
    "\n"
    "            1           2\n"
    "    ┌────────────────────────┐\n"
    "A = │        100        -200 │\n"
    "    │       -200         401 │\n"
    "    └────────────────────────┘\n";

const std::string table_inverse =
    "\n"
    "                 1           2\n"
    "         ┌────────────────────────┐\n"
    "inv(A) = │       4.01           2 │\n"
    "         │          2           1 │\n"
    "         └────────────────────────┘\n";

const std::string line_K = "\nK(A) = 3612\n";

const std::string whole = banner + table_A + menu + table_inverse + menu + line_K + menu;

}  // namespace condition_number

namespace quadratic_formula {

const std::string banner = "\nExample 5.7.1: Quadratic Formula\n";

const std::string table_coefficients =
    "\n"
    "                          ┌────────────┐\n"
    "                          │          1 │\n"
    "polynomial coefficients = │     -1e+04 │\n"
    "                          │          1 │\n"
    "                          └────────────┘\n";

const std::string table_roots =
    "\n"
    "        ┌────────────────────────┐\n"
    "roots = │      1e+04         +0j │\n"
    "        │     0.0001         +0j │\n"
    "        └────────────────────────┘\n";

const std::string whole = banner + table_coefficients + menu + table_roots + menu;

}  // namespace quadratic_formula

namespace plate_deflection {

const std::string banner = "\nExample 9.7.2: Plate Deflection\n";

// The four displays, each followed by its menu.
const std::string displays[] = {
    "\nNumber of iterations = 43\n",
    "\nRelaxation parameter alpha = 1.729\n",
    "\nNumber of iterations = 39\n",
    "\nMaximum deflection (m) = 0.04361\n",
};

const std::string ending =
    "\nMatlab plot file fig972.m created.\n"
    "\nPress Enter to continue ... ";

inline std::string through(int shown) {
  std::string s = banner;
  for (int i = 0; i < shown; ++i) s += displays[i] + menu;
  return s;
}

const std::string whole = through(4) + ending;

}  // namespace plate_deflection

}  // namespace transcripts

#endif
