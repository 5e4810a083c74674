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
/// The scalar types, the array handles and the references to user functions
/// that every routine takes.
/// @{

/// The real type of every stored element, real argument and real result:
/// IEEE single precision. Intermediate steps may be carried in double; a
/// value is rounded to a Real whenever it is stored.
using Real = float;

/// A complex number, passed and returned by value.
struct complex {
  Real re;  ///< the real part
  Real im;  ///< the imaginary part
};

/// A handle of a block of T addressed from 1: h[1] is the first element.
/// It is one pointer wide; copying it aliases the same storage, and a
/// default-constructed handle is null and tests false. It holds no length:
/// the routines take the dimensions as separate arguments.
/// @tparam T the element type: Real, complex, a row handle or a string.
template <class T>
class handle {
 public:
  /// A null handle.
  handle() = default;
  /// The handle of the block that starts at first (element 1).
  /// @param[in] first the first element of the block, or null.
  explicit handle(T* first) : first_(first) {}

  /// Element i, counted from 1.
  /// @param[in] i the index, 1 for the first element; not checked.
  /// @return a reference to the element.
  T& operator[](int i) const { return first_[i - 1]; }
  /// @return true unless the handle is null.
  explicit operator bool() const { return first_ != nullptr; }

  /// @return the address of element 1, for loops that walk the block with a pointer.
  T* data() const { return first_; }

  /// @param[in] a, b two handles.
  /// @return true when both address the same block (or both are null).
  friend bool operator==(handle a, handle b) { return a.first_ == b.first_; }
  /// @param[in] a, b two handles.
  /// @return true when they address different blocks.
  friend bool operator!=(handle a, handle b) { return a.first_ != b.first_; }

 private:
  T* first_ = nullptr;
};

/// A vector of Reals: v[1] .. v[n]. Made by vec, released by freevec.
using vector = handle<Real>;
/// A complex vector: z[1] .. z[n]. Made by cvec, released by freecvec.
using cvector = handle<complex>;
/// A matrix: A[i] is row i, a vector of its own, and A[i][j] element (i, j).
/// Exchanging two row handles exchanges the rows without moving data. Made
/// by mat, released by freemat.
using matrix = handle<vector>;
/// A complex matrix: Z[i] is row i, a cvector, Z[i][j] element (i, j).
/// Made by cmat, released by freecmat.
using cmatrix = handle<cvector>;
/// A vector of strings: S[i] is a NUL-terminated string (S[i][0] its first
/// character; only the outer array counts from 1). Made by svec, released
/// by freesvec.
using svector = handle<char*>;

/// The primary template of fnref; only its specialisation for a function
/// type, fnref<R(Args...)>, is defined.
/// @tparam Sig the call signature, e.g. Real(Real).
template <class Sig>
class fnref;

/// A reference to a user function: a plain function, a lambda (with or
/// without captures) or any other object callable as R(Args...). It is two
/// pointers wide, does not own what it refers to and allocates nothing.
///
/// Cost: calling it makes one indirect call. A plain function (and a
/// lambda without captures of this very signature, which becomes its plain
/// function) is called directly through its address; any other object
/// through one thunk that knows its type and calls it, so its body can be
/// inlined into the thunk.
/// A result of another type that converts to R (a lambda returning double
/// for a Real result) is converted on return.
///
/// Lifetime: the callable must live for the duration of the routine call it
/// is passed to; no routine of the library keeps a user function past its
/// return, so a lambda written in the argument list is always fine:
///
///     Real a = 2.5;
///     Real I = simpson(0, 1, 100, [a](Real x) { return std::pow(x, a); });
///
/// A reference made from a capturing lambda or another object refers to that
/// object: keep one in a variable only while the object lives. One made from
/// a plain function, or from a lambda without captures whose parameters and
/// result are exactly Args and R, never dangles; a lambda without captures
/// of another signature (one returning double for a Real result, say) is
/// an object like any other. A
/// default-constructed or nullptr reference is empty and tests false; the
/// routines that take an optional function (a gradient, a Jacobian, boundary
/// data) treat an empty one as absent.
/// @tparam R the result type.
/// @tparam Args the argument types.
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
  /// An empty reference.
  fnref() = default;
  /// An empty reference, from nullptr.
  fnref(std::nullptr_t) {}
  /// A reference to the plain function f, called directly, with no thunk
  /// between; a null f gives an empty reference.
  /// @param[in] f the function.
  fnref(R (*f)(Args...)) : object_(nullptr), target_(reinterpret_cast<void (*)()>(f)) {}
  /// A reference to the callable object f. A lambda without captures that
  /// converts to R (*)(Args...) becomes that plain function, so a reference
  /// made from one never dangles; any other callable object (a capturing
  /// lambda, a function object, const or not) is called through a thunk
  /// that knows its type, and must outlive every call through the reference.
  /// @tparam F the object's type.
  /// @param[in] f the object; not copied.
  template <class F, class = std::enable_if_t<accepts<F>()>>
  fnref(F&& f) {
    if constexpr (std::is_convertible_v<F, R (*)(Args...)>) {
      target_ = reinterpret_cast<void (*)()>(static_cast<R (*)(Args...)>(f));
    } else {
      object_ = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
      target_ = reinterpret_cast<void (*)()>(&call<std::remove_reference_t<F>>);
    }
  }

  /// Calls the function referred to; the reference must not be empty.
  /// @param[in] args the arguments, passed on as given.
  /// @return the function's result, converted to R.
  R operator()(Args... args) const {
    if (object_ == nullptr) return reinterpret_cast<R (*)(Args...)>(target_)(args...);
    return reinterpret_cast<R (*)(void*, Args...)>(target_)(object_, args...);
  }
  /// @return true unless the reference is empty.
  explicit operator bool() const { return target_ != nullptr; }
  /// @param[in] f a reference.
  /// @return true when f is empty.
  friend bool operator==(fnref f, std::nullptr_t) { return !f; }
  /// @param[in] f a reference.
  /// @return true unless f is empty.
  friend bool operator!=(fnref f, std::nullptr_t) { return static_cast<bool>(f); }
  /// @param[in] f a reference.
  /// @return true when f is empty.
  friend bool operator==(std::nullptr_t, fnref f) { return !f; }
  /// @param[in] f a reference.
  /// @return true unless f is empty.
  friend bool operator!=(std::nullptr_t, fnref f) { return static_cast<bool>(f); }
  /// @param[in] f a reference.
  /// @param[in] g a plain function.
  /// @return true when f refers to the plain function g (also when f was
  ///   made from a lambda without captures that converted to g); false for
  ///   a reference to any other object.
  friend bool operator==(fnref f, R (*g)(Args...)) {
    return f.object_ == nullptr && f.target_ == reinterpret_cast<void (*)()>(g);
  }
  /// @param[in] f a reference.
  /// @param[in] g a plain function.
  /// @return the negation of f == g.
  friend bool operator!=(fnref f, R (*g)(Args...)) { return !(f == g); }

 private:
  void* object_ = nullptr;        // the callable object, or null for a plain function
  void (*target_)() = nullptr;    // the plain function, or the thunk for object_
};

// User functions, by the families that call them.
/// A real function of one real: f(x).
using realfun = fnref<Real(Real)>;
/// A real function of two reals: f(x, y).
using realfun2 = fnref<Real(Real, Real)>;
/// A complex function of one complex: f(z).
using complexfun = fnref<complex(complex)>;
/// f(x, 0) is the value at x, f(x, 1) the derivative.
using derivfun = fnref<Real(Real, int)>;
/// Fills y[1..n] with F(x).
using sysfun = fnref<void(vector x, int n, vector y)>;
/// Fills A[i][j] with the derivative of F_i by x_j, i, j = 1..n.
using sysjacfun = fnref<void(vector x, int n, matrix A)>;
/// The objective f(x), x[1..n].
using objfun = fnref<Real(vector x, int n)>;
/// Fills g[1..n] with the gradient of f at x.
using gradfun = fnref<void(vector x, int n, vector g)>;
/// The p equality constraints at x in u[1..p], met when u = 0.
using eqfun = fnref<void(vector x, int n, int p, vector u)>;
/// The q inequality constraints at x in v[1..q], met when v >= 0.
using ineqfun = fnref<void(vector x, int n, int q, vector v)>;
/// A real function of x[1..n].
using vecfun = fnref<Real(vector x, int n)>;
/// The right-hand side of x' = f(t, x): fills dx[1..n] with f(t, x).
using odefun = fnref<void(Real t, vector x, int n, vector dx)>;
/// The Jacobian of an odefun: A(i, k) = df_i/dx_k, i, k = 1..n.
using jacfun = fnref<void(Real t, vector x, int n, matrix A)>;
/// The right-hand side of u'' = f(x, u, u').
using bvpfun = fnref<Real(Real x, Real u, Real up)>;
/// heat1's end data at time t: k = 1 at x = 0, k = 2 at x = a.
using heatfun1 = fnref<Real(Real t, int k)>;
/// heat2's boundary values at time t and point (x, y).
using heatfun2 = fnref<Real(Real t, Real x, Real y)>;

/// @}

// ------------------------------------ vectors, matrices, error reporting
/// @name Vectors, matrices, error reporting
/// Failure: an allocator that cannot have its memory reports 101 and, after a
/// continue, returns a null handle. copyvec and copymat may copy an array onto
/// itself.
///
/// Every report of reporterr goes to one error handler, which decides what
/// happens next. The default is the console dialogue (errconsole): it prints
/// the report's text, asks "Enter x to exit, or c to continue ... " and reads
/// single characters until an x or c (either case); the end of input counts
/// as x. A program may install a handler of its own, which receives the
/// report and returns
/// - errexit: the program ends with exit status 1, as after x;
/// - errcontinue: the routine goes on exactly as after c;
///
/// or throws an exception of the program's own, which leaves the routine and
/// every routine that called it (their work arrays are released; outputs
/// hold what the routine had stored so far, as after an exit). The handler,
/// like the random generator, is one for the whole process: seterrhandler
/// installs it for every thread and returns the one it replaces, and a null
/// handler restores the console dialogue. The handler must not call back
/// into the routine that reported. checkrange keeps its own prompt.
/// @{

/// A new vector of n Reals, filled from text. The elements start at 0; then
/// each is converted in turn from the text (strtod), the read position moving
/// one character past where the conversion stopped, so any one separator
/// works and an empty field gives 0; the fill ends at the end of the text.
/// @param[in] n    the length, at least 1 (else report 100, argument 1; after
///                 a continue 0 gives a valid vector without elements, a
///                 negative n fails as 101 with a negative byte count).
/// @param[in] text the numbers, e.g. "1 2 3" or "1,2,3"; "" (not null) leaves zeros.
/// @return the vector, the caller's to release with freevec; null after a
///   continue past 101 (no memory, n * 4 bytes reported).
vector vec(int n, const char* text);
/// A new complex vector of n elements, filled from text as vec does, two
/// numbers (real, imaginary) to an element: "1 2, 3 4" gives (1, 2), (3, 4).
/// The end of the text is tested before each real part.
/// @param[in] n    the length, at least 1 (else report 100, argument 1;
///                 after a continue as for vec).
/// @param[in] text the numbers; "" leaves zeros.
/// @return the vector, to release with freecvec; null after a continue past
///   101 (n * 8 bytes reported).
cvector cvec(int n, const char* text);
/// A new m-by-n matrix, each row a block of its own, filled from text as vec
/// does, row by row as one sequence of numbers (no row separator).
/// @param[in] m    the number of rows, at least 1 (else report 100, argument 1).
/// @param[in] n    the number of columns, at least 1 (else report 100, argument 2).
/// @param[in] text the numbers, e.g. "100 -200, -200 401"; "" leaves zeros.
/// @return the matrix, to release with freemat(A, m); null after a continue
///   past 101, which names the bytes of the block that failed (the rows
///   already made are released first). After a continue past a count of 0
///   the matrix is valid without rows or columns.
matrix mat(int m, int n, const char* text);
/// A new m-by-n complex matrix, filled from text as cvec does, row by row.
/// @param[in] m    the number of rows, at least 1 (else report 100, argument 1).
/// @param[in] n    the number of columns, at least 1 (else report 100, argument 2).
/// @param[in] text the numbers, two to an element; "" leaves zeros.
/// @return the matrix, to release with freecmat(Z, m); null after a
///   continue past 101, as for mat.
cmatrix cmat(int m, int n, const char* text);
/// A new vector of m strings of width n: each holds n characters and a NUL,
/// first all blanks; the characters of text are then dealt out in order, n
/// to a string, with no separators ("abcdef" at width 3 gives "abc", "def").
/// @param[in] m    the number of strings, at least 1 (else report 100, argument 1).
/// @param[in] n    the width, at least 1 (else report 100, argument 2; after a
///                 continue a width of -1 gives empty strings and one below
///                 that fails as 101).
/// @param[in] text the characters; "" leaves every string blank.
/// @return the strings, to release with freesvec(S, m); null after a
///   continue past 101 (the strings already made are released first).
svector svec(int m, int n, const char* text);
/// A new vector of n uniform random Reals in [a, b], drawn with randu in
/// index order.
/// @param[in] n the length, at least 1 (else report 100, argument 1, and vec
///              reports the count again under its own name).
/// @param[in] a, b the ends of the range, in either order.
/// @return the vector, to release with freevec; null after a continue past 101.
vector randvec(int n, Real a, Real b);
/// A new m-by-n matrix of uniform random Reals in [a, b], drawn with randu
/// row by row.
/// @param[in] m the number of rows, at least 1 (else report 100, argument 1).
/// @param[in] n the number of columns, at least 1 (else report 100,
///              argument 2; mat then reports a bad count again).
/// @param[in] a, b the ends of the range, in either order.
/// @return the matrix, to release with freemat(A, m); null after a continue past 101.
matrix randmat(int m, int n, Real a, Real b);
/// Releases a vector made by vec, randvec or getvec; a null handle is left alone.
/// @param[in] v the vector; not to be used afterwards.
void freevec(vector v);
/// Releases a complex vector made by cvec or getcvec; a null handle is left alone.
/// @param[in] v the vector; not to be used afterwards.
void freecvec(cvector v);
/// Releases rows 1..m of a matrix made by mat, randmat or getmat, then its row block;
/// a null handle is left alone.
/// @param[in] A the matrix; not to be used afterwards.
/// @param[in] m the number of rows it was made with, at least 1 (else report
///              100, argument 2; after a continue only the row block is released).
void freemat(matrix A, int m);
/// Releases a complex matrix made by cmat or getcmat, as freemat does.
/// @param[in] A the matrix; not to be used afterwards.
/// @param[in] m the number of rows, at least 1 (else report 100, argument 2;
///              after a continue only the row block is released).
void freecmat(cmatrix A, int m);
/// Releases strings 1..m of a string vector made by svec or getsvec, then its block; a
/// null handle is left alone.
/// @param[in] S the strings; not to be used afterwards.
/// @param[in] m the number of strings, at least 1 (else report 100,
///              argument 2; after a continue only the block is released).
void freesvec(svector S, int m);
/// Sets v[1..n] to 0; a count below 1 does nothing (no report).
/// @param[out] v the vector.
/// @param[in]  n the number of elements.
void zerovec(vector v, int n);
/// Sets every element of the m-by-n matrix A to 0.
/// @param[out] A the matrix.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 2).
/// @param[in]  n the number of columns, at least 1 (else report 100,
///               argument 3); after a continue nothing is changed.
void zeromat(matrix A, int m, int n);
/// Copies a[1..n] into b[1..n], element by element in index order.
/// @param[in]  a the source; may be b.
/// @param[in]  n the number of elements, at least 1 (else report 100 with
///               argument number 0; after a continue nothing is copied).
/// @param[out] b the destination.
void copyvec(vector a, int n, vector b);
/// Copies the m-by-n matrix A into B, row by row.
/// @param[in]  A the source; may be B.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 3).
/// @param[in]  n the number of columns, at least 1 (else report 100,
///               argument 4); after a continue nothing is copied.
/// @param[out] B the destination.
void copymat(matrix A, int m, int n, matrix B);
/// Reports an error: builds the report's text (a banner naming the code and
/// the routine, then the code's message, or "Undocumented ZEMIK error?" for
/// a code the library does not know) and hands it to the installed handler. Returns when the handler answers errcontinue; on
/// errexit it flushes standard output and ends the program with status 1;
/// an exception thrown by the handler passes through.
/// @param[in] code  the message's number: 100-104 or 300-312.
/// @param[in] fname the reporting routine's name; null counts as "".
/// @param[in] argno the argument the message names (codes 100, 301-304), else 0.
/// @param[in] value the value the message names (codes 100, 101, 311), else 0.
/// @param[in] file  the file the message names (code 102), else ""; null counts as "".
void reporterr(int code, const char* fname, int argno, Real value, const char* file);
/// Clamps x into [lo, hi], asking at the console when it had to: it prints
/// "Argument argno of function fname was outside the range [lo,hi]." and
/// the value, and reads one character. A lower-case q ends the program with
/// status 1; any other character, or the end of input, goes on. Does not go
/// through the error handler.
/// @param[in] x     the value.
/// @param[in] lo    the lower end.
/// @param[in] hi    the upper end.
/// @param[in] argno the argument number shown.
/// @param[in] fname the routine name shown.
/// @return x when lo <= x <= hi (silently); otherwise lo when x < lo, else
///   hi (also for a NaN x).
Real checkrange(Real x, Real lo, Real hi, int argno, const char* fname);

