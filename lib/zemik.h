// ZEMIK: numerical methods for engineering computation in single precision.
//
// Arrays are indexed from 1 and carry no length: every routine takes the
// dimensions as separate arguments. Every routine checks its arguments first
// and reports misuse through reporterr, which asks the user at the console
// whether to exit or to continue.
#ifndef ZEMIK_H
#define ZEMIK_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <type_traits>

namespace zemik {

/// @defgroup core Arrays, errors, arithmetic
/// Vectors and matrices addressed from 1, the error reporter and its handler, vector, matrix and complex arithmetic, random numbers.
/// @{

// ---------------------------------------------------------------- types
/// @name Types
/// @{

using Real = float;

struct complex {
  Real re;
  Real im;
};

// A handle of a block of T addressed from 1: h[1] is the first element.
// It is one pointer wide; copying it aliases the same storage, and a
// default-constructed handle is null and tests false.
template <class T>
class handle {
 public:
  handle() = default;
  explicit handle(T* first) : first_(first) {}

  T& operator[](int i) const { return first_[i - 1]; }
  explicit operator bool() const { return first_ != nullptr; }

  // Address of element 1, for loops that walk the block with a pointer.
  T* data() const { return first_; }

  friend bool operator==(handle a, handle b) { return a.first_ == b.first_; }
  friend bool operator!=(handle a, handle b) { return a.first_ != b.first_; }

 private:
  T* first_ = nullptr;
};

using vector = handle<Real>;       // v[1] .. v[n]
using cvector = handle<complex>;   // z[1] .. z[n]
using matrix = handle<vector>;     // A[i] is row i, A[i][j] element (i, j)
using cmatrix = handle<cvector>;   // Z[i] is row i
using svector = handle<char*>;     // S[i] is a NUL-terminated string

// A reference to a user function: a plain function, a lambda (with or
// without captures) or any other object callable as Sig. It does not own
// what it refers to and allocates nothing; calling it makes one indirect
// call. The callable must live for the duration of the routine call it is
// passed to; no routine of the library keeps a user function past its
// return, so a lambda written in the argument list is always fine:
//   Real a = 2.5;
//   Real I = simpson(0, 1, 100, [a](Real x) { return std::pow(x, a); });
// A reference made from a capturing lambda or another object refers to that
// object: keep one in a variable only while the object lives. A
// default-constructed or nullptr reference is empty and tests false; the
// routines that take an optional function (a gradient, a Jacobian, boundary
// data) treat an empty one as absent.
template <class Sig>
class fnref;

template <class R, class... Args>
class fnref<R(Args...)> {
 private:
  template <class F>
  static constexpr bool accepts() {
    using plain = std::remove_cv_t<std::remove_reference_t<F>>;
    return !std::is_same_v<plain, fnref> && !std::is_function_v<plain> &&
           !std::is_pointer_v<plain> && std::is_invocable_r_v<R, F&, Args...>;
  }
  template <class F>
  static R call(void* object, Args... args) {
    return static_cast<R>((*static_cast<F*>(object))(args...));
  }

 public:
  fnref() = default;
  fnref(std::nullptr_t) {}
  // A plain function is called directly, with no thunk between.
  fnref(R (*f)(Args...)) : object_(nullptr), target_(reinterpret_cast<void (*)()>(f)) {}
  // A lambda without captures becomes its plain function, so a reference
  // made from one never dangles; any other callable object is called
  // through a thunk that knows its type.
  template <class F, class = std::enable_if_t<accepts<F>()>>
  fnref(F&& f) {
    if constexpr (std::is_convertible_v<F, R (*)(Args...)>) {
      target_ = reinterpret_cast<void (*)()>(static_cast<R (*)(Args...)>(f));
    } else {
      object_ = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
      target_ = reinterpret_cast<void (*)()>(&call<std::remove_reference_t<F>>);
    }
  }

  R operator()(Args... args) const {
    if (object_ == nullptr) return reinterpret_cast<R (*)(Args...)>(target_)(args...);
    return reinterpret_cast<R (*)(void*, Args...)>(target_)(object_, args...);
  }
  explicit operator bool() const { return target_ != nullptr; }
  friend bool operator==(fnref f, std::nullptr_t) { return !f; }
  friend bool operator!=(fnref f, std::nullptr_t) { return static_cast<bool>(f); }
  friend bool operator==(std::nullptr_t, fnref f) { return !f; }
  friend bool operator!=(std::nullptr_t, fnref f) { return static_cast<bool>(f); }
  // True when the reference is to the plain function g.
  friend bool operator==(fnref f, R (*g)(Args...)) {
    return f.object_ == nullptr && f.target_ == reinterpret_cast<void (*)()>(g);
  }
  friend bool operator!=(fnref f, R (*g)(Args...)) { return !(f == g); }

