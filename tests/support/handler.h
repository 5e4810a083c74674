// Error handlers for tests: one that records each report and continues, one
// that throws it as an exception, and a holder that installs a handler for a
// scope and puts the previous one back.
#ifndef ZEMIK_TESTS_HANDLER_H
#define ZEMIK_TESTS_HANDLER_H

#include <string>
#include <vector>

#include "zemik.h"

namespace zemik_test {

// A report as a test keeps it: the strings copied, since the library's own
// live only for the call of the handler.
struct kept_report {
  int code;
  std::string routine;
  int argno;
  zemik::Real value;
  std::string file;
  std::string text;
};

inline kept_report keep(const zemik::errreport& r) {
  return {r.code, r.routine, r.argno, r.value, r.file, r.text};
}

// The reports recorded by recording_handler, oldest first.
inline std::vector<kept_report>& recorded() {
  static std::vector<kept_report> reports;
  return reports;
}

inline zemik::erraction recording_handler(const zemik::errreport& r) {
  recorded().push_back(keep(r));
  return zemik::errcontinue;
}

// What throwing_handler throws.
struct thrown_report {
  kept_report report;
};

inline zemik::erraction throwing_handler(const zemik::errreport& r) { throw thrown_report{keep(r)}; }

// Installs a handler while it lives (and empties the record), then restores
// the handler it replaced.
class scoped_handler {
 public:
  explicit scoped_handler(zemik::errhandler h) : previous_(zemik::seterrhandler(h)) {
    recorded().clear();
  }
  ~scoped_handler() { zemik::seterrhandler(previous_); }
  scoped_handler(const scoped_handler&) = delete;
  scoped_handler& operator=(const scoped_handler&) = delete;

 private:
  zemik::errhandler previous_;
};

}  // namespace zemik_test

#endif
