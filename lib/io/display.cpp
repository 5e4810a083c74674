// Console prompts, framed tables with the Save, Append, Print, eXit menu,
// the save dialogue, the printer stream and the printer listings.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files.h"

namespace zemik {

namespace {

// ------------------------------------------------------------ console input

// Reads one whole line of standard input, its line end removed, after showing
// what was printed; a carriage return before the line end (a line typed with
// CR LF) goes with it. False at the end of input with nothing typed.
bool read_line(std::string& line) {
  std::fflush(stdout);
  line.clear();
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
  const bool typed = c != EOF || !line.empty();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return typed;
}

// ------------------------------------------------------------ table layout

struct frame {
  const char* top_left;
  const char* top_right;
  const char* bottom_left;
  const char* bottom_right;
  const char* vertical;
  const char* horizontal;
};

// Box-drawing characters in UTF-8 for the console, plain ones elsewhere.
constexpr frame console_frame{u8"\u250C", u8"\u2510", u8"\u2514",
                              u8"\u2518", u8"\u2502", u8"\u2500"};
constexpr frame plain_frame{" ", " ", " ", " ", "|", "-"};

constexpr int line_width = 80;
constexpr int rows_per_pause = 22;
constexpr const char* pause_message = "Press Enter to continue ...";

// Real tables: each element in 11 places with 4 significant digits and a
// blank, 12 characters.
struct real_kind {
  using matrix_type = matrix;
  static constexpr int w = 12;
  static constexpr int number_lead = w / 2;  // blanks before column 1's number
  static constexpr int number_gap = w - 3;   // blanks between column numbers
  static constexpr const char* before_bar = "";
  static int border(int columns) { return columns * w; }
  static void put(std::FILE* f, Real x) { std::fprintf(f, "%11.4lg ", static_cast<double>(x)); }
  static void put_alone(std::FILE* f, Real x) {
    std::fprintf(f, "%.4lg\n", static_cast<double>(x));
  }
};

// Complex tables: real part in 11 places, imaginary part in 11 places with
// its sign, the letter j: 23 characters, 24 to a column with the blank that
// precedes the closing bar.
struct complex_kind {
  using matrix_type = cmatrix;
  static constexpr int w = 24;
  static constexpr int number_lead = w / 2 - 1;
  static constexpr int number_gap = w - 4;
  static constexpr const char* before_bar = " ";
  static int border(int columns) { return (w - 1) * columns + 1; }
  static void put(std::FILE* f, complex z) {
    std::fprintf(f, "%11.4lg%+11.4lgj", static_cast<double>(z.re), static_cast<double>(z.im));
  }
  static void put_alone(std::FILE* f, complex z) {
    std::fprintf(f, "%.4lg%+.4lgj\n", static_cast<double>(z.re), static_cast<double>(z.im));
  }
};

matrix new_matrix(int m, int n, matrix) { return mat(m, n, ""); }
cmatrix new_matrix(int m, int n, cmatrix) { return cmat(m, n, ""); }

// Characters, not bytes, of a UTF-8 text: continuation bytes do not count.
int characters(const char* s) {
  int count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p != 0; ++p)
    if ((*p & 0xC0) != 0x80) ++count;
  return count;
}

void repeat(std::FILE* f, const char* text, int times) {
  for (int i = 0; i < times; ++i) std::fputs(text, f);
}

void blanks(std::FILE* f, int count) { std::fprintf(f, "%*s", count, ""); }

template <class Kind>
void column_numbers(std::FILE* f, int label, int first, int last) {
  std::fputc('\n', f);
  blanks(f, label + Kind::number_lead);
  for (int j = first; j <= last; ++j) {
    std::fprintf(f, "%3i", j);
    if (j < last) blanks(f, Kind::number_gap);
  }
}

void border(std::FILE* f, int label, const char* left, const char* line, int count,
            const char* right) {
  blanks(f, label);
  std::fputs(left, f);
  repeat(f, line, count);
  std::fputs(right, f);
  std::fputc('\n', f);
}

// The table of an R x K matrix W, in pages of columns that fit the line. The
// name s stands on the middle row of the first page; row numbers are shown
// every 5th row of a table longer than 10 rows, and the console pauses
// before every 22nd row and between pages.
template <class Kind>
void table(std::FILE* f, const char* s, typename Kind::matrix_type W, int R, int K) {
  const frame& fr = f == stdout ? console_frame : plain_frame;
  const int label = characters(s) + 3;  // "s = "
  // Columns per page: at least one, so that a long name cannot stop the pages.
  const int per_page = std::max(1, (line_width - 7 - label) / Kind::w);
  const int mid = (R + 1) / 2;
  if (R == 1 && K == 1) {
    std::fprintf(f, "\n%s = ", s);
    Kind::put_alone(f, W[1][1]);
    return;
  }
  for (int first = 1, last = std::min(K, per_page);;) {
    if (K > 1) column_numbers<Kind>(f, label, first, last);
    std::fputc('\n', f);
    const int c = last - first + 1;
    border(f, label, fr.top_left, fr.horizontal, Kind::border(c), fr.top_right);
    for (int r = 1; r <= R; ++r) {
      if ((r + 1) % rows_per_pause == 0) waitkey(pause_message);
      if (r == mid && first == 1)
        std::fprintf(f, "%s = ", s);
      else
        blanks(f, label);
      std::fputs(fr.vertical, f);
      for (int j = first; j <= last; ++j) Kind::put(f, W[r][j]);
      std::fputs(Kind::before_bar, f);
      std::fputs(fr.vertical, f);
      if (R > 10 && r % 5 == 0) std::fprintf(f, "%3i", r);
      std::fputc('\n', f);
    }
    border(f, label, fr.bottom_left, fr.horizontal, Kind::border(c), fr.bottom_right);
    if (last >= K) break;
    first = last + 1;
    last = std::min(last + per_page, K);
    waitkey(pause_message);
  }
}

// Lists A (m x n), or its transpose when flag is nonzero, on f.
template <class Kind>
void list_table(std::FILE* f, const char* s, typename Kind::matrix_type A, int m, int n, int flag) {
  const int R = flag != 0 ? n : m;
  const int K = flag != 0 ? m : n;
  const detail::owned<typename Kind::matrix_type> W(new_matrix(R, K, A), R);
  if (R < 1 || K < 1 || !W) return;
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) (flag != 0 ? W[j][i] : W[i][j]) = A[i][j];
  table<Kind>(f, s, W, R, K);
  std::fflush(f);
}

