// Matlab plot scripts: single lines, labels, annotations, and the scripts
// that draw curves and surfaces of arrays and of user functions.
//
// A script clears its variables, assigns the data as blocks, issues the
// plot or mesh command and the labels. Matrices are written transposed, so
// that each row of the caller's matrix becomes a column, which Matlab draws
// as one curve, and the height Z(i, j) at (x[i], y[j]) lands where mesh
// expects it.
#include "files.h"

namespace zemik {

namespace {

// Appends "command('text')" when the text is not empty.
void put_label(std::FILE* f, const char* command, const char* text) {
  if (text != nullptr && *text != '\0') std::fprintf(f, "%s('%s')\n", command, text);
}

void put_labels(const char* title, const char* xlabel, const char* ylabel, const char* zlabel,
                const char* file, const char* fname) {
  std::FILE* f = detail::open_output(file, 0, fname, file);
  if (f == nullptr) return;
  put_label(f, "title", title);
  put_label(f, "xlabel", xlabel);
  put_label(f, "ylabel", ylabel);
  put_label(f, "zlabel", zlabel);
  detail::close_output(f, fname, file);
}

// A script under construction: the name completed once, and the clear line
// that starts (or empties) the file. Nothing more is written when that line
// could not be.
class script {
 public:
  script(const char* file, const char* clear) : name_(detail::completed_name(file)) {
    ok_ = detail::put_line(clear, name(), 1, "putstr0");
  }
  explicit operator bool() const { return ok_; }
  const char* name() const { return name_.c_str(); }

  void vector_block(vector v, int n, const char* s) const { putvec(v, n, s, name(), 0); }

  // Writes A (m x n) transposed, as an n x m block.
  void transposed_block(matrix A, int m, int n, const char* s) const {
    detail::owned<matrix> T(n, m);
    if (!T) return;
    transpose(A, m, n, T);
    putmat(T, n, m, s, name(), 0);
  }

  void line(const char* text) const { detail::put_line(text, name(), 0, "putstr0"); }

  // The labels and the closing line of a curve, then the announcement.
  void finish_curve(const char* title, const char* xlabel, const char* ylabel) const {
    putstr1(title, xlabel, ylabel, name());
    line("box on");
    announce();
  }

  void finish_surface(const char* title, const char* xlabel, const char* ylabel,
                      const char* zlabel) const {
    putstr2(title, xlabel, ylabel, zlabel, name());
    announce();
  }