/// What an error handler decides.
enum erraction {
  errexit,     ///< the program ends with exit status 1, as after x
  errcontinue  ///< the routine goes on exactly as after c
};
/// A report as the error handler receives it. The strings live only for the
/// call of the handler: a handler that keeps them copies them.
struct errreport {
  int code;             ///< the message's number, e.g. 100
  const char* routine;  ///< the routine that reports, e.g. "lufac"; never null
  int argno;            ///< the argument the message names (codes 100, 301, 302, 303, 304)
  Real value;           ///< the value it names (codes 100, 101, 311)
  const char* file;     ///< the file it names (code 102), else ""
  const char* text;     ///< the report as the console prints it, before the prompt
};
/// An error handler: receives each report and returns what happens next, or
/// throws an exception of the program's own (see the contract above).
using errhandler = erraction (*)(const errreport& report);
/// Installs the error handler for the whole process (every thread).
/// @param[in] handler the new handler; null restores the console dialogue.
/// @return the handler it replaces; null when the console dialogue was in
///   effect without one installed.
errhandler seterrhandler(errhandler handler);
/// @return the installed error handler; null while the console dialogue is
///   in effect without one installed.
errhandler geterrhandler();
/// The console dialogue, the default handler, which a program's own handler
/// may also call to leave a decision to the user: prints report.text and
/// "\nEnter x to exit, or c to continue ... ", then reads single characters
/// (the rest of the line stays unread) until an x or c in either case.
/// @param[in] report the report to show.
/// @return errexit after x or at the end of input; errcontinue after c.
erraction errconsole(const errreport& report);

/// @}

// ------------------------------------------ vector and matrix arithmetic
/// @name Vector and matrix arithmetic
/// Results are built in work space and then stored, so an output may be one of
/// the inputs (matmat(A, B, .., A) is fine). Without work space the output is
/// left untouched. Counts below 1 give 0 (and position 1) after a continue.
/// Every sum starts from 0 and adds its terms in increasing index order, the
/// running sum rounded to a Real after each addition. A routine that makes
/// work space passes a bad count on to mat or vec, which report it again
/// under their own names.
/// @{

/// The transpose: B = A^T.
/// @param[in]  A the m-by-n matrix; may be B when m = n.
/// @param[in]  m the number of rows of A, at least 1 (else report 100, argument 3).
/// @param[in]  n the number of columns of A, at least 1 (else report 100, argument 4).
/// @param[out] B the n-by-m result; untouched without work space.
void transpose(matrix A, int m, int n, matrix B);
/// The inner product of a[1..n] and b[1..n].
/// @param[in] a, b the vectors.
/// @param[in] n    the length, at least 1 (else report 100, argument 3).
/// @return the sum of a[i] b[i]; 0 for a count below 1.
Real inner(vector a, vector b, int n);
/// The outer product: C(i, j) = a[i] b[j], i, j = 1..n, written directly
/// (so a and b must not be rows of C).
/// @param[in]  a, b the vectors of n elements.
/// @param[in]  n    the length, at least 1 (else report 100, argument 4;
///                  nothing is written after a continue).
/// @param[out] C    the n-by-n result.
void outer(vector a, vector b, int n, matrix C);
/// The vector-matrix product y = x^T A: y[i] = sum over j of x[j] A(j, i).
/// @param[in]  x the vector of m elements; may be y.
/// @param[in]  A the m-by-n matrix.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 4).
/// @param[in]  n the number of columns, at least 1 (else report 100, argument 5).
/// @param[out] y the n elements of the result; untouched without work space.
void vecmat(vector x, matrix A, int m, int n, vector y);
/// The matrix-vector product y = A x: y[i] = sum over j of A(i, j) x[j].
/// @param[in]  A the m-by-n matrix.
/// @param[in]  x the vector of n elements; may be y.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 4).
/// @param[in]  n the number of columns, at least 1 (else report 100, argument 5).
/// @param[out] y the m elements of the result; untouched without work space.
void matvec(matrix A, vector x, int m, int n, vector y);
/// The matrix product C = A B: C(i, j) = sum over k of A(i, k) B(k, j).
/// @param[in]  A the m-by-p matrix; may be C.
/// @param[in]  B the p-by-n matrix; may be C.
/// @param[in]  m the rows of A and C, at least 1 (else report 100, argument 4).
/// @param[in]  p the columns of A and rows of B, at least 1 (else report 100,
///               argument 5; after a continue C is set to 0).
/// @param[in]  n the columns of B and C, at least 1 (else report 100, argument 6).
/// @param[out] C the m-by-n result; untouched without work space.
void matmat(matrix A, matrix B, int m, int p, int n, matrix C);
/// The smallest of a[1..n], the first in index order among equals; a NaN
/// element never replaces the current smallest.
/// @param[in]  a the vector.
/// @param[in]  n the length, at least 1 (else report 100, argument 2).
/// @param[out] k its index (1 after a continue past a bad count).
/// @return the smallest element; 0 for a count below 1.
Real minvec(vector a, int n, int* k);
/// The largest of a[1..n], the first in index order among equals; a NaN
/// element never replaces the current largest.
/// @param[in]  a the vector.
/// @param[in]  n the length, at least 1 (else report 100, argument 2).
/// @param[out] k its index (1 after a continue past a bad count).
/// @return the largest element; 0 for a count below 1.
Real maxvec(vector a, int n, int* k);
/// The smallest element of the m-by-n matrix A, the first row by row among
/// equals.
/// @param[in]  A the matrix.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 2).
/// @param[in]  n the number of columns, at least 1 (else report 100, argument 3).
/// @param[out] i, j its position ((1, 1) after a continue past a bad count).
/// @return the smallest element; 0 for a count below 1.
Real minmat(matrix A, int m, int n, int* i, int* j);
/// The largest element of the m-by-n matrix A, the first row by row among
/// equals.
/// @param[in]  A the matrix.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 2).
/// @param[in]  n the number of columns, at least 1 (else report 100, argument 3).
/// @param[out] i, j its position ((1, 1) after a continue past a bad count).
/// @return the largest element; 0 for a count below 1.
Real maxmat(matrix A, int m, int n, int* i, int* j);
/// The maximum-magnitude norm: the largest |x[i]|, i = 1..n. A NaN element is
/// passed over, so this norm cannot tell whether a vector is finite.
/// @param[in] x the vector.
/// @param[in] n the length, at least 1 (else report 100, argument 2).
/// @return the norm; 0 for a count below 1.
Real vecnorm(vector x, int n);
/// The polynomial a[1] + a[2] x + ... + a[n+1] x^n by Horner's rule, rounded
/// to a Real at each step.
/// @param[in] x the point.
/// @param[in] a the n + 1 coefficients, in ascending powers.
/// @param[in] n the degree, at least 0 (else report 100, argument 3).
/// @return p(x); a[1] for n = 0; 0 for a negative degree.
Real polynom(Real x, vector a, int n);
/// Stores x[1..m] in column k of the m-by-n matrix A.
/// @param[in,out] A the matrix; only column k is written.
/// @param[in]     m the number of rows, at least 1 (else report 100, argument 2).
/// @param[in]     n the number of columns, at least 1 (else report 100, argument 3).
/// @param[in]     k the column, 1 to n (else report 100, argument 4, and
///                  nothing is written).
/// @param[in]     x the m elements.
void putcol(matrix A, int m, int n, int k, vector x);
/// Copies column k of the m-by-n matrix A into x[1..m].
/// @param[in]  A the matrix.
/// @param[in]  m the number of rows, at least 1 (else report 100, argument 2).
/// @param[in]  n the number of columns, at least 1 (else report 100, argument 3).
/// @param[in]  k the column, 1 to n (else report 100, argument 4, and x is
///               untouched).
/// @param[out] x the m elements.
void getcol(matrix A, int m, int n, int k, vector x);

/// @}

// ---------------------------------------------------- complex arithmetic
/// @name Complex arithmetic
/// Computed in double, each part rounded once to a Real. cdiv reports a
/// divisor below the machine precision (104) and, after a continue, divides.
/// @{

/// @param[in] x the real part.
/// @param[in] y the imaginary part.
/// @return the complex number (x, y).
complex cmplx(Real x, Real y);
/// @param[in] z, w the terms.
/// @return the sum z + w.
complex cadd(complex z, complex w);
/// @param[in] z, w the terms.
/// @return the difference z - w.
complex csub(complex z, complex w);
/// @param[in] z, w the factors.
/// @return the product z w = (ac - bd, ad + bc) for z = (a, b), w = (c, d).
complex cmul(complex z, complex w);
/// The quotient z / w, with q = c^2 + d^2 for w = (c, d). A divisor whose
/// modulus is below the machine precision (q, as a Real, below epsilon()^2)
/// is reported (104); after a continue the division goes ahead, and a zero
/// divisor gives infinite or NaN parts.
/// @param[in] z the dividend.
/// @param[in] w the divisor.
/// @return z / w = ((ac + bd) / q, (bc - ad) / q) for z = (a, b).
complex cdiv(complex z, complex w);
/// @param[in] z the number.
/// @return the modulus |z|, without overflow or underflow in between.
Real cmag(complex z);
/// @param[in] z the number.
/// @return the argument of z in radians, in (-pi, pi]; 0 when |z| is below
///   epsilon().
Real cangle(complex z);
/// The principal square root: sqrt(|z|) and cangle(z) / 2, each rounded to a
/// Real, then r (cos t, sin t).
/// @param[in] z the number.
/// @return the square root, with an argument in (-pi/2, pi/2].
complex csqroot(complex z);
/// e to the power z = (a, b): m = e^a rounded to a Real, then m (cos b, sin b).
/// @param[in] z the exponent.
/// @return e^z.
complex cexpon(complex z);
/// The real polynomial a[1] + a[2] z + ... + a[n+1] z^n at a complex point,
/// by Horner's rule with cmul.
/// @param[in] z the point.
/// @param[in] a the n + 1 real coefficients, in ascending powers.
/// @param[in] n the degree, at least 0 (else report 100, argument 2).
/// @return p(z); (a[1], 0) for n = 0; (0, 0) for a negative degree.
complex cpoly(complex z, vector a, int n);
/// Sorts z[1..n] in place by decreasing modulus; elements of equal modulus
/// are never exchanged with each other. Takes n^2 / 2 comparisons.
/// @param[in,out] z the vector.
/// @param[in]     n the length, at least 1 (else report 100, argument 2;
///                  nothing changes after a continue).
void csort(cvector z, int n);

/// @}

// --------------------------------------- random numbers, machine precision
/// @name Random numbers, machine precision
/// One generator for the whole library, starting from seed 1 in every run.
/// The minimal standard generator (multiplier 16807, modulus 2^31 - 1), with
/// a 64-entry shuffle table for randu that is filled at its first call and
/// not refilled by a new seed. The state is not guarded against use from
/// several threads at once.
/// @{

/// Seeds the generator.
/// @param[in] seed the new state when positive (reduced into 1 .. 2^31 - 2);
///                 0 or negative seeds from the clock (whole seconds).
/// @return the new state.
int randinit(int seed);
/// The generator's step, or a new seed.
/// @param[in] k 0 advances the state; a positive k becomes the state (reduced
///              into 1 .. 2^31 - 2); a negative k seeds from the clock.
/// @return the new state, in 1 .. 2^31 - 2: from state 1 the steps give
///   16807, 282475249, 1622650073, ...
int randint(int k);
/// A uniform random Real: a + (b - a) r / 2^31, with r taken from the shuffle
/// table (each call advances the generator twice), computed in double and
/// rounded once.
/// @param[in] a, b the ends of the range, in either order.
/// @return a value in [a, b] (in [b, a] when b < a); it may equal b.
Real randu(Real a, Real b);
/// A Gaussian random Real by Box-Muller (cosine branch), from two randu draws.
/// @param[in] mean the mean.
/// @param[in] sd   the standard deviation.
/// @return mean + sd cos(2 pi u2) sqrt(-2 ln u1), u1 then u2 drawn over [0, 1].
Real randg(Real mean, Real sd);
/// @return the machine precision of Real, 2^-23 = 1.1920929e-07: the
///   smallest power of 2 whose sum with 1 exceeds 1; recomputed at each call.
Real epsilon();
/// The 16 base-2 digits of u, most significant first.
/// @param[in]  u   the number, below 65536 (above, buf[0] holds '0' + u / 32768).
/// @param[out] buf at least 17 characters: 16 digits and a NUL.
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
/// A read error of the stream is reported (103), never taken for its end.
/// When a report's handler throws, a writer closes its file on the way out
/// with nothing of its block written, and a reader releases the array it was
/// filling.
/// @{

