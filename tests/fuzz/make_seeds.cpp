// Writes the seed corpora of the fuzz targets into the folder given: data
// files made by the library's own writers (for the readers, and their
// numbers as texts for the array constructors) and typical console answers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "zemik.h"

using namespace zemik;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void seed(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const std::string work = root + "/seedwork.m";  // a name the writers keep
  vector v = vec(9, "1.5 -2 3e-05 4 5 6 7 8 123456");
  cvector z = cvec(3, "1 -2, 0 0, -3.25 1e+10");
  matrix A = mat(2, 8, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16.25");
  cmatrix Z = cmat(2, 8, "1 -1 2 2 3 3 4 4 5 5 6 6 7 7 8 -8 9 9 0 0 0 0 0 0 0 0 0 0 0 0 -1 1");

  // Readers: the first byte picks the first reader (vec, cvec, mat, cmat,
  // svec, skipcomm), the rest is the file.
  const std::string readers = root + "/readers";
  putvec(v, 9, "v", work.c_str(), 1);
  const std::string vfile = slurp(work);
  putcvec(z, 3, "z", work.c_str(), 1);
  const std::string zfile = slurp(work);
  putmat(A, 2, 8, "A", work.c_str(), 1);
  const std::string afile = slurp(work);
  putcmat(Z, 2, 8, "Z", work.c_str(), 1);
  const std::string cfile = slurp(work);
  const std::string comments = "% written by the library\n\n%" + std::string(90, 'c') + "\n\n";
  seed(readers, "vector", byte(0) + vfile);
  seed(readers, "complex-vector", byte(1) + zfile);
  seed(readers, "matrix", byte(2) + afile);
  seed(readers, "complex-matrix", byte(3) + cfile);
  seed(readers, "all-in-turn", byte(0) + comments + vfile + zfile + afile + cfile);
  seed(readers, "lines", byte(4) + comments + "first line\nsecond\n\na much longer third line\nlast");
  seed(readers, "comments", byte(5) + comments + vfile);

  // Constructors: counts m and n (byte % 40 - 2), then the text.
  const std::string fill = root + "/fill";
  seed(fill, "list", byte(2) + byte(5) + "1,2,3");
  seed(fill, "matrix", byte(4) + byte(4) + "100 -200, -200 401");
  seed(fill, "complex", byte(3) + byte(4) + "1 2, 3 4");
  seed(fill, "strings", byte(4) + byte(5) + "abcdefgh");
  seed(fill, "empty-fields", byte(3) + byte(6) + "1,,3 , 2");
  seed(fill, "bad-counts", byte(1) + byte(0) + "1 2");
  seed(fill, "written-matrix", byte(4) + byte(10) + afile.substr(afile.find('[') + 2));
  seed(fill, "written-complex", byte(4) + byte(10) + cfile.substr(cfile.find('[') + 2));

  // Console: kind, eight parameter bytes (the last the name's length), the
  // name, then what is typed; kind with its high bit also runs unchanged.
  const std::string console = root + "/console";
  auto step = [&](int kind, std::string p, const std::string& name, const std::string& typed) {
    p.resize(7, '\0');
    return byte(kind) + p + byte(static_cast<int>(name.size())) + name + typed;
  };
  seed(console, "report-continue", step(0, "\x01\x00\x90\x01", "vec", "q\nc rest\n"));
  seed(console, "report-exit", step(0x80, "\x02\x05", "bisect", "X\n"));
  seed(console, "range-check", step(1, "\x0b\x00\x03\x02", "f", "Q\nnext\n"));
  seed(console, "prompt", step(2, "\x00\x00\x03\x02", "Order", "11\nabc\n7.5\n"));
  seed(console, "prompt-bad-bounds", step(0x82, "\x00\x03\x00\x01", "n", "c\n\n0.5\n"));
  seed(console, "waitkey", step(3, "", "Go on?", "Save\n\r\n"));
  seed(console, "show-save", step(4, "\x00\x01\x01\x00", "A", "s\nout.dat\n"));
  seed(console, "show-append-print", step(4, "\x00\x1d\x0b\x05\x01", "inv(A)", "\n\n\na\n\np\n"));
  seed(console, "show-complex", step(5, "\x00\x02\x03\x01", "Z", "p\n"));
  seed(console, "show-exit", step(0x84, "\x00\x01\x01", "A", "x\n"));
  seed(console, "vectors", step(6, "\x00\x05\x01\x02\x01", "v", "S\r\n\r\n"));
  seed(console, "save-buffer", step(7, "\x00\x02\x01\x03", "first.m", "\nnext\n"));

  std::remove(work.c_str());
  freevec(v);
  freecvec(z);
  freemat(A, 2);
  freecmat(Z, 2);
  return 0;
}
