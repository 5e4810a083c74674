// ZEMIK: numerical methods for engineering computation in single precision.
//
// Arrays are indexed from 1 and carry no length: every routine takes the
// dimensions as separate arguments. Every routine checks its arguments first
// and reports misuse through reporterr, which asks the user at the console
// whether to exit or to continue.
#ifndef ZEMIK_H
#define ZEMIK_H

#include <cstdio>

namespace zemik {

// ---------------------------------------------------------------- types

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

// User functions, by the families that call them.
using realfun = Real (*)(Real);
using realfun2 = Real (*)(Real, Real);
using complexfun = complex (*)(complex);
// f(x, 0) is the value at x, f(x, 1) the derivative.
using derivfun = Real (*)(Real, int);
// Fills y[1..n] with F(x).
using sysfun = void (*)(vector x, int n, vector y);
// Fills A[i][j] with the derivative of F_i by x_j, i, j = 1..n.
using sysjacfun = void (*)(vector x, int n, matrix A);
using objfun = Real (*)(vector x, int n);                    // objective f(x)
using gradfun = void (*)(vector x, int n, vector g);         // g = grad f(x)
using eqfun = void (*)(vector x, int n, int p, vector u);    // met when u = 0
using ineqfun = void (*)(vector x, int n, int q, vector v);  // met when v >= 0
using vecfun = Real (*)(vector x, int n);                    // a real function of x[1..n]
using odefun = void (*)(Real t, vector x, int n, vector dx);  // dx = f(t, x)
using jacfun = void (*)(Real t, vector x, int n, matrix A);   // A(i, k) = df_i/dx_k
using bvpfun = Real (*)(Real x, Real u, Real up);             // u'' = f(x, u, u')
using heatfun1 = Real (*)(Real t, int k);          // heat1's end data: k = 1 at x = 0, 2 at x = a
using heatfun2 = Real (*)(Real t, Real x, Real y);  // heat2's boundary values

// ------------------------------------ vectors, matrices, error reporting
// Failure: an allocator that cannot have its memory reports 101 and, after a
// continue, returns a null handle. copyvec and copymat may copy an array onto
// itself.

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

// ------------------------------------------ vector and matrix arithmetic
// Results are built in work space and then stored, so an output may be one of
// the inputs (matmat(A, B, .., A) is fine). Without work space the output is
// left untouched. Counts below 1 give 0 (and position 1) after a continue.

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

// ---------------------------------------------------- complex arithmetic
// Computed in double, each part rounded once to a Real. cdiv reports a
// divisor below the machine precision (104) and, after a continue, divides.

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

// --------------------------------------- random numbers, machine precision
// One generator for the whole library, starting from seed 1 in every run.

int randinit(int seed);
int randint(int k);
Real randu(Real a, Real b);
Real randg(Real mean, Real sd);
Real epsilon();
void binstr(unsigned u, char* buf);

// ------------------------------------------------------ Matlab data files
// A block assigns an array to a named variable when Matlab runs the file;
// mode nonzero creates (or empties) the file, zero appends to it. mfile's out
// holds at least strlen(name) + 3 characters; skipcomm's buf at least 80.
// Failure: a file that cannot be written is reported (102) and nothing more
// is written. A reader returns a null handle and zero counts at a clean end
// of file; a damaged block is reported (100) and comes back with the
// elements read so far and zeros after them. A count of more than 2^20
// elements that the stream does not back (beyond what is left of a file, or
// more than a pipe delivers) is reported (100) and comes back as a null
// handle and zero counts: nothing is allocated for elements that never come.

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

// ------------------------------------------------ console prompts, display
// Framed tables followed by the Save, Append, Print, eXit menu; flag nonzero
// shows an array transposed. savemat's name is a buffer of at least 80; a
// saved array is assigned to a variable named after the shown name, each
// character that cannot stand in a name replaced by '_' (x prefixed where the
// result does not start with a letter or is a reserved word). The printer is
// the file prn, opened for appending on first use and kept open for the run:
// the caller does not close what openprn returns.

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

// --------------------------------------------------- Matlab plot scripts
// Each graph routine writes one script (data blocks, plot or mesh command,
// labels) to the name completed with mfile and announces it on the console.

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

// ------------------------------------------------- LU, determinant, inverse
// Failure is told by the result alone, without a report: 0 for a singular
// matrix (lufac zeroes LU; lusub, ludec and inv leave x or B unwritten),
// the largest Real for condnum, and for residual when it has no work space.
// condnum also gives the largest Real when the inverse, or a trial's
// solution, holds a NaN or an infinity (the norms would pass over a NaN).
// residual is NaN when a component of b - A x is.
// lusub's and ludec's x may be b; inv's B may be A.
// "Singular" is an absolute test on the pivots and on the determinant as it
// is formed: a pivot below singtol() (epsilon/100), or a product of pivots
// that underflows to 0. So inv, det and condnum refuse 0.1 I from order 46,
// whose determinant 1e-46 is below the smallest Real; ludec scales the rows
// first and solves it.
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

// ------------------------------------------ iterative and general systems
// sr returns its sweep count: equal to the limit m means not converged (also
// at once when the residual is NaN or infinite), 0 a negligible diagonal
// element (x unchanged). gensys and geninv return 1, or 0
// with x or B untouched when the matrix involved is singular. geninv's test
// is absolute on the determinant of A^T A (or A A^T): it refuses the
// full-rank 1e-3 [I; 0] (determinant 1e-6^n, below epsilon/100 from n = 2),
// which gensys, scaling the normal equations first, solves.
int sr(vector x, matrix A, vector b, Real alpha, Real tol, int n, int m);
int gensys(matrix A, vector b, int m, int n, vector x);
int geninv(matrix A, int m, int n, matrix B);

// ---------------------------------------------------- tridiagonal systems
// The determinant, or 0 with x untouched when a pivot is negligible.
Real tridec(matrix T, vector b, int n, vector x);

// ------------------------------- characteristic polynomial, power methods
// roots returns the result of qr (equal to m: not converged). powereig
// returns the iterations made: equal to m means not converged; 0 with
// lambda = 0 for a singular matrix in the inverse method. x is the start and
// the eigenvector; no output may share storage with an input.
void leverrier(matrix A, int n, vector c);
int roots(vector a, Real tol, int n, int m, cvector z);
int powereig(matrix A, int n, Real tol, int m, int dir, Real* lambda, vector x);

// ------------------------------------------ Hessenberg reduction and QR
// qr returns the QR steps made minus one: a result equal to m means that the
// limit stopped the steps and the eigenvalues of the unfinished block are
// not written (also after a NaN or infinity, or refused work space). z is
// sorted by decreasing modulus for n >= 3. house's H or P may be A (A is read
// into H before anything is written); H and P are distinct arrays.
void unitmat(matrix A, int n);
void blockeig(matrix A, int k, cvector z);
void house(matrix A, int n, matrix H, matrix P);
int qr(matrix A, int n, int m, Real tol, cvector z);

// ------------------------------------------------ Jacobi and Danilevsky
// jacobi returns the rotations made: equal to m means the limit stopped them
// (also when a NaN or infinity appears); V may be A. danilevsky returns the
// result of qr, 1 for n = 1, and -1 when the transformation to Frobenius form
// fails (z and V are then not written). maxoff gives (1, 1) for n < 2.
void maxoff(matrix A, int n, int* p, int* q);
int jacobi(matrix A, int n, int m, Real tol, vector d, matrix V);
int danilevsky(matrix A, int n, int m, Real tol, cvector z, cmatrix V);

// ----------------------------------------------------------- curve fitting
// piece and bilin end the program (309, exit status 1) when the interval they
// use has coincident ends; the interval is the first whose right end is at or
// beyond the point, whatever the order of the abscissae. spline returns 0,
// leaving c and evaluating nothing, when its coefficient phase refuses the
// abscissae (a console message) or cannot solve its tridiagonal system; s of
// smooth may be ys. smooth returns at once, s untouched, after a continue
// past n < 1 or a degree outside 0..n-1 (no fit is determined).
Real piece(Real x, vector xs, vector ys, int n);
Real spline(Real x, vector xs, vector ys, vector c, int n, int init);
Real polyfit(Real x, vector xs, vector ys, vector w, matrix P, int n, int m, int init);
Real orthpoly(Real x, matrix P, int m, int k);
void smooth(vector xs, vector ys, int n, int m, vector s);
Real bilin(Real x, Real y, vector xs, vector ys, matrix Z, int m, int n);

// ------------------------------------ quadratic formula, synthetic division
// The quotient b of syndiv and syndiv2 must not be a.
void quadratic(vector a, cvector c);
Real syndiv(vector a, Real r, int n, vector b);
void syndiv2(vector a, Real u, Real v, int n, vector b, Real* r1, Real* r0);

// ------------------------------------------------------ scalar root finders
// Each returns the number of steps taken; a count equal to the limit m means
// "not converged" (also when a residual or iterate stopped being finite).
// The estimate is always written through x. Nothing shares storage.
int bisect(Real a, Real b, Real tol, int m, Real* x, realfun f);
int falsepos(Real a, Real b, Real tol, int m, Real* x, realfun f);
int secant(Real x0, Real x1, Real tol, int m, Real* x, realfun f);
int muller(complex x0, complex x1, complex x2, Real tol, int m, complex* x, complexfun f);
int aitken(Real x0, Real alpha, Real tol, int m, int accel, Real* x, realfun f);
int Newton1(Real x0, Real tol, int m, Real* x, derivfun f);

// --------------------------------------------------------- polynomial roots
// laguerre returns its iteration count (m: not converged, the last iterate
// is stored); polyroot the largest count of its laguerre calls, with every
// root written to c[1..n] however far it got. c must not be a.
int laguerre(complex x0, Real tol, int m, vector a, int n, complex* root);
int polyroot(vector a, Real tol, int n, int m, cvector c);

// -------------------------------------------------------- nonlinear systems
// newton returns the number of steps (m: not converged, also after a
// singular Jacobian or a residual that stopped being finite), with the last
// iterate in x. jacobian reads x only; A must not share storage with x.
int newton(vector x, Real tol, int n, int m, sysfun f, sysjacfun J);
void jacobian(vector x, int n, matrix A, sysfun f);

// ------------------------------------------------------------ line searches
// F = f + mu sum u^2 + mu sum min(v, 0)^2; a null constraint function counts
// as no constraints of its kind. penfunc caps a penalty that would overflow
// at the largest Real over the number of constraints. bracket signals "no
// decrease along d" by *err = 1 (also for a first step that is not a positive
// number, then without evaluating). linept's y may be x. pengrad perturbs x
// and restores it exactly.
Real penfunc(vector x, Real mu, int n, int p, int q, objfun f, eqfun pf, ineqfun qf);
int pengrad(vector x, Real mu, int n, int p, int q, vector g, objfun f, eqfun pf, ineqfun qf);
void linept(vector x, Real s, vector d, int n, vector y);
int bracket(Real s0, vector x, vector d, Real mu, int n, int p, int q, Real* a, Real* b, Real* c,
            int* err, objfun f, eqfun pf, ineqfun qf);
int golden(vector x, vector d, Real a, Real b, Real tol, Real mu, int n, int p, int q, Real* s,
           objfun f, eqfun pf, ineqfun qf);
int bisectd(vector x, vector d, Real a, Real b, Real tol, Real mu, int n, int p, int q, Real* s,
            objfun f, gradfun grad, eqfun pf, ineqfun qf);

// ---------------------------------------- conjugate gradients, variable metric
// Return the line searches made, at most m: m means not converged (also when
// the gradient or the step became NaN or infinite). A count below m means
// the gradient test (or the step test) was met, or a search found no
// decrease along d even from a first step of 1; x is then the last point
// accepted. *count receives the evaluations of f (a gradient counts n).
int conjgrad(vector x, Real tol, int n, int m, int r, int* count, objfun f, gradfun grad);
int dfp(vector x, Real tol, int n, int m, int r, int* count, objfun f, gradfun grad);

// --------------------------------------------- penalty method, annealing
// penalty returns its iterations, as dfp (m means not converged). anneal
// returns the accepted moves plus the iterations of its final penalty run;
// it stops annealing after 1000 m trials at most. boxcon fills the 2n box
// constraints of the anneal call in progress, and reports nothing violated
// outside one; anneal is not re-entrant but restores an outer call's box.
int penalty(vector x, Real tol, Real mu, int n, int p, int q, int m, int* count, objfun f,
            eqfun pf, ineqfun qf);
int anneal(vector x, Real fmin, Real f0, Real tol1, Real tol2, Real r, Real mu, int n, int m,
           vector a, vector b, int* count, objfun f);
void boxcon(vector x, int n, int q, vector v);

// ------------------------------------------------ numerical differentiation
// f'(x) and f''(x) by differences on an equally spaced stencil, with an
// optional single Richardson step; the step at x is h max(1, |x|). deriv
// returns 0 after a continue past a q without a formula; deriv2 makes no
// checks (h = 0 gives a non-finite result).
Real deriv(Real x, Real h, int q, int dir, int extrap, realfun f);
Real deriv2(Real x, Real h, int q, int dir, int extrap, realfun f);

// -------------------------------------------------------------- quadrature
// Integrals over [a, b] (b < a negates them) and over a box. After a continue
// past a count for which the rule is undefined the result is 0 (and romberg's
// *k is 0); romberg's *k equal to n means the tolerance was not reached.
// montecarlo only reads a and b, and draws its points from randu.
Real trapint(Real a, Real b, int n, realfun f);
Real simpson(Real a, Real b, int n, realfun f);
Real midpoint(Real a, Real b, int n, realfun f);
Real romberg(Real a, Real b, Real tol, int n, int* k, realfun f);
Real gausquad(Real a, Real b, int n, realfun f);
Real montecarlo(vector a, vector b, int n, int m, vecfun f);

// ------------------------------------------------ initial-value problems
// dx/dt = f(t, x) for n equations. The counts are scalar derivative
// evaluations, capped at the budget q: a count equal to q means the
// integration was not done to the tolerance (a NaN estimate, and in rkf0 an
// infinite one, also ends a call with q). An estimate of the largest Real
// means no estimate could be had (no work space, or a singular I - hJ on the
// last level). rkfstep's y may be x; the samplers read x0 in full before
// they write t, so x0 may be t. rkf0 keeps its last step between calls, so
// these routines are not re-entrant.

Real rkfstep(vector x, Real t0, Real t1, int n, vector y, odefun f);
int rkf0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f);
int rkf(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X, Real* e,
        odefun f);