/// Completes a file name to a Matlab M-file name: the last path component
/// loses everything from its first dot on and gets ".m" ("data" and
/// "data.txt" give "data.m", "a.b.c" gives "a.m"; only the name after the
/// last '/' is cut).
/// @param[in]  name  the name; null counts as empty (giving ".m").
/// @param[out] out   the completed name, NUL-terminated; at least
///                   strlen(name) + 3 characters; may not overlap name.
void mfile(const char* name, char* out);
/// Writes the block of a vector: "n;", "s = [", one element per line with
/// "%g", "];".
/// @param[in] v     the elements v[1..n].
/// @param[in] n     the length, at least 1 (else report 100, argument 3; after
///                  a continue the count line and "s = [" are written and
///                  nothing more).
/// @param[in] s     the variable name, written as given.
/// @param[in] file  the file name, completed with mfile.
/// @param[in] mode  nonzero creates or empties the file, 0 appends to it.
void putvec(vector v, int n, const char* s, const char* file, int mode);
/// Writes the block of a complex vector as putvec does, each element as
/// "re + j*im" (a negative imaginary part keeps its sign after the '*').
/// @param[in] z     the elements z[1..n].
/// @param[in] n     the length, at least 1 (else report 100, argument 3, as
///                  for putvec).
/// @param[in] s     the variable name, written as given.
/// @param[in] file  the file name, completed with mfile.
/// @param[in] mode  nonzero creates or empties the file, 0 appends to it.
void putcvec(cvector z, int n, const char* s, const char* file, int mode);
/// Writes the block of a matrix: "m;", "n;", "s = [", one line per row (the
/// line broken with " ..." after every 7th element when more follow), "];".
/// @param[in] A     the m-by-n matrix, A[i][j] element (i, j).
/// @param[in] m     the rows, at least 1 (else report 100, argument 3).
/// @param[in] n     the columns, at least 1 (else report 100, argument 4);
///                  after a continue past either, the count lines and
///                  "s = [" are written and nothing more.
/// @param[in] s     the variable name, written as given.
/// @param[in] file  the file name, completed with mfile.
/// @param[in] mode  nonzero creates or empties the file, 0 appends to it.
void putmat(matrix A, int m, int n, const char* s, const char* file, int mode);
/// Writes the block of a complex matrix as putmat does, each element as
/// "re + j*im".
/// @param[in] Z     the m-by-n complex matrix.
/// @param[in] m     the rows, at least 1 (else report 100, argument 3).
/// @param[in] n     the columns, at least 1 (else report 100, argument 4).
/// @param[in] s     the variable name, written as given.
/// @param[in] file  the file name, completed with mfile.
/// @param[in] mode  nonzero creates or empties the file, 0 appends to it.
void putcmat(cmatrix Z, int m, int n, const char* s, const char* file, int mode);
/// Reads the next vector block (as putvec writes it) after any comment
/// ('%') and blank lines; the stream is left after the block.
/// @param[in,out] f  a stream open for reading; null is reported (103).
/// @param[out]    n  the length read; 0 when no vector is returned.
/// @return a new vector of n elements (free with freevec); null at the end
///         of the file, after 103, for a count below 1 (reported by vec) or
///         a damaged count line (report 100, argument 1, value 0). A damaged
///         element k gives report 100, argument 1, value k and the vector
///         with zeros from element k on.
vector getvec(std::FILE* f, int* n);
/// Reads the next complex vector block (as putcvec writes it), like getvec.
/// @param[in,out] f  a stream open for reading; null is reported (103).
/// @param[out]    n  the length read; 0 when no vector is returned.
/// @return a new complex vector (free with freecvec); null and damage as for
///         getvec.
cvector getcvec(std::FILE* f, int* n);
/// Reads the next matrix block (as putmat writes it) after any comment and
/// blank lines; the stream is left after the block.
/// @param[in,out] f  a stream open for reading; null is reported (103).
/// @param[out]    m  the rows read; 0 when no matrix is returned.
/// @param[out]    n  the columns read; 0 when no matrix is returned.
/// @return a new m-by-n matrix (free with freemat(A, m)); null at the end of
///         the file, after 103, for counts below 1 (reported by mat) or a
///         damaged count line (report 100, argument 1, value 0). A damaged
///         element k (counted row by row) gives report 100, argument 1,
///         value k and the matrix with zeros from element k on.
matrix getmat(std::FILE* f, int* m, int* n);
/// Reads the next complex matrix block (as putcmat writes it), like getmat.
/// @param[in,out] f  a stream open for reading; null is reported (103).
/// @param[out]    m  the rows read; 0 when no matrix is returned.
/// @param[out]    n  the columns read; 0 when no matrix is returned.
/// @return a new complex matrix (free with freecmat(Z, m)); null and damage
///         as for getmat.
cmatrix getcmat(std::FILE* f, int* m, int* n);
/// Reads the rest of a text file, after any comment and blank lines, into
/// strings. The first line sets the width w (its length with its line end,
/// plus 1); each string takes at most w - 1 characters of a line, line end
/// included, so a longer line fills several strings in turn.
/// @param[in,out] f  a stream open for reading; null is reported (103).
/// @param[out]    m  the number of strings; 0 when none is returned.
/// @param[out]    n  the width w; 0 when no strings are returned.
/// @return a new string vector of m strings (free with freesvec(S, m)); null
///         when no line is left (no report) or after 103.
svector getsvec(std::FILE* f, int* m, int* n);
/// Skips the comment lines (those starting with c) and blank lines at the
/// current position, leaving the stream at the first other character.
/// @param[in,out] f    a stream open for reading; null is reported (103)
///                     and gives -1.
/// @param[in]     c    the comment character.
/// @param[out]    buf  the text of the last comment line skipped, its first
///                     79 characters, without the line end; at least 80
///                     characters; untouched when no comment line was met.
/// @return the number of lines skipped; -1 at the end of the file (and after
///         a read error, reported 103).
int skipcomm(std::FILE* f, char c, char* buf);
/// Writes text as comment lines: ";" before the text and after each of its
/// line ends, and a final line end (the two lines a, b give ";a", ";b").
/// @param[in,out] f     a stream open for writing; nothing is written when
///                      it is null.
/// @param[in]     text  the text; nothing is written when it is empty or null.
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
/// A table shows each element with 4 significant digits (a complex one as
/// "re+imj") in a frame drawn with box-drawing characters on the console and
/// with '|' and '-' on any other stream. The name stands as "s = " beside the
/// middle row; rows are numbered every 5th row of a table of more than 10
/// rows; columns that do not fit one 80-character line go on further pages.
/// The console pauses ("Press Enter to continue ...") before every 22nd row
/// and between pages. A 1-by-1 table is the single line "s = value".
/// The menu reads one line: S saves the array to a new file, A appends it to
/// a file (both ask for the file name, offering the last one used for real
/// or for complex arrays, "temp.m" at first), P lists it untransposed on the
/// printer, X ends the program with status 0, anything else (Enter, the end
/// of input) returns. The end of input answers a prompt with its default.
/// @{

/// Asks for a Real at the console: prints "s (lo to hi, default: def): "
/// (or "down to lo", "up to hi", or the default alone where a bound is
/// absent) and reads a line; an empty line gives def, other text is read as
/// a number (0 when it is none). A value outside [lo, hi] is asked again.
/// @param[in] s    the question.
/// @param[in] lo   the lower bound; -3.4028235e38 or below means none (NaN is
///                 reported 100, argument 2).
/// @param[in] hi   the upper bound; 3.4028235e38 or above means none (below
///                 lo or NaN is reported 100, argument 3).
/// @param[in] def  the default, within [lo, hi] (else report 100, argument 4).
/// @return the accepted value; def at the end of input, and at once (without
///         asking) after a continue past a bound that leaves no value possible.
Real prompt(const char* s, Real lo, Real hi, Real def);
/// Prints msg (or "Press Enter to continue ... " when it is empty) on a new
/// line and reads one line from the console.
/// @param[in] msg  the message; empty or null gives the default one.
/// @return the first character typed, in upper case; the line end (10) for
///         an empty line or the end of input.
int waitkey(const char* msg);
/// waitkey with the message "Press Enter to continue ... ".
/// @return as waitkey.
int pausekey();
/// Shows x as the line "s = x" and then the menu.
/// @param[in] s  the name shown (and saved under).
/// @param[in] x  the value.
void showval(const char* s, Real x);
/// Shows a vector as a framed table and then the menu.
/// @param[in] s     the name shown (and saved under).
/// @param[in] v     the elements v[1..n].
/// @param[in] n     the length, at least 1 (else report 100, argument 3, and
///                  nothing is shown).
/// @param[in] flag  0 shows a column of n rows, nonzero a row of n columns;
///                  the array is saved as an n-by-1 matrix either way.
void showvec(const char* s, vector v, int n, int flag);
/// Shows a matrix as a framed table and then the menu.
/// @param[in] s     the name shown (and saved under).
/// @param[in] A     the m-by-n matrix.
/// @param[in] m     the rows, at least 1.
/// @param[in] n     the columns, at least 1; a count below 1 is reported by
///                  the work copy (100 under mat) and no table is shown, the
///                  menu still is.
/// @param[in] flag  0 shows A as it is, nonzero its n-by-m transpose; the
///                  array is saved as it is either way.
void showmat(const char* s, matrix A, int m, int n, int flag);
/// Shows z as the line "s = re+imj" and then the menu.
/// @param[in] s  the name shown (and saved under).
/// @param[in] z  the value.
void showcval(const char* s, complex z);
/// Shows a complex vector as showvec does (not conjugated when transposed).
/// @param[in] s     the name shown (and saved under).
/// @param[in] z     the elements z[1..n].
/// @param[in] n     the length, at least 1 (else report 100, argument 3, and
///                  nothing is shown).
/// @param[in] flag  0 shows a column, nonzero a row.
void showcvec(const char* s, cvector z, int n, int flag);
/// Shows a complex matrix as showmat does (not conjugated when transposed).
/// @param[in] s     the name shown (and saved under).
/// @param[in] Z     the m-by-n complex matrix.
/// @param[in] m     the rows, at least 1.
/// @param[in] n     the columns, at least 1 (a count below 1 as for showmat,
///                  reported under cmat).
/// @param[in] flag  0 shows Z as it is, nonzero its n-by-m transpose.
void showcmat(const char* s, cmatrix Z, int m, int n, int flag);
/// The save dialogue: prints "Enter a file name <name>: ", reads a line (an
/// empty one takes name) and writes A with putmat to that name completed
/// with mfile.
/// @param[in,out] name  the default file name, a buffer of at least 80; gets
///                      the name taken, as typed (one of 80 or more
///                      characters is used but not kept).
/// @param[in]     A     the m-by-n matrix, written as it is.
/// @param[in]     m     the rows (checked by putmat).
/// @param[in]     n     the columns (checked by putmat).
/// @param[in]     s     the shown name; the variable is named after it.
/// @param[in]     mode  nonzero creates or empties the file, 0 appends to it.
void savemat(char* name, matrix A, int m, int n, const char* s, int mode);
/// The save dialogue of savemat for a complex matrix, written with putcmat.
/// @param[in,out] name  the default file name, as for savemat.
/// @param[in]     Z     the m-by-n complex matrix.
/// @param[in]     m     the rows (checked by putcmat).
/// @param[in]     n     the columns (checked by putcmat).
/// @param[in]     s     the shown name; the variable is named after it.
/// @param[in]     mode  nonzero creates or empties the file, 0 appends to it.
void savecmat(char* name, cmatrix Z, int m, int n, const char* s, int mode);
/// The printer stream: the file prn in the current folder, opened for
/// appending on the first call and the same stream after that.
/// @return the stream (not to be closed by the caller); null, with report
///         102 naming prn, when it cannot be opened (tried again next call).
std::FILE* openprn();
/// Lists x on the printer as the line "s = x" (no menu).
/// @param[in] s  the name shown.
/// @param[in] x  the value.
void listval(const char* s, Real x);
/// Lists a vector on the printer as a table (no menu); nothing when openprn
/// fails.
/// @param[in] s     the name shown.
/// @param[in] v     the elements v[1..n].
/// @param[in] n     the length, at least 1 (else report 100, argument 3, and
///                  nothing is listed).
/// @param[in] flag  0 lists a column, nonzero a row.
void listvec(const char* s, vector v, int n, int flag);
/// Lists z on the printer as the line "s = re+imj" (no menu).
/// @param[in] s  the name shown.
/// @param[in] z  the value.
void listcval(const char* s, complex z);
/// Lists a complex vector on the printer as listvec does.
/// @param[in] s     the name shown.
/// @param[in] z     the elements z[1..n].
/// @param[in] n     the length, at least 1 (else report 100, argument 3, and
///                  nothing is listed).
/// @param[in] flag  0 lists a column, nonzero a row.
void listcvec(const char* s, cvector z, int n, int flag);
/// Lists a matrix as a framed table on f (no menu) and flushes f.
/// @param[in,out] f     the stream: box-drawing frame when it is stdout,
///                      plain frame otherwise.
/// @param[in]     s     the name shown.
/// @param[in]     A     the m-by-n matrix.
/// @param[in]     m     the rows, at least 1.
/// @param[in]     n     the columns, at least 1; a count below 1 is reported
///                      by the work copy (100 under mat) and nothing is listed.
/// @param[in]     flag  0 lists A as it is, nonzero its n-by-m transpose.
void listmat(std::FILE* f, const char* s, matrix A, int m, int n, int flag);
/// Lists a complex matrix as listmat does (not conjugated when transposed).
/// @param[in,out] f     the stream, as for listmat.
/// @param[in]     s     the name shown.
/// @param[in]     Z     the m-by-n complex matrix.
/// @param[in]     m     the rows, at least 1.
/// @param[in]     n     the columns, at least 1 (a count below 1 as for
///                      listmat, reported under cmat).
/// @param[in]     flag  0 lists Z as it is, nonzero its n-by-m transpose.
void listcmat(std::FILE* f, const char* s, cmatrix Z, int m, int n, int flag);

/// @}

// --------------------------------------------------- Matlab plot scripts
/// @name Matlab plot scripts
/// Each graph routine writes one script (data blocks, plot or mesh command,
/// labels) to the name completed with mfile and announces it on the console.
/// A script is: "clear" with its variables (the file is created or emptied),
/// the data blocks (matrices transposed, so that row i of the caller's matrix
/// is curve i, and Z(i, j) at (x[i], y[j]) lands where mesh expects it), the
/// command, a title('..'), xlabel, ylabel (and zlabel for surfaces) line for
/// each non-empty text, written as given, and "box on" for curves. Then
/// "Matlab plot file NAME created." is printed. Failure: a count check
/// reports 100 and, after a continue, the script is still written when there
/// is a row or element to draw (else nothing is written); a file that cannot
/// be written is reported (102) by the writer that met it, and a script whose
/// first line fails is not written further nor announced.
/// @{

/// Writes the line "text" to a file.
/// @param[in] text  the line, without its line end.
/// @param[in] file  the file name, used as given (not completed).
/// @param[in] mode  nonzero creates or empties the file, 0 appends to it.
void putstr0(const char* text, const char* file, int mode);
/// Appends title('title'), xlabel('xlabel') and ylabel('ylabel') lines, each
/// only when its text is not empty (102 when the file cannot be opened).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] file    the file name, used as given.
void putstr1(const char* title, const char* xlabel, const char* ylabel, const char* file);
/// putstr1 with a zlabel('zlabel') line as well.
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] zlabel  the label of the z axis.
/// @param[in] file    the file name, used as given.
void putstr2(const char* title, const char* xlabel, const char* ylabel, const char* zlabel,
             const char* file);
/// Appends the annotation text(x,y,'text') to a script.
/// @param[in] x     where the text starts, in the units of the x axis.
/// @param[in] y     where the text starts, in the units of the y axis.
/// @param[in] text  the annotation.
/// @param[in] file  the file name, completed with mfile (102 shows it as given).
void addlabel(Real x, Real y, const char* text, const char* file);
/// Script of the curve of y against its index: plot(y).
/// @param[in] y       the values y[1..n].
/// @param[in] n       the count, at least 2 (else report 100, argument 2).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] file    the file name, completed with mfile.
void graphvec(vector y, int n, const char* title, const char* xlabel, const char* ylabel,
              const char* file);
/// Script of m curves, row i of Y against its index: plot(Y).
/// @param[in] Y       the m-by-n values.
/// @param[in] m       the curves, at least 1 (else report 100, argument 2).
/// @param[in] n       the points per curve, at least 2 (else report 100,
///                    argument 3).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] file    the file name, completed with mfile.
void graphmat(matrix Y, int m, int n, const char* title, const char* xlabel, const char* ylabel,
              const char* file);
