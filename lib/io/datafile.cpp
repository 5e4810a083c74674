// Matlab data files: name completion, block writers and readers, comment lines.
//
// A block is the count line(s), "s = [", the elements and "];". The readers
// take what the writers write and never trust the file beyond that: a number
// that cannot be read or a file that ends inside a block is reported, and no
// array is read or written past its end.
#include <cstring>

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
  std::FILE* f = detail::open_output(name.c_str(), mode, fname, name.c_str());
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
  detail::close_output(f, fname, name.c_str());
}

// One line per row, broken after every 7th element when more follow.
template <class Row>
void put_matrix(handle<Row> A, int m, int n, const char* s, const char* file, int mode,
                const char* fname) {
  const std::string name = detail::completed_name(file);
  std::FILE* f = detail::open_output(name.c_str(), mode, fname, name.c_str());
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
  detail::close_output(f, fname, name.c_str());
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

enum class count_line { read, end, damaged };

// Reads the number of a count line; end when only white space is left.
count_line read_count(std::FILE* f, int* count) {
  const int got = std::fscanf(f, "%i", count);
  if (got == 1) return count_line::read;
  return got == EOF ? count_line::end : count_line::damaged;
}

// A damaged block: the element that could not be read (0 for a count line).
void report_damage(const char* fname, long long element) {
  reporterr(100, fname, 1, static_cast<Real>(element), "");
}

// Whether a count is beyond belief: an array of more than a million elements
// that the rest of the file cannot hold (each element takes at least two
// characters). A damaged count can then never make a reader allocate far
// more than the file could fill, while a smaller block cut short is still
// read up to the element that is missing. Streams that cannot tell their
// size are trusted.
constexpr long long elements_always_read = 1LL << 20;

bool implausible_count(std::FILE* f, long long elements) {
  if (elements <= elements_always_read) return false;
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
  const long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return end >= 0 && 2 * elements > end - here;
}

// Skips comment and blank lines and reads the first count line of a block.
// False at a clean end of file (no report) or a damaged count line.
bool start_block(std::FILE* f, int* count, const char* fname) {
  char buf[80];
  if (skipcomm(f, '%', buf) < 0) return false;
  const count_line got = read_count(f, count);
  if (got == count_line::damaged) report_damage(fname, 0);
  return got == count_line::read;
}

vector new_vector(int n, Real) { return vec(n, ""); }
cvector new_vector(int n, complex) { return cvec(n, ""); }
matrix new_matrix(int m, int n, Real) { return mat(m, n, ""); }
cmatrix new_matrix(int m, int n, complex) { return cmat(m, n, ""); }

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
  if (implausible_count(f, count)) {
    report_damage(fname, 0);
    return {};
  }
  // A count below 1 is reported by the allocator; there is no block to read.
  handle<T> v = new_vector(count, T{});
  if (count < 1) {
    detail::release(v.data());
    return {};
  }
  if (!v) return v;
  *n = count;
  for (int i = 1; i <= count; ++i) {
    if (!read_whole(f, v[i])) {
      report_damage(fname, i);
      return v;
    }
  }
  skip_line(f);  // the rest of the last element's line
  skip_line(f);  // "];"
  return v;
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
    report_damage(fname, 0);
    return {};
  }
  skip_line(f);
  skip_line(f);
  const long long elements = static_cast<long long>(rows) * cols;
  if (rows >= 1 && cols >= 1 && implausible_count(f, elements)) {
    report_damage(fname, 0);
    return {};
  }
  handle<handle<T>> A = new_matrix(rows, cols, T{});
  if (rows < 1 || cols < 1) {
    detail::discard_rows(A, rows);
    return {};
  }
  if (!A) return A;
  *m = rows;
  *n = cols;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      if (!read_whole(f, A[i][j])) {
        report_damage(fname, static_cast<long long>(i - 1) * cols + j);
        return A;
      }
      // A line ends after every 7th element and at the end of a row.
      if (j % 7 == 0 || j == cols) skip_line(f);
    }
  }
  skip_line(f);  // "];"
  return A;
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
// its line end, plus 1); a longer line fills several strings in turn.
svector getsvec(std::FILE* f, int* m, int* n) {
  *m = 0;
  *n = 0;
  if (f == nullptr) {
    reporterr(103, "getsvec", 0, 0, "");
    return {};
  }
  char line[256];
  if (skipcomm(f, '%', line) < 0) return {};
  std::fpos_t start;
  const bool seekable = std::fgetpos(f, &start) == 0;
  if (std::fgets(line, sizeof line, f) == nullptr) return {};
  const int w = static_cast<int>(std::strlen(line)) + 1;
  // Count the strings the lines will fill: pieces of at most w - 1
  // characters, the last line counted whether or not it has a line end.
  std::string piece(static_cast<std::size_t>(w), '\0');
  int count = 1;
  while (std::fgets(piece.data(), w, f) != nullptr) ++count;
  if (!seekable || std::fsetpos(f, &start) != 0) return {};
  svector S = svec(count, w + 1, "");
  if (!S) return S;
  for (int i = 1; i <= count; ++i) {
    if (std::fgets(S[i], w, f) == nullptr) break;
  }
  *m = count;
  *n = w;
  return S;
}

int skipcomm(std::FILE* f, char c, char* buf) {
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
