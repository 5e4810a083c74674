// A program built against the installed library, using the README's two
// snippets: prints the inner product of (1, 2, 3) with itself, the work of a
// spring force given as a capturing lambda, and the code of a report that its
// own handler took instead of the console.
#include <zemik.h>

#include <cstdio>

using namespace zemik;

namespace {

int last_code = 0;

erraction note_and_go_on(const errreport& r) {
  last_code = r.code;
  return errcontinue;
}

}  // namespace

int main() {
  vector a = vec(3, "1,2,3");
  std::printf("%g\n", static_cast<double>(inner(a, a, 3)));

  Real k = 4;
  auto force = [k](Real x) { return -k * x; };
  std::printf("%g\n", static_cast<double>(simpson(0, 0.5f, 100, force)));

  const errhandler previous = seterrhandler(note_and_go_on);
  inner(a, a, 0);  // a count below 1: reported, and the handler goes on
  seterrhandler(previous);
  freevec(a);
  std::printf("%i\n", last_code);
  return 0;
}