/// Script of the curve of f over [a, b], sampled at the 301 points
/// x[i] = a + (b - a)(i - 1)/300 in order before the file is written:
/// plot(x,y). No checks.
/// @param[in] a       the start of the interval.
/// @param[in] b       the end of the interval (may be below a).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] f       the function, called 301 times.
/// @param[in] file    the file name, completed with mfile.
void graphfun(Real a, Real b, const char* title, const char* xlabel, const char* ylabel,
              realfun f, const char* file);
/// Script of the curve of y against x: plot(x,y).
/// @param[in] x       the abscissae x[1..n].
/// @param[in] y       the ordinates y[1..n].
/// @param[in] n       the points, at least 2 (else report 100, argument 3).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] file    the file name, completed with mfile.
void graphxy(vector x, vector y, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file);
/// Script of m curves, row i of Y against x: plot(x,Y).
/// @param[in] x       the abscissae x[1..n].
/// @param[in] Y       the m-by-n ordinates.
/// @param[in] m       the curves, at least 1 (else report 100, argument 3).
/// @param[in] n       the points, at least 2 (else report 100, argument 4).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] file    the file name, completed with mfile.
void graphxm(vector x, matrix Y, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file);
/// Script of m curves, row i of Y against row i of X.
/// @param[in] X       the m-by-n abscissae.
/// @param[in] Y       the m-by-n ordinates.
/// @param[in] m       the curves, at least 1 (else report 100, argument 3).
/// @param[in] n       the points, at least 2 (else report 100, argument 4).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] file    the file name, completed with mfile.
/// @param[in] flag    0 writes the one command plot(X,Y); nonzero writes
///                    "hold on", one plot per curve in the colours b, g, r,
///                    c, m, y in turn (the last curve drawn with squares),
///                    and "hold off".
void graphmm(matrix X, matrix Y, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file, int flag);
/// Script of the surface of Z over its indices: mesh(Z).
/// @param[in] Z       the m-by-n heights.
/// @param[in] m       the rows, at least 2 (else report 100, argument 2).
/// @param[in] n       the columns, at least 2 (else report 100, argument 3).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] zlabel  the label of the z axis.
/// @param[in] file    the file name, completed with mfile.
void plotmat(matrix Z, int m, int n, const char* title, const char* xlabel, const char* ylabel,
             const char* zlabel, const char* file);
/// Script of the surface of f over [a, b] x [c, d] on a grid of 61 by 61
/// equally spaced points, sampled before the file is written (x outer, y
/// inner): mesh(x,y,Z) with Z(j, i) = f(x[i], y[j]). No checks.
/// @param[in] a       the start of the x interval.
/// @param[in] b       the end of the x interval.
/// @param[in] c       the start of the y interval.
/// @param[in] d       the end of the y interval.
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] zlabel  the label of the z axis.
/// @param[in] f       the function f(x, y), called 3721 times.
/// @param[in] file    the file name, completed with mfile.
void plotfun(Real a, Real b, Real c, Real d, const char* title, const char* xlabel,
             const char* ylabel, const char* zlabel, realfun2 f, const char* file);
/// Script of the surface of Z over the grid x by y: mesh(x,y,Z).
/// @param[in] x       the grid x[1..m].
/// @param[in] y       the grid y[1..n].
/// @param[in] Z       the m-by-n heights, Z[i][j] at (x[i], y[j]).
/// @param[in] m       the points of x, at least 2 (else report 100, argument 4).
/// @param[in] n       the points of y, at least 2 (else report 100, argument 5).
/// @param[in] title   the title.
/// @param[in] xlabel  the label of the x axis.
/// @param[in] ylabel  the label of the y axis.
/// @param[in] zlabel  the label of the z axis.
/// @param[in] file    the file name, completed with mfile.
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
/// An order n below 1 is reported (100, with the argument's position) and,
/// after a continue, the routine returns at once: 0 (the largest Real for
/// condnum), outputs untouched. Work space that cannot be had is reported by the allocator
/// (101) and gives the failure result with the outputs untouched.
/// All matrices are n by n and all vectors hold n elements, addressed from 1.
/// @{

/// The singularity tolerance of the linear-system routines: epsilon() / 100,
/// an absolute bound on a pivot's magnitude.
/// @return about 1.19e-9.
Real singtol();

/// Divides each row of G by its largest coefficient, as ludec does with the
/// augmented matrix [A b] before it factorises. No argument is checked.
/// @param[in,out] G  n rows of at least max(n, m) elements; row i is divided
///                   by the largest |G(i, j)| over its first n columns (the
///                   coefficients), over its first m columns.
/// @param[in]     n  the number of rows, which is also the number of
///                   coefficient columns that give each row's scale.
/// @param[in]     m  the number of columns divided: n + 1 scales a
///                   right-hand side held in column n + 1 with its row; n
///                   scales the coefficients alone; 0 or less divides nothing.
/// @return 1 when every row was scaled; 0 at the first row whose largest
///         coefficient is below singtol() (a NaN is passed over): that row and
///         the rows after it are left as they were, those before it scaled.
int rowscale(matrix G, int n, int m);

/// The infinity norm: the largest row sum of magnitudes.
/// @param[in] A  the matrix, read only; a row sum that is NaN is passed over.
/// @param[in] n  the order, at least 1.
/// @return the norm; 0 for n < 1.
Real matnorm(matrix A, int n);

/// Factorises A by Crout's method with partial pivoting: L U = P A, L lower
/// triangular, U unit upper triangular. On a tie the upper row stays pivot.
/// @param[in]  A     the matrix, read only unless it is LU itself.
/// @param[in]  n     the order, at least 1.
/// @param[out] LU    L on and below the diagonal, U above it (U's unit
///                   diagonal is not stored); may be A. All zeros when A is
///                   singular.
/// @param[out] perm  perm(i) is the number in A of the row now in position i,
///                   a whole number stored as a Real; not written when A is
///                   singular. Must not share storage with A or LU.
/// @return the determinant of A (the product of the pivots, its sign following
///         the row exchanges); 0 when A is singular (see above) or work space
///         was refused (LU and perm then untouched).
Real lufac(matrix A, int n, matrix LU, vector perm);

/// Solves A x = b from lufac's factors: c = P b, L y = c, U x = y.
/// @param[in]  LU    the packed factors from lufac, read only.
/// @param[in]  perm  the row numbers from lufac, read only (truncated to ints).
/// @param[in]  b     the right-hand side, read only; may be x.
/// @param[in]  n     the order, at least 1.
/// @param[out] x     the solution.
/// @return 1 when solved; 0, with x not written, when the product of LU's
///         diagonal is exactly 0 (lufac's all-zero factors of a singular
///         matrix) or work space was refused.
int lusub(matrix LU, vector perm, vector b, int n, vector x);

/// Solves A x = b in one call: the rows of [A b] are divided by their largest
/// coefficients (as rowscale does, stopping at a row below singtol()), then
/// factorised and solved as lufac and lusub do.
/// @param[in]  A  the matrix, read only.
/// @param[in]  b  the right-hand side, read only; may be x.
/// @param[in]  n  the order, at least 1; for n = 1, x(1) = b(1) / A(1, 1)
///                unless |A(1, 1)| < singtol().
/// @param[out] x  the solution; not written when the result is 0.
/// @return 1 when solved; 0 when A is singular or work space was refused.
int ludec(matrix A, vector b, int n, vector x);

/// The determinant by lufac's factorisation.
/// @param[in] A  the matrix, read only.
/// @param[in] n  the order, at least 1; for n = 1 the result is A(1, 1)
///               itself, with no tolerance test.
/// @return the determinant; 0 when A is singular (a pivot below singtol(), even
///         if the true determinant is a small nonzero number) or work space was
///         refused.
Real det(matrix A, int n);

/// The inverse, solved column by column from lufac's factors.
/// @param[in]  A  the matrix, read only; may be B.
/// @param[in]  n  the order, at least 1.
/// @param[out] B  the inverse; not written when the result is 0.
/// @return the determinant of A (for n = 1, A(1, 1)); 0 when A is singular or
///         work space was refused.
Real inv(matrix A, int n, matrix B);

/// The condition number ||A|| ||A^-1|| in the infinity norm (matnorm), exact
/// or estimated.
/// @param[in] A  the matrix, read only.
/// @param[in] n  the order, at least 1; for n = 1 the result is 1, or the
///               largest Real when |A(1, 1)| < singtol().
/// @param[in] q  0 for the exact value, from the inverse. A positive q is the
///               number of random trials of the estimate: A is factorised
///               once, each trial solves A y = x for x of n uniform draws in
///               [-1, 1] from the library's generator (so repeated calls
///               differ unless randinit reseeds it), and ||A^-1|| is taken as
///               the largest ratio |y| / |x| seen, a lower bound that grows
///               towards the exact value with q. A negative q is reported
///               (100, argument 3) and then gives the exact value.
/// @return the condition number, at least 1 up to rounding; the largest Real
///         (FLT_MAX) when A is singular, the inverse or a trial's solution is
///         not finite, or work space was refused.
Real condnum(matrix A, int n, int q);

/// The residual norm: the largest |b(i) - (A x)(i)|.
/// @param[in] A  the matrix, read only.
/// @param[in] b  the right-hand side, read only.
/// @param[in] x  the trial solution, read only.
/// @param[in] n  the order, at least 1.
/// @return the norm; NaN when a component of b - A x is NaN; the largest Real
///         when work space was refused (so no caller takes it for small).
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
/// Arguments are checked in order and only the first bad one is reported
/// (100, with its position); after a continue an order or dimension below 1
/// returns 0 at once with the outputs untouched (sr goes on with m below 1,
/// making one sweep). Work space that cannot be had is
/// reported by the allocator (101) and gives 0 with the outputs untouched;
/// in sr a residual without it counts as the largest Real, and the sweeps
/// go on.
/// @{

/// Solves A x = b by successive relaxation, in place: each sweep takes row
/// i = 1..n in turn, x(i) = (1 - alpha) x(i) + alpha (b(i) - sum over j != i
/// of A(i, j) x(j)) / A(i, i), each new x(i) used at once by later rows.
/// @param[in,out] x      the starting guess on entry; the last sweep's
///                       iterate on return (unchanged for a result of 0).
/// @param[in]     A      the n by n matrix, read only.
/// @param[in]     b      the right-hand side, read only.
/// @param[in]     alpha  the relaxation factor, at least 0 (else report 100,
///                       argument 4): 1 is Gauss-Seidel, between 1 and 2
///                       over-relaxation.
/// @param[in]     tol    the sweeps stop once residual(A, b, x, n) is below
///                       it; at least 0 (else argument 5); 0 runs all m sweeps
///                       unless the residual is exactly 0.
/// @param[in]     n      the order, at least 1 (else argument 6).
/// @param[in]     m      the largest number of sweeps, at least 1 (else
///                       argument 7).
/// @return the sweeps made; m when the limit stopped them or the residual
///         became NaN or infinite; 0 when some |A(i, i)| < singtol().
int sr(vector x, matrix A, vector b, Real alpha, Real tol, int n, int m);

/// Solves a rectangular system: square by ludec; with more equations than
/// unknowns in the least-squares sense, by ludec on the normal equations
/// A^T A x = A^T b; with fewer, the solution of least norm, x = geninv(A) b.
/// @param[in]  A  the m by n matrix, read only.
/// @param[in]  b  the m right-hand sides, read only; may be x.
/// @param[in]  m  the number of equations, at least 1 (else report 100,
///                argument 3).
/// @param[in]  n  the number of unknowns, at least 1 (else argument 4).
/// @param[out] x  the n unknowns.
/// @return 1 when solved; 0 when the matrix involved (A, A^T A or A A^T) is
///         singular: x is then unwritten for m >= n and set to 0 for m < n.
int gensys(matrix A, vector b, int m, int n, vector x);

/// The generalised inverse of a full-rank matrix: A^-1 for m = n,
/// (A^T A)^-1 A^T for m > n, A^T (A A^T)^-1 for m < n.
/// @param[in]  A  the m by n matrix, read only; may be B when m = n.
/// @param[in]  m  the number of rows, at least 1 (else report 100, argument 2).
/// @param[in]  n  the number of columns, at least 1 (else argument 3).
/// @param[out] B  the n by m inverse; not written when the result is 0.
/// @return 1 when formed; 0 when the determinant of the square matrix
///         inverted is below epsilon()/100 in magnitude.
int geninv(matrix A, int m, int n, matrix B);

/// @}

// ---------------------------------------------------- tridiagonal systems
/// @name Tridiagonal systems
/// The determinant, or 0 with x untouched when a pivot is negligible.
/// @{

/// Solves a tridiagonal system by Crout's factorisation in O(n), without
/// pivoting.
/// @param[in]  T  three rows of n elements, read only: T(1, k) = a(k, k+1) the
///                superdiagonal and T(3, k) = a(k+1, k) the subdiagonal for
///                k = 1..n-1, T(2, k) = a(k, k) the diagonal; T(1, n) and
///                T(3, n) are not read.
/// @param[in]  b  the right-hand side, read only; may be x.
/// @param[in]  n  the order, at least 3 (else report 100, argument 3; after a
///                continue orders 1 and 2 are solved, below 1 gives 0).
/// @param[out] x  the solution; untouched when a pivot fails.
/// @return the determinant (the product of the pivots); 0, with x untouched,
///         when a pivot, the last one included, is below epsilon()/100 in
///         magnitude or work space was refused. A determinant that underflows
///         (a long system with pivots below 1) is 0 too, with x solved.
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
/// An order or degree below 1 is reported (100, with its position) and,
/// after a continue, the routine returns at once (0) with its outputs
/// untouched.
/// Work space that cannot be had is reported by the allocator (101): the
/// outputs are then untouched and roots and powereig return m (except that
/// powereig's inverse method, refused it while it forms det(A), takes A for
/// singular).
/// @{

/// The characteristic polynomial det(x I - A) by the Faddeev-Leverrier
/// recursion (n - 1 matrix products).
/// @param[in]  A  the n by n matrix, read only.
/// @param[in]  n  the order, at least 1 (else report 100, argument 2).
/// @param[out] c  n + 1 coefficients in ascending powers:
///                p(x) = c(1) + c(2) x + ... + c(n+1) x^n, c(n+1) = 1,
///                c(n) = -trace(A), c(1) = (-1)^n det(A).
void leverrier(matrix A, int n, vector c);

/// The roots of a real polynomial, as the eigenvalues of its companion matrix
/// by qr.
/// @param[in]  a    n + 1 coefficients in ascending powers (as leverrier's c),
///                  read only. |a(n+1)| below epsilon() is reported (304, with
///                  n in the argument slot) and, after a continue, divided by.
/// @param[in]  tol  qr's deflation tolerance (qr checks it: argument 4 of qr).
/// @param[in]  n    the degree, at least 1 (else report 100, argument 3).
/// @param[in]  m    qr's step limit (qr checks it: argument 3 of qr).
/// @param[out] z    the n roots, by decreasing modulus for n >= 3 (a complex
///                  pair as two conjugates, real roots with imaginary part 0).
/// @return qr's result: the QR steps made minus one; m when not converged
///         (the roots of the unfinished block are then not written).
int roots(vector a, Real tol, int n, int m, cvector z);