 private:
  void* object_ = nullptr;        // the callable object, or null for a plain function
  void (*target_)() = nullptr;    // the plain function, or the thunk for object_
};

// User functions, by the families that call them.
using realfun = fnref<Real(Real)>;
using realfun2 = fnref<Real(Real, Real)>;
using complexfun = fnref<complex(complex)>;
// f(x, 0) is the value at x, f(x, 1) the derivative.
using derivfun = fnref<Real(Real, int)>;
// Fills y[1..n] with F(x).
using sysfun = fnref<void(vector x, int n, vector y)>;
// Fills A[i][j] with the derivative of F_i by x_j, i, j = 1..n.
using sysjacfun = fnref<void(vector x, int n, matrix A)>;
using objfun = fnref<Real(vector x, int n)>;                    // objective f(x)
using gradfun = fnref<void(vector x, int n, vector g)>;         // g = grad f(x)
using eqfun = fnref<void(vector x, int n, int p, vector u)>;    // met when u = 0
using ineqfun = fnref<void(vector x, int n, int q, vector v)>;  // met when v >= 0
using vecfun = fnref<Real(vector x, int n)>;                    // a real function of x[1..n]
using odefun = fnref<void(Real t, vector x, int n, vector dx)>;  // dx = f(t, x)
using jacfun = fnref<void(Real t, vector x, int n, matrix A)>;   // A(i, k) = df_i/dx_k
using bvpfun = fnref<Real(Real x, Real u, Real up)>;             // u'' = f(x, u, u')
using heatfun1 = fnref<Real(Real t, int k)>;  // heat1's end data: k = 1 at x = 0, 2 at x = a
using heatfun2 = fnref<Real(Real t, Real x, Real y)>;  // heat2's boundary values

/// @}

// ------------------------------------ vectors, matrices, error reporting
/// @name Vectors, matrices, error reporting
/// Failure: an allocator that cannot have its memory reports 101 and, after a
/// continue, returns a null handle. copyvec and copymat may copy an array onto
/// itself.
/// @{

vector vec(int n, const char* text);
cvector cvec(int n, const char* text);
matrix mat(int m, int n, const char* text);
cmatrix cmat(int m, int n, const char* text);
svector svec(int m, int n, const char* text);
vector randvec(int n, Real a, Real b);
matrix randmat(int m, int n, Real a, Real b);
void freevec(vector v);
void freecvec(cvector v);
void freemat(matrix A, int m);
void freecmat(cmatrix A, int m);
void freesvec(svector S, int m);
void zerovec(vector v, int n);
void zeromat(matrix A, int m, int n);
void copyvec(vector a, int n, vector b);
void copymat(matrix A, int m, int n, matrix B);
void reporterr(int code, const char* fname, int argno, Real value, const char* file);
Real checkrange(Real x, Real lo, Real hi, int argno, const char* fname);

// Every report of reporterr goes to one error handler, which decides what
// happens next. The default is the console dialogue (errconsole): it prints
// the report's text, asks "Enter x to exit, or c to continue ... " and reads
// single characters until an x or c (either case); the end of input counts
// as x. A program may install a handler of its own, which receives the
// report and returns
//   errexit:     the program ends with exit status 1, as after x;
//   errcontinue: the routine goes on exactly as after c;
// or throws an exception of the program's own, which leaves the routine and
// every routine that called it (their work arrays are released; outputs
// hold what the routine had stored so far, as after an exit). The handler,
// like the random generator, is one for the whole process: seterrhandler
// installs it for every thread and returns the one it replaces, and a null
// handler restores the console dialogue. The handler must not call back
// into the routine that reported. checkrange keeps its own prompt.
enum erraction { errexit, errcontinue };
struct errreport {
  int code;             // the message's number, e.g. 100
  const char* routine;  // the routine that reports, e.g. "lufac"
  int argno;            // the argument the message names (codes 100, 301, 302, 303, 304)
  Real value;           // the value it names (codes 100, 101, 311)
  const char* file;     // the file it names (code 102), else ""
  const char* text;     // the report as the console prints it, before the prompt
};
using errhandler = erraction (*)(const errreport& report);
errhandler seterrhandler(errhandler handler);
errhandler geterrhandler();
erraction errconsole(const errreport& report);

/// @}

// ------------------------------------------ vector and matrix arithmetic
/// @name Vector and matrix arithmetic
/// Results are built in work space and then stored, so an output may be one of
/// the inputs (matmat(A, B, .., A) is fine). Without work space the output is
/// left untouched. Counts below 1 give 0 (and position 1) after a continue.
/// @{

void transpose(matrix A, int m, int n, matrix B);
Real inner(vector a, vector b, int n);
void outer(vector a, vector b, int n, matrix C);
void vecmat(vector x, matrix A, int m, int n, vector y);
void matvec(matrix A, vector x, int m, int n, vector y);
void matmat(matrix A, matrix B, int m, int p, int n, matrix C);
Real minvec(vector a, int n, int* k);
Real maxvec(vector a, int n, int* k);
Real minmat(matrix A, int m, int n, int* i, int* j);
Real maxmat(matrix A, int m, int n, int* i, int* j);
Real vecnorm(vector x, int n);
Real polynom(Real x, vector a, int n);
void putcol(matrix A, int m, int n, int k, vector x);
void getcol(matrix A, int m, int n, int k, vector x);

/// @}

// ---------------------------------------------------- complex arithmetic
/// @name Complex arithmetic
/// Computed in double, each part rounded once to a Real. cdiv reports a
/// divisor below the machine precision (104) and, after a continue, divides.
/// @{

complex cmplx(Real x, Real y);
complex cadd(complex z, complex w);
complex csub(complex z, complex w);
complex cmul(complex z, complex w);
complex cdiv(complex z, complex w);
Real cmag(complex z);
Real cangle(complex z);
complex csqroot(complex z);
complex cexpon(complex z);
complex cpoly(complex z, vector a, int n);
void csort(cvector z, int n);

/// @}

// --------------------------------------- random numbers, machine precision
/// @name Random numbers, machine precision
/// One generator for the whole library, starting from seed 1 in every run.
/// @{

int randinit(int seed);
int randint(int k);
Real randu(Real a, Real b);
Real randg(Real mean, Real sd);
Real epsilon();
void binstr(unsigned u, char* buf);

/// @}

/// @}  core

/// @defgroup io Files, display, plot scripts
/// Matlab data files, framed tables at the console with their Save, Append, Print, eXit menu, and Matlab plot scripts.
/// @{

// ------------------------------------------------------ Matlab data files
/// @name Matlab data files
/// A block assigns an array to a named variable when Matlab runs the file;
/// mode nonzero creates (or empties) the file, zero appends to it. mfile's out
/// holds at least strlen(name) + 3 characters; skipcomm's buf at least 80.
/// Failure: a file that cannot be written is reported (102) and nothing more
/// is written. A reader returns a null handle and zero counts at a clean end
/// of file; a damaged block is reported (100) and comes back with the
/// elements read so far and zeros after them. A count of more than 2^20
/// elements that the stream does not back (beyond what is left of a file, or
/// more than a pipe delivers) is reported (100) and comes back as a null
/// handle and zero counts: nothing is allocated for elements that never come.
/// @{

void mfile(const char* name, char* out);
void putvec(vector v, int n, const char* s, const char* file, int mode);
void putcvec(cvector z, int n, const char* s, const char* file, int mode);
void putmat(matrix A, int m, int n, const char* s, const char* file, int mode);
void putcmat(cmatrix Z, int m, int n, const char* s, const char* file, int mode);
vector getvec(std::FILE* f, int* n);
cvector getcvec(std::FILE* f, int* n);
matrix getmat(std::FILE* f, int* m, int* n);
cmatrix getcmat(std::FILE* f, int* m, int* n);
svector getsvec(std::FILE* f, int* m, int* n);
int skipcomm(std::FILE* f, char c, char* buf);
void putcomm(std::FILE* f, const char* text);

/// @}

// ------------------------------------------------ console prompts, display
/// @name Console prompts, display
/// Framed tables followed by the Save, Append, Print, eXit menu; flag nonzero
/// shows an array transposed. savemat's name is a buffer of at least 80; a
/// saved array is assigned to a variable named after the shown name, each
/// character that cannot stand in a name replaced by '_' (x prefixed where the
/// result does not start with a letter or is a reserved word). The printer is
/// the file prn, opened for appending on first use and kept open for the run:
/// the caller does not close what openprn returns.
/// @{

Real prompt(const char* s, Real lo, Real hi, Real def);
int waitkey(const char* msg);
int pausekey();
void showval(const char* s, Real x);
void showvec(const char* s, vector v, int n, int flag);
void showmat(const char* s, matrix A, int m, int n, int flag);
void showcval(const char* s, complex z);
void showcvec(const char* s, cvector z, int n, int flag);
void showcmat(const char* s, cmatrix Z, int m, int n, int flag);
void savemat(char* name, matrix A, int m, int n, const char* s, int mode);
void savecmat(char* name, cmatrix Z, int m, int n, const char* s, int mode);
std::FILE* openprn();
void listval(const char* s, Real x);
void listvec(const char* s, vector v, int n, int flag);
void listcval(const char* s, complex z);
void listcvec(const char* s, cvector z, int n, int flag);
void listmat(std::FILE* f, const char* s, matrix A, int m, int n, int flag);
void listcmat(std::FILE* f, const char* s, cmatrix Z, int m, int n, int flag);

/// @}

// --------------------------------------------------- Matlab plot scripts
/// @name Matlab plot scripts
/// Each graph routine writes one script (data blocks, plot or mesh command,
/// labels) to the name completed with mfile and announces it on the console.
/// @{

void putstr0(const char* text, const char* file, int mode);
void putstr1(const char* title, const char* xlabel, const char* ylabel, const char* file);
void putstr2(const char* title, const char* xlabel, const char* ylabel, const char* zlabel,
             const char* file);
void addlabel(Real x, Real y, const char* text, const char* file);
void graphvec(vector y, int n, const char* title, const char* xlabel, const char* ylabel,
              const char* file);
void graphmat(matrix Y, int m, int n, const char* title, const char* xlabel, const char* ylabel,
              const char* file);
void graphfun(Real a, Real b, const char* title, const char* xlabel, const char* ylabel,
              realfun f, const char* file);
void graphxy(vector x, vector y, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file);
void graphxm(vector x, matrix Y, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file);
void graphmm(matrix X, matrix Y, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file, int flag);
void plotmat(matrix Z, int m, int n, const char* title, const char* xlabel, const char* ylabel,
             const char* zlabel, const char* file);
void plotfun(Real a, Real b, Real c, Real d, const char* title, const char* xlabel,
             const char* ylabel, const char* zlabel, realfun2 f, const char* file);
void plotxyz(vector x, vector y, matrix Z, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* zlabel, const char* file);

/// @}

/// @}  io

/// @defgroup linsys Linear systems
/// LU factorisation, determinants, inverses and condition numbers; iterative, overdetermined and tridiagonal systems.
/// @{

// ------------------------------------------------- LU, determinant, inverse
/// @name LU, determinant, inverse
/// Failure is told by the result alone, without a report: 0 for a singular
/// matrix (lufac zeroes LU; lusub, ludec and inv leave x or B unwritten),
/// the largest Real for condnum, and for residual when it has no work space.
/// condnum also gives the largest Real when the inverse, or a trial's
/// solution, holds a NaN or an infinity (the norms would pass over a NaN).
/// residual is NaN when a component of b - A x is.
/// lusub's and ludec's x may be b; inv's B may be A.
/// "Singular" is an absolute test on the pivots and on the determinant as it
/// is formed: a pivot below singtol() (epsilon/100), or a product of pivots
/// that underflows to 0. So inv, det and condnum refuse 0.1 I from order 46,
/// whose determinant 1e-46 is below the smallest Real; ludec scales the rows
/// first and solves it.
/// @{
Real singtol();
int rowscale(matrix G, int n, int m);
Real matnorm(matrix A, int n);
Real lufac(matrix A, int n, matrix LU, vector perm);
int lusub(matrix LU, vector perm, vector b, int n, vector x);
int ludec(matrix A, vector b, int n, vector x);
Real det(matrix A, int n);
Real inv(matrix A, int n, matrix B);
Real condnum(matrix A, int n, int q);
Real residual(matrix A, vector b, vector x, int n);

/// @}

// ------------------------------------------ iterative and general systems
/// @name Iterative and general systems
/// sr returns its sweep count: equal to the limit m means not converged (also
/// at once when the residual is NaN or infinite), 0 a negligible diagonal
/// element (x unchanged). gensys and geninv return 1, or 0
/// with x or B untouched when the matrix involved is singular. geninv's test
/// is absolute on the determinant of A^T A (or A A^T): it refuses the
/// full-rank 1e-3 [I; 0] (determinant 1e-6^n, below epsilon/100 from n = 2),
/// which gensys, scaling the normal equations first, solves.
/// @{
int sr(vector x, matrix A, vector b, Real alpha, Real tol, int n, int m);
int gensys(matrix A, vector b, int m, int n, vector x);
int geninv(matrix A, int m, int n, matrix B);

/// @}

// ---------------------------------------------------- tridiagonal systems
/// @name Tridiagonal systems
/// The determinant, or 0 with x untouched when a pivot is negligible.
/// @{
Real tridec(matrix T, vector b, int n, vector x);

/// @}

/// @}  linsys

/// @defgroup eigen Eigenvalues
/// Characteristic polynomials, power methods, Hessenberg reduction and QR, Jacobi rotations and the Danilevsky method.
/// @{

// ------------------------------- characteristic polynomial, power methods
/// @name Characteristic polynomial, power methods
/// roots returns the result of qr (equal to m: not converged). powereig
/// returns the iterations made: equal to m means not converged (also for a
/// NaN or infinite image, tested element by element, and at once for a NaN
/// tol, which is reported, with lambda NaN); 0 with lambda = 0 for a singular
/// matrix in the inverse method. x is the start and the eigenvector; no
/// output may share storage with an input.
/// @{
void leverrier(matrix A, int n, vector c);
int roots(vector a, Real tol, int n, int m, cvector z);
int powereig(matrix A, int n, Real tol, int m, int dir, Real* lambda, vector x);

/// @}

// ------------------------------------------ Hessenberg reduction and QR
/// @name Hessenberg reduction and QR
/// qr returns the QR steps made minus one (at most m + 1 steps, counted
/// without overflow): a result equal to m means that the limit stopped the
/// steps and the eigenvalues of the unfinished block are not written (also
/// at once for NaN or infinite data, a NaN tol, which is reported, or refused
/// work space; for n <= 2, where no step is made, z is written all the
/// same). z is sorted by decreasing modulus for n >= 3. A step acts on the
/// unreduced block at the corner in O(k^2): a single shift, the corner
/// 2 by 2 block's eigenvalue nearer H(k, k) moved by a draw of at most 1% of
/// H(k, k-1), or, when that block has a complex pair, one double-shift step
/// with the pair; every fifth step without deflation takes an exceptional
/// shift. A subdiagonal element below tol, or exactly 0, deflates, before and
/// after every step. With tol = 10 eps ||A|| and m = 30 n, qr converges on
/// random, symmetric, graded, clustered, defective and cyclic matrices in at
/// most 10 steps per eigenvalue (about 1.5 on random ones), within
/// 8 n eps ||A|| of a double-precision reference (a Jordan block of order k:
/// 4 (n eps)^(1/k) ||A||), ||A|| the Frobenius norm. house applies each
/// reflector as rank-one updates (O(n^3) in all): P^T A P - H and P^T P - I
/// within 4 n eps ||A|| and 4 n eps, H exactly 0 below its subdiagonal, at
/// any scale: a column whose squares near the ends of the float range is
/// scaled first, no reflector is skipped unless its column is 0, and A counts
/// as Hessenberg already (H = A, P = I) when the magnitudes below its
/// subdiagonal sum to less than eps times min(1, largest |A(i, j)|), not
/// eps alone. blockeig works in double from ((a - d)/2)^2 + bc, without
/// cancellation; its second root is det / first unless the first is 0.
/// house's H or P may be A (A is read into H before anything is written); H
/// and P are distinct arrays.
/// @{
void unitmat(matrix A, int n);
void blockeig(matrix A, int k, cvector z);
void house(matrix A, int n, matrix H, matrix P);
int qr(matrix A, int n, int m, Real tol, cvector z);

/// @}

// ------------------------------------------------ Jacobi and Danilevsky
/// @name Jacobi and Danilevsky
/// jacobi returns the rotations made: equal to m means the limit stopped them
/// (also when a NaN or infinity appears, and at once for a NaN tol); V may be
/// A. It rotates the symmetric part of the Householder form, so that B stays
/// exactly symmetric: V^T V - I within 4 n eps and A V - V D within
/// 8 n eps ||A|| once converged. danilevsky returns the result of qr, 1 for
/// n = 1, and -1 when the transformation to Frobenius form fails (z and V are
/// then not written); a NaN tol is reported. Each eigenvector is S y from the
/// Frobenius form where |A v - lambda v| <= 2 n eps ||A|| |v| (largest
/// magnitudes, ||A|| the largest row sum), else inverse iteration on the
/// Hessenberg form gives it (up to three passes until that bound holds),
/// scaled to largest magnitude 1; a conjugate value takes the conjugate
/// vector. Every pair then has |A v - lambda v| <= 8 n eps ||A|| |v| on the
/// matrices tested (n up to 100). maxoff gives (1, 1) for n < 2.
/// @{
void maxoff(matrix A, int n, int* p, int* q);
int jacobi(matrix A, int n, int m, Real tol, vector d, matrix V);
int danilevsky(matrix A, int n, int m, Real tol, cvector z, cmatrix V);

/// @}

/// @}  eigen

/// @defgroup fit Curve fitting
/// Piecewise-linear and spline interpolation, least-squares polynomials, smoothing and bilinear interpolation.
/// @{

// ----------------------------------------------------------- curve fitting
/// @name Curve fitting
/// piece and bilin end the program (309, exit status 1) when the interval they
/// use has coincident ends; the interval is the first whose right end is at or
/// beyond the point, whatever the order of the abscissae. spline returns 0,
/// leaving c and evaluating nothing, when its coefficient phase refuses the
/// abscissae (a console message) or cannot solve its tridiagonal system; s of
/// smooth may be ys. smooth returns at once, s untouched, after a continue
/// past n < 1 or a degree outside 0..n-1 (no fit is determined). polyfit
/// returns 0 at once, P neither written nor read, after a continue past a
/// degree m < 0 or m >= n (or m = INT_MAX with n < 1).
/// @{
Real piece(Real x, vector xs, vector ys, int n);
Real spline(Real x, vector xs, vector ys, vector c, int n, int init);
Real polyfit(Real x, vector xs, vector ys, vector w, matrix P, int n, int m, int init);
Real orthpoly(Real x, matrix P, int m, int k);
void smooth(vector xs, vector ys, int n, int m, vector s);
Real bilin(Real x, Real y, vector xs, vector ys, matrix Z, int m, int n);

/// @}

/// @}  fit

/// @defgroup roots Roots
/// The quadratic formula, synthetic division, scalar root finders, polynomial roots and Newton's method for systems.
/// @{

// ------------------------------------ quadratic formula, synthetic division
/// @name Quadratic formula, synthetic division
/// The quotient b of syndiv and syndiv2 must not be a. A degree n = INT_MAX,
/// whose n + 1 coefficients no index reaches, is reported like one too small
/// and returns at once (syndiv 0).
/// @{
void quadratic(vector a, cvector c);
Real syndiv(vector a, Real r, int n, vector b);
void syndiv2(vector a, Real u, Real v, int n, vector b, Real* r1, Real* r0);

/// @}

// ------------------------------------------------------ scalar root finders
/// @name Scalar root finders
/// Each returns the number of steps taken; a count equal to the limit m means
/// "not converged" (also when a residual stopped being a number or an iterate
/// stopped being finite); an infinite residual lets the run go on, and a
/// tolerance that is not a number is reported and never met. The estimate is
/// always written through x. Nothing shares storage. secant and muller stop
/// with m and their last finite estimate where their points coincide (0 / 0);
/// muller divides without the report of cdiv, so a small divisor near
/// convergence is not reported. bisect forms a midpoint that would overflow
/// as a / 2 + b / 2. bisect and falsepos compare the signs of f instead of
/// testing a product, so an underflowing f(a) f(b) hides no sign change.
/// aitken extrapolates as x2 - (x2 - x1)^2 / (x2 - 2 x1 + x0), the same value
/// without the cancellation of (x0 x2 - x1^2) / (...), and takes x2 itself
/// where the second difference is 0.
/// @{
int bisect(Real a, Real b, Real tol, int m, Real* x, realfun f);
int falsepos(Real a, Real b, Real tol, int m, Real* x, realfun f);
int secant(Real x0, Real x1, Real tol, int m, Real* x, realfun f);
int muller(complex x0, complex x1, complex x2, Real tol, int m, complex* x, complexfun f);
int aitken(Real x0, Real alpha, Real tol, int m, int accel, Real* x, realfun f);
int Newton1(Real x0, Real tol, int m, Real* x, derivfun f);

/// @}

// --------------------------------------------------------- polynomial roots
/// @name Polynomial roots
/// laguerre returns its iteration count (m: not converged, the last iterate
/// is stored); polyroot the largest count of its laguerre calls, with every
/// root written to c[1..n] however far it got. c must not be a. A degree
/// n = INT_MAX is reported like n < 1 and returns 0. Where p p'' or p'^2
/// overflow a float, laguerre forms the same step from p'/p and p''/p in
/// scaled double; where the step is not finite or longer than a bound on the
/// roots plus |x|, it takes a turning step of |x| plus half that bound, and
/// it never divides through cdiv (no report 104). An infinite residual lets
/// it go on; only NaN stops it (count m). A last root that polishing leaves
/// complex is kept alone, with no conjugate past c[n].
/// @{
int laguerre(complex x0, Real tol, int m, vector a, int n, complex* root);
int polyroot(vector a, Real tol, int n, int m, cvector c);

/// @}

// -------------------------------------------------------- nonlinear systems
/// @name Nonlinear systems
/// newton returns the number of steps (m: not converged, also after a
/// residual that stopped being finite), with the last iterate in x. A singular
/// Jacobian repeats the previous correction (none before the first solve, so
/// a start where J is singular never moves and returns m). jacobian reads x
/// only; A must not share storage with x. Its step for column j is
/// sqrt(eps) max(1, |x(j)|), so that a large x(j) still moves.
/// @{
int newton(vector x, Real tol, int n, int m, sysfun f, sysjacfun J);
void jacobian(vector x, int n, matrix A, sysfun f);

/// @}

/// @}  roots

/// @defgroup optim Optimisation
/// Line searches, conjugate gradients, variable metric, the penalty method and simulated annealing.
/// @{

// ------------------------------------------------------------ line searches
/// @name Line searches
/// F = f + mu sum u^2 + mu sum min(v, 0)^2; a null constraint function counts
/// as no constraints of its kind. penfunc caps a penalty that would overflow
/// at the largest Real over the number of constraints. bracket signals "no
/// decrease along d" by *err = 1 (also for a first step that is not a finite
/// positive number, then without evaluating, and when its work cannot be had).
/// linept's y may be x. pengrad steps each x(i) by eps^(1/3) max(1, |x(i)|),
/// restores it from its saved value (bit for bit), and returns 0 for n < 1.
/// penfunc's guard is the smaller of sqrt(largest Real) / (k mu) and
/// sqrt(largest Real / (k mu)), so that it holds for k mu < 1 too. golden
/// and bisectd test the width against |mid| and also end where the interval
/// no longer narrows (a minimum at s = 0, or an interval left of 0, would
/// otherwise never end).
/// A NaN mu forms no penalty (only mu > 0 does) and calls no constraint
/// function; the routines that check mu report a NaN like a negative one,
/// and golden and bisectd a NaN tol like one that is not positive.
/// bisectd takes a slope that is not a number as positive (b = mid).
/// Evaluation counts are summed in 64 bits and saturate at INT_MAX.
/// @{

/// The penalised objective F(x) = f(x) + mu sum u(i)^2 + mu sum min(v(j), 0)^2.
/// @param[in] x   the point x(1..n); read only.
/// @param[in] mu  the penalty weight; only mu > 0 forms a penalty (0 or NaN: F = f).
/// @param[in] n   the number of variables, passed on to f, pf and qf.
/// @param[in] p   the number of equality constraints u(1..p); 0 or less: none.
/// @param[in] q   the number of inequality constraints v(1..q); 0 or less: none.
/// @param[in] f   the objective f(x, n).
/// @param[in] pf  fills u(1..p), met where u(i) = 0; may be null (no equalities).
/// @param[in] qf  fills v(1..q), met where v(j) >= 0; may be null (no inequalities).
/// @return F(x); the largest Real over p (or q) when that kind's penalty would
///         overflow; the largest Real when the constraint work cannot be had (101
///         reported). No argument checks.
Real penfunc(vector x, Real mu, int n, int p, int q, objfun f, eqfun pf, ineqfun qf);

/// The central-difference gradient of penfunc's F at x.
/// @param[in,out] x  the point x(1..n); each x(i) is stepped by eps^(1/3) max(1, |x(i)|)
///                   and restored bit for bit; may not alias g.
/// @param[in]  mu  the penalty weight, as for penfunc.
/// @param[in]  n   the number of variables.
/// @param[in]  p   the number of equality constraints, as for penfunc.
/// @param[in]  q   the number of inequality constraints, as for penfunc.
/// @param[out] g   g(1..n), the gradient of F.
/// @param[in]  f   the objective f(x, n).
/// @param[in]  pf  the equality constraints, or null.
/// @param[in]  qf  the inequality constraints, or null.
/// @return the evaluations of F made, 2n; 0 for n < 1 or when the constraint work
///         cannot be had (101 reported; g untouched). No argument checks.
int pengrad(vector x, Real mu, int n, int p, int q, vector g, objfun f, eqfun pf, ineqfun qf);

/// The point y = x + s d along a direction.
/// @param[in]  x  the start x(1..n).
/// @param[in]  s  the step length.
/// @param[in]  d  the direction d(1..n).
/// @param[in]  n  the number of entries; nothing is done for n < 1.
/// @param[out] y  y(1..n) = s d(i) + x(i); may be x (or d).
void linept(vector x, Real s, vector d, int n, vector y);

/// Brackets a minimum of F(x + s d) over s >= 0: steps a < b < c with F(b) below
/// F(a) (a = 0 or a former b) and, unless the doubling reached 1/eps^2, not above F(c).
/// The first step s0 is halved while F does not fall (down to eps max(|x|, eps)),
/// or doubled while it keeps falling.
/// @param[in]  s0   the first trial step; not a finite positive number: *err = 1 and
///                  result 0 at once, without a report or an evaluation.
/// @param[in]  x    the start x(1..n); read only.
/// @param[in]  d    the direction d(1..n); read only.
/// @param[in]  mu   the penalty weight, at least 0 (else report 100, argument 4).
/// @param[in]  n    the number of variables, at least 1 (else report, argument 5).
/// @param[in]  p    the equality constraints, at least 0 (else report, argument 6).
/// @param[in]  q    the inequality constraints, at least 0 (else report, argument 7).
/// @param[out] a    the left step of the bracket.
/// @param[out] b    the middle step, where F is lowest.
/// @param[out] c    the right step.
/// @param[out] err  0 when a decrease was found; 1 when none was (a, b, c then hold
///                  the last trial), and for a bad s0, n < 1 or work that cannot be
///                  had (a, b, c untouched).
/// @param[in]  f    the objective f(x, n).
/// @param[in]  pf   the equality constraints, or null.
/// @param[in]  qf   the inequality constraints, or null.
/// @return the evaluations of F made.
int bracket(Real s0, vector x, vector d, Real mu, int n, int p, int q, Real* a, Real* b, Real* c,
            int* err, objfun f, eqfun pf, ineqfun qf);

/// Golden-section search for the minimum of F(x + s d) on [a, b], by values only.
/// @param[in]  x    the start x(1..n); read only.
/// @param[in]  d    the direction d(1..n); read only.
/// @param[in]  a    the left end of the interval of steps.
/// @param[in]  b    the right end, above a.
/// @param[in]  tol  the relative width at which to stop, above 0 (else report 100,
///                  argument 5); below sqrt(eps) sqrt(eps) is used.
/// @param[in]  mu   the penalty weight, at least 0 (else report, argument 6).
/// @param[in]  n    the number of variables, at least 1 (else report, argument 7).
/// @param[in]  p    the equality constraints, at least 0 (else report, argument 8).
/// @param[in]  q    the inequality constraints, at least 0 (else report, argument 9).
/// @param[out] s    the middle of the last interval; untouched for n < 1 or when the
///                  work cannot be had.
/// @param[in]  f    the objective f(x, n).
/// @param[in]  pf   the equality constraints, or null.
/// @param[in]  qf   the inequality constraints, or null.
/// @return the evaluations of F made; 0 for n < 1 or when the work cannot be had.
int golden(vector x, vector d, Real a, Real b, Real tol, Real mu, int n, int p, int q, Real* s,
           objfun f, eqfun pf, ineqfun qf);

/// Bisection on the sign of the slope g . d of F(x + s d) on [a, b].
/// @param[in]  x     the start x(1..n); read only.
/// @param[in]  d     the direction d(1..n); read only.
/// @param[in]  a     the left end of the interval of steps.
/// @param[in]  b     the right end, above a.
/// @param[in]  tol   the relative width at which to stop, above 0 (else report 100,
///                   argument 5); below sqrt(eps) sqrt(eps) is used.
/// @param[in]  mu    the penalty weight, at least 0 (else report, argument 6).
/// @param[in]  n     the number of variables, at least 1 (else report, argument 7).
/// @param[in]  p     the equality constraints, at least 0 (else report, argument 8).
/// @param[in]  q     the inequality constraints, at least 0 (else report, argument 9).
/// @param[out] s     the middle of the last interval; untouched for n < 1 or when the
///                   work cannot be had.
/// @param[in]  f     the objective f(x, n), used only through pengrad when grad is null.
/// @param[in]  grad  the gradient of the plain f (whatever mu is), or null for the
///                   difference gradient of F.
/// @param[in]  pf    the equality constraints, or null.
/// @param[in]  qf    the inequality constraints, or null.
/// @return the evaluations made (n per user gradient, 2n per difference gradient);
///         0 for n < 1 or when the work cannot be had.
int bisectd(vector x, vector d, Real a, Real b, Real tol, Real mu, int n, int p, int q, Real* s,
            objfun f, gradfun grad, eqfun pf, ineqfun qf);

/// @}

// ---------------------------------------- conjugate gradients, variable metric
/// @name Conjugate gradients, variable metric
/// Return the line searches made. A count below m means that the gradient
/// test |g| <= tol (max-norm) was met at the x returned, 0 when it is met at
/// the start (no search is made). Every other end returns m, "not converged",
/// with x the last point accepted: the limit, a search that found no decrease
/// along -g, a step that no longer moves any x(i) by eps |x(i)|, and a
/// gradient or point with a NaN or infinite element (tested element by
/// element). A NaN tol is reported and then never met.
/// A search that finds no decrease along a conjugate or quasi-Newton
/// direction restarts at once to steepest descent (d = -g, H = I) and
/// searches along -g; only a failure there ends the run.
/// The first trial step of each search is |d|, cut to max(1, |x|) / |d| when
/// it would move x by more than max(1, |x|), and 1 when |d| < 1; the step
/// halves until it no longer moves any coordinate (eps max(|x(i)|, eps)).
/// conjgrad tests the limit after the gradient at the last point, as dfp.
/// *count receives the evaluations of f (a gradient counts n, differences 2n).
/// @{

/// Minimises f by Fletcher-Reeves conjugate gradients, restarting along -g every r steps.
/// @param[in,out] x  the start in, the last point accepted out (x(1..n)).
/// @param[in]  tol    the gradient tolerance (max-norm), at least 0 (else report 100,
///                    argument 2).
/// @param[in]  n      the number of variables, at least 1 (else report, argument 3).
/// @param[in]  m      the most line searches, at least 1 (else report, argument 4).
/// @param[in]  r      the restart period in steps, 1..n (else report, argument 5;
///                    after a continue an r below 1 never restarts on schedule).
/// @param[out] count  the evaluations of f (a gradient counts n, differences 2n).
/// @param[in]  f      the objective f(x, n).
/// @param[in]  grad   fills g(1..n) with the gradient of f; null: central differences,
///                    and golden searches instead of bisection on the slope.
/// @return the line searches made when |g| <= tol was met (0: met at the start);
///         m otherwise (see above). 0 with x untouched and *count = 0 for n < 1,
///         m < 1, or when the work cannot be had (101).
int conjgrad(vector x, Real tol, int n, int m, int r, int* count, objfun f, gradfun grad);

/// Minimises f by the self-scaling variable-metric method: H approximates the
/// inverse Hessian, d = -H g, and H is reset to the identity every r steps.
/// @param[in,out] x  the start in, the last point accepted out (x(1..n)).
/// @param[in]  tol    the gradient tolerance (max-norm), at least 0 (else report 100,
///                    argument 2).
/// @param[in]  n      the number of variables, at least 1 (else report, argument 3).
/// @param[in]  m      the most line searches, at least 1 (else report, argument 4).
/// @param[in]  r      the reset period of H in steps, 1..n (else report, argument 5;
///                    after a continue an r below 1 never resets on schedule).
/// @param[out] count  the evaluations of f (a gradient counts n, differences 2n).
/// @param[in]  f      the objective f(x, n).
/// @param[in]  grad   fills g(1..n) with the gradient of f; null: central differences,
///                    and golden searches instead of bisection on the slope.
/// @return as conjgrad: the searches made when |g| <= tol was met, m otherwise; 0 with
///         x untouched and *count = 0 for n < 1, m < 1, or when the work cannot be
///         had (101).
int dfp(vector x, Real tol, int n, int m, int r, int* count, objfun f, gradfun grad);

/// @}

// --------------------------------------------- penalty method, annealing
/// @name Penalty method, annealing
/// penalty returns its iterations as dfp does (m: not converged, also after a
/// search that found no decrease along -g; a count below m: the gradient
/// test met at x), without the step test. anneal returns the accepted moves
/// plus the iterations of its final penalty run; it stops annealing after
/// 1000 m trials at most, reports a NaN bound b(i) like b(i) < a(i), and for
/// n > INT_MAX / 2 (2n box constraints) reports 101 and returns 0. boxcon
/// fills the 2n box constraints of the anneal call in progress, and reports
/// nothing violated outside one; anneal is not re-entrant but restores an
/// outer call's box. NaN weights and tolerances are reported as bad.
/// @{

/// Minimises f under p equalities u(x) = 0 and q inequalities v(x) >= 0 by running
/// the variable-metric method (difference gradients, golden searches, H reset every
/// n steps) on penfunc's F with the fixed weight mu.
/// @param[in,out] x  the start in, the last point accepted out (x(1..n)).
/// @param[in]  tol    the tolerance on the max-norm of the gradient of F, at least 0
///                    (else report 100, argument 2).
/// @param[in]  mu     the penalty weight, at least 0 (else report, argument 3).
/// @param[in]  n      the number of variables, at least 1 (else report, argument 4).
/// @param[in]  p      the number of equality constraints, at least 0 (argument 5).
/// @param[in]  q      the number of inequality constraints, at least 0 (argument 6).
/// @param[in]  m      the most iterations, at least 1 (else report, argument 7).
/// @param[out] count  the evaluations of F.
/// @param[in]  f      the objective f(x, n).
/// @param[in]  pf     fills u(1..p); null counts as no equalities.
/// @param[in]  qf     fills v(1..q); null counts as no inequalities.
/// @return the iterations when the gradient test was met, m otherwise; 0 with x
///         untouched and *count = 0 for n < 1, m < 1, or when the work cannot be had.
int penalty(vector x, Real tol, Real mu, int n, int p, int q, int m, int* count, objfun f,
            eqfun pf, ineqfun qf);

/// Simulated annealing in the box a <= x <= b with Gaussian trial steps (drawn with
/// randg and randu from the shared generator, which it neither seeds nor resets), then
/// penalty from the best point found, the box as 2n inequalities through boxcon.
/// @param[in,out] x  the start in; the best point found, refined by penalty, out (the
///                   refinement may leave it slightly outside the box).
/// @param[in]  fmin   a lower estimate of the minimum value of f.
/// @param[in]  f0     a reference value of f above fmin (else report 100, argument 3);
///                    f0 - fmin scales the first gap.
/// @param[in]  tol1   annealing stops once (F - fmin) / (f0 - fmin) <= tol1; at least 0
///                    (else report, argument 4).
/// @param[in]  tol2   the gradient tolerance of the final penalty run, at least 0
///                    (argument 5).
/// @param[in]  r      the step and temperature factor, 0 < r < 1 (argument 6): an uphill
///                    step of r times the gap is taken with probability 1/2.
/// @param[in]  mu     the weight of the box penalty in the final run, at least 0 (argument 7).
/// @param[in]  n      the number of variables, at least 1 (argument 8); above INT_MAX / 2:
///                    report 101, result 0, nothing read.
/// @param[in]  m      the most accepted moves, and the iteration limit of the final run;
///                    at least 1 (argument 9).
/// @param[in]  a      the lower bounds a(1..n); read only.
/// @param[in]  b      the upper bounds b(1..n), each at least a(i) (else report 100,
///                    argument 11, once per bad bound); read only.
/// @param[out] count  the evaluations of f and F.
/// @param[in]  f      the objective f(x, n).
/// @return the accepted moves plus the iterations of the final penalty run; 0 with x
///         untouched and *count = 0 for n < 1 or when the work cannot be had.
///         When a handler throws a report of the final run, x holds the best point of
///         the annealing (in the box), *count is 0 and an outer call's box is back.
int anneal(vector x, Real fmin, Real f0, Real tol1, Real tol2, Real r, Real mu, int n, int m,
           vector a, vector b, int* count, objfun f);

/// The 2n box constraints of the anneal call in progress, as an ineqfun.
/// @param[in]  x  the point x(1..n).
/// @param[in]  n  the number of variables.
/// @param[in]  q  ignored (2n values are written whatever it is).
/// @param[out] v  v(i) = x(i) - a(i) and v(n + i) = b(i) - x(i) for i = 1..n; 0
///                (nothing violated) outside an anneal call, and past the box's own n.
void boxcon(vector x, int n, int q, vector v);

/// @}

/// @}  optim

/// @defgroup calculus Differentiation and integration
/// Difference formulas for derivatives, and quadrature over intervals and boxes.
/// @{

// ------------------------------------------------ numerical differentiation
/// @name Numerical differentiation
/// f'(x) and f''(x) by differences on an equally spaced stencil, with an
/// optional single Richardson step; the caller's step h is used as given at
/// every x (never scaled with |x|). deriv returns 0 after a continue past a q
/// without a formula; deriv2 makes no checks (h = 0 gives a non-finite
/// result). The Richardson factor is 2^p, p the order of the formula's
/// leading error term: q - 1 for every deriv formula; for deriv2 p = 1
/// (one-sided, 3 points), 2 (one-sided, 4 points; central, 3 points) or 4
/// (central, 5 points), not 2^(q-1): only the factor of the error's own order
/// removes that error, and 2^(q-1) misses it for q = 2 and 4 central and q = 3,
/// 4 and 5 one-sided.
/// @{

/// The first derivative f'(x) by a q-point difference formula.
/// @param[in] x       the point.
/// @param[in] h       the step, above 0 (else report 100, argument 2, and the formula
///                    runs with it).
/// @param[in] q       the points of the formula: 2, 3 or 4 one-sided, 3 or 5 central
///                    (else report 100, argument 3, result 0).
/// @param[in] dir     the side: below 0 backward (x, x - h, x - 2h, ...), 0 central
///                    (x - 2h .. x + 2h), above 0 forward (x, x + h, ...).
/// @param[in] extrap  0: the plain formula; otherwise one Richardson step from the
///                    steps h and 2h (each makes its own checks, so a bad argument is
///                    reported twice).
/// @param[in] f       the function, called at points rounded to Reals.
/// @return the estimate of f'(x); 0 after a continue past a q without a formula.
Real deriv(Real x, Real h, int q, int dir, int extrap, realfun f);

/// The second derivative f''(x) by a difference formula; no checks.
/// @param[in] x       the point.
/// @param[in] h       the step (0 gives a non-finite result).
/// @param[in] q       the points, forced into 2..5: one-sided q <= 3 takes 3 points and
///                    q >= 4 takes 4; central q <= 3 takes 3 and q >= 4 takes 5.
/// @param[in] dir     the side: below 0 backward, 0 central, above 0 forward, as deriv.
/// @param[in] extrap  0: the plain formula; otherwise one Richardson step from the
///                    steps h and 2h with the factor of the formula's order.
/// @param[in] f       the function, called at points rounded to Reals.
/// @return the estimate of f''(x).
Real deriv2(Real x, Real h, int q, int dir, int extrap, realfun f);

/// @}

// -------------------------------------------------------------- quadrature
/// @name Quadrature
/// Integrals over [a, b] (b < a negates them) and over a box. After a continue
/// past a count for which the rule is undefined the result is 0 (and romberg's
/// *k is 0); past romberg's n = 1 it is the one-panel trapezoid with *k = 1.
/// romberg's *k is the rows used, n meaning the tolerance was not reached.
/// Acceptance: row i >= 4 with the change of the diagonal |R(i, i) -
/// R(i-1, i-1)| below tol, not the last correction (which understates the
/// error by orders); so n = 2 or 3 always ends with *k = n; a NaN tol or a
/// NaN table is never met (*k = n). montecarlo only reads a and b, and draws
/// its points from randu. The sums of trapint, simpson, midpoint, romberg's
/// rows and montecarlo run in double and are rounded once (a Real sum stops
/// growing past 2^24 terms). gausquad past n > 10 returns 0 without calling f.
/// @{

/// The composite trapezoid rule on n panels of [a, b], f(a) evaluated first.
/// @param[in] a  the lower limit.
/// @param[in] b  the upper limit (b < a negates the integral).
/// @param[in] n  the panels, at least 1 (else report 100, argument 4, result 0).
/// @param[in] f  the integrand, called n + 1 times.
/// @return the estimate of the integral.
Real trapint(Real a, Real b, int n, realfun f);

/// The composite Simpson rule on n panels of [a, b].
/// @param[in] a  the lower limit.
/// @param[in] b  the upper limit (b < a negates the integral).
/// @param[in] n  the panels, even and at least 2 (else report 100, argument 4; an odd
///               n is then used with the weights 4, 2, 4, ... up to n - 1; n < 1 gives 0).
/// @param[in] f  the integrand, called n + 1 times.
/// @return the estimate of the integral.
Real simpson(Real a, Real b, int n, realfun f);

/// The composite midpoint rule on n panels of [a, b]; f is called at the panel
/// centres only, so an integrable singularity at an end is not evaluated.
/// @param[in] a  the lower limit.
/// @param[in] b  the upper limit (b < a negates the integral).
/// @param[in] n  the panels, at least 1 (else report 100, argument 4, result 0).
/// @param[in] f  the integrand, called n times at the panel centres.
/// @return the estimate of the integral.
Real midpoint(Real a, Real b, int n, realfun f);

/// Romberg extrapolation of trapezoid sums on 1, 2, 4, ... panels of [a, b].
/// @param[in]  a    the lower limit.
/// @param[in]  b    the upper limit (b < a negates the integral).
/// @param[in]  tol  the absolute tolerance on the change of the diagonal, at least 0
///                  (else report 100, argument 3).
/// @param[in]  n    the most rows, 2..10 (else report 100, argument 4; after a
///                  continue, n = 1 gives the one-panel trapezoid, others 0).
/// @param[out] k    the rows used (n: tolerance not reached); may be null.
/// @param[in]  f    the integrand, evaluated at both ends (a singular end needs
///                  midpoint or gausquad).
/// @return R(k, k); 0 when the table cannot be had (101 reported, *k = 0).
Real romberg(Real a, Real b, Real tol, int n, int* k, realfun f);

/// The n-point Gauss-Legendre rule on [a, b], exact for polynomials of degree 2n - 1;
/// f is called at the interior nodes only.
/// @param[in] a  the lower limit.
/// @param[in] b  the upper limit (b < a negates the integral).
/// @param[in] n  the points, 1..10 (else report 100, argument 4, result 0 without
///               calling f).
/// @param[in] f  the integrand, called n times.
/// @return the estimate of the integral.
Real gausquad(Real a, Real b, int n, realfun f);

/// The Monte Carlo estimate of the integral over the box a <= x <= b: the box volume
/// times the mean of f at m points drawn with randu from the shared generator, which
/// it neither seeds nor resets.
/// @param[in] a  the lower corner a(1..n); read only.
/// @param[in] b  the upper corner b(1..n); read only.
/// @param[in] n  the dimension, at least 1 (else report 100, argument 4).
/// @param[in] m  the samples, at least 1 (else report 100, argument 5; both are
///               checked, reports named "Monte-Carlo").
/// @param[in] f  the integrand f(x, n), x(1..n) a work vector of the routine.
/// @return the estimate; 0 for n < 1 or m < 1, or when the work cannot be had (101).
Real montecarlo(vector a, vector b, int n, int m, vecfun f);

/// @}

/// @}  calculus

/// @defgroup ode Ordinary differential equations
/// Initial-value problems (Runge-Kutta-Fehlberg, Bulirsch-Stoer, a stiff solver) and boundary-value problems.
/// @{

// ------------------------------------------------ initial-value problems
/// @name Initial-value problems
/// dx/dt = f(t, x) for n equations. The counts are scalar derivative
/// evaluations, capped at the budget q: a count equal to q means the
/// integration was not done to the tolerance (a NaN estimate, and in rkf0 an
/// infinite one, also ends a call with q). An estimate of the largest Real
/// means no estimate could be had (no work space, or, in stiff0, a singular
/// I - hJ on the part of the interval that could not be divided further).
/// rkfstep's y may be x; the samplers read x0 in full before they write t, so
/// x0 may be t. rkf0 keeps its last step between calls, so
/// these routines are not re-entrant.
/// The samplers' last time t_m is t1 itself, where t0 + (m - 1)(t1 - t0)/(m - 1)
/// could round past it and carry the last interval beyond t1.
/// rkf's total is the sum of its calls' counts, each capped at q, and is not
/// itself capped: past q it goes on adding (with a 307 report per interval).
/// rkf0 and bsext0 return q at once, x untouched and the estimate the largest
/// Real, when t0, t1 or t1 - t0 is not finite, tol is NaN or x is not finite.
/// bsext0 ends with q at a level whose extrapolate or estimate is not finite
/// (x holds it; the estimate is NaN or infinite, never passing for converged).
/// rkf0 ends every step on t1 or short of it, and clips the next step from
/// where t now is, in the interval's direction: no step or stage passes t1.
/// rkf0's steps are at least hmin = eps max(|t0|, |t1|) except where less
/// remains; a proposed step of 0 or NaN (tol = 0 or < 0) takes the rest of
/// the interval in one step.
/// rkf0 retries a step whose stages or result are not finite at a tenth of its
/// length while that is at least hmin and the budget lasts, else ends with q
/// (x holds the step's result, the estimate is its own or the largest Real).
/// rkf0's step grows at most fivefold from one step to the next.
/// rkf0 ends with q, x at the time reached, when a step can no longer move t.
/// rkf0's kept step is used only when it is not 0, at least hmin and in the
/// interval's direction; otherwise a call starts with its whole interval.
/// After a call whose last step was used without meeting the tolerance, the
/// kept step is that step's proposal (at most what remained before it).
/// odejac and odedt difference with the step c max(1, |x_k|), and
/// c max(1, |t|), c = eps^(1/3), restoring x_k from its saved value, so that
/// the step never vanishes in x + c (not the absolute step c).
/// @{

Real rkfstep(vector x, Real t0, Real t1, int n, vector y, odefun f);
int rkf0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f);
int rkf(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X, Real* e,
        odefun f);
