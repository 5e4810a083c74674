// Private helpers shared by the library's sources; not part of the public
// interface (zemik.h does not include this header).
#ifndef ZEMIK_INTERNAL_H
#define ZEMIK_INTERNAL_H

#include "zemik.h"

namespace zemik::detail {

// Allocates a block of the given size in bytes, or returns null when the size
// is negative or the memory cannot be had. A size of 0 still gives a distinct
// block, so that an array without elements is a valid, non-null handle.
void* allocate(long long bytes);
void release(void* block);

// Releases the rows 1..m and the row block of a matrix without the count
// check of freemat (m may be 0); a null handle is left alone.
template <class Row>
void discard_rows(handle<Row> A, int m) {
  if (!A) return;
  for (int i = 1; i <= m; ++i) release(A[i].data());
  release(A.data());
}

// Test seam: when set to k > 0, the k-th allocation from now fails (and the
// countdown stops). 0 leaves every allocation to the system.
extern int alloc_failure_countdown;

// Reports code 100 for a count below its minimum; true when the count is bad.
// The caller goes on after a continue with the count it received.
inline bool bad_count(int count, int minimum, const char* fname, int argno) {
  if (count >= minimum) return false;
  reporterr(100, fname, argno, static_cast<Real>(count), "");
  return true;
}

// The products y = A x (A m by n) and C = A B (A m by p, B p by n) of matvec
// and matmat, without their argument checks: false, with the output
// untouched, when the work array could not be had.
bool try_matvec(matrix A, vector x, int m, int n, vector y);
bool try_matmat(matrix A, matrix B, int m, int p, int n, matrix C);

// The tridiagonal solve behind tridec, without its argument check: true when
// x was written, with the determinant in *det (0 on failure). The determinant
// alone cannot tell, since it may underflow to 0 for a solvable system.
bool tridiag_solve(matrix T, vector b, int n, vector x, Real* det);

}  // namespace zemik::detail

#endif  // ZEMIK_INTERNAL_H
