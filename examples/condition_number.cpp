// Example 2.5.3: the inverse and condition number of a nearly singular 2 x 2
// matrix, each shown with the Save, Append, Print, eXit menu.
#include <zemik.h>

#include <cstdio>

using namespace zemik;

int main() {
  const int n = 2;
  matrix A = mat(n, n, "100 -200, -200 401");
  matrix B = mat(n, n, "");

  std::printf("\nExample 2.5.3: Condition Number\n");
  showmat("A", A, n, n, 0);
  inv(A, n, B);
  showmat("inv(A)", B, n, n, 0);
  showval("K(A)", condnum(A, n, 0));
  freemat(B, n);
  freemat(A, n);
  return 0;
}