int bsext0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f);
int bsext(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f);
// stiff0 takes f, the Jacobian and the time derivative once per interval, at
// its start, and factorises I - hJ once per level; the smoothing step takes f
// at (t1, Y(K+1)) with them. Its count: n + J + D per interval tried (J is
// n^2, or 2n^2 by differences; D is n, or 2n), and n per sub-step.
// stiff0 ends an interval no earlier than level 3.
// stiff0 accepts a level only when its estimate and the change from the
// previous level's extrapolate are both within tol max(1, |x|), and the same
// held at the level before; *e is the larger of the two (over the halves of
// a divided interval, the largest).
// stiff0 divides an interval that no level up to 8 accepts, or where I - hJ is
// singular or a value is not finite, into halves, and those again, within q.
// stiff0 returns q when tol cannot be met within q or a half can no longer be
// halved in Real: x then holds the last extrapolate (of the part in hand) and
// *e its estimate (NaN after a value that is not finite, the largest Real
// after a singular I - hJ). So a stiff count below q means that every
// sub-interval met tol; an estimate above tol never ends an interval.
// stiff0 does not divide when tol is below epsilon() (tol = 0 included): its
// halves would agree only through rounding and drift (x' = -x over [0, 1] at
// tol 1e-8 ended 8 % off with a count below q). One attempt over the whole
// interval, to level 8, then q unless that attempt is accepted.
int stiff0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f, jacfun J,
           odefun D);
