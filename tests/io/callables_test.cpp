// The sampled plot scripts with every kind of callable: a plain function, a
// lambda capturing the parameters of the problem and a function object write
// the same script, call the function as often and with the same arguments.
// The problem: a body cooling in air by Newton's law,
// T(t) = Ta + (T0 - Ta) exp(-k t), drawn over time and, as a surface, over
// time and the starting temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "console.h"
#include "zemik.h"

using namespace zemik;
using zemik_test::read_file;
using zemik_test::run_console;
using zemik_test::temp_dir;

namespace {

constexpr Real rate = 0.12f;   // k, 1/min
constexpr Real air = 20;       // Ta, degrees C
constexpr Real start = 90;     // T0, degrees C

// What a callable saw: the number of calls and a hash of the bits of every
// argument and result, in order.
struct seen {
  int calls = 0;
  std::uint64_t hash = 1469598103934665603ull;
  Real result(Real x) {
    note(x);
    return x;
  }
  void note(Real x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  }
};
seen plain_seen;

Real cooling(Real t, Real k, Real ta, Real t0) {
  return ta + (t0 - ta) * std::exp(-k * t);
}

Real plain_curve(Real t) {
  ++plain_seen.calls;
  plain_seen.note(t);
  return plain_seen.result(cooling(t, rate, air, start));
}

Real plain_surface(Real t, Real t0) {
  ++plain_seen.calls;
  plain_seen.note(t);
  plain_seen.note(t0);
  return plain_seen.result(cooling(t, rate, air, t0));
}

struct cooling_law {
  Real k, ta, t0;
  seen* log;
  Real operator()(Real t) const {
    ++log->calls;
    log->note(t);
    return log->result(cooling(t, k, ta, t0));
  }
  Real operator()(Real t, Real t0_) const {
    ++log->calls;
    log->note(t);
    log->note(t0_);
    return log->result(cooling(t, k, ta, t0_));
  }
};

enum class kind { plain, lambda, object };

// Draws with the callable of the given kind and prints what it saw after
// the announcement.
void draw(bool surface, kind how, const char* file) {
  seen log;
  seen& s = how == kind::plain ? plain_seen : log;
  plain_seen = seen();
  Real k = rate, ta = air, t0 = start;  // the problem's parameters, captured
  const cooling_law object{k, ta, t0, &log};
  if (!surface) {
    auto lambda = [&log, k, ta, t0](Real t) {
      ++log.calls;
      log.note(t);
      return log.result(cooling(t, k, ta, t0));
    };
    if (how == kind::plain) graphfun(0, 30, "T", "t", "T", plain_curve, file);
    if (how == kind::lambda) graphfun(0, 30, "T", "t", "T", lambda, file);
    if (how == kind::object) graphfun(0, 30, "T", "t", "T", object, file);
  } else {
    auto lambda = [&log, k, ta](Real t, Real t0_) {
      ++log.calls;
      log.note(t);
      log.note(t0_);
      return log.result(cooling(t, k, ta, t0_));
    };
    if (how == kind::plain) plotfun(0, 30, 40, 100, "T", "t", "T0", "T", plain_surface, file);
    if (how == kind::lambda) plotfun(0, 30, 40, 100, "T", "t", "T0", "T", lambda, file);
    if (how == kind::object) plotfun(0, 30, 40, 100, "T", "t", "T0", "T", object, file);
  }
  std::printf("%i calls, hash %llx\n", s.calls, static_cast<unsigned long long>(s.hash));
}

TEST(Callables, SampledScriptsAreTheSameForEveryKind) {
  struct routine {
    const char* name;
    bool surface;
    int calls;
  };
  const routine routines[] = {{"graphfun", false, 301}, {"plotfun", true, 61 * 61}};
  const struct {
    const char* name;
    kind how;
  } kinds[] = {{"capturing lambda", kind::lambda}, {"function object", kind::object}};
  for (const routine& r : routines) {
    SCOPED_TRACE(r.name);
    temp_dir dir;
    const std::string plain = dir.file("plain"), name = dir.file("plain.m");
    const auto reference = run_console([&] { draw(r.surface, kind::plain, plain.c_str()); });
    ASSERT_EQ(reference.status, 0);
    const std::string announcement = "\nMatlab plot file " + name + " created.\n";
    ASSERT_EQ(reference.out.compare(0, announcement.size(), announcement), 0) << reference.out;
    EXPECT_EQ(reference.out.find(std::to_string(r.calls) + " calls"), announcement.size());
    const std::string script = read_file(name);
    ASSERT_NE(script, "");
    for (const auto& k : kinds) {
      SCOPED_TRACE(k.name);
      const std::string other = dir.file("other");
      const auto got = run_console([&] { draw(r.surface, k.how, other.c_str()); });
      EXPECT_EQ(got.status, 0);
      // The same calls with the same arguments, and the same script.
      EXPECT_EQ(got.out.substr(got.out.find(" created.\n")),
                reference.out.substr(reference.out.find(" created.\n")));
      EXPECT_EQ(read_file(dir.file("other.m")), script);
    }
  }
}

}  // namespace
