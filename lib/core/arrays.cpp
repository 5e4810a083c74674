// Vectors, matrices and string vectors: allocation, filling from a text of
// numbers, random filling, zeroing, copying and release.
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "internal.h"

namespace zemik {

namespace detail {

int alloc_failure_countdown = 0;

void* allocate(long long bytes) {
  if (alloc_failure_countdown > 0 && --alloc_failure_countdown == 0) return nullptr;
  if (bytes < 0) return nullptr;
  return std::malloc(bytes > 0 ? static_cast<std::size_t>(bytes) : 1);
}

void release(void* block) { std::free(block); }

}  // namespace detail

namespace {

// One step of the fill rule: convert a number at *pos (0 if none can be read,
// without moving), store it, and move one character past where the
// conversion stopped, which skips exactly one separator. Returns false when
// the conversion stopped at the end of the text, so the fill ends there.
bool read_number(const char*& pos, Real& out) {
  char* end = nullptr;
  out = static_cast<Real>(std::strtod(pos, &end));
  if (*end == '\0') return false;
  pos = end + 1;
  return true;
}

// Fills count Reals, in storage order, from the text.
class real_filler {
 public:
  explicit real_filler(const char* text) : pos_(text) {}
  void fill(Real* x, int count) {
    for (int i = 0; i < count && more(); ++i) more_ = read_number(pos_, x[i]);
  }

 private:
  bool more() const { return more_ && *pos_ != '\0'; }
  const char* pos_;
  bool more_ = true;
};

// Each complex element takes two numbers; the end of the text is tested once
// per element, before its real part.
class complex_filler {
 public:
  explicit complex_filler(const char* text) : pos_(text) {}
  void fill(complex* z, int count) {
    for (int i = 0; i < count && more(); ++i) {
      more_ = read_number(pos_, z[i].re) && read_number(pos_, z[i].im);
    }
  }