int stiff(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f, jacfun J, odefun D);
void odejac(Real t, vector x, int n, matrix A, odefun f);
void odedt(Real t, vector x, int n, vector v, odefun f);
void idsub(matrix A, int n, Real h);

/// @}

// ------------------------------------------------ boundary-value problems
/// @name Boundary-value problems
/// bvp returns the iterations made: equal to the limit q means not converged;
/// a singular iteration matrix or a correction that is not finite stops at
/// the last iterate with *e the largest Real and the limit returned. x and u
/// have n + 2 entries, the ends included. bvpres's w is addressed from 0 (the
/// left end) to n + 1: bvp passes its u shifted by one entry.
/// bvp reports b = a (argument 2); going on, it writes x (every entry a) and
/// u (ua, 0, ..., 0, ub), makes no iteration and returns 0, *e untouched.
/// bvp reports n > INT_MAX - 2 (argument 6): x and u cannot hold n + 2 entries.
/// bvp's iteration matrix is the Jacobian of the residuals, differenced with
/// the step 0.001 max(1, |u_j|) and u_j restored from its saved value.
/// @{
int bvp(Real a, Real b, Real ua, Real ub, Real tol, int n, int q, vector x, vector u, Real* e,
        bvpfun f);
void bvpres(vector w, Real a, Real b, int n, vector r, bvpfun f);

