// The error reporter with its table of codes and messages, the console
// dialogue that is its default handler, and the range check.
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zemik.h"

namespace zemik {

namespace {

// How a message uses the reporter's arguments.
enum class fills { none, argno, value, argno_value, file };

struct message {
  int code;
  fills uses;
  const char* text;
};

// Every message of the library, in one place.
constexpr message messages[] = {
    {100, fills::argno_value, "Argument %i out of range. The value was %g. ***\n"},
    {101, fills::value, "Insufficient memory. Attempt to allocate %.0f bytes. ***\n"},
    {102, fills::file, "Could not output to file %s. ***\n"},
    {103, fills::none, "File not opened for input. ***\n"},
    {104, fills::none, "Complex division by zero. ***\n"},
    {300, fills::none, "Number of samples must be a power of two. ***\n"},
    {301, fills::argno, "The dimension of argument %i must be odd. ***"},
    {302, fills::argno, "The dimension of argument %i is too small. ***\n"},
    {303, fills::argno, "Argument %i has too little frequency content. ***\n"},
    {304, fills::argno, "The polynomial is not of degree %i. ***\n"},
    {305, fills::none, "Arguments one and two in do not bracket a root. ***\n"},
    {306, fills::none, "Arguments one is not symmetric. ***\n"},
    {307, fills::none, "Maximum number of function evaluations performed. ***\n"},
    {308, fills::none, "The function F does not satisfy: F'(0) < 0. ***\n"},
    {309, fills::none, "The independent variables must be strictly increasing. ***\n"},
    {310, fills::none, "The initial guesses must be distinct. ***\n"},
    {311, fills::value,
     "Minimum step size of h = %g reached. Try increase eps\n"
     "    or decrease length of solution interval. ***\n"},
    {312, fills::none, "Coefficient matrix is singular. ***\n"},
};

const message* find_message(int code) {
  for (const message& m : messages)
    if (m.code == code) return &m;
  return nullptr;
}

// Appends to out what printf would write for format and its arguments.
template <class... Args>
void append(std::string& out, const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) return;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length) + 1);
  std::snprintf(&out[start], static_cast<std::size_t>(length) + 1, format, args...);
  out.resize(start + static_cast<std::size_t>(length));
}

// The report as the console shows it before the prompt: the banner naming
// the code and the routine, then the code's message.
std::string report_text(int code, const char* fname, int argno, Real value, const char* file) {
  std::string text;
  append(text, "\n*** ZEMIK error %i in function %s.\n    ", code, fname);
  const message* m = find_message(code);
  if (m == nullptr) {
    text += "\nUndocumented ZEMIK error?\n";
    return text;
  }
  switch (m->uses) {
    case fills::none: text += m->text; break;
    case fills::argno: append(text, m->text, argno); break;
    case fills::value: append(text, m->text, static_cast<double>(value)); break;
    case fills::argno_value: append(text, m->text, argno, static_cast<double>(value)); break;
    case fills::file: append(text, m->text, file); break;
  }
  return text;
}

// Reads one character of console input, after showing what was printed.
int read_key() {
  std::fflush(stdout);
  return std::getchar();
}

std::atomic<errhandler> installed{nullptr};

}  // namespace

erraction errconsole(const errreport& report) {
  std::fputs(report.text, stdout);
  std::printf("\nEnter x to exit, or c to continue ... ");
  // Single characters, not lines: the rest of the line stays unread. The end
  // of input counts as x, since nobody confirmed going on.
  for (;;) {
    int key = read_key();
    if (key == EOF) return errexit;
    key = std::toupper(key);
    if (key == 'X') return errexit;
    if (key == 'C') return errcontinue;
  }
}

errhandler seterrhandler(errhandler handler) { return installed.exchange(handler); }

errhandler geterrhandler() { return installed.load(); }

void reporterr(int code, const char* fname, int argno, Real value, const char* file) {
  if (fname == nullptr) fname = "";
  if (file == nullptr) file = "";
  const std::string text = report_text(code, fname, argno, value, file);
  const errhandler handler = installed.load();
  const errreport report{code, fname, argno, value, file, text.c_str()};
  if ((handler != nullptr ? handler : errconsole)(report) == errcontinue) return;
  std::fflush(stdout);
  std::exit(1);
}

Real checkrange(Real x, Real lo, Real hi, int argno, const char* fname) {
  if (lo <= x && x <= hi) return x;
  const Real clamped = x < lo ? lo : hi;
  std::printf("\nArgument %i of function %s was outside the range [%g,%g].", argno, fname,
              static_cast<double>(lo), static_cast<double>(hi));
  std::printf("\nIts value was %g. Enter 'q' to quit...\n", static_cast<double>(x));
  // Only a lower-case q quits; any other key, or the end of input, goes on.
  if (read_key() == 'q') std::exit(1);
  return clamped;
}

}  // namespace zemik
