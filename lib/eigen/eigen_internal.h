// Private helpers shared by the eigenvalue sources: the Householder reduction
// and the QR iteration without their argument checks.
#ifndef ZEMIK_EIGEN_INTERNAL_H
#define ZEMIK_EIGEN_INTERNAL_H

#include "zemik.h"

namespace zemik::detail {

// H = P^T A P in upper Hessenberg form, as house computes it (n >= 1). P may
// be a null handle when the caller needs H alone: H does not depend on P.
// False, with H and P in an unspecified state, when work space was refused.
bool reduce_hessenberg(matrix A, int n, matrix H, matrix P);

// All eigenvalues of A into z, as qr computes them, for arguments that have
// passed qr's checks or were reported by the caller (n >= 1).
int qr_eigenvalues(matrix A, int n, int m, Real tol, cvector z);

}  // namespace zemik::detail

#endif  // ZEMIK_EIGEN_INTERNAL_H