/// The eigenvalue of largest magnitude (direct power method) or of smallest
/// magnitude (inverse power method, from lufac's factors), with its
/// eigenvector. Each iteration normalises y = x / max|x(i)|, forms x = A y
/// (or solves A x = y), and takes lambda as the Rayleigh quotient y.x / y.y.
/// @param[in]     A       the n by n matrix, read only.
/// @param[in]     n       the order, at least 1 (else report 100, argument 2).
/// @param[in]     tol     the iterations stop once max|lambda y - x| is not
///                        above it; at least 0 (else argument 3, also for a
///                        NaN, which after a continue returns m with lambda
///                        NaN); 0 runs all m iterations.
/// @param[in]     m       the largest number of iterations, at least 1 (else
///                        argument 4).
/// @param[in]     dir     1 or more: largest magnitude; 0 or less: smallest.
/// @param[out]    lambda  the eigenvalue (in the inverse method the reciprocal
///                        of the inverse's quotient).
/// @param[in,out] x       the start on entry (a start whose largest magnitude
///                        is at most epsilon() is replaced by uniform draws in
///                        [-1, 1] from the library's generator); on return the
///                        eigenvector, largest magnitude 1. For a singular
///                        matrix in the inverse method, the start.
/// @return the iterations made; m when not converged; 0 for a singular matrix
///         in the inverse method (|det(A)| < epsilon()): lambda = 0, and the
///         message "The matrix in powereig is singular." is printed and Enter
///         awaited (pausekey).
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
/// Every shift draws one number from the library's random generator, so the
/// step count and the last digits depend on its state (randinit resets it).
/// @{

/// Sets A to the n by n identity (n below 1 is reported by zeromat).
/// @param[out] A  the matrix, n rows of n elements.
/// @param[in]  n  the order.
void unitmat(matrix A, int n);

/// The two eigenvalues of the 2 by 2 block in rows and columns k and k+1.
/// No argument is checked.
/// @param[in]  A  the matrix holding the block, read only.
/// @param[in]  k  the block's first row and column, 1 or more.
/// @param[out] z  z(1) and z(2): a complex pair with positive imaginary part
///                first; or two real values, z(1) the one of larger magnitude.
void blockeig(matrix A, int k, cvector z);

/// Reduces A to upper Hessenberg form H = P^T A P by Householder reflections.
/// @param[in]  A  the n by n matrix, read only; may be H or P.
/// @param[in]  n  the order, at least 1 (else report 100, argument 2; after a
///                continue nothing is written).
/// @param[out] H  the Hessenberg form, exactly 0 below the subdiagonal; A
///                itself for n < 3 or when A is Hessenberg already.
/// @param[out] P  the orthogonal transformation (first row and column e1).
///                Without work space (reported 101) H is a copy of A and P = I.
void house(matrix A, int n, matrix H, matrix P);

/// All eigenvalues of a real matrix by the shifted QR method on its
/// Hessenberg form (house), with Givens rotations, deflating one real value
/// or one 2 by 2 block at a time.
/// @param[in]  A    the n by n matrix, read only.
/// @param[in]  n    the order, at least 1 (else report 100, argument 2; after
///                  a continue the result is 0 and z untouched).
/// @param[in]  m    the step limit, at least 1 (else argument 3): m + 1 steps
///                  at most; 30 n is ample.
/// @param[in]  tol  the absolute deflation tolerance on subdiagonal elements,
///                  at least 0 (else argument 4, also for a NaN); 10 eps
///                  ||A|| is a good choice.
/// @param[out] z    the n eigenvalues, a complex pair as two conjugates, real
///                  values with imaginary part 0; by decreasing modulus for
///                  n >= 3, in blockeig's order for n = 2. When the limit
///                  stops the steps, the entries of the unfinished block keep
///                  their contents and are sorted with the rest.
/// @return the steps made minus one, at least 0; m when not converged, when
///         A holds a NaN or an infinity, tol is NaN or work space was refused.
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
/// Arguments are checked in order and only the first bad one is reported
/// (100); after a continue an order below 1 returns at once (jacobi 0,
/// danilevsky -1) with the outputs untouched. Work space that cannot be had
/// is reported by the allocator (101) and leaves the outputs untouched
/// (jacobi returns m, danilevsky -1; refused to qr's steps, danilevsky
/// returns m as qr does).
/// @{

/// The position of the largest magnitude above the diagonal, the first in
/// row-major order among equals (a NaN is never chosen). No argument is
/// checked.
/// @param[in]  A  the n by n matrix, read only.
/// @param[in]  n  the order.
/// @param[out] p  the row, p < q.
/// @param[out] q  the column.
void maxoff(matrix A, int n, int* p, int* q);

/// The eigenvalues and orthonormal eigenvectors of a real symmetric matrix:
/// Householder reduction, then Jacobi rotations, each annihilating the
/// largest off-diagonal element, until all are below tol.
/// @param[in]  A    the n by n symmetric matrix, read only; may be V. Each pair
///                  i < j with |A(i, j) - A(j, i)| > epsilon()/100 is
///                  reported (306, argument 0) before anything is written;
///                  after a continue it goes on with A as it is.
/// @param[in]  n    the order, at least 1 (else report 100, argument 3).
/// @param[in]  m    the largest number of rotations, at least 1 (else report
///                  100, argument 4).
/// @param[in]  tol  the rotations stop once every off-diagonal magnitude is
///                  below it; not checked: 0 or less makes all m rotations, a
///                  NaN none.
/// @param[out] d    the eigenvalues, by decreasing magnitude (equal
///                  magnitudes keep their order).
/// @param[out] V    the eigenvectors, column i for d(i).
/// @return the rotations made; m when the limit stopped them, a NaN or an
///         infinity appeared, tol is NaN or work space was refused.
int jacobi(matrix A, int n, int m, Real tol, vector d, matrix V);

/// The eigenvalues (by qr) and eigenvectors (by Danilevsky's similarity to
/// Frobenius form A S = S F, refined by inverse iteration where needed) of a
/// general real matrix.
/// @param[in]  A    the n by n matrix, read only.
/// @param[in]  n    the order, at least 1 (else report 100, argument 2).
/// @param[in]  m    qr's step limit, at least 1 (else argument 3).
/// @param[in]  tol  qr's deflation tolerance, at least 0 (else argument 4, also
///                  for a NaN).
/// @param[out] z    the eigenvalues, as qr gives them.
/// @param[out] V    the eigenvectors, column i for z(i): S y, not normalised,
///                  or, where refined, scaled to largest magnitude 1.
/// @return qr's result (m: not converged; the unwritten entries of z then
///         keep their contents and V's columns are built from them); 1 for
///         n = 1 (z(1) = A(1, 1), V(1, 1) = 1); -1, with z and V untouched,
///         when a row's candidate pivots are all below epsilon() (every
///         triangular matrix of order 2 or more) or work space was refused.
int danilevsky(matrix A, int n, int m, Real tol, cvector z, cmatrix V);

/// @}

/// @}  eigen

/// @defgroup fit Curve fitting
/// Piecewise-linear and spline interpolation, least-squares polynomials, smoothing and bilinear interpolation.
/// @{

// ----------------------------------------------------------- curve fitting
/// @name Curve fitting
/// Abscissae xs(1..n) are expected increasing, ys(k) belonging to xs(k). The
/// interval used for a point t is the first k with t <= xs(k+1), k = 1..n-1
/// (n-1 when there is none): a point on an inner knot takes the interval on
/// its left, points beyond the ends extrapolate the end pieces.
/// spline and polyfit work in two phases chosen by init: init nonzero
/// computes the coefficients from the data into the caller's c or P and then
/// evaluates; init 0 only evaluates from the c or P an earlier call stored
/// (the data are then not checked, and for polyfit not read).
/// A fit record P of degree m has 3 rows and m+1 columns, addressed from 1:
/// P(1, i) is the coefficient a(i) of the fit on p(i-1), P(2, i) = alpha(i),
/// P(3, i) = beta(i) (beta(1) = 0), where p0 = 1, p1 = x - alpha(1) and
/// pk = (x - alpha(k)) p(k-1) - beta(k) p(k-2) are the polynomials orthogonal
/// under the weighted sum over the points; the fit is the sum of a(i) p(i-1).
/// piece and bilin end the program (309, exit status 1) when the interval they
/// use has coincident ends; the interval is the first whose right end is at or
/// beyond the point, whatever the order of the abscissae. An installed
/// handler that throws leaves them by its exception instead, and one that
/// answers continue still ends the program. spline returns 0,
/// leaving c and evaluating nothing, when its coefficient phase refuses the
/// abscissae (a console message) or cannot solve its tridiagonal system; s of
/// smooth may be ys. smooth returns at once, s untouched, after a continue
/// past n < 1 or a degree outside 0..n-1 (no fit is determined). polyfit
/// returns 0 at once, P neither written nor read, after a continue past a
/// degree m < 0 or m >= n (or m = INT_MAX with n < 1). A work array that
/// cannot be had is reported (101); the routine then returns 0 (spline,
/// polyfit) or leaves s untouched (smooth), c and P unwritten. Every report
/// comes before c, P or s is written, so a handler that throws leaves them as
/// they were.
/// @{

/// Piecewise-linear interpolation of the table (xs, ys).
/// @param[in] x   the point.
/// @param[in] xs  the abscissae xs(1..n).
/// @param[in] ys  the ordinates ys(1..n).
/// @param[in] n   the number of points, at least 2 (else report 100, argument
///                4, and the result 0).
/// @return the line through the ends of the interval used, at x; ends the
///         program with report 309 (status 1) when those ends are closer than
///         epsilon().
Real piece(Real x, vector xs, vector ys, int n);

/// Natural cubic spline through (xs, ys): second derivative 0 at both ends.
/// @param[in] x     the point.
/// @param[in] xs    the abscissae xs(1..n), strictly increasing when init is
///                  nonzero.
/// @param[in] ys    the ordinates ys(1..n).
/// @param[in,out] c the second derivatives at the knots, c(1..n) (c(1) = c(n)
///                  = 0): written when init is nonzero, read always.
/// @param[in] n     the number of knots, at least 3 (else report 100, argument
///                  5; after a continue 2 knots give the chord, with the
///                  solver's report of tridec's argument 3 when init is
///                  nonzero, and fewer knots return 0).
/// @param[in] init  nonzero: compute c from the data, then evaluate; 0:
///                  evaluate from c as stored.
/// @return the spline at x, cubics carried in double; 0, c untouched, when
///         init is nonzero and the abscissae do not increase (two console
///         lines, no report) or the spline's system cannot be solved.
Real spline(Real x, vector xs, vector ys, vector c, int n, int init);

/// Weighted least-squares polynomial of degree m through orthogonal
/// polynomials, evaluated at x.
/// @param[in] x     the point.
/// @param[in] xs    the abscissae xs(1..n), read when init is nonzero.
/// @param[in] ys    the ordinates ys(1..n), read when init is nonzero.
/// @param[in] w     the weights w(1..n), read when init is nonzero; the fit
///                  minimises the sum of w(j) (fit(xs(j)) - ys(j))^2.
/// @param[in,out] P the fit record, 3 rows by m+1 columns (layout in the
///                  section above): written when init is nonzero, read always.
/// @param[in] n     the number of points, at least 1 (else report 100,
///                  argument 6; then init nonzero returns 0 at once).
/// @param[in] m     the degree, 0..n-1 (else report 100, argument 7, and the
///                  result 0, P untouched).
/// @param[in] init  nonzero: fit the data into P, then evaluate; 0: evaluate
///                  the fit stored in P.
/// @return the fit at x; not finite where a weighted square sum vanishes
///         (all weights 0, fewer distinct abscissae than m+1).
Real polyfit(Real x, vector xs, vector ys, vector w, matrix P, int n, int m, int init);

/// The orthogonal polynomial p(k) of a fit record, by its recurrence.
/// @param[in] x  the point.
/// @param[in] P  a fit record of degree m made by polyfit; rows 2 and 3 read
///               up to column k (not read for k = 0).
/// @param[in] m  the degree of the record, at least 0 (else report 100,
///               argument 3).
/// @param[in] k  the degree of the wanted polynomial, 0..m (else report 100,
///               argument 4, followed by m shown through showval as "m = ").
/// @return p(k)(x): 1 for k = 0; after a continue p(m+1) for k = m+1, which
///         the record also holds, and 0 for k < 0 or k > m+1.
Real orthpoly(Real x, matrix P, int m, int k);

/// Smooths data by the least-squares polynomial of degree m, all weights 1.
/// @param[in] xs  the abscissae xs(1..n).
/// @param[in] ys  the ordinates ys(1..n).
/// @param[in] n   the number of points, at least 1 (else report 100,
///                argument 3).
/// @param[in] m   the degree, 0..n-1 (else report 100, argument 4; both
///                arguments are reported, then s is left untouched).
/// @param[out] s  s(1..n), the fit at xs(1..n); may be ys.
void smooth(vector xs, vector ys, int n, int m, vector s);

/// Bilinear interpolation on the grid Z(i, j) = z(xs(i), ys(j)).
/// @param[in] x   the first coordinate of the point.
/// @param[in] y   the second coordinate of the point.
/// @param[in] xs  the grid abscissae xs(1..m), along the rows of Z.
/// @param[in] ys  the grid ordinates ys(1..n), along the columns of Z.
/// @param[in] Z   the values, m rows by n columns.
/// @param[in] m   the number of abscissae, at least 2 (else report 100,
///                argument 6).
/// @param[in] n   the number of ordinates, at least 2 (else report 100,
///                argument 7; both are reported, and the result is 0).
/// @return the bilinear interpolant in the cell used, at (x, y); ends the
///         program with report 309 (status 1) when either side of that cell
///         is shorter than epsilon().
Real bilin(Real x, Real y, vector xs, vector ys, matrix Z, int m, int n);

/// @}

/// @}  fit

/// @defgroup roots Roots
/// The quadratic formula, synthetic division, scalar root finders, polynomial roots and Newton's method for systems.
/// @{

// ------------------------------------ quadratic formula, synthetic division
/// @name Quadratic formula, synthetic division
/// Polynomials are stored in ascending powers: degree n has the n + 1
/// coefficients a[1..n+1], p(x) = a[1] + a[2] x + ... + a[n+1] x^n.
/// The quotient b of syndiv and syndiv2 must not be a. A degree n = INT_MAX,
/// whose n + 1 coefficients no index reaches, is reported like one too small
/// and returns at once (syndiv 0). Every report comes before an output is
/// written, so a handler that throws leaves them as they were.
/// @{

/// Both roots of a[1] + a[2] x + a[3] x^2 by the quadratic formula without
/// cancellation.
/// @param[in]  a  the coefficients a[1..3]; |a[3]| below epsilon() is
///                reported (304, argument field 2) and the formulas go on,
///                giving values that need not be finite.
/// @param[out] c  c[1..2]: real roots with c[1] the larger in magnitude and
///                c[2] from the product of the roots; a complex pair with
///                c[1].im of the sign of a[3] and c[2] its conjugate.
void quadratic(vector a, cvector c);

/// Divides p by (x - r) by Horner's scheme: p(x) = (x - r) q(x) + p(r).
/// @param[in]  a  the dividend, a[1..n+1]; read only.
/// @param[in]  r  the root of the divisor.
/// @param[in]  n  the degree, at least 2 (else report 100, argument 3;
///                after a continue n = 1 gives b[1] = a[2], and n < 1 returns
///                0 with b untouched).
/// @param[out] b  the quotient q, b[1..n], degree n - 1; not a.
/// @return the remainder p(r).
Real syndiv(vector a, Real r, int n, vector b);

