// Matlab data files: name completion, block writers and readers, comment lines.
//
// A block is the count line(s), "s = [", the elements and "];". The readers
// take what the writers write and never trust the file beyond that: a number
// that cannot be read or a file that ends inside a block is reported, and no
// array is read or written past its end.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files.h"

namespace zemik {

namespace detail {

std::string completed_name(const char* name) {
  std::string s = name != nullptr ? name : "";
  const std::size_t slash = s.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = s.find('.', base);
  if (dot != std::string::npos) s.erase(dot);
  return s + ".m";
}

std::FILE* open_output(const char* name, int mode, const char* fname, const char* shown) {
  std::FILE* f = std::fopen(name, mode != 0 ? "w" : "a");
  if (f == nullptr) reporterr(102, fname, 0, 0, shown);
  return f;
}

void close_output(std::FILE* f, const char* fname, const char* shown) {
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) reporterr(102, fname, 0, 0, shown);
}

bool put_line(const char* text, const char* file, int mode, const char* fname) {
  std::FILE* f = open_output(file, mode, fname, file);
  if (f == nullptr) return false;
  std::fprintf(f, "%s\n", text);
  close_output(f, fname, file);
  return true;
}

}  // namespace detail

namespace {

// ------------------------------------------------------------- writing

void put_element(std::FILE* f, Real x) { std::fprintf(f, "%g", static_cast<double>(x)); }

void put_element(std::FILE* f, complex z) {
  std::fprintf(f, "%g + j*%g", static_cast<double>(z.re), static_cast<double>(z.im));
}

// One element per line, then the closing line.
template <class T>
void put_vector(handle<T> v, int n, const char* s, const char* file, int mode, const char* fname) {
  const std::string name = detail::completed_name(file);
  detail::output_file out(name.c_str(), mode, fname, name.c_str());
  std::FILE* f = out.get();
  if (f == nullptr) return;
  const bool bad = detail::bad_count(n, 1, fname, 3);
  std::fprintf(f, "%i;\n%s = [\n", n, s);
  if (!bad) {
    for (int i = 1; i <= n; ++i) {
      put_element(f, v[i]);
      std::fputc('\n', f);
    }
    std::fputs("];\n", f);
  }
  out.close();
}

// One line per row, broken after every 7th element when more follow.
template <class Row>
void put_matrix(handle<Row> A, int m, int n, const char* s, const char* file, int mode,
                const char* fname) {
  const std::string name = detail::completed_name(file);
  detail::output_file out(name.c_str(), mode, fname, name.c_str());
  std::FILE* f = out.get();
  if (f == nullptr) return;
  const bool bad_m = detail::bad_count(m, 1, fname, 3);
  const bool bad_n = detail::bad_count(n, 1, fname, 4);
  std::fprintf(f, "%i;\n%i;\n%s = [\n", m, n, s);
  if (!bad_m && !bad_n) {
    for (int i = 1; i <= m; ++i) {
      for (int j = 1; j <= n; ++j) {
        put_element(f, A[i][j]);
        std::fputs(j == n ? "\n" : j % 7 == 0 ? " ...\n" : " ", f);
      }
    }
    std::fputs("];\n", f);
  }
  out.close();
}

// ------------------------------------------------------------- reading

// Skips the rest of a line of any length, its line end included.
void skip_line(std::FILE* f) {
  int c;
  do c = std::getc(f);
  while (c != '\n' && c != EOF);
}

bool read_element(std::FILE* f, Real& x) {
  double v;
  if (std::fscanf(f, "%lf", &v) != 1) return false;
  x = static_cast<Real>(v);
  return true;
}

// The form "re + j*im"; the blanks match any white space.
bool read_element(std::FILE* f, complex& z) {
  double re, im;
  if (std::fscanf(f, "%lf + j*%lf", &re, &im) != 2) return false;
  z = {static_cast<Real>(re), static_cast<Real>(im)};
  return true;
}

// An element is taken only when something follows it: the writers end every
// element with a blank or a line end, so a number cut short by the end of the
// file is not mistaken for a whole one. The element stays 0 otherwise.
template <class T>
bool read_whole(std::FILE* f, T& x) {
  T got;
  if (!read_element(f, got)) return false;
  const int c = std::getc(f);
  if (c == EOF) return false;
  std::ungetc(c, f);
  x = got;
  return true;
}

// A stream whose reading failed (a folder opened as a file, a stream open
// only for writing, a device error) is reported as one that cannot be read,
// so that the failure never passes for the end of the file.
bool read_failed(std::FILE* f, const char* fname) {
  if (std::ferror(f) == 0) return false;
  reporterr(103, fname, 0, 0, "");
  return true;
}

// A damaged block: the element that could not be read (0 for a count line),
// or the read error that stopped it.
void report_damage(std::FILE* f, const char* fname, long long element) {
  if (!read_failed(f, fname)) reporterr(100, fname, 1, static_cast<Real>(element), "");
}

enum class count_line { read, end, damaged };

// Reads the number of a count line as "%i" reads it (decimal, octal after a
// leading 0, hexadecimal after 0x); end when only white space is left. A
// number beyond the range of int is damage, not a count: converting it to
// int would give a wrong one, even a negative one.
count_line read_count(std::FILE* f, int* count) {
  int c;
  do c = std::getc(f);
  while (c != EOF && std::isspace(c) != 0);
  if (c == EOF) return count_line::end;
  // The characters that may belong to the number; what follows the number
  // within them is the rest of the count line, which the caller skips.
  std::string token;
  while (c != EOF && (std::isxdigit(c) != 0 || c == 'x' || c == 'X' || c == '+' || c == '-')) {
    token += static_cast<char>(c);
    c = std::getc(f);
  }
  if (c != EOF) std::ungetc(c, f);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(token.c_str(), &end, 0);
  if (end == token.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    return count_line::damaged;
  *count = static_cast<int>(value);
  return count_line::read;
}

// Whether a count can be believed before its elements are read. A block of
// up to a million elements always is, so that a block cut short is read up
// to the element that is missing. A larger one must fit in what is left of
// a file that can tell its size (each element takes at least two
// characters); on a stream that cannot (a pipe, a terminal) it stays
// unproven until the elements have arrived.
enum class belief { believed, refused, unproven };

constexpr long long elements_always_read = 1LL << 20;

belief believe(std::FILE* f, long long elements) {
  if (elements <= elements_always_read) return belief::believed;
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return belief::unproven;
  const long end = std::ftell(f);
  if (std::fseek(f, here, SEEK_SET) != 0 || end < 0) return belief::refused;
  return 2 * elements > end - here ? belief::refused : belief::believed;
}

// Reads the comment text after the comment character: the rest of the line,
// of any length, of which buf keeps the first 79 characters.
void read_comment(std::FILE* f, char* buf) {
  int kept = 0;
  int c;
  while ((c = std::getc(f)) != '\n' && c != EOF) {
    if (kept < 79) buf[kept++] = static_cast<char>(c);
  }
  buf[kept] = '\0';
}

// skipcomm without a report: -1 at the end of the stream or a read error.
int skip_comments(std::FILE* f, char c, char* buf) {
  const int comment = static_cast<unsigned char>(c);
  int lines = 0;
  int ch;
  for (;;) {
    ch = std::getc(f);
    if (ch == comment) {
      read_comment(f, buf);
    } else if (ch != '\n') {
      break;
    }
    ++lines;
  }
  if (ch == EOF) return -1;
  std::ungetc(ch, f);
  return lines;
}

// Skips comment and blank lines and reads the first count line of a block.
// False at a clean end of file (no report), a read error or a damaged count
// line (both reported).
bool start_block(std::FILE* f, int* count, const char* fname) {
  char buf[80];
  if (skip_comments(f, '%', buf) < 0) {
    read_failed(f, fname);
    return false;
  }
  const count_line got = read_count(f, count);
  if (got == count_line::end) {
    read_failed(f, fname);
    return false;
  }
  if (got == count_line::damaged) report_damage(f, fname, 0);
  return got == count_line::read;
}

// Reads the count elements of a block in storage order, handing element k
// to put(k, x). A matrix of cols columns ends a line after every 7th element
// of a row and at the row's end; the elements of a vector (cols 0) are
// separated by any white space. Returns 0 when every element was read, else
// the number of the first that could not be.
template <class T, class Put>
long long read_elements(std::FILE* f, long long count, int cols, Put put) {
  for (long long k = 1; k <= count; ++k) {
    T x{};
    if (!read_whole(f, x)) return k;
    put(k, x);
    if (cols > 0) {
      const long long j = (k - 1) % cols + 1;
      if (j % 7 == 0 || j == cols) skip_line(f);
    }
  }
  return 0;
}

// The elements of a block whose count is unproven, kept as they arrive, so
// that memory grows with what the stream delivers and never with what its
// count line promises. Null when the block ends early: the promised array
// is then never made.
template <class T>
bool read_arriving(std::FILE* f, long long count, int cols, const char* fname,
                   std::vector<T>& got) {
  const long long missing = read_elements<T>(f, count, cols, [&](long long, T x) {
    got.push_back(x);
  });
  if (missing == 0) return true;
  report_damage(f, fname, missing);
  return false;
}

vector new_vector(int n, Real) { return vec(n, ""); }
cvector new_vector(int n, complex) { return cvec(n, ""); }
matrix new_matrix(int m, int n, Real) { return mat(m, n, ""); }
cmatrix new_matrix(int m, int n, complex) { return cmat(m, n, ""); }

// The array a reader is filling: released if a report's handler throws on
// the way, handed to the caller by give().
template <class H>
class filling {
 public:
  filling(H h, int rows) : h_(h), rows_(rows) {}
  ~filling() { drop(h_, rows_); }
  filling(const filling&) = delete;
  filling& operator=(const filling&) = delete;

  explicit operator bool() const { return static_cast<bool>(h_); }
  H get() const { return h_; }
  H give() {
    const H h = h_;
    h_ = H();
    return h;
  }

 private:
  template <class T>
  static void drop(handle<T> v, int) { detail::release(v.data()); }
  template <class T>
  static void drop(handle<handle<T>> A, int m) { detail::discard_rows(A, m); }

  H h_;
  int rows_;
};

template <class T>
handle<T> get_vector(std::FILE* f, int* n, const char* fname) {
  *n = 0;
  if (f == nullptr) {
    reporterr(103, fname, 0, 0, "");
    return {};
  }
  int count;
  if (!start_block(f, &count, fname)) return {};
  skip_line(f);  // the rest of the count line
  skip_line(f);  // "s = [": the name is not needed
  // A count below 1 is reported by the allocator; there is no block to read.
  if (count < 1) {
    detail::release(new_vector(count, T{}).data());
    return {};
  }
  const belief b = believe(f, count);
  if (b == belief::refused) {
    report_damage(f, fname, 0);
    return {};
  }
  std::vector<T> arrived;
  if (b == belief::unproven && !read_arriving(f, count, 0, fname, arrived)) return {};
  filling<handle<T>> v(new_vector(count, T{}), 0);
  if (!v) return {};
  const handle<T> out = v.get();
  if (b == belief::unproven) {
    std::copy(arrived.begin(), arrived.end(), out.data());
  } else if (const long long missing = read_elements<T>(
                 f, count, 0, [&](long long k, T x) { out[static_cast<int>(k)] = x; })) {
    report_damage(f, fname, missing);
    *n = count;
    return v.give();
  }
  skip_line(f);  // the rest of the last element's line
  skip_line(f);  // "];"
  *n = count;
  return v.give();
}

template <class T>
handle<handle<T>> get_matrix(std::FILE* f, int* m, int* n, const char* fname) {
  *m = 0;
  *n = 0;
  if (f == nullptr) {
    reporterr(103, fname, 0, 0, "");
    return {};
  }
  int rows, cols;
  if (!start_block(f, &rows, fname)) return {};
  skip_line(f);
  if (read_count(f, &cols) != count_line::read) {
    report_damage(f, fname, 0);
    return {};
  }
  skip_line(f);
  skip_line(f);
  if (rows < 1 || cols < 1) {
    // The allocator reports the counts. When only the columns are bad, one
    // row gives the same reports as all of them, so that a huge row count
    // costs nothing.
    const int some = std::min(rows, 1);
    detail::discard_rows(new_matrix(some, cols, T{}), some);
    return {};
  }
  const long long elements = static_cast<long long>(rows) * cols;
  const belief b = believe(f, elements);
  if (b == belief::refused) {
    report_damage(f, fname, 0);
    return {};
  }
  std::vector<T> arrived;
  if (b == belief::unproven && !read_arriving(f, elements, cols, fname, arrived)) return {};
  filling<handle<handle<T>>> held(new_matrix(rows, cols, T{}), rows);
  if (!held) return {};
  const handle<handle<T>> A = held.get();
  auto put = [&](long long k, T x) {
    A[static_cast<int>((k - 1) / cols) + 1][static_cast<int>((k - 1) % cols) + 1] = x;
  };
  if (b == belief::unproven) {
    for (long long k = 1; k <= elements; ++k) put(k, arrived[static_cast<std::size_t>(k - 1)]);
  } else if (const long long missing = read_elements<T>(f, elements, cols, put)) {
    report_damage(f, fname, missing);
    *m = rows;
    *n = cols;
    return held.give();
  }
  skip_line(f);  // "];"
  *m = rows;
  *n = cols;
  return held.give();
}

// Reads one piece of a text line into piece: at most limit characters, up
// to and including a line end. A NUL byte is a character like any other.
// False at the end of the stream with nothing read.
bool read_piece(std::FILE* f, std::size_t limit, std::string& piece) {
  piece.clear();
  int c;
  while (piece.size() < limit && (c = std::getc(f)) != EOF) {
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !piece.empty();
}

}  // namespace

void mfile(const char* name, char* out) {
  const std::string completed = detail::completed_name(name);
  std::memcpy(out, completed.c_str(), completed.size() + 1);
}

void putvec(vector v, int n, const char* s, const char* file, int mode) {
  put_vector(v, n, s, file, mode, "putvec");
}

void putcvec(cvector z, int n, const char* s, const char* file, int mode) {
  put_vector(z, n, s, file, mode, "putcvec");
}

void putmat(matrix A, int m, int n, const char* s, const char* file, int mode) {
  put_matrix(A, m, n, s, file, mode, "putmat");
}

void putcmat(cmatrix Z, int m, int n, const char* s, const char* file, int mode) {
  put_matrix(Z, m, n, s, file, mode, "putcmat");
}

vector getvec(std::FILE* f, int* n) { return get_vector<Real>(f, n, "getvec"); }

cvector getcvec(std::FILE* f, int* n) { return get_vector<complex>(f, n, "getcvec"); }

matrix getmat(std::FILE* f, int* m, int* n) { return get_matrix<Real>(f, m, n, "getmat"); }

cmatrix getcmat(std::FILE* f, int* m, int* n) { return get_matrix<complex>(f, m, n, "getcmat"); }

// The width of the strings is set by the first data line (its length with
// its line end, plus 1); a longer line fills several strings in turn. The
// lines are read once, as they arrive, so that a pipe reads like a file.
svector getsvec(std::FILE* f, int* m, int* n) {
  *m = 0;
  *n = 0;
  if (f == nullptr) {
    reporterr(103, "getsvec", 0, 0, "");
    return {};
  }
  char buf[80];
  std::string piece;
  if (skip_comments(f, '%', buf) < 0 || !read_piece(f, 255, piece)) {
    read_failed(f, "getsvec");
    return {};
  }
  const int w = static_cast<int>(piece.size()) + 1;
  // Every piece of at most w - 1 characters fills one string; the last line
  // counts whether or not it has a line end.
  std::vector<std::string> pieces;
  do pieces.push_back(piece);
  while (read_piece(f, static_cast<std::size_t>(w - 1), piece));
  read_failed(f, "getsvec");
  const int count = static_cast<int>(pieces.size());
  svector S = svec(count, w + 1, "");
  if (!S) return S;
  for (int i = 1; i <= count; ++i) {
    const std::string& p = pieces[static_cast<std::size_t>(i - 1)];
    std::memcpy(S[i], p.c_str(), p.size() + 1);
  }
  *m = count;
  *n = w;
  return S;
}

// A null stream is reported as the readers report it, rather than read.
int skipcomm(std::FILE* f, char c, char* buf) {
  if (f == nullptr) {
    reporterr(103, "skipcomm", 0, 0, "");
    return -1;
  }
  const int lines = skip_comments(f, c, buf);
  if (lines < 0) read_failed(f, "skipcomm");
  return lines;
}

void putcomm(std::FILE* f, const char* text) {
  if (f == nullptr || text == nullptr || *text == '\0') return;
  std::fputc(';', f);
  for (const char* p = text; *p != '\0'; ++p) {
    std::fputc(*p, f);
    if (*p == '\n') std::fputc(';', f);
  }
  std::fputc('\n', f);
}

}  // namespace zemik