/// @}

/// @}  ode

/// @defgroup pde Partial differential equations
/// Poisson's equation, heat equations and wave equations on rectangles and intervals.
/// @{

// ------------------------------------------------------- Poisson's equation
/// @name Poisson's equation
/// Returns the sweeps made: equal to the limit q means not converged (a NaN
/// change never counts as converged).
/// @{
int poisson(Real a, Real b, int m, int n, int q, Real tol, Real* alpha, vector x, vector y,
            matrix u, realfun2 f, realfun2 g);

/// @}

// ------------------------------------------------------- heat equations
/// @name Heat equations
/// trifac and trisub return the determinant in double, or 0: trifac stops at a
/// negligible pivot (the last is not tested), trisub refuses when any pivot is
/// negligible and leaves x unwritten; trisub's x may be r. A determinant that
/// underflows is 0 too (0.5 I of order 1100): the factors are complete and x is
/// written exactly when every pivot B[2][i] tested (i < n for trifac, all for
/// trisub) has magnitude at least epsilon()/100, which is how a caller tells a
/// refusal from a solved system; a NaN pivot is not negligible to trifac,
/// which goes on and returns NaN. heat1 and heat2 report a singular matrix
/// (312), also when a pivot is negligible or NaN (a NaN T, a, b, beta, c or d
/// makes them so), and then return with their outputs untouched. heat1 fills
/// the (m+1) x n history U, heat2 the n x p field at T; heat1 reports
/// m = INT_MAX as argument 3 (no handle reaches row m + 1) and returns at once.
/// @{
double trifac(matrix A, int n, matrix B);
double trisub(matrix B, vector r, int n, vector x);
void heat1(Real T, Real a, int m, int n, Real beta, Real c, Real d, vector t, vector x,
           matrix U, realfun f, heatfun1 g);