/// Divides p by x^2 - u x - v: p(x) = (x^2 - u x - v) q(x) + r1 x + r0.
/// A conjugate pair re +- i im is removed with u = 2 re, v = -(re^2 + im^2).
/// @param[in]  a   the dividend, a[1..n+1]; read only.
/// @param[in]  u   the divisor's coefficient u.
/// @param[in]  v   the divisor's coefficient v.
/// @param[in]  n   the degree, at least 3 (else report 100, argument 4, and
///                 return with b, r1 and r0 untouched).
/// @param[out] b   the quotient q, b[1..n-1], degree n - 2; not a.
/// @param[out] r1  the remainder's coefficient of x.
/// @param[out] r0  the remainder's constant term.
void syndiv2(vector a, Real u, Real v, int n, vector b, Real* r1, Real* r0);

/// @}

// ------------------------------------------------------ scalar root finders
/// @name Scalar root finders
/// Each makes steps until the residual |f| at its newest estimate is at most
/// tol (tol bounds the residual, never the step or the bracket) or m steps
/// have been made. Argument reports are code 100 with the argument's number,
/// made as one chain (only the first bad argument is reported); after a
/// continue the run goes on with the arguments as given.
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
/// where the second difference is 0. Every report comes before x is written,
/// so a handler that throws leaves it as it was.
/// @{

/// Bisection of the bracket [a, b].
/// @param[in]  a    the left end of the bracket.
/// @param[in]  b    the right end, above a (else report 100, argument 2,
///                  value b); f(a) and f(b) of the same sign or zero are
///                  reported as 305 and the steps go on on [a, b].
/// @param[in]  tol  the tolerance on |f|, at least 0 (argument 3).
/// @param[in]  m    the largest number of steps, at least 1 (argument 4).
/// @param[out] x    the last midpoint.
/// @param[in]  f    the function; called at a, b, then once per step.
/// @return the steps taken, 1..m; m when not converged.
int bisect(Real a, Real b, Real tol, int m, Real* x, realfun f);

/// False position: the bracket is cut where the chord through its ends
/// crosses 0.
/// @param[in]  a    the left end of the bracket.
/// @param[in]  b    the right end, above a (else report 100, argument 2,
///                  value b); no sign change of f over [a, b] is reported as
///                  305 and the steps go on.
/// @param[in]  tol  the tolerance on |f|, at least 0 (argument 3).
/// @param[in]  m    the largest number of steps, at least 1 (argument 4).
/// @param[out] x    the last chord crossing.
/// @param[in]  f    the function; called at a, b, then once per step.
/// @return the steps taken, 1..m; m when not converged.
int falsepos(Real a, Real b, Real tol, int m, Real* x, realfun f);

/// The secant method from two guesses.
/// @param[in]  x0   the first guess.
/// @param[in]  x1   the second guess; |x1 - x0| below epsilon() is reported
///                  as 310 (then tol and m are not checked).
/// @param[in]  tol  the tolerance on |f|, at least 0 (argument 3).
/// @param[in]  m    the largest number of steps, at least 1 (argument 4).
/// @param[out] x    the last estimate (x1 when no step could be formed).
/// @param[in]  f    the function; called at x0, x1, then once per step.
/// @return the steps taken, 1..m; m when not converged.
int secant(Real x0, Real x1, Real tol, int m, Real* x, realfun f);

/// Muller's method: the root nearest x2 of the parabola through the last
/// three points, in complex arithmetic.
/// @param[in]  x0   the first guess.
/// @param[in]  x1   the second guess; within epsilon() of x0: report 310.
/// @param[in]  x2   the third guess; within epsilon() of x0 or x1: report
///                  310 (then tol and m are not checked).
/// @param[in]  tol  the tolerance on |f| (modulus), at least 0 (argument 4).
/// @param[in]  m    the largest number of steps, at least 1 (argument 5).
/// @param[out] x    the last estimate (x2 when no step could be formed).
/// @param[in]  f    the complex function; called at x0, x1, x2, then once
///                  per step.
/// @return the steps taken, 1..m; m when not converged.
int muller(complex x0, complex x1, complex x2, Real tol, int m, complex* x, complexfun f);

/// Fixed-point iteration x <- x - alpha f(x), optionally with Aitken's
/// extrapolation of the last three iterates.
/// @param[in]  x0     the start.
/// @param[in]  alpha  the factor of f in the step.
/// @param[in]  tol    the tolerance on |f|, at least 0 (argument 3).
/// @param[in]  m      the largest number of steps, at least 1 (argument 4).
/// @param[in]  accel  1: extrapolate from the third step on, judging the
///                    extrapolated value (one more call of f per step); 0:
///                    plain iteration. Other values are reported (argument
///                    5) and act as 1.
/// @param[out] x      the last extrapolated value when one was formed, else
///                    the last iterate; the extrapolation never feeds back.
/// @param[in]  f      the function; called at x0, then once per step (twice
///                    when an extrapolated value is judged).
/// @return the steps taken, 1..m; m when not converged.
int aitken(Real x0, Real alpha, Real tol, int m, int accel, Real* x, realfun f);

/// Newton's method for one equation.
/// @param[in]  x0   the start.
/// @param[in]  tol  the tolerance on |f|, at least 0 (argument 2).
/// @param[in]  m    the largest number of steps, at least 1 (argument 3).
/// @param[out] x    the last iterate.
/// @param[in]  f    f(x, 0) the value, f(x, 1) the derivative; called with 0
///                  at x0, then with 1 and 0 once each per step.
/// @return the steps taken, 1..m; m when not converged.
int Newton1(Real x0, Real tol, int m, Real* x, derivfun f);

/// @}

// --------------------------------------------------------- polynomial roots
/// @name Polynomial roots
/// Polynomials in the ascending layout a[1..n+1] of the quadratic formula's
/// section. laguerre returns its iteration count (m: not converged, the last
/// iterate is stored); polyroot the largest count of its laguerre calls, with
/// every root written to c[1..n] however far it got. c must not be a. A degree
/// n = INT_MAX is reported like n < 1 and returns 0. Where p p'' or p'^2
/// overflow a float, laguerre forms the same step from p'/p and p''/p in
/// scaled double; where the step is not finite or longer than a bound on the
/// roots plus |x|, it takes a turning step of |x| plus half that bound, and
/// it never divides through cdiv (no report 104). An infinite residual lets
/// it go on; only NaN stops it (count m). A last root that polishing leaves
/// complex is kept alone, with no conjugate past c[n]. Every report (101 of a
/// work array included) comes before root or c is written, so a handler that
/// throws leaves them as they were.
/// @{

/// One root of a real polynomial by Laguerre's method.
/// @param[in]  x0    the complex start.
/// @param[in]  tol   the tolerance on |p(x)|, met when |p(x)| < tol strictly;
///                   at least 0 (else report 100, argument 2).
/// @param[in]  m     the largest number of iterations, at least 1 (argument
///                   3).
/// @param[in]  a     the coefficients a[1..n+1]; read only.
/// @param[in]  n     the degree, at least 1 (argument 5; after a continue
///                   the result is 0 with root untouched).
/// @param[out] root  the root: the closed form for n = 1 and 2 (the first
///                   root of quadratic, which reports 304 for |a[3]| below
///                   epsilon()), else the last iterate; x0 when the work
///                   arrays cannot be had (report 101, result m).
/// @return the iterations, 0 for n <= 2, else 1..m; m when not converged.
int laguerre(complex x0, Real tol, int m, vector a, int n, complex* root);

/// All roots of a real polynomial: Laguerre from a small random start (from
/// randu) on the deflated polynomial, polishing on the full one, removal of
/// a real root or a conjugate pair by synthetic division.
/// @param[in]  a    the coefficients a[1..n+1]; read only. |a[n+1]| below
///                  epsilon() is reported as 304 with n in the argument
///                  field, and the run goes on.
/// @param[in]  tol  the tolerance passed to laguerre, at least 0 (argument
///                  2).
/// @param[in]  n    the degree, at least 1 (argument 3; after a continue the
///                  result is 0 with c untouched).
/// @param[in]  m    the iteration limit of each laguerre call, at least 1
///                  (argument 4).
/// @param[out] c    the roots c[1..n] by decreasing modulus (csort), a
///                  complex root followed by its conjugate, written at the
///                  end of the run; untouched when the work arrays cannot be
///                  had (report 101, result m).
/// @return the largest iteration count of the laguerre calls; m when one did
///         not converge.
int polyroot(vector a, Real tol, int n, int m, cvector c);

/// @}

// -------------------------------------------------------- nonlinear systems
/// @name Nonlinear systems
/// newton returns the number of steps (m: not converged, also after a
/// residual that stopped being finite), with the last iterate in x. A singular
/// Jacobian repeats the previous correction (none before the first solve, so
/// a start where J is singular never moves and returns m). jacobian reads x
/// only; A must not share storage with x. Its step for column j is
/// sqrt(eps) max(1, |x(j)|), so that a large x(j) still moves. A handler that
/// throws at a report (the arguments, or 101 of a work array, newton's own or
/// jacobian's inside it) leaves x at the last iterate, the start when no step
/// was made, and A of jacobian as it was.
/// @{

/// Newton's method for the n equations F(x) = 0: each step solves
/// J d = F(x) (ludec) and sets x = x - d, until the largest |F_i| is at most
/// tol.
/// @param[in,out] x  the start x[1..n] in, the last iterate out; untouched
///                   when a work array cannot be had (report 101, result m).
/// @param[in]  tol   the tolerance on max |F_i(x)|, at least 0 (else report
///                   100, argument 2).
/// @param[in]  n     the number of equations and unknowns, at least 1
///                   (argument 3; after a continue the result is 0).
/// @param[in]  m     the largest number of steps, at least 1 (argument 4).
/// @param[in]  f     the system: f(x, n, y) fills y[1..n] with F(x).
/// @param[in]  J     the Jacobian: J(x, n, A) fills A[i][j] with dF_i/dx_j;
///                   empty (nullptr): central differences by jacobian, 2n
///                   more calls of f per step.
/// @return the steps taken, 1..m; m when not converged.
int newton(vector x, Real tol, int n, int m, sysfun f, sysjacfun J);

/// The Jacobian of F at x by central differences.
/// @param[in]  x  the point x[1..n]; read only.
/// @param[in]  n  the number of equations and unknowns; below 1 nothing is
///                done (no report).
/// @param[out] A  A[i][j] = (F_i(x + h_j e_j) - F_i(x - h_j e_j)) / (2 h_j),
///                n by n; untouched when a work array cannot be had (report
///                101).
/// @param[in]  f  the system: f(x, n, y) fills y[1..n] with F(x); called 2n
///                times.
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
/// stiff0 takes f, the Jacobian and the time derivative once per interval, at
/// its start, and factorises I - hJ once per level; the smoothing step takes f
/// at (t1, Y(K+1)) with them. Its count: n + J + D per interval tried (J is
/// n^2, or 2n^2 by differences; D is n, or 2n), and n per sub-step.
/// stiff0 ends an interval no earlier than level 3.
/// stiff0 accepts a level only when its estimate and the change from the
/// previous level's extrapolate are both within tol max(1, |x|), and the same
/// held at the level before; *e is the larger of the two (over the halves of
/// a divided interval, the largest).
/// stiff0 divides an interval that no level up to 8 accepts, or where I - hJ is
/// singular or a value is not finite, into halves, and those again, within q.
/// stiff0 returns q when tol cannot be met within q or a half can no longer be
/// halved in Real: x then holds the last extrapolate (of the part in hand) and
/// *e its estimate (NaN after a value that is not finite, the largest Real
/// after a singular I - hJ). So a stiff count below q means that every
/// sub-interval met tol; an estimate above tol never ends an interval.
/// stiff0 does not divide when tol is below epsilon() (tol = 0 included): its
/// halves would agree only through rounding and drift (x' = -x over [0, 1] at
/// tol 1e-8 ended 8 % off with a count below q). One attempt over the whole
/// interval, to level 8, then q unless that attempt is accepted.
/// A handler that throws at a report leaves every output as the report found
/// it: the argument reports come before anything is written; at rkf0's 311, x
/// is still the state on entry and the kept step the one the call began with
/// (its whole interval, or the usable step kept from before); at the samplers'
/// 307, t is whole and X holds columns 1 to k (k the sample just reached), the
/// later columns untouched. stiff0 and stiff report n too large for their n^2
/// work space (101) before anything is written, and return q with *e the
/// largest Real.
/// @{

/// Takes one step of the embedded Runge-Kutta-Fehlberg 4(5) pair.
/// @param[in]  x   the state at t0, x[1..n].
/// @param[in]  t0  the start of the step.
/// @param[in]  t1  the end of the step (the step is h = t1 - t0, of any sign).
/// @param[in]  n   the number of equations, at least 1 (else report 100, argument 4, and 0 is
///                 returned with y untouched).
/// @param[out] y   the fifth-order state at t1, y[1..n]; may be x.
/// @param[in]  f   the right-hand side, f(t, x, n, dx) setting dx = dx/dt; called 6 times.
/// @return the largest magnitude of the difference between the fourth- and fifth-order states
///         (NaN when any is NaN); the largest Real, y untouched, when no work space could be had.
Real rkfstep(vector x, Real t0, Real t1, int n, vector y, odefun f);

/// Integrates across one interval by Runge-Kutta-Fehlberg steps with step-size control,
/// starting from the step kept from the last call.
/// @param[in,out] x    the state at t0 on entry, at t1 on return, x[1..n].
/// @param[in]     t0   the start of the interval.
/// @param[in]     t1   the end of the interval; below t0 to integrate backwards.
/// @param[in]     n    the number of equations, at least 1 (else report 100, argument 4, and 0
///                     is returned with x untouched).
/// @param[in]     tol  the tolerance of a step, at least 0 (else report 100, argument 5): a step
///                     is accepted when its estimate is at most tol max(1, |state|).
/// @param[in]     q    the budget of scalar evaluations, at least 1 (else report 100, argument
///                     6).
/// @param[out]    e    the largest estimate of the steps used (rejected trials excluded).
/// @param[in]     f    the right-hand side, f(t, x, n, dx) setting dx = dx/dt.
/// @return the scalar evaluations used (6n per step tried), capped at q; q means the interval
///         was not done to tol (see the contract above). A proposed step below hmin is reported
///         (311, value hmin) after the step, which is used, and the integration goes on.
int rkf0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f);

/// Samples the solution at m equally spaced times, integrating from one sample to the next as
/// rkf0 does (its kept step carried across).
/// @param[in]  x0   the initial state at t0, x0[1..n]; only read; may be t.
/// @param[in]  t0   the initial time.
/// @param[in]  t1   the final time.
/// @param[in]  n    the number of equations, at least 1 (else report 100, argument 4).
/// @param[in]  m    the number of samples, both ends included, at least 2 (else report 100,
///                  argument 5). With n < 1 or m < 2 nothing is written and 0 is returned.
/// @param[in]  tol  the tolerance of a step, at least 0 (else report 100, argument 6).
/// @param[in]  q    the budget of each interval, at least 1 (else report 100, argument 7).
/// @param[out] t    the sample times t[1..m]: t[k] = t0 + (k - 1)(t1 - t0)/(m - 1), t[m] = t1.
/// @param[out] X    the n-by-m samples: X[i][k] is component i at t[k]; column 1 is x0.
/// @param[out] e    the largest estimate over the intervals.
/// @param[in]  f    the right-hand side, f(t, x, n, dx) setting dx = dx/dt.
/// @return the sum of the intervals' counts (not capped at q); from the interval at which it
///         reaches q on, each interval is reported (307) and sampling goes on.
int rkf(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X, Real* e,
        odefun f);