// ------------------------------------------------------ saving, printing

// The default save names of the real and the complex displays.
std::string real_default = "temp.m";
std::string complex_default = "temp.m";

// The printer stream, opened on first use and then kept open.
std::FILE* printer = nullptr;

void put_array(matrix A, int m, int n, const char* s, const char* file, int mode) {
  putmat(A, m, n, s, file, mode);
}
void put_array(cmatrix Z, int m, int n, const char* s, const char* file, int mode) {
  putcmat(Z, m, n, s, file, mode);
}

// The words that Matlab and Octave reserve: a block assigning to one of them
// cannot be run.
constexpr const char* keywords[] = {
    "break", "case", "catch", "classdef", "continue", "do", "else", "elseif", "end",
    "end_try_catch", "end_unwind_protect", "endarguments", "endclassdef", "endenumeration",
    "endevents", "endfor", "endfunction", "endif", "endmethods", "endparfor", "endproperties",
    "endspmd", "endswitch", "endwhile", "for", "function", "global", "if", "otherwise",
    "parfor", "persistent", "return", "spmd", "switch", "try", "until", "unwind_protect",
    "unwind_protect_cleanup", "while"};

bool is_ascii_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The variable a shown name is saved under, so that the block can be run:
// every character that cannot stand in an identifier (a UTF-8 sequence counts
// as one character) becomes '_', and a name that then does not start with a
// letter, or is a reserved word, gets the prefix "x". A name that is a
// variable name already is kept as it is: "inv(A)" is saved as inv_A_,
// "Number of iterations" as Number_of_iterations.
std::string variable_name(const char* shown) {
  std::string name;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(shown); *p != 0; ++p) {
    if ((*p & 0xC0) == 0x80) continue;  // the rest of a character already replaced
    const bool allowed = is_ascii_letter(*p) || is_ascii_digit(*p) || *p == '_';
    name += allowed ? static_cast<char>(*p) : '_';
  }
  bool reserved = false;
  for (const char* word : keywords) reserved = reserved || name == word;
  if (name.empty() || !is_ascii_letter(static_cast<unsigned char>(name[0])) || reserved)
    name.insert(0, "x");
  return name;
}