void heat2(Real T, Real a, Real b, int m, int n, int p, Real beta, vector x, vector y,
           matrix U, realfun2 f, heatfun2 g);

/// @}

// ------------------------------------------------------- wave equations
/// @name Wave equations
/// An unstable choice of T prints a framed report with the largest stable T
/// and ends the program (exit status 1): wave1 has then written t and x only,
/// wave2 nothing. wave2's bound is dt^2 <= (dx^2 + dy^2) / (4 beta) when
/// dx = dy, and the scheme's own dt^2 <= 1 / (beta (1/dx^2 + 1/dy^2)) when
/// they differ (the first lets r_y grow without limit as dy shrinks); its
/// report then prints that condition. wave1 reports m = INT_MAX as argument 3
/// (no handle reaches row m + 1) and returns at once; wave2 reports a grid
/// with n or p above INT_MAX - 2 as work space it cannot have (101), since its
/// levels carry a border of zeros, and returns with nothing written. A NaN
/// T, a, b or beta passes the checks and the stability test unreported; the
/// outputs are then NaN.
/// @{
void wave1(Real T, Real a, int m, int n, Real beta, vector t, vector x, matrix U, realfun f,
           realfun g);
void wave2(Real T, Real a, Real b, int m, int n, int p, Real beta, vector x, vector y, matrix U,
           realfun2 f, realfun2 g);

