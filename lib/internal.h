// Private helpers shared by the library's sources; not part of the public
// interface (zemik.h does not include this header).
#ifndef ZEMIK_INTERNAL_H
#define ZEMIK_INTERNAL_H

#include <cmath>
#include <initializer_list>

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

// A work array owned by the routine that declares it: allocated through the
// library's allocators (so a failure is reported as for any array), tested
// false when the allocation failed, and released when it goes out of scope.
//   owned<vector> w(n);            owned<matrix> W(m, n);
//   owned<vector> x(randvec(...)); owned<matrix> A(mat(m, n, text), m);
// It converts to its handle, so it is passed wherever the handle is; it is
// not copied, so no two holders release the same block.
template <class H>
class owned {
 public:
  // A vector or complex vector of n elements, zeroed.
  explicit owned(int n) : h_(make(n, static_cast<H*>(nullptr))) {}
  // A matrix or complex matrix of m rows and n columns, zeroed.
  owned(int m, int n) : h_(make(m, n, static_cast<H*>(nullptr))), rows_(m) {}
  // Takes over an array already made: a vector, or a matrix of m rows.
  explicit owned(H h) : h_(h) {}
  owned(H h, int m) : h_(h), rows_(m) {}
  ~owned() { drop(h_, rows_); }
  owned(const owned&) = delete;
  owned& operator=(const owned&) = delete;

  explicit operator bool() const { return static_cast<bool>(h_); }
  operator H() const { return h_; }
  auto& operator[](int i) const { return h_[i]; }

 private:
  static vector make(int n, vector*) { return vec(n, ""); }
  static cvector make(int n, cvector*) { return cvec(n, ""); }
  static matrix make(int m, int n, matrix*) { return mat(m, n, ""); }
  static cmatrix make(int m, int n, cmatrix*) { return cmat(m, n, ""); }
  template <class T>
  static void drop(handle<T> v, int) { release(v.data()); }
  template <class T>
  static void drop(handle<handle<T>> A, int m) { discard_rows(A, m); }

  H h_;
  int rows_ = 0;
};

// One argument check of a routine: the condition that makes the argument
// bad, the number shown in the report and the value shown.
struct arg_check {
  arg_check(bool bad_, int argno_, Real value_) : bad(bad_), argno(argno_), value(value_) {}
  arg_check(bool bad_, int argno_, int value_)
      : bad(bad_), argno(argno_), value(static_cast<Real>(value_)) {}
  bool bad;
  int argno;
  Real value;
};

// The check "count >= minimum" of argument argno.
inline arg_check at_least(int count, int minimum, int argno) {
  return {count < minimum, argno, count};
}

// Goes through the checks in order and reports the first bad one (code 100,
// the routine's name); true when one was bad. Whether the routine then goes
// on with what it received, or returns, is the caller's decision.
inline bool report_first(const char* fname, std::initializer_list<arg_check> checks) {
  for (const arg_check& c : checks) {
    if (c.bad) {
      reporterr(100, fname, c.argno, c.value, "");
      return true;
    }
  }
  return false;
}

// Reports every bad argument in order; true when any was bad.
inline bool report_each(const char* fname, std::initializer_list<arg_check> checks) {
  bool any = false;
  for (const arg_check& c : checks) {
    if (c.bad) {
      reporterr(100, fname, c.argno, c.value, "");
      any = true;
    }
  }
  return any;
}

// Reports code 100 for a count below its minimum; true when the count is bad.
// The caller goes on after a continue with the count it received.
inline bool bad_count(int count, int minimum, const char* fname, int argno) {
  return report_first(fname, {at_least(count, minimum, argno)});
}

// Steps that the methods carry in double: widening a Real is exact, and the
// result is rounded once, to the nearest Real, when it is stored.
constexpr double to_double(Real x) { return static_cast<double>(x); }
constexpr Real to_real(double x) { return static_cast<Real>(x); }

// Whether every x[1..n] is finite, tested element by element: a norm passes
// over a NaN, so a vector holding one may have any norm.
inline bool all_finite(vector x, int n) {
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(x[i])) return false;
  return true;
}

// Test seam: when set to k > 0, the k-th allocation from now fails (and the
// countdown stops). 0 leaves every allocation to the system.
extern int alloc_failure_countdown;



