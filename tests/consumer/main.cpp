// A program built against the installed library: prints the inner product
// of (1, 2, 3) with itself.
#include <zemik.h>

#include <cstdio>

int main() {
  zemik::vector a = zemik::vec(3, "1,2,3");
  std::printf("%g\n", static_cast<double>(zemik::inner(a, a, 3)));
  zemik::freevec(a);
  return 0;
}