int bsext0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f);
int bsext(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f);
int stiff0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f, jacfun J,
           odefun D);
int stiff(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f, jacfun J, odefun D);
void odejac(Real t, vector x, int n, matrix A, odefun f);
void odedt(Real t, vector x, int n, vector v, odefun f);
void idsub(matrix A, int n, Real h);

// ------------------------------------------------ boundary-value problems
// bvp returns the iterations made: equal to the limit q means not converged;
// a singular iteration matrix or a correction that is not finite stops at
// the last iterate with *e the largest Real and the limit returned. x and u
// have n + 2 entries, the ends included. bvpres's w is addressed from 0 (the
// left end) to n + 1: bvp passes its u shifted by one entry.
int bvp(Real a, Real b, Real ua, Real ub, Real tol, int n, int q, vector x, vector u, Real* e,
        bvpfun f);
void bvpres(vector w, Real a, Real b, int n, vector r, bvpfun f);

// ------------------------------------------------------- Poisson's equation
// Returns the sweeps made: equal to the limit q means not converged (a NaN
// change never counts as converged).
int poisson(Real a, Real b, int m, int n, int q, Real tol, Real* alpha, vector x, vector y,
            matrix u, realfun2 f, realfun2 g);

// ------------------------------------------------------- heat equations
// trifac and trisub return the determinant in double, or 0: trifac stops at a
// negligible pivot (the last is not tested), trisub refuses when any pivot is
// negligible and leaves x unwritten; trisub's x may be r. heat1 and heat2
// report a singular matrix (312) and then return with their outputs
// untouched. heat1 fills the (m+1) x n history U, heat2 the n x p field at T.
double trifac(matrix A, int n, matrix B);
double trisub(matrix B, vector r, int n, vector x);
void heat1(Real T, Real a, int m, int n, Real beta, Real c, Real d, vector t, vector x,
           matrix U, realfun f, heatfun1 g);
void heat2(Real T, Real a, Real b, int m, int n, int p, Real beta, vector x, vector y,
           matrix U, realfun2 f, heatfun2 g);

// ------------------------------------------------------- wave equations
// An unstable choice of T prints a framed report with the largest stable T
// and ends the program (exit status 1): wave1 has then written t and x only,
// wave2 nothing.
void wave1(Real T, Real a, int m, int n, Real beta, vector t, vector x, matrix U, realfun f,
           realfun g);
void wave2(Real T, Real a, Real b, int m, int n, int p, Real beta, vector x, vector y, matrix U,
           realfun2 f, realfun2 g);

// ------------------------------------- Fourier transform, spectra, filters
// Lengths of transforms are powers of two: another length is reported (code
// 300) and leaves every output untouched, as does a count below its minimum
// where no result is defined (arma, getarma and lms then return 0). The
// outputs of spectra, crosscor, convolve and freqrsp may share storage with
// their inputs. getarma returns the root of the sum of squared equation
// errors; lms returns the error d - y.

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

}  // namespace zemik

#endif  // ZEMIK_H