// The products y = A x (A m by n) and C = A B (A m by p, B p by n) of matvec
// and matmat, without their argument checks: false, with the output
// untouched, when the work array could not be had.
bool try_matvec(matrix A, vector x, int m, int n, vector y);
bool try_matmat(matrix A, matrix B, int m, int p, int n, matrix C);

// The tridiagonal solve behind tridec, without its argument check: true when
// x was written, with the determinant in *det (0 on failure). The determinant
// alone cannot tell, since it may underflow to 0 for a solvable system.
bool tridiag_solve(matrix T, vector b, int n, vector x, Real* det);

// ---- Fourier transform pieces shared by the transform and filter routines

// n is 1, 2, 4, 8, ...
bool power_of_two(int n);

// The twiddle factors of every stage of the transform of length n (a power
// of two) in direction dir: those of the stage with half-length h are the
// elements n - 2h + 1 .. n - h of tw, which holds n elements.
void dft_twiddles(int n, int dir, cvector tw);

// The transform of x in place without argument checks, with the table that
// stage_table in the transforms' source makes for the same n and dir (the
// twiddles of dft_twiddles, then their spread copy where the widest kernels
// use it); dir = -1 scales by 1/n. Where from is not null, the n elements
// are read as pairs of parts from there (not overlapping x) and x is only
// written.
void dft_apply(cvector x, int n, int dir, const complex* tw, const float* from = nullptr);

// dft_apply with the table of dft_twiddles for n and dir, made once and
// shared by later calls from any thread; false, with x untouched, when the
// table could not be had.
bool dft_work(cvector x, int n, int dir);

// A complex work vector of count elements for the transforms, which write
// every element before they read it: owned as owned<cvector> is and
// reported as cvec reports a failed allocation, but not zeroed, and with
// element 1 on a 64-byte boundary, so that the widest kernels load and
// store whole cache lines.
class transform_work {
 public:
  explicit transform_work(int count);
  ~transform_work() { release(block_); }
  transform_work(const transform_work&) = delete;
  transform_work& operator=(const transform_work&) = delete;

  explicit operator bool() const { return static_cast<bool>(view_); }
  operator cvector() const { return view_; }
  complex& operator[](int i) const { return view_[i]; }

 private:
  void* block_ = nullptr;
  cvector view_;
};

// The lines 0..n/2 of the forward transform of the real vector x(1..len),
// zero up to n (n a power of two), in X(1..n/2+1), through the complex
// transform of length n/2; false when a table could not be had.
bool forward_of_real(vector x, int len, int n, cvector X);

// The real vector z(1..n) whose spectrum has the lines 0..n/2 in X(1..n/2+1)
// and their conjugates above: the inverse transform, scaled by 1/n. X is
// overwritten; false, with z untouched, when a table could not be had.
bool inverse_to_real(cvector X, int n, vector z);

// Magnitude and phase of a spectral line: the phase in (-pi, pi], 0 where the
// magnitude is not above small.
void spectral_line(complex z, Real small, Real* mag, Real* phase);
// spectral_line for the lines X[0..count-1] into A[0..count-1] and phi.
void spectral_lines(const complex* X, int count, Real small, Real* A, Real* phi);

// The upper half of a spectrum of length n from its lines 0..n/2 in A and
// phi (addressed from 0): A[k] = A[n - k], phi[k] = -phi[n - k] except that
// 0 and pi stay as they are; and the frequencies f[i] = i fs / n.
void mirror_and_grid(int n, Real fs, Real* A, Real* phi, Real* f);

// Test seam: the widest kernels the transforms may use, where the processor
// offers them; the widest by default.
enum class dft_kernels { portable, avx2, avx512 };
extern dft_kernels dft_widest;

// The scaled solve of ludec, without its argument check, in work space the
// caller keeps for many systems of order n: W has n rows of at least n
// elements, s and c have n elements. True when x was written; the result is ludec's bit for bit.
bool scaled_solve(matrix A, vector b, int n, vector x, matrix W, vector s, vector c);

// lusub without its argument check or its allocation, for a caller that
// solves with the same factors many times: y (n) is the work space and may
// be x; x may be b unless y is x too. True when x was written.
bool lu_substitute(matrix LU, vector perm, vector b, int n, vector x, vector y);

// Test seam: the step rkf0 keeps between calls is set to h (0 forgets it).
void keep_rkf_step(Real h);

}  // namespace zemik::detail

#endif  // ZEMIK_INTERNAL_H