// Asks for a file name offering the default, writes the array under the
// variable made from the shown name s and remembers the file name as typed
// (completion to ".m" is left to the writer).
template <class M>
void save_dialogue(std::string& name, M A, int m, int n, const char* s, int mode) {
  std::printf("\nEnter a file name <%s>: ", name.c_str());
  std::string typed;
  if (read_line(typed) && !typed.empty()) name = typed;
  put_array(A, m, n, variable_name(s).c_str(), name.c_str(), mode);
}

// Saving through a caller's buffer of 80 characters: a longer name is used
// whole for the file but not kept, since it would not fit.
template <class M>
void save_to_buffer(char* buffer, M A, int m, int n, const char* s, int mode) {
  std::string name = buffer;
  save_dialogue(name, A, m, n, s, mode);
  if (name.size() < 80) std::memcpy(buffer, name.c_str(), name.size() + 1);
}

constexpr const char* menu = "Save, Append, Print, eXit, press Enter to continue ... ";

void print(std::FILE* f, const char* s, matrix A, int m, int n) { listmat(f, s, A, m, n, 0); }

void print(std::FILE* f, const char* s, cmatrix Z, int m, int n) {
  std::printf("\nPrinting ... ");
  listcmat(f, s, Z, m, n, 0);
  std::printf("\b\b\b\b\b\b\b\b\b\b\b\b\b");
}

// The table on the console, then the menu. The printer listing is never
// transposed, and the array is saved as it was given.
template <class Kind>
void show(const char* s, typename Kind::matrix_type A, int m, int n, int flag, std::string& name) {
  list_table<Kind>(stdout, s, A, m, n, flag);
  switch (waitkey(menu)) {
    case 'S':
      save_dialogue(name, A, m, n, s, 1);
      break;
    case 'A':
      save_dialogue(name, A, m, n, s, 0);
      break;
    case 'P':
      if (std::FILE* f = openprn()) print(f, s, A, m, n);
      break;
    case 'X':
      std::exit(0);
    default:
      break;
  }
}

// An n x 1 matrix holding v; null when it cannot be had.
template <class Kind, class V>
typename Kind::matrix_type column(V v, int n) {
  auto A = new_matrix(n, 1, typename Kind::matrix_type());
  if (A)
    for (int i = 1; i <= n; ++i) A[i][1] = v[i];
  return A;
}

// The column is released however the display ends: a save or print whose
// report's handler throws leaves nothing behind.
template <class Kind, class V>
void show_column(const char* s, V v, int n, int flag, std::string& name) {
  const detail::owned<typename Kind::matrix_type> A(column<Kind>(v, n), n);
  if (!A) return;
  show<Kind>(s, A, n, 1, flag, name);
}

template <class Kind, class V>
void list_column(const char* s, V v, int n, int flag) {
  std::FILE* f = openprn();
  if (f == nullptr) return;
  const detail::owned<typename Kind::matrix_type> A(column<Kind>(v, n), n);
  if (!A) return;
  list_table<Kind>(f, s, A, n, 1, flag);
}

}  // namespace