/// Integrates across one interval by Bulirsch-Stoer extrapolation: the smoothed modified
/// midpoint rule over 2, 4, ..., 256 sub-steps, extrapolated in the square of the sub-step.
/// @param[in,out] x    the state at t0 on entry, at t1 on return, x[1..n].
/// @param[in]     t0   the start of the interval.
/// @param[in]     t1   the end of the interval.
/// @param[in]     n    the number of equations, at least 1 (else report 100, argument 4, and 0
///                     is returned with x untouched).
/// @param[in]     tol  the tolerance, at least 0 (else report 100, argument 5): a level from
///                     the second on ends the call when its estimate is at most
///                     tol max(1, |x|).
/// @param[in]     q    the budget of scalar evaluations, at least 1 (else report 100,
///                     argument 6). Every bad argument is reported, not only the first.
/// @param[out]    e    the estimate of the last level made.
/// @param[in]     f    the right-hand side, f(t, x, n, dx) setting dx = dx/dt.
/// @return the scalar evaluations used ((K + 1) n per level of K sub-steps), capped at q; q
///         means not done to tol.
int bsext0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f);

/// Samples the solution at m equally spaced times, integrating from one sample to the next as
/// bsext0 does.
/// @param[in]  x0   the initial state at t0, x0[1..n]; only read; may be t.
/// @param[in]  t0   the initial time.
/// @param[in]  t1   the final time.
/// @param[in]  n    the number of equations, at least 1 (else report 100, argument 4).
/// @param[in]  m    the number of samples, both ends included, at least 2 (else report 100,
///                  argument 5). With n < 1 or m < 2 nothing is written and 0 is returned.
/// @param[in]  tol  the tolerance of each interval, at least 0 (else report 100, argument 6).
/// @param[in]  q    the budget of the whole run, at least 1 (else report 100, argument 7).
/// @param[out] t    the sample times t[1..m]: t[k] = t0 + (k - 1)(t1 - t0)/(m - 1), t[m] = t1.
/// @param[out] X    the n-by-m samples: X[i][k] is component i at t[k]; column 1 is x0.
/// @param[out] e    the largest estimate over the intervals made.
/// @param[in]  f    the right-hand side, f(t, x, n, dx) setting dx = dx/dt.
/// @return the sum of the intervals' counts, below q when every interval was done to tol;
///         once it reaches q, report 307, q is returned and the later columns of X are left
///         untouched.
int bsext(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f);

/// Integrates a stiff system across one interval by the linearly implicit midpoint rule with a
/// smoothing step, extrapolated in the square of the sub-step, halving the interval where it
/// must (see the contract above).
/// @param[in,out] x    the state at t0 on entry, at t1 on return, x[1..n].
/// @param[in]     t0   the start of the interval.
/// @param[in]     t1   the end of the interval.
/// @param[in]     n    the number of equations, at least 1 (else report 100, argument 4, and 0
///                     is returned with x untouched).
/// @param[in]     tol  the tolerance, at least 0 (else report 100, argument 5).
/// @param[in]     q    the budget of scalar evaluations, at least 1 (else report 100,
///                     argument 6).
/// @param[out]    e    the estimate of the accepted levels (the largest over the halves).
/// @param[in]     f    the right-hand side, f(t, x, n, dx) setting dx = dx/dt.
/// @param[in]     J    the Jacobian, J(t, x, n, A) setting A[i][k] = df_i/dx_k (every entry);
///                     may be empty: then central differences of f, as odejac.
/// @param[in]     D    the time derivative, D(t, x, n, v) setting v[i] = df_i/dt; may be empty:
///                     then central differences of f, as odedt.
/// @return the scalar evaluations used, capped at q; q means not done to tol (x then holds the
///         last extrapolate; see the contract above).
int stiff0(vector x, Real t0, Real t1, int n, Real tol, int q, Real* e, odefun f, jacfun J,
           odefun D);

/// Samples the solution of a stiff system at m equally spaced times, integrating from one
/// sample to the next as stiff0 does.
/// @param[in]  x0   the initial state at t0, x0[1..n]; only read; may be t.
/// @param[in]  t0   the initial time.
/// @param[in]  t1   the final time.
/// @param[in]  n    the number of equations, at least 1 (else report 100, argument 4).
/// @param[in]  m    the number of samples, both ends included, at least 2 (else report 100,
///                  argument 5). With n < 1 or m < 2 nothing is written and 0 is returned.
/// @param[in]  tol  the tolerance of each interval, at least 0 (else report 100, argument 6).
/// @param[in]  q    the budget of the whole run, at least 1 (else report 100, argument 7).
/// @param[out] t    the sample times t[1..m]: t[k] = t0 + (k - 1)(t1 - t0)/(m - 1), t[m] = t1.
/// @param[out] X    the n-by-m samples: X[i][k] is component i at t[k]; column 1 is x0.
/// @param[out] e    the largest estimate over the intervals made.
/// @param[in]  f    the right-hand side, f(t, x, n, dx) setting dx = dx/dt.
/// @param[in]  J    the Jacobian, as for stiff0; may be empty.
/// @param[in]  D    the time derivative, as for stiff0; may be empty.
/// @return the sum of the intervals' counts, below q when every interval met tol; once it
///         reaches q, report 307, q is returned and the later columns of X are left untouched.
int stiff(vector x0, Real t0, Real t1, int n, int m, Real tol, int q, vector t, matrix X,
          Real* e, odefun f, jacfun J, odefun D);

/// The Jacobian of f by central differences: A[i][k] = (f_i(x + c_k e_k) - f_i(x - c_k e_k)) / 2c_k,
/// with c_k = eps^(1/3) max(1, |x_k|). No checks, no reports.
/// @param[in]  t  the time.
/// @param[in]  x  the state, x[1..n]; read only (each x_k is restored).
/// @param[in]  n  the number of equations; below 1 nothing is done.
/// @param[out] A  the n-by-n Jacobian, A[i][k] = df_i/dx_k; left untouched when no work space
///                could be had.
/// @param[in]  f  the right-hand side, called 2n times.
void odejac(Real t, vector x, int n, matrix A, odefun f);

/// The time derivative of f by a central difference: v = (f(t + c, x) - f(t - c, x)) / 2c, with
/// c = eps^(1/3) max(1, |t|). No checks, no reports.
/// @param[in]  t  the time.
/// @param[in]  x  the state, x[1..n]; read only.
/// @param[in]  n  the number of equations; below 1 nothing is done.
/// @param[out] v  df/dt, v[1..n]; left untouched when no work space could be had; not x.
/// @param[in]  f  the right-hand side, called twice.
void odedt(Real t, vector x, int n, vector v, odefun f);

/// Replaces A by I - hA in place. No checks, no reports.
/// @param[in,out] A  the n-by-n matrix.
/// @param[in]     n  the order; below 1 nothing is done.
/// @param[in]     h  the factor.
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
/// A handler that throws at one of bvp's reports (all made at entry) leaves
/// x, u and *e untouched.
/// @{

/// Solves u'' = f(x, u, u') on [a, b] with u(a) = ua, u(b) = ub by central differences at n
/// interior points and Newton's iteration on the interior values.
/// @param[in]  a    the left end.
/// @param[in]  b    the right end, not a (else report 100, argument 2; see above).
/// @param[in]  ua   the value at a.
/// @param[in]  ub   the value at b.
/// @param[in]  tol  the tolerance, at least 0 (else report 100, argument 5): the iteration
///                  stops when the largest correction is below tol.
/// @param[in]  n    the interior points, 1 to INT_MAX - 2 (else report 100, argument 6, and 0 is
///                  returned with nothing written).
/// @param[in]  q    the iteration limit, at least 1 (else report 100, argument 7).
///                  Every bad argument is reported, not only the first.
/// @param[out] x    the grid x[1..n+2]: x[i] = a + (i - 1)(b - a)/(n + 1), x[1] = a.
/// @param[out] u    the solution u[1..n+2] at x: u[1] = ua and u[n+2] = ub whatever happens.
/// @param[out] e    the largest magnitude of the last correction (the largest Real when the
///                  iteration was stopped).
/// @param[in]  f    the right-hand side f(x, u, u'), called at the interior points.
/// @return the iterations made; q means not converged (also when stopped, see above); with
///         q < 1, after a continue, one iteration is made and 1 returned.
int bvp(Real a, Real b, Real ua, Real ub, Real tol, int n, int q, vector x, vector u, Real* e,
        bvpfun f);

/// The residuals of bvp's difference equations at w: for i = 1..n,
/// r[i] = w[i+1] - 2 w[i] + w[i-1] - dx^2 f(x_i, w[i], (w[i+1] - w[i-1]) / 2dx), with
/// dx = (b - a)/(n + 1) and x_i = a + i dx. No checks, no reports.
/// @param[in]  w  the values at x_0 = a .. x_{n+1} = b, addressed from 0 to n + 1.
/// @param[in]  a  the left end.
/// @param[in]  b  the right end.
/// @param[in]  n  the interior points; below 1 or above INT_MAX - 2 nothing is written.
/// @param[out] r  the residuals r[1..n]; not w.
/// @param[in]  f  the right-hand side f(x, u, u'), called n times.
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
/// A handler that throws at one of poisson's reports (all made at entry, the
/// first bad argument only) leaves alpha, x, y and u untouched.
/// @{

/// Solves u_xx + u_yy = f(x, y) on [0, a] x [0, b] with u = g on the edges, by the five-point
/// formula and successive over-relaxation, relaxing u in place.
/// @param[in]  a      the length in x, above 0 (else report 100, argument 1).
/// @param[in]  b      the length in y, above 0 (else report 100, argument 2).
/// @param[in]  m      the interior points in x, at least 1 (else report 100, argument 3).
/// @param[in]  n      the interior points in y, at least 1 (else report 100, argument 4). With
///                    m < 1 or n < 1 nothing is written and 0 is returned.
/// @param[in]  q      the sweep limit, at least 1 (else report 100, argument 5).
/// @param[in]  tol    the tolerance, at least 0 (else report 100, argument 6): the sweeps stop
///                    when the largest change in one is below tol.
/// @param[out] alpha  the relaxation factor used, from a, b, m and n alone.
/// @param[out] x      the points x[i] = i a/(m + 1), i = 1..m.
/// @param[out] y      the points y[j] = j b/(n + 1), j = 1..n.
/// @param[out] u      the m-by-n solution, u[i][j] at (x[i], y[j]) (rows along x); its contents
///                    on entry are not read (it starts from the mean of g on the edges).
/// @param[in]  f      the source f(x, y), asked at interior points; may be empty (f = 0).
/// @param[in]  g      the edge values g(x, y), asked on the edges; may be empty (g = 0).
/// @return the sweeps made, 1 to q; q means not converged (no report).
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
/// With fewer than 3 interior points in a direction, heat1 and heat2 go on
/// after the tridiagonal routines' reports of the order (trifac once per
/// matrix, trisub once per system solved, so once or more per time step).
/// A handler that throws leaves: at the argument reports and at 312, every
/// output untouched; at a report of trifac, t, x (heat1), x, y (heat2) and U
/// untouched; at a report of trisub in a step, heat1's t and x written and U's
/// rows 1 to k (up to the step's start) whole, the later rows untouched, and
/// heat2's x and y written and U the field at the start of the step.
/// @{

/// Factorises a tridiagonal matrix M = L R without pivoting (L lower bidiagonal, R unit upper
/// bidiagonal).
/// @param[in]  A  the 3-by-n tridiagonal storage of M: A[1][i] = M(i, i+1), A[2][i] = M(i, i),
///                A[3][i] = M(i+1, i); A[1][n] and A[3][n] are not read.
/// @param[in]  n  the order, at least 3 (else report 100, argument 2; going on with n of 1 or
///                2; below 1, 0 is returned with B untouched).
/// @param[out] B  the 3-by-n factors: B[2][i] the pivots w(i), B[1][i] = A[1][i]/w(i),
///                B[3][i] = A[3][i], B[1][n] = B[3][n] = 0; incomplete after a negligible pivot;
///                not A.
/// @return the determinant of M in double; 0 at a pivot below epsilon()/100 (see above).
double trifac(matrix A, int n, matrix B);

/// Solves M x = r with the factors of trifac.
/// @param[in]  B  the 3-by-n factors from trifac.
/// @param[in]  r  the right-hand side r[1..n].
/// @param[in]  n  the order, at least 3 (else report 100, argument 3; going on with n of 1 or
///                2; below 1, 0 is returned with x untouched).
/// @param[out] x  the solution x[1..n]; may be r; untouched when the solve is refused.
/// @return the determinant of M (the product of the pivots) in double; 0, x unwritten, when a
///         pivot is below epsilon()/100 or NaN.
double trisub(matrix B, vector r, int n, vector x);

/// Solves u_t = beta u_xx on 0 <= x <= a, 0 <= t <= T by Crank-Nicolson, with the end
/// conditions (1 - c) u - c u_x = g(t, 1) at x = 0 and (1 - d) u + d u_x = g(t, 2) at x = a.
/// @param[in]  T     the final time, above 0 (else report 100, argument 1).
/// @param[in]  a     the length of the rod, above 0 (else report 100, argument 2).
/// @param[in]  m     the time steps, 1 to INT_MAX - 1 (else report 100, argument 3).
/// @param[in]  n     the interior points, at least 1 (else report 100, argument 4; at least 3
///                   for the tridiagonal routines, see above). With a bad m or n nothing is
///                   written.
/// @param[in]  beta  the diffusivity, above 0 (else report 100, argument 5).
/// @param[in]  c     the weight of the flux at x = 0, in [0, 1] (else report 100, argument 6):
///                   0 prescribes the value, 1 the flux.
/// @param[in]  d     the weight of the flux at x = a, in [0, 1] (else report 100, argument 7).
///                   Only the first bad argument is reported.
/// @param[out] t     the times t[k] = (k - 1) T/m, k = 1..m+1.
/// @param[out] x     the points x[j] = j a/(n + 1), j = 1..n (the ends are not stored).
/// @param[out] U     the (m+1)-by-n history: U[k][j] is u(x[j], t[k]); row 1 is f.
/// @param[in]  f     the initial temperature f(x); may be empty (0).
/// @param[in]  g     the end data g(t, k), k = 1 at x = 0, k = 2 at x = a; may be empty (0).
void heat1(Real T, Real a, int m, int n, Real beta, Real c, Real d, vector t, vector x,
           matrix U, realfun f, heatfun1 g);

/// Solves u_t = beta (u_xx + u_yy) on [0, a] x [0, b] up to t = T by the Peaceman-Rachford
/// alternating-direction method, with u = g on the edges.
/// @param[in]  T     the final time, at least 0 (else report 100, argument 1).
/// @param[in]  a     the length in x, above 0 (else report 100, argument 2).
/// @param[in]  b     the length in y, above 0 (else report 100, argument 3).
/// @param[in]  m     the time steps, at least 1 (else report 100, argument 4).
/// @param[in]  n     the interior points in x, at least 1 (else report 100, argument 5).
/// @param[in]  p     the interior points in y, at least 1 (else report 100, argument 6); n and
///                   p at least 3 for the tridiagonal routines (see above). With a bad m, n
///                   or p nothing is written.
/// @param[in]  beta  the diffusivity, above 0 (else report 100, argument 7). Only the first bad
///                   argument is reported.
/// @param[out] x     the points x[i] = i a/(n + 1), i = 1..n.
/// @param[out] y     the points y[j] = j b/(p + 1), j = 1..p.
/// @param[out] U     the n-by-p field at T: U[i][j] is u(x[i], y[j], T); not read on entry.
/// @param[in]  f     the initial temperature f(x, y); may be empty (0).
/// @param[in]  g     the edge values g(t, x, y), asked on the edges only; may be empty (0).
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
/// The unstable-T report does not go through reporterr: an installed error
/// handler is not asked, and the program ends whatever it would answer.
/// A handler that throws at an argument report, or at wave2's 101, leaves
/// every output untouched.
/// @{