/// @}

/// @}  pde

/// @defgroup dsp Signal processing
/// The Fourier transform, spectra, correlation, convolution, filter design and identification.
/// @{

// ------------------------------------- Fourier transform, spectra, filters
/// @name Fourier transform, spectra, filters
/// Lengths of transforms are powers of two: another length is reported (code
/// 300) and leaves every output untouched, as does a count below its minimum
/// where no result is defined (arma, getarma and lms then return 0), and a
/// direction other than 1 or -1 (dft, dft2). Counts whose arrays would pass
/// the largest int are reported as out of range and leave the outputs alone:
/// 2m + 1 (fir, argument 3), m + n + 1 (arma, argument 4; getarma, code 302),
/// m + 1 (lms, argument 6). The outputs of spectra, crosscor, convolve and
/// freqrsp may share storage with their inputs. Twiddle tables are kept
/// between calls (for the few lengths used last, safe for concurrent calls);
/// a butterfly forms its twiddle product from four single-precision products;
/// real signals are transformed as complex signals of half the length.
/// spectra (and freqrsp) form a line's magnitude as the root of re^2 + im^2
/// in double (the squares exact), rounded to a Real once: the correctly
/// rounded modulus but for rare one-ulp cases; a line with an infinite part
/// has an infinite magnitude. The phase is atan2 formed in double from a
/// polynomial arc tangent on [0, 1] (the smaller part over the larger; pi/2
/// and pi fix-ups by octant), rounded once: within two ulps of the correctly
/// rounded phase, 0 and pi exact on the real axis. With or without AVX2 the
/// results are the same bits. lms reports a NaN mu as it reports a mu <= 0
/// and, continued, leaves the weights unchanged (the error is still returned).
/// crosscor gives 0 at every lag when a signal has zero energy; a NaN sample
/// gives NaN. fir integrates coefficients 1..25 by Simpson's rule with 100
/// intervals, and those beyond 25 all on one grid: the smallest power of two
/// k >= 128 with k >= 4m intervals (four per half period of cos(m pi f)), A
/// sampled there once. getarma returns the root of the sum of squared
/// equation errors; lms returns the error d - y.
/// @{

void dft(cvector x, int n, int dir);
void dft2(cmatrix X, int m, int n, int dir);
void spectra(vector x, int n, Real fs, vector A, vector phi, vector f);
void crosscor(vector x, vector y, int n, int m, vector r);
void convolve(vector x, vector y, int n, vector z);
void fir(realfun A, int m, vector b);
void freqrsp(vector x, vector y, int n, Real fs, vector A, vector phi, vector f);
Real arma(Real x, vector theta, vector p, int m, int n);
Real getarma(vector x, vector y, int N, int m, int n, vector theta);
Real lms(Real x, Real d, vector s, vector w, Real mu, int m);

/// @}

/// @}  dsp

}  // namespace zemik

#endif  // ZEMIK_H
