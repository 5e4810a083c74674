// Error handlers for tests: one that records each report and continues, one
// that throws it as an exception, and a holder that installs a handler for a
// scope and puts the previous one back.
#ifndef ZEMIK_TESTS_HANDLER_H
#define ZEMIK_TESTS_HANDLER_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "internal.h"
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

// Continues past the first report and throws the second, to reach a report
// made after the first one was passed; scoped_handler starts the count anew.
inline int& reports_seen() {
  static int seen = 0;
  return seen;
}

inline zemik::erraction throw_second(const zemik::errreport& r) {
  if (++reports_seen() == 1) return zemik::errcontinue;
  return throwing_handler(r);
}

// Makes the k-th allocation from now fail (0: none) while it lives, and
// stops failing when it goes, also when left by an exception.
class refused_allocation {
 public:
  explicit refused_allocation(int k) { zemik::detail::alloc_failure_countdown = k; }
  ~refused_allocation() { zemik::detail::alloc_failure_countdown = 0; }
  refused_allocation(const refused_allocation&) = delete;
  refused_allocation& operator=(const refused_allocation&) = delete;
};

// Installs a handler while it lives (and empties the record), then restores
// the handler it replaced.
class scoped_handler {
 public:
  explicit scoped_handler(zemik::errhandler h) : previous_(zemik::seterrhandler(h)) {
    recorded().clear();
    reports_seen() = 0;
  }
  ~scoped_handler() { zemik::seterrhandler(previous_); }
  scoped_handler(const scoped_handler&) = delete;
  scoped_handler& operator=(const scoped_handler&) = delete;

 private:
  zemik::errhandler previous_;
};

// The report a call threw through throwing_handler, or none when it returned.
inline std::optional<kept_report> thrown_by(const std::function<void()>& call) {
  scoped_handler guard(throwing_handler);
  try {
    call();
  } catch (const thrown_report& t) {
    return t.report;
  }
  return std::nullopt;
}

}  // namespace zemik_test

#endif