/// Solves u_tt = beta u_xx on 0 <= x <= a, 0 <= t <= T with u = 0 at both ends, by the explicit
/// three-level scheme.
/// @param[in]  T     the final time, above 0 (else report 100, argument 1); at most
///                   m (a/(n + 1)) / sqrt(beta) for stability (else the program ends, see
///                   above).
/// @param[in]  a     the length of the string, above 0 (else report 100, argument 2).
/// @param[in]  m     the time steps, 1 to INT_MAX - 1 (else report 100, argument 3).
/// @param[in]  n     the interior points, at least 1 (else report 100, argument 4). With a bad
///                   m or n nothing is written.
/// @param[in]  beta  the square of the wave speed, above 0 (else report 100, argument 5). Only
///                   the first bad argument is reported.
/// @param[out] t     the times t[k] = (k - 1) T/m, k = 1..m+1.
/// @param[out] x     the points x[j] = j a/(n + 1), j = 1..n (the ends are not stored).
/// @param[out] U     the (m+1)-by-n history: U[k][j] is u(x[j], t[k]); row 1 is f.
/// @param[in]  f     the initial displacement f(x); may be empty (0).
/// @param[in]  g     the initial velocity g(x); may be empty (0).
void wave1(Real T, Real a, int m, int n, Real beta, vector t, vector x, matrix U, realfun f,
           realfun g);

/// Solves u_tt = beta (u_xx + u_yy) on [0, a] x [0, b] up to t = T with u = 0 on the edges, by
/// the explicit three-level scheme.
/// @param[in]  T     the final time, at least 0 (else report 100, argument 1), within the
///                   stability bound above (else the program ends).
/// @param[in]  a     the length in x, above 0 (else report 100, argument 2).
/// @param[in]  b     the length in y, above 0 (else report 100, argument 3).
/// @param[in]  m     the time steps, at least 2 (else report 100, argument 4).
/// @param[in]  n     the interior points in x, at least 1 (else report 100, argument 5).
/// @param[in]  p     the interior points in y, at least 1 (else report 100, argument 6). With a
///                   bad m, n or p nothing is written.
/// @param[in]  beta  the square of the wave speed, above 0 (else report 100, argument 7). Only
///                   the first bad argument is reported.
/// @param[out] x     the points x[i] = i a/(n + 1), i = 1..n.
/// @param[out] y     the points y[j] = j b/(p + 1), j = 1..p.
/// @param[out] U     the n-by-p displacement at T: U[i][j] is u(x[i], y[j], T); not read.
/// @param[in]  f     the initial displacement f(x, y); may be empty (0).
/// @param[in]  g     the initial velocity g(x, y); may be empty (0).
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
/// real signals are transformed as complex signals of half the length, the
/// forward split into lines formed in single precision with fused
/// multiply-adds, the inverse one in double.
/// spectra (and freqrsp) form a line's magnitude as the root of re^2 + im^2
/// in double (the squares exact), rounded to a Real once: the correctly
/// rounded modulus but for rare one-ulp cases; a line with an infinite part
/// has an infinite magnitude. The phase is atan2 formed in single precision
/// from a polynomial arc tangent on [0, 1] by fused multiply-adds (the
/// smaller part over the larger, the quotient's remainder added; pi/2 and pi
/// fix-ups by octant with two-part constants): within two ulps of the
/// correctly rounded phase, 0 and pi exact on the real axis. With AVX-512,
/// with AVX2 (and FMA) or with neither, the results are the same bits; the
/// work vectors of the real-signal routines are aligned for the widest
/// loads, and each thread holds the tables of the real-transform length it
/// used last. lms reports a NaN mu as it reports a mu <= 0
/// and, continued, leaves the weights unchanged (the error is still returned).
/// crosscor gives 0 at every lag when a signal has zero energy; a NaN sample
/// gives NaN. fir integrates coefficients 1..25 by Simpson's rule with 100
/// intervals, and those beyond 25 all on one grid: the smallest power of two
/// k >= 128 with k >= 4m intervals (four per half period of cos(m pi f)), A
/// sampled there once. getarma returns the root of the sum of squared
/// equation errors; lms returns the error d - y.
/// @{

/// The discrete Fourier transform of x in place, by radix-2 decimation in
/// frequency followed by bit-reversal reordering.
/// dir = 1 is the forward transform X(k) = sum over j = 0..n-1 of
/// x(j) e^(-2 pi i j k / n), not scaled; dir = -1 the inverse
/// x(j) = (1/n) sum over k of X(k) e^(+2 pi i j k / n), so that 1 then -1
/// restores x to rounding. Element k+1 holds index k (time or frequency):
/// x(1) is the zero frequency, x(k+1) and x(n-k+1) the frequencies
/// +k and -k, x(n/2+1) the Nyquist line.
/// @param[in,out] x    the n complex samples x(1..n); their transform on return.
/// @param[in]     n    the length, a power of two and at least 2 (below 2:
///                     report 100, argument 2; not a power of two: report 300,
///                     x untouched; n = 1 continued leaves x as it is).
/// @param[in]     dir  1 forward, -1 inverse (another value: report 100,
///                     argument 3, x untouched).
///
/// A work table that cannot be had is reported as code 101 with x untouched.
void dft(cvector x, int n, int dir);
/// The two-dimensional discrete Fourier transform of X in place: every row
/// transformed as dft does, then every column. dir = -1 scales by 1/(m n)
/// in all. Element (i, j) holds the frequency pair (i-1, j-1), both in dft's
/// layout.
/// @param[in,out] X    the m-by-n complex matrix, X[i][j]; its transform on return.
/// @param[in]     m    the number of rows, a power of two, at least 2 (report
///                     100, argument 2).
/// @param[in]     n    the number of columns, a power of two, at least 2
///                     (report 100, argument 3).
/// @param[in]     dir  1 forward, -1 inverse (another value: report 100,
///                     argument 4, X untouched).
///
/// A size that is not a power of two is reported as code 300 under the name
/// dft, and a work array that cannot be had as code 101; X is then untouched.
void dft2(cmatrix X, int m, int n, int dir);
/// The magnitude and phase spectrum of a real signal: the lines of its
/// forward transform (as dft with dir = 1, not scaled by n), computed as a
/// complex transform of half the length.
/// Line i is the frequency f(i) = (i-1) fs / n. Lines 1..n/2+1 run from 0 to
/// fs/2; lines n/2+2..n are the mirrored half, the conjugates of the lines
/// n+2-i: A(i) = A(n+2-i) and phi(i) = -phi(n+2-i) (a phase 0 or pi stays).
/// A sinusoid of amplitude a on line k (1 < k <= n/2) shows A(k) = a n / 2;
/// a constant c shows A(1) = n c.
/// @param[in]  x    the samples x(1..n), sample j (from 0) at x(j+1); not
///                  changed unless it is also an output.
/// @param[in]  n    the length, a power of two, at least 2 (below 2: report 100,
///                  argument 2; not a power of two: report 300, outputs untouched).
/// @param[in]  fs   the sampling frequency; f comes out in its unit (fs in Hz
///                  gives f in Hz; fs = 1 gives cycles per sample).
/// @param[out] A    A(1..n), the magnitude |X| of each line.
/// @param[out] phi  phi(1..n), the phase in radians, in (-pi, pi]; 0 where A is
///                  at most epsilon().
/// @param[out] f    f(1..n), the frequency of each line, (i-1) fs / n.
///
/// A, phi and f are distinct arrays; any of them may be x. A work array that
/// cannot be had is reported as code 101 with the outputs untouched.
void spectra(vector x, int n, Real fs, vector A, vector phi, vector f);
/// The normalised circular cross-correlation of x with y, through the
/// transform: r(k+1) = (sum over j = 1..m of x(((j-1+k) mod n) + 1) y(j)) /
/// (|x| |y|) for the lags k = 0..n-1, the lags past the end of x wrapping
/// to its start, |x| and |y| the root energies. r(1) of a signal with itself
/// is 1, and |r| <= 1 to rounding.
/// @param[in]  x  the signal x(1..n).
/// @param[in]  y  the signal y(1..m), taken as zero beyond m.
/// @param[in]  n  the length of x and r, a power of two, at least 2 (below 2:
///                report 100, argument 3; not a power of two: report 300,
///                r untouched).
/// @param[in]  m  the length of y, 2 <= m <= n (else report 100, argument 4;
///                m > n leaves r untouched).
/// @param[out] r  r(1..n), the correlation at the lags 0..n-1; 0 at every lag
///                when x or y has zero energy, NaN when a sample is NaN.
///
/// r may be x or y. A work array that cannot be had is reported as code 101
/// with r untouched.
void crosscor(vector x, vector y, int n, int m, vector r);
/// The circular convolution of x and y through the transform:
/// z(k+1) = sum over j = 0..n-1 of x(j+1) y(((k-j) mod n) + 1), k = 0..n-1.
/// @param[in]  x  the signal x(1..n).
/// @param[in]  y  the signal y(1..n) (an impulse response, for a filter).
/// @param[in]  n  the length, a power of two, at least 2 (below 2: report 100,
///                argument 3; not a power of two: report 300, z untouched).
/// @param[out] z  z(1..n), the convolution; may be x or y.
///
/// A work array that cannot be had is reported as code 101 with z untouched.
void convolve(vector x, vector y, int n, vector z);
/// Designs a linear-phase FIR filter of 2m+1 taps with the amplitude response
/// A, by the Fourier-series method with a Hamming window: b(m+1) is the mean
/// of A at the 100 points k/99, k = 0..99, and b(m+1+i) = b(m+1-i) =
/// (0.54 + 0.46 cos(i pi / m)) a(i), a(i) the integral over [0, 1] of
/// A(f) cos(i pi f) df by Simpson's rule. The filter's response at f is
/// b(m+1) + 2 sum over i of b(m+1+i) cos(i pi f).
/// @param[in]  A  the desired gain as a function of the frequency f in [0, 1],
///                normalised to half the sampling frequency (0 the zero
///                frequency, 1 half the sampling rate: f = 2 F / fs for a
///                frequency F). Any callable Real(Real); called 100 times,
///                101 more when m >= 1, and k + 1 more when m > 25, k the
///                smallest power of two at least 128 and 4m.
/// @param[in]  m  the half order, at least 0 (else report 100, argument 3,
///                b untouched); 2m + 1 must not pass the largest int (report
///                100, argument 3, b untouched). m = 0 writes only b(1).
/// @param[out] b  b(1..2m+1), the coefficients, symmetric about b(m+1).
///
/// A work array that cannot be had is reported as code 101 with b untouched.
void fir(realfun A, int m, vector b);
/// Measures the frequency response of a system from an input record x and
/// the output record y it caused: the ratio of their spectra, line by line
/// (spectra's layout: line i at f(i) = (i-1) fs / n, lines n/2+2..n the
/// mirrored half, with the same gain and the phase negated).
/// @param[in]  x    the input record x(1..n).
/// @param[in]  y    the output record y(1..n).
/// @param[in]  n    the length, a power of two, at least 2 (below 2: report 100,
///                  argument 3; not a power of two: report 300 under the name
///                  spectra, outputs untouched).
/// @param[in]  fs   the sampling frequency; f comes out in its unit.
/// @param[out] A    A(1..n), the gain |Y| / |X|, the divisor raised to
///                  10 epsilon() where |X| is smaller.
/// @param[out] phi  phi(1..n), the phase shift of y against x in degrees,
///                  wrapped into [-180, 180].
/// @param[out] f    f(1..n), the frequency of each line.
///
/// A, phi and f are distinct arrays; any of them may be x or y. A work array
/// that cannot be had is reported as code 101 with the outputs untouched.
void freqrsp(vector x, vector y, int n, Real fs, vector A, vector phi, vector f);
/// One step of the ARMA filter y(k) = -a(1) y(k-1) - ... - a(m) y(k-m)
/// + b(0) x(k) + b(1) x(k-1) + ... + b(n) x(k-n) on a state the caller keeps.
/// @param[in]     x      the input x(k) of this step.
/// @param[in]     theta  theta(1..m+n+1) = (a(1), ..., a(m), b(0), ..., b(n)).
/// @param[in,out] p      the state p(1..m+n+1), zeroed before the first step;
///                       between steps p(m+1) is 0 and the others hold
///                       (-y(k-1), ..., -y(k-m)) and (x(k-1), ..., x(k-n)).
/// @param[in]     m      the auto-regressive order, at least 0 (report 100,
///                       argument 4).
/// @param[in]     n      the moving-average order, at least 0 (report 100,
///                       argument 5); m + n + 1 must not pass the largest int
///                       (report 100, argument 4).
/// @return the output y(k); 0 with p untouched after a report.
Real arma(Real x, vector theta, vector p, int m, int n);
/// Fits the parameters of arma's model to an input and an output record by
/// least squares (the regression with zero initial conditions, solved by
/// gensys): the theta that minimises the equation errors y(k) minus the
/// model's right-hand side at k, for k = 1..N.
/// @param[in]  x      the input record x(1..N).
/// @param[in]  y      the output record y(1..N).
/// @param[in]  N      the number of samples, at least m + n + 1 (else report
///                    302, argument 1; continued, fewer equations give the
///                    minimum-norm fit; N < 1 returns 0, theta untouched).
/// @param[in]  m      the auto-regressive order, at least 0 (report 100,
///                    argument 4).
/// @param[in]  n      the moving-average order, at least 0 (report 100,
///                    argument 5).
/// @param[out] theta  theta(1..m+n+1) = (a(1), ..., a(m), b(0), ..., b(n)), as
///                    arma takes it.
/// @return the root of the sum of the squared equation errors (not divided by
/// N); 0 with theta untouched after a report 100, or when m + n + 1 passes
/// the largest int. When the records do not excite the model (singular
/// normal equations) report 303, argument 1: theta untouched, the errors of
/// that theta returned.
Real getarma(vector x, vector y, int N, int m, int n, vector theta);
/// One step of the least-mean-squares adaptive FIR filter: the output
/// y = w(1) x(k) + w(2) x(k-1) + ... + w(m+1) x(k-m), the error e = d - y,
/// then every weight moved by 2 mu e times its input: w(i) += 2 mu e x(k-i+1).
/// @param[in]     x   the input x(k) of this step.
/// @param[in]     d   the desired output at this step.
/// @param[in,out] s   the input history s(1..m+1), zeroed before the first
///                    step; on return (0, x(k), x(k-1), ..., x(k-m+1)).
/// @param[in,out] w   the weights w(1..m+1), updated.
/// @param[in]     mu  the step size, greater than 0 (else report 100,
///                    argument 5; continued, a mu <= 0 is used as given and a
///                    NaN mu leaves w unchanged).
/// @param[in]     m   the order, at least 0 and below the largest int (report
///                    100, argument 6).
/// @return the error e = d - y; 0 with s and w untouched when m is out of
/// range.
Real lms(Real x, Real d, vector s, vector w, Real mu, int m);

/// @}

/// @}  dsp

}  // namespace zemik

#endif  // ZEMIK_H