 private:
  bool more() const { return more_ && *pos_ != '\0'; }
  const char* pos_;
  bool more_ = true;
};

// Sizes are counted in 64 bits, so that n + 1 characters of a string of the
// largest width, or n elements of any type, are computed without overflow.
template <class T>
long long bytes_of(long long n) {
  return n * static_cast<long long>(sizeof(T));
}

// A block of n value-initialised elements, or null when it cannot be had.
template <class T>
T* new_elements(long long n) {
  void* block = detail::allocate(bytes_of<T>(n));
  if (block == nullptr) return nullptr;
  T* first = static_cast<T*>(block);
  for (long long i = 0; i < n; ++i) new (first + i) T{};
  return first;
}

template <class T>
T* allocate_elements(long long n, const char* fname) {
  T* first = new_elements<T>(n);
  if (first == nullptr) reporterr(101, fname, 0, static_cast<Real>(bytes_of<T>(n)), "");
  return first;
}

// A block of m row handles, each row a separate block of n elements. When a
// row cannot be had, the rows already made and the block are released before
// the report, so that nothing is lost if the report's handler throws.
template <class Row>
handle<Row> allocate_rows(int m, int n, const char* fname) {
  Row* rows = allocate_elements<Row>(m, fname);
  if (rows == nullptr) return {};
  using Element = std::remove_reference_t<decltype(std::declval<Row>()[1])>;
  for (int i = 0; i < m; ++i) {
    Element* row = new_elements<Element>(n);
    if (row == nullptr) {
      detail::discard_rows(handle<Row>(rows), i);
      reporterr(101, fname, 0, static_cast<Real>(bytes_of<Element>(n)), "");
      return {};
    }
    rows[i] = Row(row);
  }
  return handle<Row>(rows);
}


}  // namespace

vector vec(int n, const char* text) {
  detail::bad_count(n, 1, "vec", 1);
  Real* x = allocate_elements<Real>(n, "vec");
  if (x == nullptr) return {};
  real_filler(text).fill(x, n);
  return vector(x);
}

cvector cvec(int n, const char* text) {
  detail::bad_count(n, 1, "cvec", 1);
  complex* z = allocate_elements<complex>(n, "cvec");
  if (z == nullptr) return {};
  complex_filler(text).fill(z, n);
  return cvector(z);
}

matrix mat(int m, int n, const char* text) {
  detail::bad_count(m, 1, "mat", 1);
  detail::bad_count(n, 1, "mat", 2);
  matrix A = allocate_rows<vector>(m, n, "mat");
  if (!A) return A;
  real_filler filler(text);
  for (int i = 1; i <= m; ++i) filler.fill(A[i].data(), n);
  return A;
}

cmatrix cmat(int m, int n, const char* text) {
  detail::bad_count(m, 1, "cmat", 1);
  detail::bad_count(n, 1, "cmat", 2);
  cmatrix Z = allocate_rows<cvector>(m, n, "cmat");
  if (!Z) return Z;
  complex_filler filler(text);
  for (int i = 1; i <= m; ++i) filler.fill(Z[i].data(), n);
  return Z;
}

svector svec(int m, int n, const char* text) {
  detail::bad_count(m, 1, "svec", 1);
  detail::bad_count(n, 1, "svec", 2);
  char** strings = allocate_elements<char*>(m, "svec");
  if (strings == nullptr) return {};
  // Each string holds n characters and a NUL. After a continue past a
  // negative width, a string that could still be had holds just the NUL.
  const int width = n > 0 ? n : 0;
  for (int i = 0; i < m; ++i) {
    const long long length = static_cast<long long>(n) + 1;
    char* s = new_elements<char>(length);
    if (s == nullptr) {
      for (int k = 0; k < i; ++k) detail::release(strings[k]);
      detail::release(strings);
      reporterr(101, "svec", 0, static_cast<Real>(bytes_of<char>(length)), "");
      return {};
    }
    std::memset(s, ' ', static_cast<std::size_t>(width));
    s[width] = '\0';
    strings[i] = s;
  }
  // The text is dealt out character by character, n to a string.
  const char* c = text;
  for (int i = 0; i < m && *c != '\0'; ++i) {
    for (int j = 0; j < width && *c != '\0'; ++j) strings[i][j] = *c++;
  }
  return svector(strings);
}

vector randvec(int n, Real a, Real b) {
  detail::bad_count(n, 1, "randvec", 1);
  vector v = vec(n, "");
  if (!v) return v;
  for (int i = 1; i <= n; ++i) v[i] = randu(a, b);
  return v;
}

matrix randmat(int m, int n, Real a, Real b) {
  detail::bad_count(m, 1, "randmat", 1);
  detail::bad_count(n, 1, "randmat", 2);
  matrix A = mat(m, n, "");
  if (!A) return A;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = randu(a, b);
  return A;
}

void freevec(vector v) { detail::release(v.data()); }

void freecvec(cvector v) { detail::release(v.data()); }

void freemat(matrix A, int m) {
  detail::bad_count(m, 1, "freemat", 2);
  detail::discard_rows(A, m);
}

void freecmat(cmatrix A, int m) {
  detail::bad_count(m, 1, "freecmat", 2);
  detail::discard_rows(A, m);
}

void freesvec(svector S, int m) {
  detail::bad_count(m, 1, "freesvec", 2);
  if (!S) return;
  for (int i = 1; i <= m; ++i) detail::release(S[i]);
  detail::release(S.data());
}

void zerovec(vector v, int n) {
  for (int i = 1; i <= n; ++i) v[i] = 0;
}

void zeromat(matrix A, int m, int n) {
  detail::bad_count(m, 1, "zeromat", 2);
  detail::bad_count(n, 1, "zeromat", 3);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) A[i][j] = 0;
}

void copyvec(vector a, int n, vector b) {
  detail::bad_count(n, 1, "copyvec", 0);
  for (int i = 1; i <= n; ++i) b[i] = a[i];
}

void copymat(matrix A, int m, int n, matrix B) {
  detail::bad_count(m, 1, "copymat", 3);
  detail::bad_count(n, 1, "copymat", 4);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) B[i][j] = A[i][j];
}

}  // namespace zemik