Real prompt(const char* s, Real lo, Real hi, Real def) {
  // A NaN bound, like an upper bound below the lower one, leaves no answer
  // that could be accepted: the default is all there is. A NaN default lies
  // outside any range.
  const bool no_answer = std::isnan(lo) || std::isnan(hi) || hi < lo;
  detail::report_each("prompt", {{std::isnan(lo), 2, lo},
                                 {std::isnan(hi) || hi < lo, 3, hi},
                                 {std::isnan(def) || def < lo || def > hi, 4, def}});
  if (no_answer) return def;
  const bool has_lo = lo > -FLT_MAX;
  const bool has_hi = hi < FLT_MAX;
  const double l = detail::to_double(lo), h = detail::to_double(hi), d = detail::to_double(def);
  for (;;) {
    if (has_lo && has_hi)
      std::printf("\n%s (%g to %g, default: %g): ", s, l, h, d);
    else if (has_lo)
      std::printf("\n%s (down to %g, default: %g): ", s, l, d);
    else if (has_hi)
      std::printf("\n%s (up to %g, default: %g): ", s, h, d);
    else
      std::printf("\n%s (default: %g): ", s, d);
    std::string answer;
    if (!read_line(answer)) return def;
    const Real x = answer.empty() ? def : static_cast<Real>(std::strtod(answer.c_str(), nullptr));
    // Written so that a NaN answer is asked again, like any value out of range.
    if (lo <= x && x <= hi) return x;
  }
}

int waitkey(const char* msg) {
  if (msg != nullptr && *msg != '\0')
    std::printf("\n%s", msg);
  else
    std::printf("\nPress Enter to continue ... ");
  std::string answer;
  read_line(answer);
  if (answer.empty()) return '\n';
  return std::toupper(static_cast<unsigned char>(answer[0]));
}

int pausekey() { return waitkey(""); }

void showval(const char* s, Real x) { show_column<real_kind>(s, vector(&x), 1, 0, real_default); }

void showvec(const char* s, vector v, int n, int flag) {
  if (detail::bad_count(n, 1, "showvec", 3)) return;
  show_column<real_kind>(s, v, n, flag, real_default);
}

void showmat(const char* s, matrix A, int m, int n, int flag) {
  show<real_kind>(s, A, m, n, flag, real_default);
}

void showcval(const char* s, complex z) {
  show_column<complex_kind>(s, cvector(&z), 1, 0, complex_default);
}

void showcvec(const char* s, cvector z, int n, int flag) {
  if (detail::bad_count(n, 1, "showcvec", 3)) return;
  show_column<complex_kind>(s, z, n, flag, complex_default);
}

void showcmat(const char* s, cmatrix Z, int m, int n, int flag) {
  show<complex_kind>(s, Z, m, n, flag, complex_default);
}

void savemat(char* name, matrix A, int m, int n, const char* s, int mode) {
  save_to_buffer(name, A, m, n, s, mode);
}

void savecmat(char* name, cmatrix Z, int m, int n, const char* s, int mode) {
  save_to_buffer(name, Z, m, n, s, mode);
}

std::FILE* openprn() {
  if (printer == nullptr) {
    printer = std::fopen("prn", "a");
    if (printer == nullptr) reporterr(102, "openprn", 0, 0, "prn");
  }
  return printer;
}

void listval(const char* s, Real x) { list_column<real_kind>(s, vector(&x), 1, 0); }

void listvec(const char* s, vector v, int n, int flag) {
  if (detail::bad_count(n, 1, "listvec", 3)) return;
  list_column<real_kind>(s, v, n, flag);
}

void listcval(const char* s, complex z) { list_column<complex_kind>(s, cvector(&z), 1, 0); }

void listcvec(const char* s, cvector z, int n, int flag) {
  if (detail::bad_count(n, 1, "listcvec", 3)) return;
  list_column<complex_kind>(s, z, n, flag);
}

void listmat(std::FILE* f, const char* s, matrix A, int m, int n, int flag) {
  list_table<real_kind>(f, s, A, m, n, flag);
}

void listcmat(std::FILE* f, const char* s, cmatrix Z, int m, int n, int flag) {
  list_table<complex_kind>(f, s, Z, m, n, flag);
}

}  // namespace zemik
