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

// User functions.
using realfun = Real (*)(Real);
using realfun2 = Real (*)(Real, Real);

// ------------------------------------ vectors, matrices, error reporting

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
int sr(vector x, matrix A, vector b, Real alpha, Real tol, int n, int m);
int gensys(matrix A, vector b, int m, int n, vector x);
int geninv(matrix A, int m, int n, matrix B);

// ---------------------------------------------------- tridiagonal systems
Real tridec(matrix T, vector b, int n, vector x);

// ----------------------------------------------------------- curve fitting
Real piece(Real x, vector xs, vector ys, int n);
Real spline(Real x, vector xs, vector ys, vector c, int n, int init);
Real polyfit(Real x, vector xs, vector ys, vector w, matrix P, int n, int m, int init);
Real orthpoly(Real x, matrix P, int m, int k);
void smooth(vector xs, vector ys, int n, int m, vector s);
Real bilin(Real x, Real y, vector xs, vector ys, matrix Z, int m, int n);

// ------------------------------------ quadratic formula, synthetic division
void quadratic(vector a, cvector c);
Real syndiv(vector a, Real r, int n, vector b);
void syndiv2(vector a, Real u, Real v, int n, vector b, Real* r1, Real* r0);

// ------------------------------------------------------- Poisson's equation
int poisson(Real a, Real b, int m, int n, int q, Real tol, Real* alpha, vector x, vector y,
            matrix u, realfun2 f, realfun2 g);

}  // namespace zemik

#endif  // ZEMIK_H
