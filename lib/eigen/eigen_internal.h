// Private helpers shared by the eigenvalue sources: the Householder reduction
// and the QR iteration without their argument checks, and the small vector
// kernels they are built from.
#ifndef ZEMIK_EIGEN_INTERNAL_H
#define ZEMIK_EIGEN_INTERNAL_H

#include "zemik.h"

namespace zemik::detail {

// H = P^T A P in upper Hessenberg form, as house computes it (n >= 1). P may
// be a null handle when the caller needs H alone: H does not depend on P.
// False, with H and P in an unspecified state, when work space was refused.
bool reduce_hessenberg(matrix A, int n, matrix H, matrix P);

// All eigenvalues of an upper Hessenberg H (n >= 3, overwritten) into z, by
// the shifted QR iteration of qr; the result is qr's.
int qr_hessenberg(matrix H, int n, int m, Real tol, cvector z);

// The eigenvalues of A of order 1 or 2 into z, as qr gives them (unsorted):
// 0, or the limit m when A holds a NaN or an infinity or tol is NaN.
int qr_small(matrix A, int n, int m, Real tol, cvector z);

// All eigenvalues of A into z, as qr computes them, for arguments that have
// passed qr's checks or were reported by the caller (n >= 1).
int qr_eigenvalues(matrix A, int n, int m, Real tol, cvector z);

// x . y over len elements, summed in eight interleaved partial sums (which
// the compiler may keep in one vector register) and then added pairwise.
inline Real dot(const Real* __restrict x, const Real* __restrict y, int len) {
  Real s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int j = 0;
  for (; j + 8 <= len; j += 8)
    for (int t = 0; t < 8; ++t) s[t] = s[t] + x[j + t] * y[j + t];
  for (; j < len; ++j) s[0] = s[0] + x[j] * y[j];
  return ((s[0] + s[4]) + (s[2] + s[6])) + ((s[1] + s[5]) + (s[3] + s[7]));
}

// y = y + a x over len elements. The blocks of eight are written out so that
// the compiler turns each into vector instructions even where it does not
// vectorise loops of unknown length.
inline void axpy(Real a, const Real* __restrict x, Real* __restrict y, int len) {
  int j = 0;
  for (; j + 8 <= len; j += 8)
    for (int t = 0; t < 8; ++t) y[j + t] = y[j + t] + a * x[j + t];
  for (; j < len; ++j) y[j] = y[j] + a * x[j];
}

// (x, y) -> (c x + s y, -s x + c y) along two distinct rows of len elements.
inline void rotate_pair(Real* __restrict x, Real* __restrict y, int len, Real c, Real s) {
  int j = 0;
  for (; j + 8 <= len; j += 8)
    for (int t = 0; t < 8; ++t) {
      const Real a = x[j + t];
      const Real b = y[j + t];
      x[j + t] = c * a + s * b;
      y[j + t] = -s * a + c * b;
    }
  for (; j < len; ++j) {
    const Real a = x[j];
    const Real b = y[j];
    x[j] = c * a + s * b;
    y[j] = -s * a + c * b;
  }
}

}  // namespace zemik::detail

#endif  // ZEMIK_EIGEN_INTERNAL_H