 private:
  void announce() const { std::printf("\nMatlab plot file %s created.\n", name()); }
  std::string name_;
  bool ok_;
};

// n equally spaced points from a to b: a + (b - a)(i - 1)/(n - 1).
vector grid(Real a, Real b, int n) {
  vector x = vec(n, "");
  if (!x) return x;
  const Real width = b - a;
  for (int i = 1; i <= n; ++i)
    x[i] = a + width * static_cast<Real>(i - 1) / static_cast<Real>(n - 1);
  return x;
}

// Reports a count below its minimum. After a continue the routine goes on
// with the count it received while there is data to draw (at least 1).
bool drawable(int count, int minimum, const char* fname, int argno) {
  detail::bad_count(count, minimum, fname, argno);
  return count >= 1;
}

constexpr int curve_samples = 301;
constexpr int surface_samples = 61;

}  // namespace

void putstr0(const char* text, const char* file, int mode) {
  detail::put_line(text, file, mode, "putstr0");
}

void putstr1(const char* title, const char* xlabel, const char* ylabel, const char* file) {
  put_labels(title, xlabel, ylabel, nullptr, file, "putstr1");
}

void putstr2(const char* title, const char* xlabel, const char* ylabel, const char* zlabel,
             const char* file) {
  put_labels(title, xlabel, ylabel, zlabel, file, "putstr2");
}

void addlabel(Real x, Real y, const char* text, const char* file) {
  const std::string name = detail::completed_name(file);
  std::FILE* f = detail::open_output(name.c_str(), 0, "addlabel", file);
  if (f == nullptr) return;
  std::fprintf(f, "text(%g,%g,'%s')\n", static_cast<double>(x), static_cast<double>(y), text);
  detail::close_output(f, "addlabel", file);
}

void graphvec(vector y, int n, const char* title, const char* xlabel, const char* ylabel,
              const char* file) {
  if (!drawable(n, 2, "graphvec", 2)) return;
  script out(file, "clear y");
  if (!out) return;
  out.vector_block(y, n, "y");
  out.line("plot(y)");
  out.finish_curve(title, xlabel, ylabel);
}

void graphmat(matrix Y, int m, int n, const char* title, const char* xlabel, const char* ylabel,
              const char* file) {
  const bool rows = drawable(m, 1, "graphmat", 2);
  if (!drawable(n, 2, "graphmat", 3) || !rows) return;
  script out(file, "clear Y");
  if (!out) return;
  out.transposed_block(Y, m, n, "Y");
  out.line("plot(Y)");
  out.finish_curve(title, xlabel, ylabel);
}

void graphfun(Real a, Real b, const char* title, const char* xlabel, const char* ylabel, realfun f,
              const char* file) {
  detail::owned<vector> x(grid(a, b, curve_samples)), y(curve_samples);
  if (!x || !y) return;
  for (int i = 1; i <= curve_samples; ++i) y[i] = f(x[i]);
  script out(file, "clear x y");
  if (!out) return;
  out.vector_block(x, curve_samples, "x");
  out.vector_block(y, curve_samples, "y");
  out.line("plot(x,y)");
  out.finish_curve(title, xlabel, ylabel);
}

void graphxy(vector x, vector y, int n, const char* title, const char* xlabel, const char* ylabel,
             const char* file) {
  if (!drawable(n, 2, "graphxy", 3)) return;
  script out(file, "clear x y");
  if (!out) return;
  out.vector_block(x, n, "x");
  out.vector_block(y, n, "y");
  out.line("plot(x,y)");
  out.finish_curve(title, xlabel, ylabel);
}

void graphxm(vector x, matrix Y, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file) {
  const bool rows = drawable(m, 1, "graphxm", 3);
  if (!drawable(n, 2, "graphxm", 4) || !rows) return;
  script out(file, "clear x Y");
  if (!out) return;
  out.vector_block(x, n, "x");
  out.transposed_block(Y, m, n, "Y");
  out.line("plot(x,Y)");
  out.finish_curve(title, xlabel, ylabel);
}

// With flag nonzero each curve gets its own command and colour, cycling
// through blue, green, red, cyan, magenta and yellow; the last curve is
// drawn with squares.
void graphmm(matrix X, matrix Y, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* file, int flag) {
  const bool rows = drawable(m, 1, "graphmm", 3);
  if (!drawable(n, 2, "graphmm", 4) || !rows) return;
  script out(file, "clear X Y");
  if (!out) return;
  out.transposed_block(X, m, n, "X");
  out.transposed_block(Y, m, n, "Y");
  if (flag == 0) {
    out.line("plot(X,Y)");
  } else {
    static const char colours[] = "bgrcmy";
    out.line("hold on");
    char command[80];
    for (int i = 1; i <= m; ++i) {
      std::snprintf(command, sizeof command,
                    i < m ? "plot(X(:,%i),Y(:,%i),'%c')" : "plot(X(:,%i),Y(:,%i),'%cs')", i, i,
                    colours[(i - 1) % 6]);
      out.line(command);
    }
    out.line("hold off");
  }
  out.finish_curve(title, xlabel, ylabel);
}

void plotmat(matrix Z, int m, int n, const char* title, const char* xlabel, const char* ylabel,
             const char* zlabel, const char* file) {
  const bool rows = drawable(m, 2, "plotmat", 2);
  if (!drawable(n, 2, "plotmat", 3) || !rows) return;
  script out(file, "clear Z");
  if (!out) return;
  out.transposed_block(Z, m, n, "Z");
  out.line("mesh(Z)");
  out.finish_surface(title, xlabel, ylabel, zlabel);
}

// Row j of the grid belongs to y[j], so Z(j, i) = f(x[i], y[j]) is written
// as it stands.
void plotfun(Real a, Real b, Real c, Real d, const char* title, const char* xlabel,
             const char* ylabel, const char* zlabel, realfun2 f, const char* file) {
  constexpr int k = surface_samples;
  detail::owned<vector> x(grid(a, b, k)), y(grid(c, d, k));
  detail::owned<matrix> Z(k, k);
  if (!x || !y || !Z) return;
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= k; ++j) Z[j][i] = f(x[i], y[j]);
  script out(file, "clear x y Z");
  if (!out) return;
  out.vector_block(x, k, "x");
  out.vector_block(y, k, "y");
  putmat(Z, k, k, "Z", out.name(), 0);
  out.line("mesh(x,y,Z)");
  out.finish_surface(title, xlabel, ylabel, zlabel);
}

void plotxyz(vector x, vector y, matrix Z, int m, int n, const char* title, const char* xlabel,
             const char* ylabel, const char* zlabel, const char* file) {
  const bool rows = drawable(m, 2, "plotxyz", 4);
  if (!drawable(n, 2, "plotxyz", 5) || !rows) return;
  script out(file, "clear x y Z");
  if (!out) return;
  out.vector_block(x, m, "x");
  out.vector_block(y, n, "y");
  out.transposed_block(Z, m, n, "Z");
  out.line("mesh(x,y,Z)");
  out.finish_surface(title, xlabel, ylabel, zlabel);
}

}  // namespace zemik
