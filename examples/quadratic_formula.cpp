// Example 5.7.1: the roots of a badly scaled quadratic by the
// cancellation-free quadratic formula.
#include <zemik.h>

#include <cstdio>

using namespace zemik;

int main() {
  // -10000.0001 rounds to -10000 as a Real.
  vector a = vec(3, "1,-10000.0001,1");
  cvector z = cvec(2, "");

  std::printf("\nExample 5.7.1: Quadratic Formula\n");
  showvec("polynomial coefficients", a, 3, 0);
  quadratic(a, z);
  showcvec("roots", z, 2, 0);
  freecvec(z);
  freevec(a);
  return 0;
}
